// The rules: game over, hits, the pass cue, catches, points, tints and the
// speed-up every fifth catch.

#include "GameTest.h"

namespace {

// Checks the rules by setting up a position in a running game, calling checkCollisions and reading
// back lives, score, cues, places and colours. Most cases skip the frame loop, so no barrier step
// or wander interferes; those that do run frames test what follows a hit. Catches build on one
// another, since the catch count drives points, speed, lives and tints, while a separate placement
// count picks the column. Tests that loop over rows therefore either reset that state or rely on
// it building up.
class Rules : public GameTest {
protected:
    void SetUp() override { startPlaying(); }

    // Lands the foot on the target and lets the rules see it.
    void catchOne()
    {
        placeFootOnTheTarget();
        game->checkCollisions();
    }
};

} // namespace

TEST_F(Rules, BarrierAtTheTopOrNoLivesLeftStopsTheGame)
{
    struct Row {
        float barrierY;
        std::int32_t lives;
        bool stops;
    };
    // Each stopping row breaks one condition while the other stays good. The limits are a barrier
    // top of 0 or less and fewer than one life, so 0.5 with five lives plays on.
    const Row rows[] = {{0, 5, true},   {-1, 5, true},   {0.5f, 5, false},
                        {650, 0, true}, {650, -1, true}, {650, 1, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.barrierY << ", lives " << row.lives);
        // A row that stopped the game would otherwise leave the flag set for the next one.
        game->stopped = false;
        game->barrierY = row.barrierY;
        game->lives = row.lives;
        game->checkCollisions();
        EXPECT_EQ(game->stopped, row.stops);
    }
}

TEST_F(Rules, TouchingEdgesIsNoHitButOnePixelOfOverlapIs)
{
    // The left barb spans x -225 to 175 and y 650 to 700.
    struct Row {
        sf::Vector2f foot;
        bool hit;
    };
    // The foot is 100 pixels square, so at y 550 its bottom edge meets the barbs' top at 650, and
    // at x 225 its right edge meets the right barb at 325. One pixel more overlaps.
    const Row rows[] = {{{175, 600}, false}, {{174, 600}, true},  {{0, 550}, false},
                        {{0, 551}, true},    {{225, 600}, false}, {{226, 600}, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.foot.x << "," << row.foot.y);
        game->lives = 5;
        fake.cues.clear();
        placeFoot(row.foot);
        game->checkCollisions();
        EXPECT_EQ(game->lives, row.hit ? 4 : 5);
        EXPECT_EQ(fake.cuesOf(game->hitSound), row.hit ? 1 : 0);
    }
}

TEST_F(Rules, ZappAloneCostsOneLifeOnlyWhenItOverlapsTheFoot)
{
    // The zapp in the gap (x 200 to 300, y 650 to 675, clear of both barbs)
    // and once high in the field, touched from above, the side and below.
    struct Row {
        const char* name;
        sf::Vector2f zapp;
        sf::Vector2f foot;
        bool hit;
    };
    // The zapp is 100 by 25, so the high one spans x 50 to 150 and y 300 to 325. The parked row
    // uses the foot position that is struck in the gap, which shows that the barbs play no part in
    // that hit.
    const Row rows[] = {
        {"in the gap, edges touching", {200, 650}, {200, 550}, false},
        {"in the gap, one pixel over", {200, 650}, {200, 551}, true},
        {"high, right edge touching", {50, 300}, {150, 280}, false},
        {"high, one pixel over the right edge", {50, 300}, {149, 280}, true},
        {"high, bottom edge touching", {50, 300}, {50, 325}, false},
        {"high, one pixel over the bottom edge", {50, 300}, {50, 324}, true},
        {"parked", zappParking, {200, 551}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        game->lives = 5;
        fake.cues.clear();
        // This must come before the zapp is placed, because putting the barrier back also parks
        // the zapp.
        game->placeBarrier();
        game->zapp->setPosition(row.zapp);
        placeFoot(row.foot);
        game->checkCollisions();
        EXPECT_EQ(game->lives, row.hit ? 4 : 5);
        EXPECT_EQ(fake.cuesOf(game->hitSound), row.hit ? 1 : 0);
        // Being sent home is part of a hit; a foot that merely touches stays where it was.
        EXPECT_EQ(at(game->foot), row.hit ? sf::Vector2f(200, 0) : row.foot);
    }
}

TEST_F(Rules, HitCostsOneLifeSendsTheFootHomeAndPutsTheBarrierBack)
{
    // Placement 4 falls on the second of the three columns, since 4 modulo 3 is 1.
    game->placement = 4;
    game->leftBarb->move({30, -300});
    game->rightBarb->move({30, -300});
    game->barrierY = 350;
    game->zappArmed = true;
    // The right barb now stands at 355, so the zapp spans 230 to 330. The foot placed below spans
    // 295 to 395 and overlaps both, yet one life and one cue are all it may cost.
    game->zapp->setPosition({at(game->rightBarb).x - 125, 350});
    game->livesText.setFillColor(sf::Color::Red);
    placeFoot(at(game->rightBarb).x - 60, 300); // over a barb and the zapp at once
    game->checkCollisions();

    EXPECT_EQ(game->lives, 4);
    EXPECT_EQ(fake.cuesOf(game->hitSound), 1);
    EXPECT_EQ(game->livesText.getString().toAnsiString(), "Lives:4");
    // A hit rewrites the text but leaves its colour alone; catches set the colour.
    EXPECT_EQ(game->livesText.getFillColor(), sf::Color::Red);
    EXPECT_EQ(at(game->foot), sf::Vector2f(200, 0));
    EXPECT_EQ(at(game->wornOrthotic), sf::Vector2f(200, 0));
    EXPECT_FLOAT_EQ(game->gapX, 166.66667f) << "the column of the unchanged placement";
    EXPECT_EQ(game->barrierY, 650);
    // The target stays put on a hit, although the barrier returns to a column with a different
    // target place.
    EXPECT_EQ(at(game->targetOrthotic), sf::Vector2f(210, 700));
    EXPECT_EQ(game->score, 0);
    EXPECT_EQ(game->placement, 4);
}

TEST_F(Rules, ZappGoesBackWithItsBarrierSoTheFootSentHomeIsNotStruckAgain)
{
    // A zapp shown high in the field, over the foot's home square.
    game->zappArmed = true;
    game->leftBarb->setPosition({-400, 40});
    game->rightBarb->setPosition({150, 40});
    game->barrierY = 40;
    // The foot's home square covers y 0 to 100 at the same x, so a zapp left at 40 would strike it
    // again as soon as it got there.
    game->zapp->setPosition({200, 40});
    placeFoot(200, 20);
    game->checkCollisions();
    EXPECT_EQ(game->lives, 4);
    EXPECT_EQ(at(game->zapp), zappParking);

    // Thirty frames take about half a second, less than the step interval, so no barrier step can
    // disturb the result.
    frames(30);
    EXPECT_EQ(game->lives, 4);
    EXPECT_EQ(fake.cuesOf(game->hitSound), 1);
}

TEST_F(Rules, LosingTheLastLifeShowsAtOnceAndStopsTheNextFrame)
{
    game->lives = 1;
    placeFootOnTheLeftBarb();
    game->checkCollisions();
    EXPECT_EQ(game->lives, 0);
    EXPECT_EQ(game->livesText.getString().toAnsiString(), "Lives:0");
    // The check for remaining lives comes before the hit takes one, so the game stops at the next
    // check, and the last frame can still show zero lives.
    EXPECT_FALSE(game->stopped);
    frame();
    EXPECT_TRUE(game->stopped);
}

TEST_F(Rules, PassCueSoundsOnceBetweenCatchesEvenAcrossHits)
{
    const auto descendPastTheBarrier = [&] {
        // At x 200 the foot spans 200 to 300, inside the gap from 175 to 325, so it passes without
        // a hit. Its y of 651 is one pixel below the barrier's top.
        placeFoot(200, 651);
        game->checkCollisions();
    };
    descendPastTheBarrier();
    EXPECT_EQ(fake.cuesOf(game->passSound), 1);
    EXPECT_EQ(game->passSounded, 1);

    // A hit sends the foot home but leaves passSounded set, so going down again stays silent. A
    // catch is what clears it.
    placeFootOnTheLeftBarb();
    game->checkCollisions();
    descendPastTheBarrier();
    EXPECT_EQ(fake.cuesOf(game->passSound), 1);

    placeFoot(200, 650);
    game->checkCollisions();
    EXPECT_EQ(fake.cuesOf(game->passSound), 1) << "level with the barrier is not below it";

    catchOne();
    EXPECT_EQ(game->passSounded, 0);
    descendPastTheBarrier();
    EXPECT_EQ(fake.cuesOf(game->passSound), 2);
}

TEST_F(Rules, CatchNeedsTheFootWithinThreePixelsOnBothAxes)
{
    struct Row {
        float dx, dy;
        bool caught;
    };
    // The limit is strict: 2.9 off on both axes still catches, but 3 on either one does not,
    // however close the other is.
    const Row rows[] = {{0, 0, true},   {2.9f, 0, true}, {-2.9f, -2.9f, true}, {3, 0, false},
                        {-3, 0, false}, {0, -3, false},  {2.9f, -3, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dx << "," << row.dy);
        game->caught = 0;
        // A catch advances the placement, so it is set back to keep the gap around the target at
        // 210; a foot that misses then touches no barb.
        game->placement = 0;
        game->placeBarrier();
        const sf::Vector2f target(210, 700);
        game->targetOrthotic->setPosition(target);
        placeFoot(target + sf::Vector2f(row.dx, row.dy));
        game->checkCollisions();
        EXPECT_EQ(game->caught, row.caught ? 1 : 0);
    }
}

TEST_F(Rules, CatchScoresSavesTintsAndFliesTheFootHomeInSeventyFrames)
{
    const int framesBefore = fake.framesShown;
    std::vector<sf::Vector2f> flight;
    // Records the foot at each frame shown, because checkCollisions runs the whole flight home
    // before it returns.
    fake.onFrame = [&](const sf::RenderWindow&) { flight.push_back(at(game->foot)); };
    placeFoot(212.5f, 697.5f);
    game->checkCollisions();

    // The target lies below the barrier, so a foot that lands there without having passed before
    // sounds the pass cue first.
    EXPECT_EQ(fake.cues, (std::vector<const sf::SoundBuffer*>{game->passSound, game->catchSound}));
    EXPECT_EQ(game->score, 100);
    EXPECT_EQ(game->record, 100);
    EXPECT_EQ(game->caught, 1);
    EXPECT_EQ(game->scoreText.getString().toAnsiString(), "Score:100");
    EXPECT_EQ(game->recordText.getString().toAnsiString(), "Record:100");
    EXPECT_EQ(game->recordText.getFillColor(), sf::Color::Red);
    EXPECT_EQ(game->livesText.getFillColor(), sf::Color::Cyan);
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "500\n800\n100\n" + fixedSettingsLines);

    // The foot rises 10 pixels a frame from y 700, which takes 70 frames: the first shows 690 and
    // the last 0.
    EXPECT_EQ(fake.framesShown - framesBefore, 70);
    ASSERT_EQ(flight.size(), 70u);
    // An x of 210, not the 212.5 it was placed at, shows the foot was moved onto the target before
    // it flew.
    EXPECT_EQ(flight.front(), sf::Vector2f(210, 690)) << "first put exactly on the target";
    EXPECT_EQ(flight.back(), sf::Vector2f(210, 0));
    // The flight goes straight up at x 210; the step across to the home x of 200 follows after its
    // last frame.
    EXPECT_EQ(at(game->foot), sf::Vector2f(200, 0));
    EXPECT_EQ(at(game->wornOrthotic), sf::Vector2f(200, 0));
    EXPECT_EQ(game->wornOrthotic->getColor(), sf::Color::Magenta);
    EXPECT_EQ(game->targetOrthotic->getColor(), sf::Color(0, 0, 255, 255));
    EXPECT_EQ(game->tint, sf::Color(0, 0, 255, 255));
    EXPECT_EQ(at(game->targetOrthotic), sf::Vector2f(210, 700));
    // The column is chosen before the count advances, so the first catch uses placement 0 and
    // leaves 1 for the next.
    EXPECT_EQ(game->placement, 1);
}

TEST_F(Rules, CatchRestartsNeitherClock)
{
    // SPACE restarted the step clock; the wander clock runs from the start.
    fake.time += sf::milliseconds(400);
    ASSERT_EQ(game->stepClock.getElapsedTime(), sf::milliseconds(400));
    ASSERT_EQ(game->wanderClock.getElapsedTime(), sf::milliseconds(400));
    catchOne();
    // The fly-back's 70 frames count toward the next step and the next wander.
    const sf::Time afterFlight = sf::milliseconds(400) + sf::microseconds(70 * 16667);
    EXPECT_EQ(game->stepClock.getElapsedTime(), afterFlight);
    EXPECT_EQ(game->wanderClock.getElapsedTime(), afterFlight);
}

TEST_F(Rules, CatchesPutBarrierAndTargetInTurnInTheThreeColumns)
{
    struct Row {
        float gapX;
        float targetX;
    };
    // The target's place is 40 left of the gap's middle in all three columns: 250 gives 210 and
    // 375 gives 335. The fourth catch starts the round again.
    const Row rows[] = {
        {250, 210}, {166.66667f, 126.66667f}, {375, 335}, {250, 210}, {166.66667f, 126.66667f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(game->caught + 1);
        // Moves a barb out of place first, so that a catch which left the barrier alone would not
        // go unnoticed.
        game->leftBarb->move({40, -200});
        catchOne();
        EXPECT_FLOAT_EQ(game->gapX, row.gapX);
        EXPECT_EQ(game->barrierY, 650);
        EXPECT_FLOAT_EQ(at(game->targetOrthotic).x, row.targetX);
        EXPECT_EQ(at(game->targetOrthotic).y, 700);
        EXPECT_EQ(at(game->zapp), zappParking);
    }
}

// A game's catches one after another, each row a catch: the points it
// scores (100 for each of the first five, 150 for the 6th to 15th, 50 more
// every ten catches after that up to 400, then 500), and after it the
// barrier's step interval (0.1 s shorter at every fifth, down to 0.1 s), the
// lives (one back at every fifth, shown in red) and the zapp, armed by the
// fifth.
TEST_F(Rules, CatchesScoreSpeedUpTheBarrierAndGiveLivesByTheTable)
{
    struct Row {
        std::int32_t catchNumber;
        std::int32_t points;
        float interval;
        std::int32_t lives;
    };
    const Row rows[] = {
        {1, 100, 1.0f, 5},   {4, 100, 1.0f, 5},   {5, 100, 0.9f, 6},   {6, 150, 0.9f, 6},
        {9, 150, 0.9f, 6},   {10, 150, 0.8f, 7},  {15, 150, 0.7f, 8},  {16, 200, 0.7f, 8},
        {20, 200, 0.6f, 9},  {25, 200, 0.5f, 10}, {26, 250, 0.5f, 10}, {30, 250, 0.4f, 11},
        {35, 250, 0.3f, 12}, {36, 300, 0.3f, 12}, {40, 300, 0.2f, 13}, {44, 300, 0.2f, 13},
        {45, 300, 0.1f, 14}, {46, 350, 0.1f, 14}, {50, 350, 0.1f, 15}, {55, 350, 0.1f, 16},
        {56, 400, 0.1f, 16}, {65, 400, 0.1f, 18}, {66, 500, 0.1f, 18}, {67, 500, 0.1f, 18},
    };
    for (const Row& row : rows) {
        // One game runs through all the rows, which must stay in rising order. From row 6 to row 9
        // this makes catches 7 and 8, leaving the ninth to be measured.
        while (game->caught < row.catchNumber - 1)
            catchOne();
        SCOPED_TRACE(row.catchNumber);
        const std::int32_t before = game->score;
        catchOne();
        ASSERT_EQ(game->caught, row.catchNumber);
        EXPECT_EQ(game->score - before, row.points);
        // The floor is met exactly, not by a rounding error short of it.
        if (row.interval == 0.1f)
            EXPECT_EQ(game->stepInterval, 0.1f);
        else
            EXPECT_NEAR(game->stepInterval, row.interval, 1e-6);
        EXPECT_EQ(game->lives, row.lives);
        EXPECT_EQ(game->livesText.getString().toAnsiString(), "Lives:" + std::to_string(row.lives));
        // Red lasts for one catch: the fifth turns the text red and the sixth turns it back to
        // cyan.
        EXPECT_EQ(game->livesText.getFillColor(),
                  row.catchNumber % 5 == 0 ? sf::Color::Red : sf::Color::Cyan);
        EXPECT_EQ(game->zappArmed, row.catchNumber >= 5);
    }

    // However long the game, a catch scores 500.
    game->caught = 1000;
    const std::int32_t before = game->score;
    catchOne();
    EXPECT_EQ(game->score - before, 500);
}

TEST_F(Rules, TintsFollowTheWholePaletteInPairsOverTwoRounds)
{
    // The worn orthotic takes the colour of the target just caught; the next
    // target takes the next entry, round the ten entries and back to Magenta.
    for (int catchNumber = 1; catchNumber <= 20; ++catchNumber) {
        catchOne();
        SCOPED_TRACE(catchNumber);
        // Catch 10 wears entry 9 beside a target of entry 0; catch 11 then wears entry 0 beside
        // entry 1.
        EXPECT_EQ(game->wornOrthotic->getColor(), expectedPalette[(catchNumber - 1) % 10]);
        EXPECT_EQ(game->targetOrthotic->getColor(), expectedPalette[catchNumber % 10]);
    }
}

TEST_F(Rules, ScoreEqualToTheRecordIsNoNewRecordButIsSaved)
{
    game->record = 100;
    // Starting from red shows that a catch without a new record actively turns the text back to
    // cyan.
    game->recordText.setFillColor(sf::Color::Red);
    catchOne();
    EXPECT_EQ(game->record, 100);
    EXPECT_EQ(game->recordText.getFillColor(), sf::Color::Cyan);
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "500\n800\n100\n" + fixedSettingsLines);

    // With the old file gone, the one read below can only come from the second catch, whose total
    // of 200 is far under 5000.
    folder.remove("KWEL_Pebblor.CFG");
    game->record = 5000;
    catchOne();
    EXPECT_EQ(game->record, 5000);
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "500\n800\n5000\n" + fixedSettingsLines)
        << "saved though nothing was beaten";
}

TEST_F(Rules, CatchInTheFrameThatEndsTheGameStillRunsInFull)
{
    // With no lives left, this one check both stops the game and handles the catch, so stopping
    // must not return before the catch has run.
    game->lives = 0;
    const int framesBefore = fake.framesShown;
    catchOne();
    EXPECT_TRUE(game->stopped);
    EXPECT_EQ(game->caught, 1);
    EXPECT_EQ(fake.framesShown - framesBefore, 70);
    EXPECT_EQ(game->barrierY, 650);
}
