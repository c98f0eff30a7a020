#pragma once

#include <string>

// What the platform's files give each other, not the rest of the game: the
// shared file (PlatformShared.cpp) and the system's own (LinuxPlatform.cpp or
// WindowsPlatform.cpp, the build takes one).
namespace platform::detail {

// The names a save's new file may take beside the file at `path`:
// `path`.<pid>.tmp, or while that is taken `path`.<pid>.<n>.tmp. One pid
// per process keeps two games saving at once out of each other's way; a
// name taken by anything else (even a link someone planted there, which
// would lead the save elsewhere) is passed by, never opened.
std::string temporaryName(const std::string& path, long process, int attempt);

// How many names a save tries before it gives up.
inline constexpr int temporaryNames = 100;

// The system's own.

// The file `path` names once every symbolic link on the way is followed
// (where the system has such links), into `target`.
void followLinks(const std::string& path, std::string& target);

// Whether the process with this id still runs, as any user.
bool processRunning(long id);

} // namespace platform::detail
