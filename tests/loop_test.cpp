// The frame loop: a frame every pass while a game runs or the start screen
// has the focus; while the picture holds still, three frames a second, a wait
// for the player in between, and at once whatever the player does.

#include "GameTest.h"
#include "SettingsFormat.h"
#include "SfmlCompat.h"

#include <SFML/System/Clock.hpp>

#include <functional>
#include <memory>
#include <vector>

using Loop = GameTest;
using Key = sf::Keyboard::Key;

namespace {

// A third of a second.
const sf::Time stillFrameInterval = sf::microseconds(333333);

// The pad's Start button, which pauses and plays on as P does.
constexpr unsigned padPauseButton = 7;

} // namespace

TEST_F(Loop, AFrameEveryPassWithoutWaitingWhileAGameRunsOrTheStartScreenHasTheFocus)
{
    struct Row {
        const char* name;
        std::function<void()> into;
    };
    const Row rows[] = {
        {"start screen", [&] { start(); }},
        {"a game running", [&] { startPlaying(); }},
        {"a game played on after a pause",
         [&] {
             startPlaying();
             tap(Key::P);
             passesFor(sf::seconds(1));
             tap(Key::P);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.into();
        ASSERT_FALSE(game->paused);
        const sf::Time before = fake.time;
        const int shownBefore = fake.framesShown;
        frames(120);
        EXPECT_EQ(fake.framesShown - shownBefore, 120);
        EXPECT_EQ((fake.time - before).asMicroseconds(), fake.frameTime.asMicroseconds() * 120)
            << "paced by the frames shown alone";
    }
}

TEST_F(Loop, APictureThatHoldsStillIsShownThreeTimesASecond)
{
    struct Row {
        const char* name;
        std::function<void()> into;
    };
    const Row rows[] = {
        {"paused by P",
         [&] {
             startPlaying();
             tap(Key::P);
         }},
        {"paused from another window",
         [&] {
             startPlaying();
             frames(10);
             fake.focused = false;
             frame();
         }},
        {"start screen behind another window",
         [&] {
             start();
             fake.focused = false;
             frame();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<sf::Time> shown;
        fake.onFrame = [&](const sf::RenderWindow&) { shown.push_back(fake.time); };
        row.into();
        ASSERT_TRUE(game->stillPicture);
        const std::size_t shownBefore = shown.size();

        // Nine passes: a wait and a frame each, over three seconds.
        frames(9);
        ASSERT_EQ(shown.size(), shownBefore + 9);
        for (std::size_t i = shownBefore; i < shown.size(); ++i)
            EXPECT_EQ((shown[i] - shown[i - 1]).asMicroseconds(), stillFrameInterval.asMicroseconds())
                << "frame " << i;
        fake.onFrame = nullptr;
    }
}

TEST_F(Loop, WhatThePlayerDoesIsAnsweredInThePassItComesIn)
{
    enum class Into { PausedByP, StartScreenBehind };
    struct Row {
        const char* name;
        Into into;
        // What the player did before: the window's size, say.
        std::function<void()> before;
        std::function<void()> input;
        // Whether it changes the picture, which is then shown at once.
        bool shown;
        std::function<void(const KWELFoot&)> expect;
    };
    const auto playsOn = [](const KWELFoot& g) {
        EXPECT_FALSE(g.paused);
        EXPECT_FALSE(g.stillPicture);
    };
    const auto stillPaused = [](const KWELFoot& g) {
        EXPECT_TRUE(g.paused);
        EXPECT_TRUE(g.window->isOpen());
    };
    const auto closed = [](const KWELFoot& g) { EXPECT_FALSE(g.window->isOpen()); };
    const auto resized = [](const KWELFoot& g) {
        EXPECT_EQ(g.window->getSize(), sf::Vector2u(640, 960));
        EXPECT_TRUE(g.stillPicture);
    };
    const Row rows[] = {
        {"P plays on", Into::PausedByP, nullptr, [&] { fake.press(Key::P); }, true, playsOn},
        {"Start on a pad plays on", Into::PausedByP, nullptr, [&] { fake.pressPadButton(0, padPauseButton); },
         true, playsOn},
        {"a click plays on", Into::PausedByP, nullptr, [&] { click(); }, true, playsOn},
        {"F11 goes fullscreen", Into::PausedByP, nullptr, [&] { fake.press(Key::F11); }, true,
         [&](const KWELFoot& g) {
             stillPaused(g);
             EXPECT_TRUE(g.fullscreen);
         }},
        {"F11 on a window as large as the screen", Into::PausedByP, [&] { fake.resize(1920, 1080); },
         [&] { fake.press(Key::F11); }, true,
         [&](const KWELFoot& g) {
             stillPaused(g);
             EXPECT_TRUE(g.fullscreen);
             EXPECT_EQ(g.window->getSize(), sf::Vector2u(1920, 1080));
         }},
        {"a resize", Into::PausedByP, nullptr, [&] { fake.resize(640, 960); }, true, resized},
        {"M mutes, which shows nothing", Into::PausedByP, nullptr, [&] { fake.press(Key::M); }, false,
         [&](const KWELFoot& g) {
             stillPaused(g);
             EXPECT_TRUE(g.muted);
         }},
        {"SPACE does nothing", Into::PausedByP, nullptr, [&] { fake.press(Key::Space); }, false, stillPaused},
        {"ESC quits", Into::PausedByP, nullptr, [&] { fake.press(Key::Escape); }, false, closed},
        {"the close button", Into::PausedByP, nullptr, [&] { fake.closeRequest(); }, false, closed},
        {"the focus back on the start screen", Into::StartScreenBehind, nullptr,
         [&] {
             // The window is told of it, as SFML tells of a focus gained.
             fake.focused = true;
             fake.events.push_back(GameEvent());
         },
         true,
         [](const KWELFoot& g) {
             EXPECT_TRUE(g.stopped);
             EXPECT_FALSE(g.stillPicture);
         }},
        {"a resize of the start screen behind another window", Into::StartScreenBehind, nullptr,
         [&] { fake.resize(640, 960); }, true, resized},
        {"the close button on the start screen behind another window", Into::StartScreenBehind, nullptr,
         [&] { fake.closeRequest(); }, false, closed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<sf::Time> shown;
        fake.onFrame = [&](const sf::RenderWindow&) { shown.push_back(fake.time); };
        if (row.into == Into::PausedByP) {
            startPlaying();
            tap(Key::P);
        } else {
            start();
            fake.focused = false;
            frames(2);
        }
        if (row.before) {
            row.before();
            frame();
        }
        ASSERT_TRUE(game->stillPicture);
        // Well inside the wait for the next still frame.
        const sf::Time inputAt = shown.back() + sf::milliseconds(100);
        fake.inputAt(inputAt, row.input);
        const std::size_t shownBefore = shown.size();

        frame();
        row.expect(*game);
        if (row.shown) {
            ASSERT_EQ(shown.size(), shownBefore + 1);
            EXPECT_EQ(shown.back().asMicroseconds(), inputAt.asMicroseconds()) << "shown as it came";
        } else {
            EXPECT_EQ(shown.size(), shownBefore);
            EXPECT_EQ(fake.time.asMicroseconds(), inputAt.asMicroseconds()) << "the pass ended when it came";
        }
        fake.onFrame = nullptr;
        fake.releaseAll();
        fake.pads[0] = FakeSeam::Pad();
        fake.focused = true;
        game.reset();
    }
}

TEST_F(Loop, AStillPictureWaitsNoLongerThanASaveThatFallsDue)
{
    // The size is saved a quarter of a second after the resize, though the
    // next still frame comes later.
    startPlaying();
    fake.resize(640, 960);
    frame();
    const sf::Time resizedAt = fake.time - fake.frameTime;
    frames(5);
    fake.keyEvent(Key::P);
    frame();
    ASSERT_TRUE(game->stillPicture);
    ASSERT_FALSE(folder.exists(settingsFileName));
    frame();
    EXPECT_EQ((fake.time - resizedAt).asMicroseconds(), 250000);
    EXPECT_EQ(folder.read(settingsFileName), "640\n960\n0\n" + fixedSettingsLines);

    // A save that waits for the record file (on Windows, held by another
    // program) tries again every 20 ms.
    folder.write("waiting-save", "saved\n");
    game->waitingSave = {settingsFileName, "waiting-save"};
    game->saveWaitingSince = fake.time;
    const sf::Time waitingFrom = fake.time;
    frame();
    EXPECT_EQ((fake.time - waitingFrom).asMicroseconds(), 20000);
    EXPECT_EQ(folder.read(settingsFileName), "saved\n");
    EXPECT_FALSE(folder.exists("waiting-save"));
}

// The wait the loop stands on, on the real window: SFML 3's, or SFML 2's
// polls.
TEST(WindowWait, GivesTheNextEventOrNoneOnceTheTimeAskedHasPassed)
{
    const std::shared_ptr<sf::RenderWindow> window = sfml::makeWindow({100, 100}, "wait", sf::Style::Default);
    GameEvent event;
    // What a new window is told of first (its size, the focus) comes late on
    // a busy machine, even after a quiet while: a wait that ends with one of
    // those is no fault, and is made again.
    const auto startUpNews = [&] {
        return event.type == GameEvent::Type::Other ||
               (event.type == GameEvent::Type::Resized && event.size == window->getSize());
    };
    const auto quietWait = [&](sf::Time timeout, sf::Time& waited) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const sf::Clock clock;
            if (!sfml::waitEvent(*window, event, timeout)) {
                waited = clock.getElapsedTime();
                return true;
            }
            if (!startUpNews())
                return false;
        }
        return false;
    };

    sf::Time waited;
    EXPECT_TRUE(quietWait(sf::Time::Zero, waited)) << "no time at all is no wait without end";
    ASSERT_TRUE(quietWait(sf::milliseconds(100), waited)) << "an event came that nobody sent";
    EXPECT_GE(waited, sf::milliseconds(100)) << "gave up before the time asked";

    // X11 tells the window of the size it was given.
    window->setSize({150, 120});
    ASSERT_TRUE(sfml::waitEvent(*window, event, sf::seconds(5)));
    EXPECT_EQ(event.type, GameEvent::Type::Resized);
    EXPECT_EQ(event.size, sf::Vector2u(150, 120));
}
