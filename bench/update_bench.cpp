// The game step alone: KWELFoot::update without drawing, per frame, as pure
// logic on the tests' fake seam, and once more asking the X server for the
// focus and the keys as the shipped game does.
//
// In play the foot roams the upper field by a fixed pattern of arrow keys,
// so the barrier steps (with its cue), sways, rises into the foot (a hit:
// a life, the HUD, the cue, the barrier back down) and the target wanders;
// the game ends and starts again. A catch is left out on purpose: it draws
// the 70 frames of its fly-back from inside update, which is drawing, not
// logic; the frame benchmark counts it.

#include "Harness.h"
#include "KWELFoot.h"
#include "Rig.h"
#include "SfmlTestCompat.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const sf::Time frameTime = sf::microseconds(16667);

// The game on the tests' fake seam: keys, time and cues are plain memory,
// so update is timed as pure logic.
struct PureGame {
    PureGame()
    {
        seam.cues.reserve(1 << 20);
        const UseSeam useSeam(seam);
        game = std::make_shared<KWELFoot>();
    }
    // The game lets its cues go through the seam as it ends.
    ~PureGame()
    {
        const UseSeam useSeam(seam);
        game.reset();
    }
    FakeSeam seam;
    std::shared_ptr<KWELFoot> game;
};

// The game on the bench's rig: the pilot's keys are the answer, but the focus
// and the keyboard are asked of the X server as the shipped game asks them,
// and cues play on the real voices.
struct AskingGame {
    AskingGame()
    {
        const UseSeam useSeam(rig.seam);
        game = std::make_shared<KWELFoot>();
    }
    ~AskingGame()
    {
        const UseSeam useSeam(rig.seam);
        game.reset();
    }
    bench::FrameLog log{16};
    Rig rig{Rig::Time::Fake, Rig::Keys::Pilot, 0, log};
    std::shared_ptr<KWELFoot> game;
};

PureGame& pureGame()
{
    static PureGame game;
    return game;
}

AskingGame& askingGame()
{
    static AskingGame game;
    return game;
}

// Down, right, up and left in turn: the foot stays in the upper field,
// far above the target's row.
void roam(FakeSeam& seam, long frame)
{
    static const sf::Keyboard::Key pattern[] = {sf::Keyboard::Key::Down, sf::Keyboard::Key::Right,
                                                sf::Keyboard::Key::Up, sf::Keyboard::Key::Left};
    // Held, not pressed: update reads no events, and presses would pile up.
    seam.releaseAll();
    seam.keys[sfml::index(pattern[(frame / 45) % 4])] = true;
}

void updateStartScreen(benchmark::State& state, FakeSeam& fake, KWELFoot& game)
{
    const UseSeam useSeam(fake);
    fake.releaseAll();
    if (!game.stopped)
        state.SkipWithError("the game must still be at its start screen");
    for (auto _ : state) {
        game.update();
        fake.advance(frameTime);
    }
}

template <typename CuesOf>
void updatePlay(benchmark::State& state, FakeSeam& fake, KWELFoot& game, CuesOf cuesOf)
{
    const UseSeam useSeam(fake);
    fake.releaseAll();
    game.restartGame();
    const long hitsBefore = cuesOf(game.hitSound);
    const long stepsBefore = cuesOf(game.stepSound);
    const long catchesBefore = cuesOf(game.catchSound);
    long frame = 0;
    long games = 1;
    for (auto _ : state) {
        roam(fake, frame++);
        game.update();
        fake.advance(frameTime);
        if (game.stopped) {
            state.PauseTiming();
            fake.releaseAll();
            game.restartGame();
            ++games;
            state.ResumeTiming();
        }
    }
    if (cuesOf(game.catchSound) != catchesBefore)
        state.SkipWithError("a catch happened; its fly-back draws, which this benchmark must not time");
    state.counters["hits"] = static_cast<double>(cuesOf(game.hitSound) - hitsBefore);
    state.counters["steps"] = static_cast<double>(cuesOf(game.stepSound) - stepsBefore);
    state.counters["games"] = static_cast<double>(games);
}

void BM_UpdateStartScreen(benchmark::State& state)
{
    PureGame& g = pureGame();
    updateStartScreen(state, g.seam, *g.game);
}

void BM_UpdatePlay(benchmark::State& state)
{
    PureGame& g = pureGame();
    updatePlay(state, g.seam, *g.game, [&g](const sf::SoundBuffer* buffer) { return g.seam.cuesOf(buffer); });
}

// What the loop above costs without update: the keys and the clock.
void BM_UpdatePlayLoopOnly(benchmark::State& state)
{
    PureGame& g = pureGame();
    long frame = 0;
    for (auto _ : state) {
        roam(g.seam, frame++);
        g.seam.advance(frameTime);
        benchmark::ClobberMemory();
    }
}

void BM_UpdatePlayAskingX(benchmark::State& state)
{
    AskingGame& g = askingGame();
    updatePlay(state, g.rig.seam, *g.game,
               [&g](const sf::SoundBuffer* buffer) { return g.rig.cuesOf(buffer); });
}

} // namespace

BENCHMARK(BM_UpdateStartScreen);
BENCHMARK(BM_UpdatePlay);
BENCHMARK(BM_UpdatePlayLoopOnly);
BENCHMARK(BM_UpdatePlayAskingX);

BENCHMARK_MAIN();
