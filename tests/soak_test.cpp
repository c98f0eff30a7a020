// A long session: the autopilot plays, a random hand mashes keys, the window
// is resized now and then, for 200,000 frames (about an hour at 60 frames a
// second). Every frame keeps to the rules, and neither the sounding cues nor
// the heap grow with the number of frames.
//
// Drawing costs a few milliseconds a frame on a software renderer, so the
// soak plays in a window shrunk to a tenth of its size (the game works in
// play-field pixels whatever the window's size) and draws every 16th frame;
// the frames in between run the whole frame but the drawing, and move the
// clocks on as a shown frame would. A catch's fly-back still draws all of
// its frames itself.

#include "Autopilot.h"
#include "GameTest.h"
#include "SfmlTestCompat.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iostream>
#include <malloc.h>
#include <map>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator keeps its own count; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int soakFrames = 200000;
constexpr int drawEvery = 16;
// The heap is sampled every 5,000 frames from a tenth of the soak on, once
// every kind of frame has been drawn and every buffer and string has found
// its size.
constexpr int heapEvery = 5000;
constexpr int heapFrom = soakFrames / 10;

// Bytes the program has allocated and not freed.
std::size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The cues that are still sounding: each counts as live until its buffer
// has played through in the seam's time.
class LiveCues {
public:
    explicit LiveCues(const FakeSeam& timeSeam) : fake(timeSeam) {}

    void started(const sf::SoundBuffer& buffer)
    {
        // Cues of one buffer start in time order, so each queue stays sorted.
        cueEnds[&buffer].push_back(fake.time + buffer.getDuration());
    }
    std::size_t of(const sf::SoundBuffer& buffer)
    {
        std::deque<sf::Time>& ends = cueEnds[&buffer];
        while (!ends.empty() && ends.front() <= fake.time)
            ends.pop_front();
        return ends.size();
    }
    std::size_t all()
    {
        std::size_t live = 0;
        for (auto& [buffer, ends] : cueEnds)
            live += of(*buffer);
        return live;
    }

private:
    const FakeSeam& fake;
    std::map<const sf::SoundBuffer*, std::deque<sf::Time>> cueEnds;
};

// No cue comes more often than the barrier steps at its fastest, every
// 0.1 s (hits, passes and catches come much further apart), so no more of a
// buffer's cues sound at once than fit into its length.
std::size_t mostAtOnce(const sf::SoundBuffer& buffer)
{
    return static_cast<std::size_t>(std::ceil(buffer.getDuration().asSeconds() / 0.1f)) + 1;
}

// Holds random keys for a while, as a player hammering the keyboard would.
class Masher {
public:
    Masher(FakeSeam& keySeam, std::mt19937& dice) : fake(keySeam), random(dice) {}

    void mash()
    {
        if (std::bernoulli_distribution(0.2)(random)) {
            for (sf::Keyboard::Key key : keys)
                fake.keys[sfml::index(key)] = std::bernoulli_distribution(0.3)(random);
        }
        if (std::bernoulli_distribution(0.002)(random))
            fake.focused = !fake.focused;
    }

private:
    static constexpr sf::Keyboard::Key keys[] = {sf::Keyboard::Key::Up, sf::Keyboard::Key::Down,
                                                 sf::Keyboard::Key::Left, sf::Keyboard::Key::Right,
                                                 sf::Keyboard::Key::Space};
    FakeSeam& fake;
    std::mt19937& random;
};

using Soak = GameTest;

} // namespace

TEST_F(Soak, AnHourOfPlayAndMashingKeepsTheRulesAndStaysFlat)
{
    // Every cue sounds on OpenAL as in the shipped game.
    fake.voices = &voices;
    fake.windowEvents = FakeSeam::WindowEvents::Dropped;
    LiveCues live(fake);
    int hitsThisFrame = 0;
    fake.onCue = [&](const sf::SoundBuffer& buffer) {
        live.started(buffer);
        hitsThisFrame += game != nullptr && &buffer == game->hitSound;
    };
    start();
    const sf::SoundBuffer* const buffers[] = {game->startSound, game->stepSound, game->passSound,
                                              game->hitSound,   game->zappSound, game->catchSound};
    fake.resize(50, 80);

    std::mt19937 random(77);
    Autopilot autopilot(*game, fake);
    Masher masher(fake, random);
    bool mashing = false;
    int phaseLeft = 0;

    const float lowest = static_cast<float>(game->fieldHeight) - game->footHeight;
    const float rightmost = static_cast<float>(game->fieldWidth) - game->footWidth;
    std::int32_t lastScore = 0;
    std::int32_t bestScore = 0;
    bool wasStopped = game->stopped;
    int games = 0;
    int catches = 0;
    int hits = 0;
    int resizes = 0;
    std::size_t peakLiveCues = 0;
    std::vector<std::size_t> heap;

    for (int frameNumber = 0; frameNumber < soakFrames; ++frameNumber) {
        if (phaseLeft-- <= 0) {
            mashing = !mashing;
            phaseLeft =
                std::uniform_int_distribution<int>(mashing ? 100 : 500, mashing ? 1500 : 5000)(random);
            fake.releaseAll();
            fake.focused = true;
        }
        if (mashing) {
            masher.mash();
        } else if (game->stopped) {
            fake.releaseAll();
            fake.press(sf::Keyboard::Key::Space);
        } else {
            fake.release(sf::Keyboard::Key::Space);
            autopilot.steer();
        }
        if (std::bernoulli_distribution(0.0002)(random)) {
            fake.resize(std::uniform_int_distribution<unsigned>(40, 80)(random),
                        std::uniform_int_distribution<unsigned>(64, 128)(random));
            ++resizes;
        }

        hitsThisFrame = 0;
        const std::int32_t caughtBefore = game->caught;
        game->processEvents();
        game->update();
        if (frameNumber % drawEvery == 0)
            game->render();
        else
            fake.advance(fake.frameTime);

        ASSERT_TRUE(game->window->isOpen()) << "frame " << frameNumber;
        const sf::Vector2f foot = game->foot->getPosition();
        ASSERT_EQ(game->wornOrthotic->getPosition(), foot) << "frame " << frameNumber;
        ASSERT_TRUE(foot.x >= 0 && foot.x <= rightmost && foot.y >= 0 && foot.y <= lowest)
            << "frame " << frameNumber << ": foot at " << foot.x << ", " << foot.y;
        ASSERT_GE(game->lives, 0) << "frame " << frameNumber;
        ASSERT_LE(hitsThisFrame, 1) << "frame " << frameNumber;
        if (wasStopped && !game->stopped) {
            ++games;
            ASSERT_EQ(game->score, 0) << "frame " << frameNumber << ": a new game starts from 0";
        } else {
            ASSERT_GE(game->score, lastScore) << "frame " << frameNumber;
        }
        bestScore = std::max(bestScore, game->score);
        ASSERT_GE(game->record, bestScore) << "frame " << frameNumber;
        for (const sf::SoundBuffer* buffer : buffers)
            ASSERT_LE(live.of(*buffer), mostAtOnce(*buffer)) << "frame " << frameNumber;
        peakLiveCues = std::max(peakLiveCues, live.all());

        lastScore = game->score;
        wasStopped = game->stopped;
        catches += game->caught > caughtBefore;
        hits += hitsThisFrame;
        if (frameNumber + 1 >= heapFrom && (frameNumber + 1) % heapEvery == 0)
            heap.push_back(heapInUse());
    }

    // The trend of the lowest samples: a temporary peak (a block held while
    // a cue is mixed, say) does not count, a slow steady leak does.
    const std::size_t third = heap.size() / 3;
    const std::size_t early = *std::min_element(heap.begin(), heap.begin() + third);
    const std::size_t late = *std::min_element(heap.end() - third, heap.end());
    const std::size_t highest = *std::max_element(heap.begin(), heap.end());
    std::cout << soakFrames << " frames (" << fake.time.asSeconds() / 60 << " minutes of play), " << games
              << " games, " << catches << " catches, " << hits << " hits, " << resizes
              << " resizes; peak live cues " << peakLiveCues << ", busy voices at the end "
              << voices.busyVoices() << "; heap at its lowest " << early << " bytes in the first third, "
              << late << " in the last, highest " << highest << "\n";
    EXPECT_GT(games, 10);
    EXPECT_GT(catches, 50);
    EXPECT_GT(hits, 50);
    // A leak test, not a memory goal: a heap that grows with play is a fault, one LeakSanitizer misses.
    EXPECT_LT(late, early + 8 * 1024) << "the heap grows with the frames";
}
