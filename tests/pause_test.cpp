// The player's comforts: a game that holds still while the window has no
// focus or after P, and M, which silences every cue.

#include "GameTest.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "SfmlTestCompat.h"

#include <algorithm>
#include <cmath>
#include <functional>

using Key = sf::Keyboard::Key;

namespace {

// Everything a frame of play can change, and the clocks' readings.
struct Scene {
    // Copies the values out at once, so a Scene keeps its moment while the game runs on. The two
    // clocks are read here too, so on a running clock two Scenes differ as soon as fake time
    // passes between them.
    explicit Scene(const KWELFoot& g)
        : foot(g.foot->getPosition()), worn(g.wornOrthotic->getPosition()),
          leftBarb(g.leftBarb->getPosition()), rightBarb(g.rightBarb->getPosition()),
          zapp(g.zapp->getPosition()), target(g.targetOrthotic->getPosition()), lives(g.lives),
          score(g.score), caught(g.caught), swayCount(g.barrierSway.swayCount),
          stepClock(g.stepClock.getElapsedTime()), wanderClock(g.wanderClock.getElapsedTime())
    {
    }

    // Holds field against field with EXPECT, so one failure doesn't hide the others. The floats
    // are compared exactly: a paused game must leave them untouched, not merely close.
    void expectSameAs(const Scene& before) const
    {
        EXPECT_EQ(foot, before.foot);
        EXPECT_EQ(worn, before.worn);
        EXPECT_EQ(leftBarb, before.leftBarb);
        EXPECT_EQ(rightBarb, before.rightBarb);
        EXPECT_EQ(zapp, before.zapp);
        EXPECT_EQ(target, before.target);
        EXPECT_EQ(lives, before.lives);
        EXPECT_EQ(score, before.score);
        EXPECT_EQ(caught, before.caught);
        EXPECT_EQ(swayCount, before.swayCount);
        EXPECT_EQ(stepClock, before.stepClock);
        EXPECT_EQ(wanderClock, before.wanderClock);
    }

    sf::Vector2f foot, worn, leftBarb, rightBarb, zapp, target;
    std::int32_t lives, score, caught, swayCount;
    sf::Time stepClock, wanderClock;
};

} // namespace

TEST(GameClockPause, StandsStillWhilePausedAndGoesOnFromWhereItStood)
{
    FakeSeam fake;
    // In place before the clock is made, so the clock starts on the fake time that advance() moves
    // and the readings below are exact.
    UseSeam useFake(fake);
    GameClock clock;
    fake.advance(sf::milliseconds(300));

    clock.pause();
    fake.advance(sf::seconds(4));
    clock.pause(); // a second pause keeps the first one's moment
    fake.advance(sf::seconds(6));
    // Ten seconds went by, but the reading is the 300 ms from before the first pause. Had the
    // second pause moved that moment, it would read 4300 ms.
    EXPECT_EQ(clock.getElapsedTime(), sf::milliseconds(300));

    clock.resume();
    // Resuming a clock that already runs must change nothing: taking the ten paused seconds off a
    // second time would spoil the 500 ms expected below (300 before the pause, 200 after it).
    clock.resume();
    fake.advance(sf::milliseconds(200));
    EXPECT_EQ(clock.getElapsedTime(), sf::milliseconds(500));

    // Restarted while paused, it reads zero until it runs again.
    clock.pause();
    // restart() hands back the reading from the pause and leaves the clock paused: the second that
    // passes next is not counted, and the 100 ms after resume() are.
    EXPECT_EQ(clock.restart(), sf::milliseconds(500));
    fake.advance(sf::seconds(1));
    EXPECT_EQ(clock.getElapsedTime(), sf::Time::Zero);
    clock.resume();
    fake.advance(sf::milliseconds(100));
    EXPECT_EQ(clock.getElapsedTime(), sf::milliseconds(100));
}

using Pause = GameTest;

TEST_F(Pause, TenSecondsWithoutTheFocusChangeNothingAndPlayGoesOnWhereItStood)
{
    start();
    frames(30); // half a second on the start screen: the wander comes due before the step
    fake.press(Key::Space);
    frame();
    fake.releaseAll();
    frames(20);
    // Drops the cues that starting the game set off, so that an empty list below speaks for the
    // pause alone.
    fake.cues.clear();

    // No fake time passes between this and the pass that sees the focus gone, so even the clocks'
    // readings must match afterwards.
    const Scene before(*game);
    fake.focused = false;
    fake.press(Key::Down); // keys count for nothing without the focus anyway
    passesFor(sf::seconds(10));
    EXPECT_TRUE(game->paused);
    Scene(*game).expectSameAs(before);
    EXPECT_TRUE(fake.cues.empty());

    // The focus comes back: what was due in so much time is due that much
    // time later, to the microsecond.
    fake.releaseAll();
    // From here a frame takes no time and fake.advance() alone moves the clocks. Otherwise the
    // frame that ends the pause would add its own length and blur the checks to the microsecond.
    fake.frameTime = sf::Time::Zero;
    fake.focused = true;
    // What is left of each wait at the moment of the pause. A wander reading of 850 ms, say,
    // leaves 150 ms, however long the focus was away.
    const sf::Time wanderLeft = sf::seconds(1) - before.wanderClock;
    const sf::Time stepLeft = sf::seconds(game->stepInterval) - before.stepClock;
    // The steps below take the wander first and the barrier second. The other way round, the later
    // advance would be negative and the checks would mean nothing.
    ASSERT_LT(wanderLeft, stepLeft);
    frame();
    EXPECT_FALSE(game->paused);
    Scene(*game).expectSameAs(before);

    fake.advance(wanderLeft);
    frame();
    EXPECT_EQ(at(game->targetOrthotic), before.target) << "exactly the wander's second is not enough";
    fake.advance(sf::microseconds(1));
    frame();
    // The wander may go left or right, so the distance alone is checked.
    EXPECT_EQ(std::abs(at(game->targetOrthotic).x - before.target.x), 20) << "the target wandered";

    // With the microsecond already spent, this brings the total to exactly stepLeft: for 150 ms
    // and 600 ms, 150 + 0.001 + 449.999 = 600. As with the wander, reaching the interval is not
    // enough; one microsecond more is.
    fake.advance(stepLeft - wanderLeft - sf::microseconds(1));
    frame();
    EXPECT_EQ(at(game->rightBarb), before.rightBarb);
    EXPECT_TRUE(fake.cues.empty());
    fake.advance(sf::microseconds(1));
    frame();
    EXPECT_EQ(at(game->rightBarb).y, before.rightBarb.y - 21) << "the barrier stepped";
    // The list is compared whole, so the wander before it must have made no sound and the step
    // exactly one.
    EXPECT_EQ(fake.cues, std::vector<const sf::SoundBuffer*>{game->stepSound});
}

TEST_F(Pause, PHeldPausesOnceAndPAgainPlaysOn)
{
    startPlaying();
    frames(10);
    const Scene before(*game);

    fake.press(Key::P);
    int pausedFrames = 0;
    for (int i = 0; i < 30; ++i) {
        frame();
        pausedFrames += game->paused;
    }
    // Counts the frames that ended paused. A key that toggled on each frame it is held would give
    // about half of them.
    EXPECT_EQ(pausedFrames, 30);
    fake.release(Key::P);
    frames(5);
    EXPECT_TRUE(game->paused);
    Scene(*game).expectSameAs(before);

    fake.press(Key::P);
    frame();
    EXPECT_FALSE(game->paused);
    // The pass that takes the second P resumes the clock first and then shows its frame, so one
    // frame's time is added to the old reading and nothing of the pause.
    EXPECT_EQ(game->stepClock.getElapsedTime(), before.stepClock + fake.frameTime)
        << "runs again from where it stood";
    frames(30);
    EXPECT_FALSE(game->paused) << "held on, P counts once";
    fake.release(Key::P);
    frame();
    fake.press(Key::P);
    frame();
    // Letting go and pressing again makes a new press, which pauses once more.
    EXPECT_TRUE(game->paused);
}

// P and M are taken from the window's key presses, not from the keys held
// when a frame looks: a tap between two frames counts, a key held through a
// switch to another window and back does not count again.
TEST_F(Pause, PAndMCountTheirPressesNotTheKeysHeld)
{
    startPlaying();
    // Sends the key's event without holding the key down, so a frame that looked at held keys
    // would miss it.
    const auto tapBetweenFrames = [&](Key key) {
        fake.keyEvent(key);
        frame();
    };
    tapBetweenFrames(Key::P);
    EXPECT_TRUE(game->paused);
    tapBetweenFrames(Key::M);
    EXPECT_TRUE(game->muted);
    tapBetweenFrames(Key::P);
    EXPECT_FALSE(game->paused);

    // Held down for the rest: the focus goes and comes back twice.
    fake.press(Key::P);
    fake.press(Key::M);
    frame();
    ASSERT_TRUE(game->paused);
    // The tap above left the game muted, so this press of M is the one that brings the sound back,
    // while P pauses.
    ASSERT_FALSE(game->muted);
    for (int i = 0; i < 2; ++i) {
        fake.focused = false;
        frames(5);
        fake.focused = true;
        frames(5);
    }
    EXPECT_TRUE(game->paused);
    EXPECT_FALSE(game->muted);
}

TEST_F(Pause, StoppedGameIsNeverPausedAndItsClocksRunAsBefore)
{
    // Both rows give a reason that would pause a running game; on the start screen neither may.
    struct Row {
        const char* name;
        bool focused;
        std::vector<Key> held;
    };
    const Row rows[] = {
        {"P on the start screen", true, {Key::P}},
        {"no focus on the start screen", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        const sf::Time wanderBefore = game->wanderClock.getElapsedTime();
        const sf::Time timeBefore = fake.time;
        fake.focused = row.focused;
        for (Key key : row.held)
            fake.press(key);
        frames(60);
        EXPECT_FALSE(game->paused);
        // Measured by the fake time gone by, not by 60 frames: without the focus the start screen
        // is shown three times a second, so the same 60 passes last some 20 seconds instead of
        // one.
        EXPECT_EQ(game->wanderClock.getElapsedTime(), wanderBefore + (fake.time - timeBefore));

        // SPACE with P still held from the start screen: P is no new press.
        fake.focused = true;
        fake.press(Key::Space);
        frame();
        fake.release(Key::Space);
        frame();
        EXPECT_FALSE(game->stopped);
        EXPECT_FALSE(game->paused);
        fake.releaseAll();
    }

    // P and SPACE in the same frame: P finds the game stopped, and SPACE
    // starts it.
    start();
    fake.press(Key::P);
    fake.press(Key::Space);
    // The order within the pass matters: were SPACE taken first, P would find a running game and
    // pause it.
    frame();
    EXPECT_FALSE(game->stopped);
    EXPECT_FALSE(game->paused);
}

TEST_F(Pause, WhatStillWorksWhilePausedAndWhatDoesNot)
{
    struct Row {
        const char* name;
        bool byP; // or by the focus lost
        std::function<void(FakeSeam&)> act;
        std::function<void(const KWELFoot&, const PlayFolder&)> expect;
    };
    // The loop sets the score to 300 and the lives to 2 by hand, so a SPACE that started a new
    // game in the pause would show in them.
    const auto stillPausedAsItWas = [](const KWELFoot& g, const PlayFolder&) {
        EXPECT_TRUE(g.window->isOpen());
        EXPECT_TRUE(g.paused);
        EXPECT_FALSE(g.stopped);
        EXPECT_EQ(g.score, 300) << "no restart";
        EXPECT_EQ(g.lives, 2);
    };
    const auto closed = [](const KWELFoot& g, const PlayFolder&) { EXPECT_FALSE(g.window->isOpen()); };
    // The new size must reach the settings file though the game stays paused. The third line is
    // still 0: the score of 300 set by hand is not written there.
    const auto resizedAndSaved = [](const KWELFoot& g, const PlayFolder& playedIn) {
        EXPECT_TRUE(g.paused);
        EXPECT_EQ(g.window->getSize(), sf::Vector2u(640, 960));
        EXPECT_EQ(playedIn.read("KWEL_Pebblor.CFG"), "640\n960\n0\n" + fixedSettingsLines);
    };
    const Row rows[] = {
        {"SPACE", true, [](FakeSeam& s) { s.press(Key::Space); }, stillPausedAsItWas},
        {"arrows", true, [](FakeSeam& s) { s.press(Key::Down); }, stillPausedAsItWas},
        {"ESC", true, [](FakeSeam& s) { s.press(Key::Escape); }, closed},
        {"close button", true, [](FakeSeam& s) { s.closeRequest(); }, closed},
        {"close button without focus", false, [](FakeSeam& s) { s.closeRequest(); }, closed},
        {"resize", true, [](FakeSeam& s) { s.resize(640, 960); }, resizedAndSaved},
        {"resize without focus", false, [](FakeSeam& s) { s.resize(640, 960); }, resizedAndSaved},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A file left by an earlier resize row would let this row pass without saving anything.
        folder.remove("KWEL_Pebblor.CFG");
        startPlaying();
        game->score = 300;
        game->lives = 2;
        if (row.byP)
            tap(Key::P);
        else
            fake.focused = false;
        // For the rows without P this is the pass that notices the lost focus and pauses; the
        // row's input must come after it.
        frame();
        ASSERT_TRUE(game->paused);
        const sf::Vector2f footBefore = at(game->foot);

        row.act(fake);
        // Gives the input its passes and the resize rows time for their save, which falls due a
        // quarter of a second after the resize.
        settle();
        row.expect(*game, folder);
        EXPECT_EQ(at(game->foot), footBefore);
        // The fake outlives the row's game, so held keys and a lost focus would carry over into
        // the next row.
        fake.releaseAll();
        fake.focused = true;
    }
}

TEST_F(Pause, ClickPlaysOnAfterPAndFocusBackDoesNotEndAPauseTheKeyAsked)
{
    startPlaying();
    tap(Key::P);
    ASSERT_TRUE(game->paused);

    fake.focused = false;
    frames(10);
    fake.focused = true;
    frames(10);
    // A pause asked for with P and one caused by the lost focus end differently: the first needs P
    // or a click, the second ends by itself when the focus is back, as the steps below show.
    EXPECT_TRUE(game->paused) << "the player paused; the focus coming back is no reason to go on";

    click();
    frame();
    EXPECT_FALSE(game->paused);

    // Without the focus a click alone does not play on.
    fake.focused = false;
    frame();
    click();
    frame();
    EXPECT_TRUE(game->paused);
    fake.focused = true;
    frame();
    EXPECT_FALSE(game->paused);

    // Neither P nor a click starts a stopped game.
    game->lives = 0;
    // A game with no lives left is stopped by its next frame; the click and P must come after
    // that.
    frame();
    ASSERT_TRUE(game->stopped);
    click();
    tap(Key::P);
    EXPECT_TRUE(game->stopped);
    EXPECT_FALSE(game->paused);
}

TEST_F(Pause, NoticeShowsCentredInTheHudsLooksOnlyWhilePaused)
{
    // At full size the 500 x 800 field is drawn pixel for pixel, so the texts' bounds and the
    // places of the pixels read back can be compared directly.
    start(FullSizeWindow);
    // Holds references, not copies: the font is compared by address, and the texts are the very
    // ones the game draws.
    struct Line {
        const sf::Text& text;
        const std::string& string;
    };
    for (const Line& line :
         {Line{game->pausedText, expectedPausedLine}, Line{game->playOnText, expectedPlayOnLine}}) {
        SCOPED_TRACE(line.string);
        EXPECT_EQ(line.text.getString().toAnsiString(), line.string);
        EXPECT_EQ(sfml::fontOf(line.text), &game->font);
        EXPECT_EQ(line.text.getCharacterSize(), 25u);
        EXPECT_EQ(line.text.getFillColor(), sf::Color::Cyan);
        const sfml::Edges inked = sfml::edges(line.text.getGlobalBounds());
        // Centred by the inked bounds, which need not start at the text's position; 250 is half
        // the field's width of 500.
        EXPECT_NEAR(inked.left + inked.width / 2, 250, 1);
    }
    const sfml::Edges top = sfml::edges(game->pausedText.getGlobalBounds());
    const sfml::Edges bottom = sfml::edges(game->playOnText.getGlobalBounds());
    EXPECT_LT(top.top + top.height, bottom.top) << "two lines, the first above";
    EXPECT_NEAR((top.top + bottom.top + bottom.height) / 2, 400, 10) << "around the field's middle";

    // The cyan pixels of each frame between the foot's home and the barrier:
    // how many, and where.
    sf::Texture frameCopy;
    ASSERT_TRUE(sfml::makeTexture(frameCopy, 500, 800));
    long cyan = 0;
    sfml::Edges cyanArea{};
    // Runs for each frame shown and overwrites the last result, so cyan and cyanArea describe the
    // latest frame when a step checks them.
    fake.onFrame = [&](const sf::RenderWindow& window) {
        frameCopy.update(window);
        const sf::Image shown = frameCopy.copyToImage();
        cyan = 0;
        // Starts the edges inside out so the first pixel found sets all four. With none found the
        // area is meaningless, which is why it is read only for steps that expect the notice.
        float left = 500, right = 0, up = 620, down = 100;
        for (unsigned y = 100; y < 620; ++y)
            for (unsigned x = 0; x < 500; ++x) {
                const sf::Color c = sfml::pixel(shown, x, y);
                // Wide enough for the dimmer pixels at the letters' rims: (30, 200, 200) counts,
                // while white fails on its red.
                if (c.r < 60 && c.g > 180 && c.b > 180) {
                    ++cyan;
                    left = std::min(left, static_cast<float>(x));
                    // One past the pixel, so that a width comes out as right minus left: pixels
                    // 200 to 299 give 300 - 200 = 100.
                    right = std::max(right, static_cast<float>(x + 1));
                    up = std::min(up, static_cast<float>(y));
                    down = std::max(down, static_cast<float>(y + 1));
                }
            }
        cyanArea = {left, up, right - left, down - up};
    };

    struct Step {
        const char* name;
        std::function<void()> act;
        bool shown;
    };
    // The steps build on one another in a single game, so their order matters: the second P, for
    // example, plays on only because the first one paused.
    const Step steps[] = {
        {"start screen", [] {}, false},
        {"start screen without focus", [&] { fake.focused = false; }, false},
        {"playing",
         [&] {
             fake.focused = true;
             fake.press(Key::Space);
             frame();
             fake.releaseAll();
         },
         false},
        {"paused by P", [&] { tap(Key::P); }, true},
        {"P again", [&] { tap(Key::P); }, false},
        {"without focus", [&] { fake.focused = false; }, true},
        {"focus back", [&] { fake.focused = true; }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        frame();
        if (step.shown) {
            EXPECT_GT(cyan, 400);
            // Bounds may fall between pixels, so they are widened to whole ones: a left edge of
            // 100.4 allows pixel 100. The second line's left and right bound both lines, so the
            // first may not stick out beyond it.
            EXPECT_GE(cyanArea.left, std::floor(bottom.left));
            EXPECT_LE(cyanArea.left + cyanArea.width, std::ceil(bottom.left + bottom.width));
            EXPECT_GE(cyanArea.top, std::floor(top.top));
            EXPECT_LE(cyanArea.top + cyanArea.height, std::ceil(bottom.top + bottom.height));
        } else {
            // Zero, not merely few: nothing else cyan lies in the rows searched, so the count
            // above is the notice's own.
            EXPECT_EQ(cyan, 0);
        }
    }
}

using Mute = GameTest;

TEST_F(Mute, MTogglesOnceAPressInEveryStateAndWritesNothing)
{
    struct Row {
        const char* name;
        std::function<void()> into;
    };
    const Row rows[] = {
        {"start screen", [&] { start(); }},
        {"playing", [&] { startPlaying(); }},
        {"paused",
         [&] {
             startPlaying();
             tap(Key::P);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.into();
        const bool wasPaused = game->paused;
        fake.press(Key::M);
        // An even number on purpose to be useful: a mute toggled on each of 30 held frames would
        // end where it began and fail the next check.
        frames(30);
        EXPECT_TRUE(game->muted);
        fake.release(Key::M);
        frame();
        EXPECT_TRUE(game->muted);
        tap(Key::M);
        EXPECT_FALSE(game->muted);
        EXPECT_EQ(game->paused, wasPaused);
        EXPECT_FALSE(folder.exists("KWEL_Pebblor.CFG")) << "the choice is not stored";
    }
}

// The cues already sounding, on the voices the shipped game plays them on:
// M silences them at once, the start-up jingle too, and they do not come
// back with M again; a pause holds them still and they sound on after it,
// unless M silenced them meanwhile.
TEST_F(Mute, MSilencesSoundingCuesAtOnceAndAPauseHoldsThemStill)
{
    // From here cues sound on the fixture's voices, so the test can ask what is playing or held
    // still, not just which cues were started.
    fake.voices = &voices;
    const auto playing = [&] { return voices.voicesThat(sf::Sound::Status::Playing); };
    const auto holding = [&] { return voices.voicesThat(sf::Sound::Status::Paused); };

    // The jingle is longer than a second; every step here takes far less.
    start();
    ASSERT_EQ(playing(), 1u) << "the start-up jingle sounds";
    tap(Key::M);
    EXPECT_EQ(voices.busyVoices(), 0u) << "the jingle is cut";
    tap(Key::M);
    EXPECT_EQ(voices.busyVoices(), 0u) << "a cut cue does not resume";
    game.reset();

    struct Row {
        const char* name;
        std::function<void()> pause;
        std::function<void()> playOn;
    };
    const Row rows[] = {
        {"P", [&] { tap(Key::P); }, [&] { tap(Key::P); }},
        {"focus", [&] { fake.focused = false; }, [&] { fake.focused = true; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        ::startPlaying(*game, fake);
        // The one voice is still the start-up jingle, which starting to play does not cut.
        ASSERT_EQ(playing(), 1u);
        row.pause();
        // The lost focus is noticed in a pass, so the voices are asked only after one.
        frame();
        ASSERT_TRUE(game->paused);
        EXPECT_EQ(playing(), 0u);
        EXPECT_EQ(holding(), 1u);
        row.playOn();
        frame();
        ASSERT_FALSE(game->paused);
        EXPECT_EQ(playing(), 1u) << "sounds on";
        EXPECT_EQ(holding(), 0u);
        game.reset();
    }

    start();
    ::startPlaying(*game, fake);
    tap(Key::P);
    ASSERT_EQ(holding(), 1u);
    // Muting must reach voices that are held still as well as sounding ones; otherwise playing on
    // would bring the jingle back.
    tap(Key::M);
    EXPECT_EQ(voices.busyVoices(), 0u) << "held still, then silenced";
    tap(Key::M);
    tap(Key::P);
    ASSERT_FALSE(game->paused);
    EXPECT_EQ(voices.busyVoices(), 0u) << "a silenced cue stays silent";
}

TEST_F(Mute, MutedPlayStartsNoCueAndMAgainBringsThemBackWithNothingHeldOver)
{
    // 600 frames of play with steps, a hit, a pass and a catch; the cues
    // they started.
    const auto play = [&] {
        const std::size_t cuesBefore = fake.cues.size();
        const std::int32_t livesBefore = game->lives;
        const std::int32_t caughtBefore = game->caught;
        int steps = 0;
        for (int i = 0; i < 600; ++i) {
            if (i == 100)
                placeFootOnTheLeftBarb();
            if (i == 200) {
                // Puts the foot at the side away from the target, so the pass is not a catch as
                // well: a target at 260 sends it to 0, one at 180 to 400, at least 200 apart
                // either way.
                const float awayFromTarget = at(game->targetOrthotic).x > 200 ? 0 : 400;
                placeFoot(awayFromTarget, 700); // below the barrier
            }
            if (i == 300)
                placeFootOnTheTarget();
            const std::int32_t swayBefore = game->barrierSway.swayCount;
            frame();
            // A changed sway count marks a step, so the steps are counted from the barrier itself
            // and not from the cues they are checked against.
            steps += game->barrierSway.swayCount != swayBefore;
            if (i == 200) {
                EXPECT_EQ(game->passSounded, 1) << "passed";
            }
        }
        EXPECT_EQ(game->lives, livesBefore - 1) << "hit";
        EXPECT_EQ(game->caught, caughtBefore + 1) << "caught";
        EXPECT_GE(steps, 8);
        // Returns just the cues this run added, with the steps it saw, so that the muted and the
        // audible run can each be judged alone.
        return std::make_pair(
            std::vector<const sf::SoundBuffer*>(fake.cues.begin() + cuesBefore, fake.cues.end()), steps);
    };

    startPlaying();
    tap(Key::M);
    ASSERT_TRUE(game->muted);
    // M has been pressed and no file written, so the one read after the run comes from play.
    ASSERT_FALSE(folder.exists("KWEL_Pebblor.CFG"));
    const auto [mutedCues, mutedSteps] = play();
    EXPECT_TRUE(mutedCues.empty()) << mutedCues.size() << " cues started while muted";
    // Muted play still counts: the catch brings the third line to 100, and the mute itself leaves
    // no trace in the file.
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "500\n800\n100\n" + fixedSettingsLines)
        << "the file of six lines";

    // The tap runs the game on, and the barrier may happen to step meanwhile. The sway count tells
    // whether one cue is allowed or none.
    const std::size_t cuesBefore = fake.cues.size();
    const std::int32_t swayBefore = game->barrierSway.swayCount;
    tap(Key::M);
    EXPECT_FALSE(game->muted);
    EXPECT_EQ(fake.cues.size() - cuesBefore, game->barrierSway.swayCount != swayBefore ? 1u : 0u)
        << "nothing held over from the muted play, at most a step's own cue";
    const auto [cues, steps] = play();
    // cues is a structured binding, which a lambda cannot capture by plain reference before C++20;
    // the initialiser gives it a name of its own.
    const auto count = [&cues = cues](const sf::SoundBuffer* buffer) {
        return std::count(cues.begin(), cues.end(), buffer);
    };
    EXPECT_EQ(count(game->stepSound), steps);
    EXPECT_EQ(count(game->hitSound), 1);
    EXPECT_EQ(count(game->passSound), 1);
    EXPECT_EQ(count(game->catchSound), 1);
    // The step cues plus one hit, one pass and one catch make up the whole list: 12 steps mean 15
    // cues, and a sixteenth of whatever kind would fail.
    EXPECT_EQ(cues.size(), static_cast<std::size_t>(steps + 3));
    // The second catch adds another 100 to the 100 earned while muted.
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "500\n800\n200\n" + fixedSettingsLines);
}
