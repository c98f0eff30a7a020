#include "Platform.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {
const auto programStart = std::chrono::steady_clock::now();
}

long platform::processMillis()
{
    const auto sinceStart = std::chrono::steady_clock::now() - programStart;
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

void platform::sleepMillis(long milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

#ifdef _WIN32

#include <io.h>
#include <process.h>
#include <windows.h>

void platform::showWarningBox(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s\n", text);
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONWARNING);
}

bool platform::displayAvailable()
{
    return true;
}

std::FILE* platform::createTemporaryBeside(const std::string& path, std::string& temporaryPath)
{
    temporaryPath = path + "." + std::to_string(_getpid()) + ".tmp";
    return std::fopen(temporaryPath.c_str(), "w");
}

bool platform::syncToDisk(std::FILE* file)
{
    return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

bool platform::replaceFile(const std::string& from, const std::string& to)
{
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Windows saves replace the file at its own path: links are not followed,
// and the new file takes the folder's permissions.
std::FILE* platform::beginRewrite(const std::string& path, Rewrite& rewrite)
{
    rewrite.target.assign(path);
    return createTemporaryBeside(path, rewrite.temporary);
}

void platform::finishRewrite(std::FILE* file, bool written, const Rewrite& rewrite)
{
    written = written && syncToDisk(file);
    if (std::fclose(file) != 0 || !written || !replaceFile(rewrite.temporary, rewrite.target))
        std::remove(rewrite.temporary.c_str());
}

namespace {

void followLinks(const std::string& path, std::string& target)
{
    target.assign(path);
}

bool processRunning(long id)
{
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr)
        return GetLastError() == ERROR_ACCESS_DENIED; // it runs, as another user
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

} // namespace

#else

#include <X11/Xlib.h>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Runs a program found on the PATH, without a shell, and waits for it.
// Returns its exit status, or -1 if it could not be started.
int runAndWait(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) == -1)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

} // namespace

void platform::showWarningBox(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s\n", text);

    // What the desktop offers, the richest first. A box that was shown
    // answers 0 (OK) or 1 (closed); anything else means try the next one.
    const std::vector<std::vector<std::string>> boxes = {
        {"zenity", "--warning", "--no-markup", std::string("--title=") + caption,
         std::string("--text=") + text},
        {"kdialog", "--title", caption, "--sorry", text},
        {"xmessage", "-title", caption, "-center", "-buttons", "OK:0", "-default", "OK", text},
    };
    for (const auto& box : boxes) {
        const int status = runAndWait(box);
        if (status == 0 || status == 1)
            return;
    }
}

bool platform::displayAvailable()
{
    // The connection stays open for the whole run: were it the X server's
    // only client, closing it would reset the server just as the game's
    // window tries to connect.
    static const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    return display != nullptr;
}

std::FILE* platform::createTemporaryBeside(const std::string& path, std::string& temporaryPath)
{
    // One name per process, so that two copies of the game saving at once
    // never write into the same temporary file.
    temporaryPath = path + "." + std::to_string(getpid()) + ".tmp";
    const int descriptor = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor == -1)
        return nullptr;
    std::FILE* file = fdopen(descriptor, "w");
    if (file == nullptr) {
        close(descriptor);
        unlink(temporaryPath.c_str());
    }
    return file;
}

bool platform::syncToDisk(std::FILE* file)
{
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

bool platform::replaceFile(const std::string& from, const std::string& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0)
        return false;
    // Make the new name itself survive a power cut.
    const int folder = open(folderOf(to).c_str(), O_RDONLY | O_CLOEXEC);
    if (folder != -1) {
        fsync(folder);
        close(folder);
    }
    return true;
}

namespace {

// The file `path` names once every symbolic link on the way is followed. A
// link to a file not made yet gives the path that file will have; a loop of
// links is left for the caller's stat to report.
void followLinks(const std::string& path, std::string& target)
{
    target.assign(path);
    char link[PATH_MAX];
    // As many links as the system itself follows before it gives up.
    for (int hop = 0; hop < 40; ++hop) {
        const ssize_t length = readlink(target.c_str(), link, sizeof link);
        if (length <= 0 || static_cast<std::size_t>(length) == sizeof link)
            return;
        if (link[0] == '/')
            target.assign(link, static_cast<std::size_t>(length));
        else // relative to the link's own folder (npos + 1 keeps nothing of a bare name)
            target.erase(target.find_last_of('/') + 1).append(link, static_cast<std::size_t>(length));
    }
}

bool processRunning(long id)
{
    // Signal 0 only asks: EPERM means it runs, as another user.
    return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

// The new file gets the old one's owner and group where this process may
// set them (the group alone where only that is allowed), then its mode:
// a change of owner clears the set-user-ID and set-group-ID bits.
void keepOwnerAndMode(std::FILE* file, const struct stat& old)
{
    const int descriptor = fileno(file);
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0)
        (void)!fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
    fchmod(descriptor, old.st_mode & 07777);
}

} // namespace

std::FILE* platform::beginRewrite(const std::string& path, Rewrite& rewrite)
{
    followLinks(path, rewrite.target);
    rewrite.temporary.clear();
    const char* target = rewrite.target.c_str();
    struct stat old {};
    if (stat(target, &old) != 0)
        return errno == ENOENT ? createTemporaryBeside(rewrite.target, rewrite.temporary) : nullptr;
    // A file the player made read-only stays as it is, as it would were it
    // written directly; so does anything that is no plain file.
    if (!S_ISREG(old.st_mode) || faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0)
        return nullptr;

    // The file under more than one name is written in place, so that every
    // name sees the new content.
    if (old.st_nlink == 1) {
        std::FILE* file = createTemporaryBeside(rewrite.target, rewrite.temporary);
        if (file != nullptr) {
            keepOwnerAndMode(file, old);
            return file;
        }
        // Only a folder that allows no new file makes the save write in
        // place; on a full disk the old file is better left whole.
        if (errno != EACCES && errno != EPERM)
            return nullptr;
        rewrite.temporary.clear();
    }
    const int descriptor = open(target, O_WRONLY | O_CLOEXEC);
    if (descriptor == -1)
        return nullptr;
    std::FILE* file = fdopen(descriptor, "w"); // "w" on a descriptor cuts nothing
    if (file == nullptr)
        close(descriptor);
    return file;
}

void platform::finishRewrite(std::FILE* file, bool written, const Rewrite& rewrite)
{
    if (rewrite.temporary.empty()) {
        // In place, the new lines go over the start of the old ones in one
        // write and what is left of the old ones is cut only then: the
        // numbers come first, so a kill in between leaves a file that reads
        // as the new record. Lines not all written are dropped, never
        // flushed over the old ones.
        const int descriptor = fileno(file);
        if (!written)
            __fpurge(file);
        else if (std::fflush(file) == 0 && ftruncate(descriptor, ftello(file)) == 0)
            fsync(descriptor);
        std::fclose(file);
        return;
    }
    written = written && syncToDisk(file);
    if (std::fclose(file) != 0 || !written || !replaceFile(rewrite.temporary, rewrite.target))
        std::remove(rewrite.temporary.c_str());
}

#endif

namespace {

// The process whose save made the file called `name` beside the file called
// `saved`, as `saved` + ".<pid>.tmp"; 0 if it is no such file.
long saverOf(const std::string& name, const std::string& saved)
{
    const std::string suffix = ".tmp";
    const std::size_t start = saved.size() + 1;
    if (name.size() <= start + suffix.size() || name.compare(0, saved.size(), saved) != 0 ||
        name[saved.size()] != '.' || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits = name.substr(start, name.size() - suffix.size() - start);
    // As the save spells it: digits, no leading zero, no more than a process ID holds.
    if (digits.size() > 9 || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stol(digits);
}

} // namespace

void platform::removeLeftoverRewrites(const std::string& path)
{
    namespace fs = std::filesystem;
    std::string target;
    followLinks(path, target);
    const fs::path saved(target);
    const std::string savedName = saved.filename().string();
    std::error_code error;
    fs::directory_iterator entry(saved.has_parent_path() ? saved.parent_path() : fs::path("."), error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const long saver = saverOf(entry->path().filename().string(), savedName);
        // A running game may be in the middle of its save: its file stays.
        if (saver != 0 && !processRunning(saver)) {
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        }
    }
}
