#pragma once

// What the game's frame driver and the floor program share: their command
// line, clocks, the record of shown frames, the heap allocation counter and
// the markers that tell callgrind which frames to count.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Options {
    // frames: uncapped, as fast as it goes, on steady frames after a warm-up.
    // startup: from launch to the first shown frame, then exit.
    // capped: the window's 60 fps limit, real time, for `seconds`.
    // drag (the game only): a new window size every frame, as a drag of the
    // window's edge makes them, uncapped.
    std::string mode;
    // start: the start screen, help text showing (capped, in a window with
    // the focus). play: a game running. The game's own, capped: paused, a
    // game paused by P; background, the start screen while another window
    // has the focus.
    std::string scene = "start";
    int frames = 600;
    int warmup = 60;
    double seconds = 10;
    // Where to write the time of every measured frame, one per line.
    std::string trace;
    // Floor only: leave the audio device alone.
    bool silent = false;
    // Play only: warm up for exactly `warmup` frames, not until play is warm.
    bool exactWarmup = false;
    // Put every allocation down to its source (slow: a stack walk each).
    bool attribute = false;
    // Milliseconds every fsync waits first: a slow disk (the game only).
    int slowFsync = 0;
    // The whole screen, as F11 shows it (frames and capped only).
    bool fullscreen = false;
};

Options parseOptions(int argc, char** argv);

std::int64_t wallNanos();
// CPU time of the whole process, every thread included.
std::int64_t cpuNanos();

// Heap allocations in every thread, counted while switched on (CountingAlloc.cpp).
void countAllocations(bool on);
long allocationsCounted();

// Who asked for an allocation: SFML drawing, showing a frame or reading
// window events; SFML asking the focus or the keyboard; the game's own code
// (the rest of the main thread); or another thread.
enum class AllocationSource { Drawing, KeysAndFocus, GameCode, OtherThreads };
constexpr int allocationSources = 4;
// From now on each counted allocation is also put down to its source, at
// the price of a stack walk; false if SFML's entry points cannot be found.
bool attributeAllocations();
long allocationsFrom(AllocationSource source);

// Puts the allocations made on this thread while it lives down to `source`,
// whatever the stack says.
class AllocationScope {
public:
    explicit AllocationScope(AllocationSource source);
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

private:
    int previous;
};

// The times at which frames were shown, kept in memory reserved up front so
// that keeping them allocates nothing.
class FrameLog {
public:
    explicit FrameLog(std::size_t capacity)
    {
        stamps.reserve(capacity + 1);
        marks.reserve(256);
    }
    void shown();
    // Notes that frame `frame` (counted from 1) carried `what`, a string
    // literal; frames are marked in order.
    void mark(std::size_t frame, const char* what);
    std::size_t framesShown() const { return stamps.empty() ? 0 : stamps.size() - 1; }
    void startAt(std::int64_t nanos)
    {
        stamps.assign(1, nanos);
        marks.clear();
    }
    // Frames whose interval exceeded `nanos`, and the fewest frames shown in
    // any one-second stretch.
    std::size_t framesLongerThan(std::int64_t nanos) const;
    std::size_t fewestFramesInASecond() const;
    double medianIntervalMillis() const;
    double longestIntervalMillis() const;
    // One line per frame: its number, its time in milliseconds and what it
    // carried, or "-".
    void write(const std::string& path) const;
    // Prints how steady a capped run kept its frames, and writes the frames
    // to `tracePath` unless it is empty.
    void reportAndWrite(bool capped, const std::string& tracePath) const;

private:
    std::vector<std::int64_t> stamps;
    std::vector<std::pair<std::size_t, const char*>> marks;
};

// One stretch of measured frames: wall and CPU time, heap allocations and,
// under callgrind, the instructions of the calling thread only (the audio
// mixer thread runs on its own clock, not per frame).
class Measurement {
public:
    void begin();
    void end();
    double wallSeconds() const { return static_cast<double>(wallEnd - wallBegin) * 1e-9; }
    double cpuSeconds() const { return static_cast<double>(cpuEnd - cpuBegin) * 1e-9; }
    long allocations() const { return allocationsEnd - allocationsBegin; }
    long allocations(AllocationSource source) const
    {
        const auto i = static_cast<std::size_t>(source);
        return bySourceEnd[i] - bySourceBegin[i];
    }
    // Prints what was measured over `frames` frames; the allocations by
    // source too if they were put down to their sources.
    void report(std::size_t frames, bool attributed) const;

private:
    std::int64_t wallBegin = 0, wallEnd = 0, cpuBegin = 0, cpuEnd = 0;
    long allocationsBegin = 0, allocationsEnd = 0;
    std::array<long, allocationSources> bySourceBegin{}, bySourceEnd{};
};

// Measures passes of a frame loop: for `seconds` of wall time when capped,
// else until `log` holds `frames` frames shown.
template <typename Pass>
void measurePasses(Measurement& measurement, FrameLog& log, bool capped, double seconds, std::size_t frames,
                   Pass pass)
{
    log.startAt(wallNanos());
    measurement.begin();
    if (capped) {
        const std::int64_t until = wallNanos() + static_cast<std::int64_t>(seconds * 1e9);
        while (wallNanos() < until)
            pass();
    } else {
        while (log.framesShown() < frames)
            pass();
    }
    measurement.end();
}

// Prints `key=value` on stdout for the bench script to collect.
void report(const char* key, double value);

// Seconds since the bench script launched this process (it passes bash's
// $EPOCHREALTIME in KWEL_BENCH_LAUNCHED); -1 when it did not say.
double secondsSinceLaunch();
// Writes callgrind's counts up to here (a no-op outside valgrind).
void dumpCallgrind(const char* reason);

} // namespace bench
