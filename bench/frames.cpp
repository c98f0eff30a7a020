// The real game object, measured frame by frame: the same loop as the
// shipped program (runLoopPass), on the tests' seam set up as the bench's rig.
//
//   frames   uncapped, fake time: steady frames after a warm-up, at the start
//            screen or in play steered by the pilot
//   startup  the shipped program's start, up to its first shown frame
//   capped   the 60 fps limit and real time, for a number of seconds
//            (frames and capped go fullscreen with --fullscreen: F11 pressed
//            before the first frame); its scenes are the start screen with
//            the focus, play, a game paused by P, and the start screen in
//            the background (another window has the focus)
//   drag     a new window size every frame, as a drag of the window's edge
//            sends them, on a disk whose fsync may be made slow

#include "Harness.h"
#include "KWELFoot.h"
#include "Pilot.h"
#include "RealSeam.h"
#include "Rig.h"
#include "SfmlTestCompat.h"
#include "SoundDevice.h"
#include "platform/Platform.h"

#include <dlfcn.h>
// Last: Xlib's macros (None, Status...) would clash with names in SFML's headers.
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

// A slower disk than this machine's: every fsync the game makes waits this
// long first (the drag's --slow-fsync), and is counted.
std::atomic<int> fsyncDelayMillis{0};
std::atomic<long> fsyncCalls{0};

int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// Puts the X server's keyboard focus on the game's window, or on the
// screen's root window as when another window has it, as a window manager
// would; false until it is there (a window not yet shown cannot take it).
bool placeFocus(const sf::Window& window, bool onTheGame)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const auto target =
        onTheGame ? static_cast<::Window>(sfml::handleOf(window)) : DefaultRootWindow(display);
    const auto previous = XSetErrorHandler(ignoreXError);
    XSetInputFocus(display, target, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    XSetErrorHandler(previous);
    ::Window focused = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focused, &revertTo);
    XCloseDisplay(display);
    return focused == target;
}

} // namespace

extern "C" int fsync(int descriptor)
{
    using Fsync = int (*)(int);
    static const auto realFsync = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    ++fsyncCalls;
    std::this_thread::sleep_for(std::chrono::milliseconds(fsyncDelayMillis.load()));
    return realFsync(descriptor);
}

namespace {

// Play is warm once every cue has been heard and a hit and a catch have run:
// each voice is bound to its buffer, each HUD text has been rebuilt and the
// settings file written.
bool playIsWarm(const KWELFoot& game, const Rig& seam)
{
    return seam.everyCueHeard() && seam.cuesOf(game.hitSound) > 0 && seam.cuesOf(game.catchSound) > 0;
}

int startup()
{
    // As main() does it.
    if (!platform::displayAvailable())
        return 1;
    RealSeam realSeam;
    UseSeam useRealSeam(realSeam);
    auto game = std::make_shared<KWELFoot>();
    runLoopPass(*game);
    bench::report("seconds_to_first_frame", bench::secondsSinceLaunch());
    bench::dumpCallgrind("first frame shown");
    return 0;
}

int measure(const bench::Options& options)
{
    const bool capped = options.mode == "capped";
    const bool play = options.scene == "play";
    const bool paused = options.scene == "paused";
    const std::size_t frames = capped ? static_cast<std::size_t>(options.seconds * framesPerSecond * 2)
                                      : static_cast<std::size_t>(options.frames);
    // A catch shows its fly-back inside one pass of the loop: room for it.
    bench::FrameLog log(frames + 100);

    // Capped at the start screen the game runs as shipped, keys and focus
    // from the X server, which gives the focus to the game's window, or in
    // the background to another; otherwise the pilot plays, and pauses a
    // game for the paused scene.
    const bool piloted = play || paused;
    const auto keys = capped && !piloted ? Rig::Keys::Keyboard : Rig::Keys::Pilot;
    Rig seam(capped ? Rig::Time::Real : Rig::Time::Fake, keys, capped ? framesPerSecond : 0, log);
    UseSeam useSeam(seam.seam);
    auto game = std::make_shared<KWELFoot>();
    Pilot pilot(*game, seam.seam);
    if (options.fullscreen)
        seam.seam.keyEvent(sf::Keyboard::Key::F11);

    // The first frame a pass shows carries its catch or hit: a catch's own
    // work (cue, HUD, save) runs before the first frame of its fly-back.
    long firstCatchFrame = -1;
    // What the game's own code allocates in ordinary passes, those with no
    // catch, no hit and no game starting or ending: the frames a player
    // feels must allocate nothing.
    long ordinaryGameAllocations = 0;
    bool focusPlaced = keys == Rig::Keys::Pilot;
    const auto pass = [&] {
        const long gameAllocationsBefore = bench::allocationsFrom(bench::AllocationSource::GameCode);
        if (!focusPlaced)
            focusPlaced = placeFocus(*game->window, options.scene == "start");
        if (play || (paused && !game->paused))
            pilot.steer();
        const long framesBefore = seam.framesShown();
        const std::size_t loggedBefore = log.framesShown();
        const long catchesBefore = seam.cuesOf(game->catchSound);
        const std::int32_t livesBefore = game->lives;
        const bool stoppedBefore = game->stopped;
        runLoopPass(*game);
        if (seam.cuesOf(game->catchSound) > catchesBefore) {
            log.mark(loggedBefore + 1, "catch");
            if (firstCatchFrame < 0)
                firstCatchFrame = framesBefore;
        } else if (game->lives < livesBefore) {
            log.mark(loggedBefore + 1, "hit");
        } else if (game->stopped == stoppedBefore) {
            ordinaryGameAllocations +=
                bench::allocationsFrom(bench::AllocationSource::GameCode) - gameAllocationsBefore;
        }
    };

    // Real time is too slow to wait for the zapp: a capped run warms up for
    // a second only.
    if (capped) {
        const std::int64_t warmUntil = bench::wallNanos() + 1000000000;
        while (bench::wallNanos() < warmUntil)
            pass();
    }
    const bool waitForPlay = play && !capped && !options.exactWarmup;
    constexpr long longestWarmup = framesPerSecond * 60 * 10;
    while (!capped && seam.framesShown() < longestWarmup &&
           (seam.framesShown() < options.warmup || (waitForPlay && !playIsWarm(*game, seam))))
        pass();
    if (seam.framesShown() >= longestWarmup) {
        std::fputs("frames: play did not warm up (no hit, catch or zapp in ten minutes of play)\n", stderr);
        return 1;
    }
    const long warmupFrames = seam.framesShown();
    if (game->fullscreen != options.fullscreen) {
        std::fputs("frames: F11 did not take the game fullscreen during the warm-up\n", stderr);
        return 1;
    }
    if (!focusPlaced) {
        std::fputs("frames: the X server's focus could not be placed during the warm-up\n", stderr);
        return 1;
    }
    if (paused) {
        seam.seam.releaseAll();
        seam.seam.keyEvent(sf::Keyboard::Key::P);
        pass();
        if (!game->paused) {
            std::fputs("frames: P did not pause the game\n", stderr);
            return 1;
        }
    }

    if (options.attribute && !bench::attributeAllocations())
        return 1;
    firstCatchFrame = -1;
    ordinaryGameAllocations = 0;
    const long catchesBefore = seam.cuesOf(game->catchSound);
    const long hitsBefore = seam.cuesOf(game->hitSound);
    const long stepsBefore = seam.cuesOf(game->stepSound);
    bench::Measurement measurement;
    bench::measurePasses(measurement, log, capped, options.seconds, frames, pass);

    bench::report("screen_width", game->window->getSize().x);
    bench::report("screen_height", game->window->getSize().y);
    bench::report("warmup_frames", static_cast<double>(warmupFrames));
    measurement.report(log.framesShown(), options.attribute);
    if (options.attribute)
        bench::report("allocations_game_code_ordinary_frames", static_cast<double>(ordinaryGameAllocations));
    bench::report("catches", static_cast<double>(seam.cuesOf(game->catchSound) - catchesBefore));
    bench::report("hits", static_cast<double>(seam.cuesOf(game->hitSound) - hitsBefore));
    bench::report("barrier_steps", static_cast<double>(seam.cuesOf(game->stepSound) - stepsBefore));
    bench::report("first_catch_frame", static_cast<double>(firstCatchFrame));
    bench::report("score", game->score);
    bench::report("still_picture", game->stillPicture);
    log.reportAndWrite(capped, options.trace);
    return 0;
}

// The start screen while the player drags the window's edge: every frame a
// new size, `frames` of them, then as many frames at rest. The window is
// sized every frame; what a save costs (its fsyncs) shows in the frame times.
int drag(const bench::Options& options)
{
    const auto frames = static_cast<std::size_t>(options.frames);
    bench::FrameLog log(2 * frames);
    Rig seam(Rig::Time::Fake, Rig::Keys::Pilot, 0, log);
    UseSeam useSeam(seam.seam);
    auto game = std::make_shared<KWELFoot>();
    const auto pass = [&] { runLoopPass(*game); };
    for (int i = 0; i < options.warmup; ++i)
        pass();

    fsyncDelayMillis = options.slowFsync;
    fsyncCalls = 0;
    bench::Measurement measurement;
    long size = 0;
    bench::measurePasses(measurement, log, false, 0, frames, [&] {
        // Out and back in by a pixel a frame, 60 pixels each way.
        const long step = ++size % 120;
        const auto grown = static_cast<unsigned>(step < 60 ? step : 120 - step);
        seam.seam.resize(500 + grown, 800 + grown);
        pass();
    });
    const long dragSyncs = fsyncCalls;
    const double medianMillis = log.medianIntervalMillis();
    const double longestMillis = log.longestIntervalMillis();
    const std::size_t over25Millis = log.framesLongerThan(25000000);
    const std::int64_t restBegin = bench::wallNanos();
    for (std::size_t i = 0; i < frames; ++i)
        pass();
    const double restSeconds = static_cast<double>(bench::wallNanos() - restBegin) * 1e-9;

    measurement.report(frames, false);
    bench::report("fsync_millis", options.slowFsync);
    bench::report("fsyncs_while_dragging", static_cast<double>(dragSyncs));
    bench::report("fsyncs_after", static_cast<double>(fsyncCalls - dragSyncs));
    bench::report("median_frame_ms", medianMillis);
    bench::report("longest_frame_ms", longestMillis);
    bench::report("frames_over_25ms", static_cast<double>(over25Millis));
    bench::report("rest_wall_seconds", restSeconds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Options options = bench::parseOptions(argc, argv);
    // Before any sound is made: a device that mixes in real time and plays
    // into nothing, on SFML 3 as OpenAL's null driver does on SFML 2
    // (the bench's scripts choose it).
    playSoundNowhere();
    if (options.mode == "startup")
        return startup();
    if (options.mode == "drag")
        return drag(options);
    return measure(options);
}
