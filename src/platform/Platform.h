#pragma once

#include <cstdio>
#include <string>

// What the operating system gives the game, behind one small interface, the
// same on every system: PlatformShared.cpp holds what every system does
// alike, LinuxPlatform.cpp and WindowsPlatform.cpp each system's own (the
// build takes the one it builds for).
namespace platform {

// Which way SFML's D-pad axis PovY goes when the D-pad is pressed up: 1 for
// towards +100 (Windows), -1 for towards -100 (Linux).
extern const float padPovYUp;

// Milliseconds of real time since the program started (a monotonic clock,
// not the processor time std::clock counts on Linux).
long processMillis();

void sleepMillis(long milliseconds);

// A modal warning box with one OK button; returns once it is dismissed.
// The text goes to stderr as well, so it is never lost.
void showWarningBox(const char* caption, const char* text);

// Whether a window can be opened at all (on X11: the display answers).
bool displayAvailable();

// Opens the file at `path` for reading in text mode, if it is a plain file:
// nullptr for anything else (a folder, or a named pipe that would keep the
// game waiting for a writer).
std::FILE* openPlainFile(const std::string& path);

// One save of a small file that keeps what the player made of it: a
// symbolic link stays a link and the file it leads to gets the new content,
// a file keeps its mode, owner and group, and a file with a second name (a
// hard link) stays one file. (Windows replaces the file under its own name.)
struct Rewrite {
    // The file the new content goes into: the path asked for, or where its
    // symbolic links lead.
    std::string target;
    // The new file beside `target` that replaces it at the end; empty when
    // `target` is written in place.
    std::string temporary;
    // The old file's mode, put on again once the new lines are written: a
    // write clears set-user-ID and set-group-ID (0 for a first save).
    unsigned mode = 0;
};

// How a save ended. `Waiting` happens on Windows only: another program (a
// virus scanner, an indexer) holds the old file, and the new one waits
// beside it for retryReplace or abandonRewrite.
enum class Saved { Done, Dropped, Waiting };

// Opens the stream a save of the file at `path` writes into, or returns
// nullptr when the file is to be left as it is: it may not be written (a
// read-only file), is no plain file, or no new file can be made for it.
// The new file is always one this save made: a file or link already at the
// name it would take is left alone, and the next free name taken instead.
std::FILE* beginRewrite(const std::string& path, Rewrite& rewrite);

// Puts what was written to `file` in the place of the old content when all
// of it was written, and closes `file`. Whatever happens, the file holds the
// old content or the new one; written in place, the new one may for a moment
// be followed by what is left of the old, and a power cut in the middle of
// the write may leave it damaged.
Saved finishRewrite(std::FILE* file, bool written, const Rewrite& rewrite);

// Tries again to put a waiting save's new file in the place of the old one.
Saved retryReplace(const Rewrite& rewrite);
// Gives a waiting save up: its new file goes.
void abandonRewrite(const Rewrite& rewrite);

// Removes the temporary files that saves cut short (by a kill or a power
// cut) left beside the file at `path`, those of processes that no longer run.
void removeLeftoverRewrites(const std::string& path);

} // namespace platform
