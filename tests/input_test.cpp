// What the player does: arrows, SPACE, ESC, closing and resizing.

#include "GameTest.h"
#include "SfmlTestCompat.h"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>

#include <functional>
#include <string>
#include <vector>

using Input = GameTest;
using Key = sf::Keyboard::Key;

// The two ways a player quits, for the tests that must hold for both.
struct QuitWay {
    const char* name;
    std::function<void(FakeSeam&)> quit;
};
const QuitWay quitWays[] = {
    {"ESC", [](FakeSeam& s) { s.press(Key::Escape); }},
    {"close button", [](FakeSeam& s) { s.closeRequest(); }},
};

TEST_F(Input, ArrowsMoveThreePixelsAlongOneAxisByPriority)
{
    start();
    struct Row {
        const char* name;
        std::vector<Key> held;
        sf::Vector2f moved;
    };
    const Row rows[] = {
        {"nothing", {}, {0, 0}},
        {"up", {Key::Up}, {0, -3}},
        {"down", {Key::Down}, {0, 3}},
        {"left", {Key::Left}, {-3, 0}},
        {"right", {Key::Right}, {3, 0}},
        {"up and down", {Key::Up, Key::Down}, {0, -3}},
        {"left and right", {Key::Left, Key::Right}, {-3, 0}},
        {"up and right", {Key::Up, Key::Right}, {0, -3}},
        {"down and left", {Key::Down, Key::Left}, {0, 3}},
        {"all four", {Key::Up, Key::Down, Key::Left, Key::Right}, {0, -3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        placeFoot(inTheOpen);
        fake.releaseAll();
        for (Key key : row.held)
            fake.press(key);
        game->moveFoot();
        EXPECT_EQ(at(game->foot), inTheOpen + row.moved);
        EXPECT_EQ(at(game->wornOrthotic), at(game->foot));
        EXPECT_EQ(game->stepX, 0);
        EXPECT_EQ(game->stepY, 0);
    }
}

TEST_F(Input, FootStaysInsideTheFieldBoundsIncluded)
{
    start();
    struct Row {
        sf::Vector2f from;
        Key key;
        sf::Vector2f to;
    };
    const Row rows[] = {
        {{1, 300}, Key::Left, {0, 300}},      {{0, 300}, Key::Left, {0, 300}},
        {{2, 300}, Key::Left, {0, 300}},      {{3, 300}, Key::Left, {0, 300}},
        {{399, 300}, Key::Right, {400, 300}}, {{400, 300}, Key::Right, {400, 300}},
        {{200, 1}, Key::Up, {200, 0}},        {{200, 0}, Key::Up, {200, 0}},
        {{200, 699}, Key::Down, {200, 700}},  {{200, 700}, Key::Down, {200, 700}},
        {{200, 697}, Key::Down, {200, 700}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.from.x << "," << row.from.y << " key " << sfml::index(row.key));
        placeFoot(row.from);
        fake.releaseAll();
        fake.press(row.key);
        game->moveFoot();
        EXPECT_EQ(at(game->foot), row.to);
        EXPECT_EQ(at(game->wornOrthotic), row.to);
    }
}

TEST_F(Input, SpaceStartsAGameOnlyWhileStopped)
{
    start();
    frames(2);
    EXPECT_TRUE(game->stopped);

    fake.press(Key::Space);
    frame();
    EXPECT_FALSE(game->stopped);

    // Held on through the game: nothing happens.
    game->score = 300;
    // A restart would set the score back to 0, so the 300 put in above shows that none took place.
    frame();
    EXPECT_EQ(game->score, 300);

    // Still held when the game stops: the next game starts at once.
    game->lives = 0;
    // With no lives left this frame ends the game, yet the held SPACE does not restart it until
    // the next frame. A frame therefore looks at SPACE before it finds the game over.
    frame();
    EXPECT_TRUE(game->stopped);
    frame();
    EXPECT_FALSE(game->stopped);
    EXPECT_EQ(game->score, 0);
    EXPECT_EQ(game->lives, 5);
}

TEST_F(Input, RestartPutsEveryPerGameValueBackAndKeepsTheRecord)
{
    folder.write("KWEL_Pebblor.CFG", "500\n800\n4000\n");
    start();
    fake.press(Key::Space);
    frame();
    // SPACE is let go here so that the press further down is the only thing that can start the
    // second game.
    fake.releaseAll();

    // A game that ended late: everything moved on.
    KWELFoot& g = *game;
    // Zero lives make the frame() below end the game. The other values are chosen to differ from a
    // new game's, so that one the restart forgets shows up.
    g.lives = 0;
    g.score = 5200;
    g.caught = 27;
    g.record = 5200;
    g.zappArmed = true;
    g.stepInterval = 0.4f;
    g.passSounded = 1;
    g.placement = 28;
    // This odd value can be traced in the result: the restart places the target from it before
    // setting the gap back to 250.
    g.gapX = 321;
    g.tint = sf::Color::Green;
    refreshHud(g.scoreText, "Score:", g.score);
    refreshHud(g.recordText, "Record:", g.record);
    g.scoreText.setFillColor(sf::Color::Red);
    g.recordText.setFillColor(sf::Color::Red);
    g.livesText.setFillColor(sf::Color::Red);
    placeFoot(37, 412);
    g.wornOrthotic->setColor(sf::Color::Blue);
    g.targetOrthotic->setColor(sf::Color::Green);
    g.zapp->setPosition({246, 20});
    g.leftBarb->setPosition({-100, 10});
    g.rightBarb->setPosition({450, 10});
    frame();
    ASSERT_TRUE(g.stopped);

    // Read before the restart to prove that the clock had moved on; otherwise the zero expected at
    // the end would show nothing.
    const sf::Time stepTimeBefore = g.stepClock.getElapsedTime();
    fake.press(Key::Space);
    // Only the events are processed, not a whole frame, so nothing can move or be redrawn between
    // the restart and the checks.
    g.processEvents();

    EXPECT_FALSE(g.stopped);
    EXPECT_EQ(g.lives, 5);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.caught, 0);
    EXPECT_EQ(g.record, 5200);
    EXPECT_FALSE(g.zappArmed);
    EXPECT_EQ(g.stepInterval, 1.0f);
    EXPECT_EQ(g.passSounded, 0);
    EXPECT_EQ(g.placement, 0);
    // The tint is the exception among the values changed above: a restart leaves it, while the
    // target itself goes back to magenta.
    EXPECT_EQ(g.tint, sf::Color::Green);
    EXPECT_EQ(g.scoreText.getString().toAnsiString(), "Score:0");
    EXPECT_EQ(g.livesText.getString().toAnsiString(), "Lives:5");
    EXPECT_EQ(g.recordText.getString().toAnsiString(), "Record:5200");
    EXPECT_EQ(g.scoreText.getFillColor(), sf::Color::Cyan);
    EXPECT_EQ(g.recordText.getFillColor(), sf::Color::Cyan);
    EXPECT_EQ(g.livesText.getFillColor(), sf::Color::Red) << "the lives text keeps its colour";
    EXPECT_EQ(at(g.foot), sf::Vector2f(200, 0));
    EXPECT_EQ(at(g.wornOrthotic), sf::Vector2f(200, 0));
    EXPECT_EQ(g.wornOrthotic->getColor(), sf::Color::Transparent);
    EXPECT_EQ(g.targetOrthotic->getColor(), sf::Color::Magenta);
    EXPECT_EQ(sfml::textureOf(*g.targetOrthotic), &g.orthoticTexture);
    // 321 - 40 = 281. Were the gap reset first, the target would stand at 250 - 40 = 210, so the
    // order of the two steps in the restart matters.
    EXPECT_EQ(at(g.targetOrthotic), sf::Vector2f(281, 700)) << "40 left of the old gapX";
    EXPECT_EQ(g.gapX, 250);
    EXPECT_EQ(at(g.leftBarb), sf::Vector2f(-225, 650));
    EXPECT_EQ(at(g.rightBarb), sf::Vector2f(325, 650));
    EXPECT_EQ(at(g.zapp), zappParking) << "the old game's zapp does not wait for the new foot";
    EXPECT_GT(stepTimeBefore, sf::Time::Zero);
    EXPECT_EQ(g.stepClock.getElapsedTime(), sf::Time::Zero);
}

TEST_F(Input, FirstGameOfARunPutsTheTargetAt210)
{
    start();
    fake.press(Key::Space);
    game->processEvents();
    // The same rule as after a restart, with the gap still at its first value: 250 - 40 = 210.
    EXPECT_EQ(at(game->targetOrthotic), sf::Vector2f(210, 700));
}

TEST_F(Input, EscapeClosesTheWindowInEveryState)
{
    struct Row {
        const char* name;
        bool running;
        std::vector<Key> held;
        bool restarted;
    };
    // In the last row both keys act in one frame: the window closes and the game is still
    // restarted.
    const Row rows[] = {
        {"stopped", false, {Key::Escape}, false},
        {"running", true, {Key::Escape}, false},
        {"with SPACE while stopped", false, {Key::Escape, Key::Space}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        game->stopped = !row.running;
        // The score serves as a marker: it stays 900 unless a restart sets it to 0, which is how
        // the last check tells the two apart.
        game->score = 900;
        fake.releaseAll();
        for (Key key : row.held)
            fake.press(key);
        frame();
        EXPECT_FALSE(game->window->isOpen());
        EXPECT_EQ(game->score == 0, row.restarted);
        game.reset();
    }
}

TEST_F(Input, CloseRequestClosesAndTheRestOfTheFrameStillRuns)
{
    start();
    fake.closeRequest();
    fake.press(Key::Space);
    frame();
    EXPECT_FALSE(game->window->isOpen());
    EXPECT_FALSE(game->stopped) << "SPACE in the same frame still restarted";
}

TEST_F(Input, QuitInTheFrameOfACatchSavesTheRecordAndDrawsNoFlightHome)
{
    for (const QuitWay& row : quitWays) {
        SCOPED_TRACE(row.name);
        folder.remove("KWEL_Pebblor.CFG");
        startPlaying();
        int framesWhileClosed = 0;
        fake.onFrame = [&](const sf::RenderWindow& window) { framesWhileClosed += !window.isOpen(); };
        placeFootOnTheTarget();
        row.quit(fake);
        frame();
        EXPECT_FALSE(game->window->isOpen());
        EXPECT_EQ(game->score, 100);
        EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), savedSettings(500, 800, 100));
        EXPECT_EQ(framesWhileClosed, 1) << "the pass's own frame only, which the loop runs to its end";
        fake.onFrame = nullptr;
        fake.releaseAll();
    }
}

TEST_F(Input, KeysCountOnlyWhileTheWindowHasTheFocus)
{
    start();
    fake.focused = false;
    fake.press(Key::Space);
    fake.press(Key::Escape);
    frames(3);
    EXPECT_TRUE(game->stopped);
    EXPECT_TRUE(game->window->isOpen());

    // The game is set running by hand, because SPACE cannot start it without the focus.
    game->stopped = false;
    fake.releaseAll();
    fake.press(Key::Down);
    frames(3);
    EXPECT_EQ(at(game->foot), sf::Vector2f(200, 0));

    fake.focused = true;
    // Down has been held all along and is not pressed again: the first frame with the focus reads
    // the key's state and moves the foot its 3 pixels.
    frame();
    EXPECT_EQ(at(game->foot), sf::Vector2f(200, 3));
}

TEST_F(Input, ResizeIsStoredSavedAndLeavesThePlayFieldAlone)
{
    start();
    game->record = 800;
    fake.resize(640, 960);
    frame();
    EXPECT_TRUE(game->resized);
    EXPECT_EQ(game->windowWidth, 640u);
    EXPECT_EQ(game->windowHeight, 960u);
    EXPECT_EQ(game->window->getSize(), sf::Vector2u(640, 960));
    settle();
    // The first twelve characters are the width, the height and the record, one to a line; what
    // follows them is not compared here.
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG").substr(0, 12), "640\n960\n800\n");

    game->stopped = false;
    fake.press(Key::Right);
    // From x 200, 67 frames of 3 pixels reach the bound at 400. The 150 frames would also be
    // enough to reach 540, where a field grown to the window's 640 would stop the foot.
    frames(150);
    EXPECT_EQ(at(game->foot).x, 400) << "the field is still 500 wide";
    EXPECT_EQ(game->fieldWidth, 500u);
}

TEST_F(Input, ResizeEventWithTheSizeTheWindowHasIsNoResize)
{
    start();
    fake.resize(500, 800); // X11's report of the new window's first size
    settle();
    EXPECT_FALSE(game->resized);
    EXPECT_FALSE(folder.exists("KWEL_Pebblor.CFG"));

    // From 640 x 960, the echo of the game's own setSize is no resize; any
    // other size is, one side changed or both.
    struct Row {
        unsigned width, height;
        bool resize;
    };
    // Each row starts from the size the row before left. That is why 640 x 960 is no resize in the
    // first row but is one in the last, which follows 500 x 800.
    const Row rows[] = {
        {640, 960, false}, {640, 1000, true}, {700, 960, true}, {500, 800, true}, {640, 960, true},
    };
    fake.resize(640, 960);
    settle();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        // With the file gone, its presence after settling can only come from this row's save.
        folder.remove("KWEL_Pebblor.CFG");
        fake.resize(row.width, row.height);
        settle();
        EXPECT_EQ(folder.exists("KWEL_Pebblor.CFG"), row.resize);
        if (row.resize) {
            EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), savedSettings(row.width, row.height, 0));
            EXPECT_EQ(game->window->getSize(), sf::Vector2u(row.width, row.height));
        }
    }
}

// A drag of the window's edge sends a new size every frame. The window takes
// each one at once; the file is written once a size has held still for a
// quarter of a second, and at quit, never at every frame.
TEST_F(Input, DragSizesTheWindowEveryFrameAndSavesOnceTheSizeHoldsStill)
{
    start();
    game->record = 300;
    // Every save of the drag writes another size, so each one shows.
    std::vector<std::string> saves;
    const auto frameNotingSaves = [&] {
        frame();
        const std::string now = folder.read("KWEL_Pebblor.CFG");
        if (!now.empty() && (saves.empty() || saves.back() != now))
            saves.push_back(now);
    };

    // Three seconds of dragging, a new size every frame, then a second's rest.
    for (unsigned i = 1; i <= 180; ++i) {
        fake.resize(50 + i, 80 + i);
        frameNotingSaves();
        ASSERT_EQ(game->window->getSize(), sf::Vector2u(50 + i, 80 + i));
    }
    for (int i = 0; i < 60; ++i)
        frameNotingSaves();
    EXPECT_EQ(saves, std::vector<std::string>{savedSettings(230, 260, 300)});

    // A drag with rests shorter than the quarter second, and one longer.
    for (unsigned i = 1; i <= 30; ++i) {
        fake.resize(100 + i, 100);
        for (int rest = i == 15 ? 30 : 10; rest > 0; --rest)
            frameNotingSaves();
    }
    for (int i = 0; i < 20; ++i)
        frameNotingSaves();
    EXPECT_EQ(saves, (std::vector<std::string>{savedSettings(230, 260, 300), savedSettings(115, 100, 300),
                                               savedSettings(130, 100, 300)}));

    // A catch in the middle of a drag saves at once, with the size of the
    // moment; the drag goes on, and its last size is saved when it settles.
    ::startPlaying(*game, fake);
    fake.resize(60, 90);
    frame();
    placeFootOnTheTarget();
    frame();
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), savedSettings(60, 90, 300));
    fake.resize(61, 91);
    frame();
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), savedSettings(60, 90, 300));
    settle();
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), savedSettings(61, 91, 300));
}

TEST_F(Input, QuitSavesASizeThatHasNotSettled)
{
    for (const QuitWay& row : quitWays) {
        SCOPED_TRACE(row.name);
        folder.remove("KWEL_Pebblor.CFG");
        start();
        game->record = 40;
        fake.resize(640, 960);
        frame();
        ASSERT_FALSE(folder.exists("KWEL_Pebblor.CFG"));
        row.quit(fake);
        frame();
        EXPECT_FALSE(game->window->isOpen());
        EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), savedSettings(640, 960, 40));

        // Quitting with nothing new to save writes nothing.
        folder.remove("KWEL_Pebblor.CFG");
        fake.releaseAll();
        start();
        row.quit(fake);
        frame();
        EXPECT_FALSE(folder.exists("KWEL_Pebblor.CFG"));
        fake.releaseAll();
    }
}

TEST_F(Input, CloseInTheFrameOfAResizeOrF11SavesTheSizeAndStaysClosed)
{
    start();
    game->record = 40;
    fake.resize(640, 960);
    // All three events wait in the queue for one frame, with F11 ahead of the close. The close
    // must win: no switch to fullscreen, and the window's own size in the file.
    fake.keyEvent(Key::F11);
    fake.closeRequest();
    frame();
    EXPECT_FALSE(game->window->isOpen());
    EXPECT_FALSE(game->fullscreen);
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), savedSettings(640, 960, 40));
}

// A resize read in the frame that switches the screen is the window's, kept
// for it and saved, and never laid on the screen: the fullscreen window fills
// the screen, and the window comes back at the size the player chose. The
// tests' X server has a screen of 1920 x 1080.
TEST_F(Input, AResizeInTheFrameOfF11IsKeptForTheWindowAndNeverSizesTheScreen)
{
    const sf::Vector2u screen(1920, 1080);
    struct Row {
        const char* name;
        bool resizeFirst;
        bool altEnter;
    };
    const Row rows[] = {
        {"resize, then F11", true, false},
        {"F11, then resize", false, false},
        {"resize, then Alt+Enter", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        folder.remove("KWEL_Pebblor.CFG");
        start();
        const auto toggle = [&] { fake.keyEvent(row.altEnter ? Key::Enter : Key::F11, row.altEnter); };
        if (row.resizeFirst)
            fake.resize(320, 480);
        toggle();
        if (!row.resizeFirst)
            fake.resize(320, 480);
        frame();
        ASSERT_TRUE(game->fullscreen);
        EXPECT_EQ(game->window->getSize(), screen);
        settle();
        EXPECT_EQ(game->window->getSize(), screen);
        EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), savedSettings(320, 480, 0));

        // Back in the frame of the screen's own resize, as X11 reports it.
        fake.resize(screen.x, screen.y);
        toggle();
        frame();
        EXPECT_FALSE(game->fullscreen);
        EXPECT_EQ(game->window->getSize(), sf::Vector2u(320, 480));
        settle();
        EXPECT_EQ(game->window->getSize(), sf::Vector2u(320, 480));
        EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), savedSettings(320, 480, 0));
        game.reset();
    }
}

TEST_F(Input, BurstOfResizesSizesTheWindowOnceToTheLastSize)
{
    start(FullSizeWindow);
    // The sizes run from 520 x 820 to 710 x 1010, all queued before a single frame, which must act
    // on the last one only.
    for (unsigned i = 0; i < 20; ++i)
        fake.resize(520 + 10 * i, 820 + 10 * i);
    frame();
    EXPECT_EQ(game->windowWidth, 710u);
    EXPECT_EQ(game->windowHeight, 1010u);
    settle();
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG").substr(0, 9), "710\n1010\n");

    // Hand the game what the X server sends back until it has been quiet
    // for half a second: sizing the window per event would never settle.
    int echoes = 0;
    sf::Clock quiet;
    sf::Clock total;
    // These clocks run in real time, since the X server answers in its own time. The limit of five
    // seconds ends the loop even if the echoes never stop.
    while (quiet.getElapsedTime() < sf::milliseconds(500) && total.getElapsedTime() < sf::seconds(5)) {
        GameEvent event;
        while (sfml::pollEvent(*game->window, event))
            if (event.type == GameEvent::Type::Resized) {
                ++echoes;
                quiet.restart();
                // The event was taken from the real window, so it is queued in the fake for the
                // next frame() to handle as the game's own.
                fake.events.push_back(event);
            }
        frame();
        // The pause gives the server time to answer between frames.
        sf::sleep(sf::milliseconds(10));
    }
    // Had the window been sized for each of the twenty events, far more reports could come back
    // than these two.
    EXPECT_LE(echoes, 2);
    EXPECT_EQ(game->window->getSize(), sf::Vector2u(710, 1010));
    EXPECT_EQ(game->windowWidth, 710u);
}
