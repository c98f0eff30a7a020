// What moves by itself: the barrier's timed rise and sway, the zapp and the
// wandering target.

#include "GameTest.h"

namespace {

// Drives the timed movement by setting two fake clocks by hand. The game time decides whether a
// barrier step or a wander is due, and the process clock's milliseconds decide its direction and
// whether an armed zapp shows. Some tests call the step directly through the helper here, while
// others go through update or whole frames to check how steps, wanders, SPACE and the end of a
// game work together. The sway cycle is state that carries over from step to step, so the order of
// steps matters.
class Barrier : public GameTest {
protected:
    // Lets more than a step interval pass, with the process clock at
    // `millis`, and runs one barrier step.
    void stepAt(long millis)
    {
        // The extra microsecond is needed because a step is due only when strictly more than the
        // interval has passed.
        fake.time += sf::seconds(game->stepInterval) + sf::microseconds(1);
        fake.processMillis = millis;
        game->stepBarrier();
    }
};

} // namespace

TEST_F(Barrier, StepsOnlyWhenStrictlyMoreThanTheIntervalHasPassed)
{
    startPlaying();
    fake.time += sf::seconds(1);
    game->stepBarrier();
    EXPECT_EQ(game->barrierY, 650) << "exactly one second is not enough";
    EXPECT_TRUE(fake.cues.empty());

    fake.time += sf::microseconds(1);
    game->stepBarrier();
    EXPECT_EQ(game->barrierY, 629);
    EXPECT_EQ(fake.cues, std::vector<const sf::SoundBuffer*>{game->stepSound});
    // The clock restarts at zero instead of keeping the extra microsecond, so the second call
    // below finds nothing due.
    EXPECT_EQ(game->stepClock.getElapsedTime(), sf::Time::Zero) << "no time carried over";

    game->stepBarrier();
    EXPECT_EQ(game->barrierY, 629);
}

TEST_F(Barrier, FirstTenStepsFromTheCentreSwaySixRightAndFourLeft)
{
    startPlaying();
    float rightX = 325;
    float top = 650;
    for (int step = 1; step <= 10; ++step) {
        SCOPED_TRACE(step);
        stepAt(3 * step); // never 2 modulo 3: the cycle's own direction
        // Six steps right take the barb from 325 to 451, then four left bring it to 367.
        rightX += step <= 6 ? 21 : -21;
        top -= 21;
        EXPECT_EQ(at(game->rightBarb), sf::Vector2f(rightX, top));
        EXPECT_EQ(at(game->leftBarb), sf::Vector2f(rightX - 550, top));
        EXPECT_EQ(game->gapX, rightX - 50);
        EXPECT_EQ(game->barrierY, top);
    }
    EXPECT_EQ(game->barrierSway.swayCount, 10);
    // The eleventh step opens a new cycle, so the count reads 1, not 11, and the move is rightward
    // again.
    stepAt(33);
    EXPECT_EQ(game->barrierSway.swayCount, 1);
    EXPECT_EQ(game->barrierSway.swayDX, 21);
}

TEST_F(Barrier, ProcessClockChoosesTheSignAndAnUnreadableClockRepeatsTheLastMove)
{
    startPlaying();
    struct Row {
        long millis;
        float dx;
    };
    // The cycle's first steps are +21; a remainder of 2 turns them round.
    // Remainders 0 and 1 each follow a turned step, and -1 follows a step of
    // each sign, so no rule that repeats the last move passes for another.
    const Row rows[] = {{5, -21}, {-1, -21}, {3, 21}, {5, -21}, {4, 21}, {-1, 21}};
    // The rows share one running game, so their order matters: -1 repeats whatever the row before
    // it did. Six rows also stay within the cycle's six rightward steps.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.millis);
        const float before = at(game->rightBarb).x;
        stepAt(row.millis);
        EXPECT_EQ(at(game->rightBarb).x - before, row.dx);
    }
}

TEST_F(Barrier, EdgesPushABarrierThatSwayedTooFarBackToTheMiddle)
{
    startPlaying();
    struct Row {
        float gapX;
        long millis;
        float dx;
    };
    // At exactly 100 or 450 the normal 21-pixel move still applies. Half a pixel beyond, the
    // barrier moves 10.5 towards the middle, whatever sign the clock chose.
    const Row rows[] = {{100, 3, 21},      {100, 5, -21},     {450, 3, 21},        {450, 5, -21},
                        {99.5f, 5, 10.5f}, {99.5f, 3, 10.5f}, {450.5f, 3, -10.5f}, {450.5f, 5, -10.5f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.gapX << " at " << row.millis);
        // A fresh sway makes each row the first step of a cycle, whose own move is +21.
        game->barrierSway = BarrierSway();
        game->placeBarrier();
        // Just gapX is changed; the barbs stay where placeBarrier put them, so the push is shown
        // to follow gapX and not the barbs' position.
        game->gapX = row.gapX;
        const float before = at(game->rightBarb).x;
        stepAt(row.millis);
        EXPECT_EQ(at(game->rightBarb).x - before, row.dx);
        EXPECT_EQ(game->barrierSway.swayDX, row.millis % 3 == 2 ? -21 : 21) << "the chosen move is kept";
    }
}

TEST_F(Barrier, ArmedZappShowsInTheGapOnOneStepInTenAndSoundsBeforeTheStep)
{
    startPlaying();
    game->zappArmed = true;
    stepAt(30);
    // The step moves the gap from 175–325 to 196–346. The 100-pixel zapp is centred in it, at 196
    // + 25 = 221, and 650 - 21 gives the top of 629.
    EXPECT_EQ(at(game->zapp), sf::Vector2f(221, 629));
    EXPECT_EQ(fake.cues, (std::vector<const sf::SoundBuffer*>{game->zappSound, game->stepSound}));

    fake.cues.clear();
    stepAt(31);
    EXPECT_EQ(at(game->zapp), zappParking);
    EXPECT_EQ(fake.cues, std::vector<const sf::SoundBuffer*>{game->stepSound});

    stepAt(-1);
    EXPECT_EQ(at(game->zapp), zappParking) << "an unreadable clock shows no zapp";

    game->zappArmed = false;
    // 30 is a multiple of ten, so it is the disarming that keeps the zapp parked here.
    stepAt(30);
    EXPECT_EQ(at(game->zapp), zappParking);
}

TEST_F(Barrier, ArmedZappShowsWhenTheProcessClockIsAMultipleOfTen)
{
    startPlaying();
    game->zappArmed = true;
    struct Row {
        long millis;
        bool shown;
    };
    // A remainder of zero is what counts, so -10 and -20 show the zapp too, while -11 leaves -1
    // and does not.
    const Row rows[] = {
        {0, true},   {1, false},  {2, false},  {3, false},   {4, false},   {5, false},  {6, false},
        {7, false},  {8, false},  {9, false},  {10, true},   {11, false},  {12, false}, {13, false},
        {14, false}, {15, false}, {16, false}, {17, false},  {18, false},  {19, false}, {-1, false},
        {-5, false}, {-9, false}, {-10, true}, {-11, false}, {-15, false}, {-20, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.millis);
        // Without this the 27 rows would carry the barrier 567 pixels up and the sway would add up
        // from row to row.
        game->placeBarrier();
        fake.cues.clear();
        stepAt(row.millis);
        if (row.shown) {
            // The middle 100 pixels of the 150-pixel gap, on the barrier's top edge.
            const sfml::Edges zapp = bounds(game->zapp);
            const sfml::Edges left = bounds(game->leftBarb);
            EXPECT_NEAR(zapp.left - (left.left + left.width), 25, 1e-3);
            EXPECT_NEAR(bounds(game->rightBarb).left - (zapp.left + zapp.width), 25, 1e-3);
            EXPECT_EQ(zapp.top, game->barrierY);
            EXPECT_EQ(fake.cues, (std::vector<const sf::SoundBuffer*>{game->zappSound, game->stepSound}));
        } else {
            EXPECT_EQ(at(game->zapp), zappParking);
            EXPECT_EQ(fake.cues, std::vector<const sf::SoundBuffer*>{game->stepSound});
        }
    }
}

TEST_F(Barrier, TargetWandersOnceASecondWithinTheField)
{
    startPlaying();
    struct Row {
        float from;
        long millis;
        float to;
    };
    // A clock of 4 moves the target 20 right and 5 moves it 20 left, then the result is held
    // within 0 to 400: 10 - 20 becomes 0, and 431 - 20 = 411 becomes 400.
    const Row rows[] = {{210, 4, 230}, {210, 5, 190}, {10, 5, 0},    {0, 7, 0},
                        {390, 4, 400}, {431, 4, 400}, {431, 5, 400}, {400, 6, 400}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " at " << row.millis);
        game->targetX = row.from;
        game->targetOrthotic->setPosition({row.from, 700});
        // Starting from zero makes the second added below exactly one second, which the first
        // update must not accept.
        game->wanderClock.restart();
        fake.time += sf::seconds(1);
        fake.processMillis = row.millis;
        game->update();
        EXPECT_EQ(game->targetX, row.from) << "exactly one second is not enough";
        fake.time += sf::microseconds(1);
        fake.processMillis = row.millis;
        game->update();
        EXPECT_EQ(game->targetX, row.to);
        EXPECT_EQ(at(game->targetOrthotic), sf::Vector2f(row.to, 700));
        EXPECT_EQ(game->wanderClock.getElapsedTime(), sf::Time::Zero);
    }
}

TEST_F(Barrier, FrameThatEndsTheGameHasNoWander)
{
    startPlaying();
    // No lives left stops the game within this update. The wander is overdue and a clock of 4
    // would take the target to 230, so staying at 210 shows the stop comes first.
    game->lives = 0;
    fake.time += sf::seconds(2);
    fake.processMillis = 4;
    game->update();
    EXPECT_TRUE(game->stopped);
    EXPECT_EQ(game->targetX, 210);
}

TEST_F(Barrier, NothingMovesWhileStoppedAndTheFirstStepComesOneIntervalAfterSpace)
{
    start();
    fake.press(sf::Keyboard::Key::Down);
    fake.time += sf::seconds(5);
    frames(3);
    EXPECT_EQ(game->barrierY, 650);
    EXPECT_EQ(game->targetX, 210);
    EXPECT_EQ(at(game->foot), sf::Vector2f(200, 0));
    EXPECT_GT(game->stepClock.getElapsedTime(), sf::seconds(5)) << "the clocks run on";

    fake.releaseAll();
    fake.press(sf::Keyboard::Key::Space);
    fake.processMillis = 4;
    frame();
    // SPACE restarts the step clock but not the wander clock, so the barrier waits a full interval
    // while the target moves in the same frame.
    EXPECT_EQ(game->barrierY, 650);
    EXPECT_EQ(game->targetX, 230) << "the wander was due long ago";
    fake.releaseAll();
    fake.time += sf::seconds(1);
    frame();
    EXPECT_EQ(game->barrierY, 629);
}

TEST_F(Barrier, SwayCycleGoesOnFromOneGameToTheNext)
{
    startPlaying();
    for (int step = 0; step < 4; ++step)
        stepAt(3);
    // Ends the first game four steps into the sway cycle. The next two steps must make the count
    // 6; a cycle that began anew would show 2.
    game->lives = 0;
    game->checkCollisions();
    ASSERT_TRUE(game->stopped);
    fake.press(sf::Keyboard::Key::Space);
    game->processEvents();
    for (int step = 0; step < 2; ++step)
        stepAt(3);
    EXPECT_EQ(game->barrierSway.swayCount, 6);
    stepAt(3);
    EXPECT_EQ(game->barrierSway.swayCount, 7);
    // The seventh step of the cycle turns left, although it is just the third of the new game.
    EXPECT_EQ(game->barrierSway.swayBase, -21);
}

TEST_F(Barrier, LeftAloneTheBarrierReachesTheTopAtTheThirtyFirstStep)
{
    startPlaying();
    int steps = 0;
    while (!game->stopped && steps < 40) {
        // A hit would put the barrier back at 650 and spoil the count.
        game->foot->setPosition({-1000, -1000}); // out of the barrier's way
        fake.time += sf::seconds(1) + sf::microseconds(1);
        game->update();
        // A step restarts its clock and fake time stands still during update, so a reading of zero
        // marks a step.
        steps += game->stepClock.getElapsedTime() == sf::Time::Zero;
    }
    EXPECT_EQ(steps, 31);
    // 650 - 31 * 21 = -1, while thirty steps would leave it at 20, still in play.
    EXPECT_EQ(game->barrierY, -1);
}
