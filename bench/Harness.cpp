/*
 * Reads the benchmarks' command line and clocks, keeps the times of shown frames and brackets a
 * measured stretch with counters. A log's first stamp is the start given to startAt and each later
 * one a shown frame, so frame i lasted from stamp i - 1 to stamp i, and the statistics all work on
 * those differences. A Measurement takes one set of readings in begin and another in end; its
 * results are the differences, so both must have run before report. Results leave as key=value
 * lines on stdout, usage errors on stderr.
 */
#include "Harness.h"

#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace bench {

namespace {

std::int64_t nanosOf(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Never returns, so the checks in parseOptions need no return of their own after a failure.
[[noreturn]] void usage(const char* problem)
{
    std::fprintf(
        stderr,
        "%s\nusage: PROGRAM frames|startup|capped|drag [--scene start|play|paused|background] "
        "[--frames N] [--warmup N] [--exact-warmup] [--seconds S] [--trace FILE] [--attribute] [--silent] "
        "[--slow-fsync MS] [--fullscreen]\n",
        problem);
    std::exit(2);
}

} // namespace

Options parseOptions(int argc, char** argv)
{
    if (argc < 2)
        usage("no mode given");
    Options options;
    options.mode = argv[1];
    if (options.mode != "frames" && options.mode != "startup" && options.mode != "capped" &&
        options.mode != "drag")
        usage("unknown mode");
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--silent") {
            options.silent = true;
            continue;
        }
        if (name == "--exact-warmup") {
            options.exactWarmup = true;
            continue;
        }
        if (name == "--attribute") {
            options.attribute = true;
            continue;
        }
        if (name == "--fullscreen") {
            options.fullscreen = true;
            continue;
        }
        // Flags without a value were dealt with above, so they may stand last. The rest take two
        // arguments: for "--frames 600" at i = 2 the value is argv[3], and the loop goes on at 4.
        if (i + 1 >= argc)
            usage("an option lacks its value");
        const char* value = argv[++i];
        if (name == "--scene")
            options.scene = value;
        else if (name == "--frames")
            options.frames = std::atoi(value);
        else if (name == "--warmup")
            options.warmup = std::atoi(value);
        else if (name == "--seconds")
            options.seconds = std::atof(value);
        else if (name == "--trace")
            options.trace = value;
        else if (name == "--slow-fsync")
            options.slowFsync = std::atoi(value);
        else
            usage("unknown option");
    }
    const bool still = options.scene == "paused" || options.scene == "background";
    if (options.scene != "start" && options.scene != "play" && !still)
        usage("the scene is start, play, paused or background");
    if (still && options.mode != "capped")
        usage("paused and background go with capped");
    // atoi and atof give 0 for text that is no number, so such a value is refused for frames and
    // seconds but counts as 0 for warmup and slowFsync.
    if (options.frames < 1 || options.warmup < 0 || options.seconds <= 0 || options.slowFsync < 0)
        usage("counts and times must be positive");
    if (options.fullscreen && options.mode != "frames" && options.mode != "capped")
        usage("only frames and capped go fullscreen");
    return options;
}

std::int64_t wallNanos()
{
    return nanosOf(CLOCK_MONOTONIC);
}

std::int64_t cpuNanos()
{
    return nanosOf(CLOCK_PROCESS_CPUTIME_ID);
}

void FrameLog::shown()
{
    // A full log drops further stamps, since growing would allocate in the middle of a
    // measurement. An uncapped measurePasses waits for the log to hold its frames, so the log
    // needs room for that many or the loop never ends.
    if (stamps.size() < stamps.capacity())
        stamps.push_back(wallNanos());
}

void FrameLog::mark(std::size_t frame, const char* what)
{
    if (marks.size() < marks.capacity())
        marks.emplace_back(frame, what);
}

std::size_t FrameLog::framesLongerThan(std::int64_t nanos) const
{
    std::size_t longer = 0;
    for (std::size_t i = 1; i < stamps.size(); ++i)
        if (stamps[i] - stamps[i - 1] > nanos)
            ++longer;
    return longer;
}

std::size_t FrameLog::fewestFramesInASecond() const
{
    constexpr std::int64_t second = 1000000000;
    // With less than a full second to look at, the count is simply all the frames shown.
    if (stamps.size() < 2 || stamps.back() - stamps.front() < second)
        return framesShown();
    std::size_t fewest = stamps.size();
    std::size_t last = 0;
    // Every one-second stretch that begins at a shown frame.
    for (std::size_t first = 0; first < stamps.size() && stamps.back() - stamps[first] >= second; ++first) {
        // After a frame longer than a second, last lags behind first, and last - first would wrap
        // round. Otherwise last carries over, so the stamps are walked only once. Stamps at 0,
        // 0.4, 0.8 and 1.2 s give 2: the stretch from 0 reaches 0.8, and from 0.4 less than a
        // second is left.
        last = std::max(last, first);
        while (last + 1 < stamps.size() && stamps[last + 1] - stamps[first] <= second)
            ++last;
        fewest = std::min(fewest, last - first);
    }
    return fewest;
}

double FrameLog::medianIntervalMillis() const
{
    if (stamps.size() < 2)
        return 0;
    std::vector<std::int64_t> intervals;
    for (std::size_t i = 1; i < stamps.size(); ++i)
        intervals.push_back(stamps[i] - stamps[i - 1]);
    // With an even number of intervals this is the upper of the middle two: 16, 17, 18 and 40 ms
    // give 18.
    const auto middle = intervals.begin() + static_cast<std::ptrdiff_t>(intervals.size() / 2);
    std::nth_element(intervals.begin(), middle, intervals.end());
    return static_cast<double>(*middle) * 1e-6;
}

double FrameLog::longestIntervalMillis() const
{
    std::int64_t longest = 0;
    for (std::size_t i = 1; i < stamps.size(); ++i)
        longest = std::max(longest, stamps[i] - stamps[i - 1]);
    return static_cast<double>(longest) * 1e-6;
}

void FrameLog::reportAndWrite(bool capped, const std::string& tracePath) const
{
    if (capped) {
        // At 60 fps a frame takes about 16.7 ms and a missed one makes it 33.3, so 25 ms lies
        // between the two.
        report("frames_over_25ms", static_cast<double>(framesLongerThan(25000000)));
        report("fewest_frames_in_a_second", static_cast<double>(fewestFramesInASecond()));
        report("median_frame_ms", medianIntervalMillis());
    }
    if (!tracePath.empty())
        write(tracePath);
}

void FrameLog::write(const std::string& path) const
{
    std::ofstream out(path);
    if (!out)
        throw std::runtime_error("cannot write " + path);
    auto mark = marks.begin();
    for (std::size_t i = 1; i < stamps.size(); ++i) {
        const char* what = "-";
        // One cursor walks the marks along with the frames, so they must be in ascending order
        // with one mark a frame at most; a second mark on the same frame would hold back all later
        // ones.
        if (mark != marks.end() && mark->first == i)
            what = (mark++)->second;
        out << i << ' ' << static_cast<double>(stamps[i] - stamps[i - 1]) * 1e-6 << ' ' << what << '\n';
    }
}

void Measurement::begin()
{
    for (std::size_t i = 0; i < bySourceBegin.size(); ++i)
        bySourceBegin[i] = allocationsFrom(static_cast<AllocationSource>(i));
    allocationsBegin = allocationsCounted();
    countAllocations(true);
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
    // The clocks are read last here and first in end, which keeps the cost of switching the
    // counters out of the times.
    cpuBegin = cpuNanos();
    wallBegin = wallNanos();
}

void Measurement::end()
{
    wallEnd = wallNanos();
    cpuEnd = cpuNanos();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;
    countAllocations(false);
    allocationsEnd = allocationsCounted();
    for (std::size_t i = 0; i < bySourceEnd.size(); ++i)
        bySourceEnd[i] = allocationsFrom(static_cast<AllocationSource>(i));
}

void Measurement::report(std::size_t frames, bool attributed) const
{
    // The member function hides the free one of the same name, hence the qualifier.
    bench::report("frames", static_cast<double>(frames));
    bench::report("wall_seconds", wallSeconds());
    bench::report("cpu_seconds", cpuSeconds());
    bench::report("allocations", static_cast<double>(allocations()));
    if (!attributed)
        return;
    bench::report("allocations_drawing", static_cast<double>(allocations(AllocationSource::Drawing)));
    bench::report("allocations_keys_focus", static_cast<double>(allocations(AllocationSource::KeysAndFocus)));
    bench::report("allocations_game_code", static_cast<double>(allocations(AllocationSource::GameCode)));
    bench::report("allocations_other_threads",
                  static_cast<double>(allocations(AllocationSource::OtherThreads)));
}

void report(const char* key, double value)
{
    // Six significant digits: 1234567 prints as 1.23457e+06.
    std::printf("%s=%.6g\n", key, value);
    std::fflush(stdout);
}

double secondsSinceLaunch()
{
    const char* launched = std::getenv("KWEL_BENCH_LAUNCHED");
    if (launched == nullptr)
        return -1;
    // "seconds.microseconds", parsed in two parts to keep every microsecond.
    char* rest = nullptr;
    const long long seconds = std::strtoll(launched, &rest, 10);
    long long micros = 0;
    // The decimal sign follows the locale, so a comma counts too. The fraction is read as whole
    // microseconds and needs all six digits: "12.250000" gives 12250000000 ns.
    if (*rest == '.' || *rest == ',')
        micros = std::strtoll(rest + 1, nullptr, 10);
    const std::int64_t launchNanos = seconds * 1000000000 + micros * 1000;
    // The launch time counts from the epoch, so it is compared with the real-time clock, not the
    // monotonic one behind wallNanos.
    return static_cast<double>(nanosOf(CLOCK_REALTIME) - launchNanos) * 1e-9;
}

void dumpCallgrind(const char* reason)
{
    CALLGRIND_DUMP_STATS_AT(reason);
}

} // namespace bench
