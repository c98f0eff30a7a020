// A whole game through the real frame function, played by the autopilot
// until it ends.

#include "Autopilot.h"
#include "GameTest.h"

#include <algorithm>
#include <iostream>
#include <string>

using WholeGame = GameTest;

// Plays a full game frame by frame with the autopilot at the keys, keeping its own tally of hits
// from the sound cues. After a frame with a catch it works out lives, tints, record and zapp from
// the catch count and that tally, and compares them with the game. Once the game stops, the
// ending, the texts, the saved settings and the catch cues are checked against the same numbers.
TEST_F(WholeGame, AutopilotPlaysAGameToItsEndAndEverythingAddsUp)
{
    folder.write("KWEL_Pebblor.CFG", "500\n800\n1500\n");
    start();
    Autopilot autopilot(*game, fake);
    fake.press(sf::Keyboard::Key::Space);
    frame();
    fake.releaseAll();

    int hits = 0;
    std::int32_t lastScore = 0;
    // The frame limit keeps a game that never ends from hanging the test; the assertion after the
    // loop tells the two ways out apart.
    for (int frameNumber = 0; frameNumber < 1000000 && !game->stopped; ++frameNumber) {
        autopilot.steer();
        const std::size_t cuesBefore = fake.cues.size();
        const std::int32_t caughtBefore = game->caught;
        frame();
        for (std::size_t i = cuesBefore; i < fake.cues.size(); ++i)
            hits += fake.cues[i] == game->hitSound;
        // Only a catch scores; what each scores is the rules' tests' to check.
        if (game->caught == caughtBefore) {
            ASSERT_EQ(game->score, lastScore);
            continue;
        }
        ASSERT_GT(game->score, lastScore);
        lastScore = game->score;

        const std::int32_t caught = game->caught;
        SCOPED_TRACE(testing::Message() << "catch " << caught);
        ASSERT_EQ(caught, caughtBefore + 1);
        EXPECT_EQ(game->zappArmed, caught >= 5);
        // Catch 10 wears entry 9, and the next target wraps round to entry 0.
        EXPECT_EQ(game->wornOrthotic->getColor(), expectedPalette[(caught - 1) % 10]);
        EXPECT_EQ(game->targetOrthotic->getColor(), expectedPalette[caught % 10]);
        // 1500 is the record line of the settings file written before the start, so it stands
        // until the score passes it.
        EXPECT_EQ(game->record, std::max(game->score, 1500));
        // Integer division gives one life back per five catches: 12 catches and 3 hits leave 5 + 2
        // - 3 = 4.
        EXPECT_EQ(game->lives, 5 + caught / 5 - hits);
    }

    ASSERT_TRUE(game->stopped) << "the game did not end";
    const std::int32_t caught = game->caught;
    std::cout << "the game ended after " << caught << " catches and " << hits << " hits, with " << game->lives
              << " lives left and the barrier at " << game->barrierY << "\n";
    EXPECT_GE(caught, 45) << "too short a game to see every rule at work, the fastest barrier among them";
    EXPECT_TRUE(game->lives < 1 || game->barrierY <= 0);
    EXPECT_EQ(game->lives, 5 + caught / 5 - hits);
    EXPECT_EQ(game->scoreText.getString().toAnsiString(), "Score:" + std::to_string(game->score));
    EXPECT_EQ(game->livesText.getString().toAnsiString(), "Lives:" + std::to_string(game->lives));
    EXPECT_EQ(game->recordText.getString().toAnsiString(), "Record:" + std::to_string(game->record));
    const std::string saved = "500\n800\n" + std::to_string(game->record) + "\n";
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG").substr(0, saved.size()), saved);
    EXPECT_EQ(fake.cuesOf(game->catchSound), caught);
}
