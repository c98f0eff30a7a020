#include "Platform.h"

#include <chrono>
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
    temporaryPath.assign(path).append(".").append(std::to_string(_getpid())).append(".tmp");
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

#else

#include <X11/Xlib.h>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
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
    temporaryPath.assign(path).append(".").append(std::to_string(getpid())).append(".tmp");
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

#endif
