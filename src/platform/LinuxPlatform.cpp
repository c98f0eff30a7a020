// What Linux gives the game, through POSIX, glibc's stdio extensions and
// X11: the desktop's warning box, the display, and saves that keep the
// record file what the player made it.

#include "Platform.h"
#include "PlatformShared.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <stdio_ext.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// SFML on Linux reports the D-pad pressed up as PovY towards -100.
const float platform::padPovYUp = -1.0f;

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

namespace {

// A new file beside `path`, open for reading and writing, its name stored in
// `temporaryPath`: made by this call, with `mode`, and never through a link.
// Returns its descriptor, or -1 with errno telling why none could be made.
int createTemporaryBeside(const std::string& path, mode_t mode, std::string& temporaryPath)
{
    for (int attempt = 0; attempt < platform::detail::temporaryNames; ++attempt) {
        temporaryPath = platform::detail::temporaryName(path, getpid(), attempt);
        const int descriptor =
            open(temporaryPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor != -1 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

// A stream that writes to `descriptor`, which it then owns; nullptr, with
// the descriptor closed, if none can be had.
std::FILE* streamOn(int descriptor)
{
    if (descriptor == -1)
        return nullptr;
    std::FILE* file = fdopen(descriptor, "w"); // "w" on a descriptor cuts nothing
    if (file == nullptr)
        close(descriptor);
    return file;
}

// A write or a cut by a player without the right to set them clears the
// file's set-user-ID and set-group-ID bits: they go on again once the file
// holds its new lines.
void modeAgain(std::FILE* file, const platform::Rewrite& rewrite)
{
    if ((rewrite.mode & (S_ISUID | S_ISGID)) != 0)
        fchmod(fileno(file), static_cast<mode_t>(rewrite.mode));
}

// The new lines flushed, with the old mode on again, and kept through a
// power cut.
bool syncToDisk(std::FILE* file, const platform::Rewrite& rewrite)
{
    if (std::fflush(file) != 0)
        return false;
    modeAgain(file, rewrite);
    return fsync(fileno(file)) == 0;
}

// Makes the new name of a file renamed into `folder` survive a power cut.
void syncFolder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor != -1) {
        fsync(descriptor);
        close(descriptor);
    }
}

// The end of a save in place: what is left of the old lines after the
// `length` bytes of new ones is cut, and the file pushed to the disk.
bool endInPlace(int descriptor, off_t length)
{
    return ftruncate(descriptor, length) == 0 && fsync(descriptor) == 0;
}

// The new lines of a save, whole in the file `from`, written over the old
// ones of the file at `to`, for when `to` may be written but not replaced.
bool copyInPlace(int from, const std::string& to)
{
    struct stat made {};
    if (fstat(from, &made) != 0)
        return false;
    std::string lines(static_cast<std::size_t>(made.st_size), '\0');
    if (pread(from, lines.data(), lines.size(), 0) != made.st_size)
        return false;
    const int descriptor = open(to.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor == -1)
        return false;
    const bool copied =
        write(descriptor, lines.data(), lines.size()) == made.st_size && endInPlace(descriptor, made.st_size);
    close(descriptor);
    return copied;
}

// The new file gets the old one's owner and group where this process may
// set them (the group alone where only that is allowed), then its mode:
// a change of owner clears the set-user-ID and set-group-ID bits.
void keepOwnerAndMode(int descriptor, const struct stat& old)
{
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0)
        (void)!fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
    fchmod(descriptor, old.st_mode & 07777);
}

} // namespace

// The file `path` names once every symbolic link on the way is followed. A
// link to a file not made yet gives the path that file will have; a loop of
// links is left for the caller's stat to report.
void platform::detail::followLinks(const std::string& path, std::string& target)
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

bool platform::detail::processRunning(long id)
{
    // Signal 0 only asks: EPERM means it runs, as another user.
    return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

std::FILE* platform::openPlainFile(const std::string& path)
{
    // Without waiting: opening a named pipe would wait for a writer.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor == -1)
        return nullptr;
    struct stat status {};
    std::FILE* file = nullptr;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
        file = fdopen(descriptor, "r");
    if (file == nullptr)
        close(descriptor);
    return file;
}

std::FILE* platform::beginRewrite(const std::string& path, Rewrite& rewrite)
{
    detail::followLinks(path, rewrite.target);
    rewrite.temporary.clear();
    rewrite.mode = 0;
    const char* target = rewrite.target.c_str();
    struct stat old {};
    if (stat(target, &old) != 0) {
        if (errno != ENOENT)
            return nullptr;
        // The first save: the file gets the mode any new file of the player's gets.
        return streamOn(createTemporaryBeside(rewrite.target, 0666, rewrite.temporary));
    }
    // A file the player made read-only stays as it is, as it would were it
    // written directly; so does anything that is no plain file.
    if (!S_ISREG(old.st_mode) || faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0)
        return nullptr;
    rewrite.mode = old.st_mode & 07777;

    // The file under more than one name is written in place, so that every
    // name sees the new content.
    if (old.st_nlink == 1) {
        // Only this player may read the new file until it has the old one's
        // owner and mode: the record of a player who keeps it to themselves
        // is never open to others, not even for a moment.
        const int descriptor = createTemporaryBeside(rewrite.target, 0600, rewrite.temporary);
        if (descriptor != -1) {
            keepOwnerAndMode(descriptor, old);
            return streamOn(descriptor);
        }
        // Only a folder that allows no new file makes the save write in
        // place; on a full disk the old file is better left whole.
        if (errno != EACCES && errno != EPERM)
            return nullptr;
        rewrite.temporary.clear();
    }
    return streamOn(open(target, O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
}

platform::Saved platform::finishRewrite(std::FILE* file, bool written, const Rewrite& rewrite)
{
    if (rewrite.temporary.empty()) {
        // In place, the new lines go over the start of the old ones in one
        // write and what is left of the old ones is cut only then: the
        // numbers come first, so a kill in between leaves a file that reads
        // as the new record. Lines not all written are dropped, never
        // flushed over the old ones.
        if (!written)
            __fpurge(file);
        const bool done = written && std::fflush(file) == 0 && endInPlace(fileno(file), ftello(file));
        if (done)
            modeAgain(file, rewrite);
        std::fclose(file);
        return done ? Saved::Done : Saved::Dropped;
    }
    bool replaced = false;
    bool copied = false;
    if (written && syncToDisk(file, rewrite)) {
        replaced = std::rename(rewrite.temporary.c_str(), rewrite.target.c_str()) == 0;
        if (replaced)
            syncFolder(folderOf(rewrite.target));
        // A shared folder where only a file's owner may replace it (the
        // sticky bit) still lets the player write a file they may write.
        else if (errno == EPERM || errno == EACCES)
            copied = copyInPlace(fileno(file), rewrite.target);
    }
    std::fclose(file);
    if (!replaced)
        abandonRewrite(rewrite);
    return replaced || copied ? Saved::Done : Saved::Dropped;
}

platform::Saved platform::retryReplace(const Rewrite& rewrite)
{
    if (std::rename(rewrite.temporary.c_str(), rewrite.target.c_str()) == 0) {
        syncFolder(folderOf(rewrite.target));
        return Saved::Done;
    }
    abandonRewrite(rewrite);
    return Saved::Dropped;
}
