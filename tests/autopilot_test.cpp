// Whole games through the real frame function, played by the autopilot.

#include "Autopilot.h"
#include "GameTest.h"

namespace {

const sf::Color palette[] = {sf::Color::Magenta, {0, 0, 255},   {255, 0, 0},     {0, 255, 0},
                             {0, 155, 155},      {155, 155, 0}, {100, 100, 255}, {155, 0, 155},
                             {128, 128, 64},     {200, 128, 64}};

} // namespace

using WholeGame = GameTest;

TEST_F(WholeGame, AutopilotCatchesFortyOrthoticsAndEverythingAddsUp)
{
    folder.write("KWEL_Pebblor.CFG", "500\n800\n1500\n");
    start();
    Autopilot autopilot(*game, fake);
    fake.press(sf::Keyboard::Space);
    frame();
    fake.releaseAll();

    int hits = 0;
    std::int32_t lastScore = 0;
    for (int frameNumber = 0; frameNumber < 200000 && !game->stopped && game->caught < 40; ++frameNumber) {
        autopilot.steer();
        const std::size_t cuesBefore = fake.cues.size();
        frame();
        for (std::size_t i = cuesBefore; i < fake.cues.size(); ++i)
            hits += fake.cues[i] == game->hitSound;
        ASSERT_GE(game->score, lastScore);
        lastScore = game->score;
    }

    const std::int32_t caught = game->caught;
    ASSERT_GE(caught, 40) << "lives left " << game->lives << ", hits " << hits;
    std::int32_t score = 0;
    float interval = 1.0f;
    for (std::int32_t before = 0; before < caught; ++before) {
        score += catchPoints(before);
        if ((before + 1) % 5 == 0)
            interval = std::max(interval - 0.1f, 0.1f);
    }
    EXPECT_EQ(game->score, score);
    EXPECT_EQ(game->record, std::max(score, 1500));
    EXPECT_EQ(game->lives, 5 + caught / 5 - hits);
    EXPECT_FLOAT_EQ(game->stepInterval, interval);
    EXPECT_TRUE(game->zappArmed);
    EXPECT_EQ(game->wornOrthotic->getColor(), palette[(caught - 1) % 10]);
    EXPECT_EQ(game->targetOrthotic->getColor(), palette[caught % 10]);
    EXPECT_EQ(game->scoreText.getString().toAnsiString(), "Score:" + std::to_string(score));
    EXPECT_EQ(game->livesText.getString().toAnsiString(), "Lives:" + std::to_string(game->lives));
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG").substr(0, 8 + std::to_string(game->record).size() + 1),
              "500\n800\n" + std::to_string(game->record) + "\n");
    EXPECT_EQ(fake.cuesOf(game->catchSound), caught);
}
