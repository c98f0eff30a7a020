// What the operating system gives the game on Windows: its message box, and
// saves that replace the record file under its own name.

#include "Platform.h"
#include "PlatformShared.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <string>
#include <sys/stat.h>
#include <windows.h>

// SFML on Windows reports the D-pad pressed up as PovY towards +100.
const float platform::padPovYUp = 1.0f;

void platform::showWarningBox(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s\n", text);
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONWARNING);
}

bool platform::displayAvailable()
{
    return true;
}

namespace {

// A new file beside `path` for writing in text mode, its name stored in
// `temporaryPath`; nullptr if none can be made.
std::FILE* createTemporaryBeside(const std::string& path, std::string& temporaryPath)
{
    for (int attempt = 0; attempt < platform::detail::temporaryNames; ++attempt) {
        temporaryPath = platform::detail::temporaryName(path, _getpid(), attempt);
        const int descriptor =
            _open(temporaryPath.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
        if (descriptor == -1) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        std::FILE* file = _fdopen(descriptor, "w");
        if (file == nullptr) {
            _close(descriptor);
            std::remove(temporaryPath.c_str());
        }
        return file;
    }
    return nullptr;
}

bool syncToDisk(std::FILE* file)
{
    return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

} // namespace

std::FILE* platform::openPlainFile(const std::string& path)
{
    return std::fopen(path.c_str(), "r");
}

// Windows saves replace the file at its own path: links are not followed,
// and the new file takes the folder's permissions.
std::FILE* platform::beginRewrite(const std::string& path, Rewrite& rewrite)
{
    rewrite.target.assign(path);
    rewrite.temporary.clear();
    // A record the player made read-only stays as it is, whether or not the
    // system would let a new file take its place.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        return nullptr;
    return createTemporaryBeside(path, rewrite.temporary);
}

platform::Saved platform::finishRewrite(std::FILE* file, bool written, const Rewrite& rewrite)
{
    written = written && syncToDisk(file);
    if (std::fclose(file) != 0 || !written) {
        std::remove(rewrite.temporary.c_str());
        return Saved::Dropped;
    }
    return retryReplace(rewrite);
}

platform::Saved platform::retryReplace(const Rewrite& rewrite)
{
    if (MoveFileExA(rewrite.temporary.c_str(), rewrite.target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Saved::Done;
    // Another program has the old file open: a virus scanner or an indexer
    // that looks at every file written lets go of it soon.
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION)
        return Saved::Waiting;
    abandonRewrite(rewrite);
    return Saved::Dropped;
}

// Saves replace the file under its own name, so a path leads to itself.
void platform::detail::followLinks(const std::string& path, std::string& target)
{
    target.assign(path);
}

bool platform::detail::processRunning(long id)
{
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr)
        return GetLastError() == ERROR_ACCESS_DENIED; // it runs, as another user
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}
