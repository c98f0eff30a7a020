#pragma once

#include <cstdio>
#include <string>

// What the operating system gives the game, behind one small interface.
namespace platform {

// Milliseconds of real time since the program started (a monotonic clock,
// not the processor time std::clock counts on Linux).
long processMillis();

void sleepMillis(long milliseconds);

// A modal warning box with one OK button; returns once it is dismissed.
// The text goes to stderr as well, so it is never lost.
void showWarningBox(const char* caption, const char* text);

// Whether a window can be opened at all (on X11: the display answers).
bool displayAvailable();

// A new, empty file beside `path` for writing, its name stored in
// `temporaryPath`; nullptr if none can be made. The name is written over the
// string in place, so a string kept from call to call is not allocated again.
std::FILE* createTemporaryBeside(const std::string& path, std::string& temporaryPath);

// Pushes what was written to `file` down to the disk.
bool syncToDisk(std::FILE* file);

// Moves `from` over `to` in one step: `to` is the old file or the new one,
// never something in between.
bool replaceFile(const std::string& from, const std::string& to);

} // namespace platform
