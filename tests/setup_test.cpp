// The start screen: what construction leaves, the layout, the HUD and the
// missing-asset notices.

#include "GameTest.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/VideoMode.hpp>

namespace {

void expectNear(sf::Vector2f actual, sf::Vector2f expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

const char* const missingFilesText =
    "Error: some files are missing.\nCheck integrity of folders and files.\nOr download the package again.";

} // namespace

using StartScreen = GameTest;

TEST_F(StartScreen, FieldsHoldTheirFirstValues)
{
    start();
    const KWELFoot& g = *game;
    EXPECT_EQ(g.lives, 5);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.caught, 0);
    EXPECT_EQ(g.record, 0);
    ASSERT_TRUE(g.window && g.window->isOpen());
    EXPECT_EQ(g.stepY, 0);
    EXPECT_EQ(g.stepX, 0);
    EXPECT_EQ(g.footHomeX, 200);
    EXPECT_EQ(g.footHomeY, 0);
    EXPECT_EQ(g.targetX, 210);
    EXPECT_EQ(g.targetY, 700);
    EXPECT_TRUE(g.stopped);
    EXPECT_EQ(g.stepInterval, 1.0f);
    EXPECT_EQ(g.wanderStep, 20.0f);
    EXPECT_EQ(g.elapsed, sf::Time::Zero);
    EXPECT_EQ(g.stepClock.getElapsedTime(), sf::Time::Zero);
    EXPECT_EQ(g.wanderClock.getElapsedTime(), sf::Time::Zero);
    EXPECT_EQ(g.fieldWidth, 500u);
    EXPECT_EQ(g.fieldHeight, 800u);
    EXPECT_FALSE(g.resized);
    EXPECT_EQ(g.windowWidth, 500u);
    EXPECT_EQ(g.windowHeight, 800u);
    EXPECT_EQ(g.riseStep, 21.0f);
    EXPECT_EQ(g.settingsFile, nullptr);
    EXPECT_EQ(g.footWidth, 100);
    EXPECT_EQ(g.footHeight, 100);
    EXPECT_EQ(g.wornWidth, 100);
    EXPECT_EQ(g.wornHeight, 100);
    EXPECT_EQ(g.targetWidth, 100);
    EXPECT_EQ(g.targetHeight, 100);
    EXPECT_EQ(g.barbWidth, 400);
    EXPECT_EQ(g.barbHeight, 50);
    EXPECT_EQ(g.gapWidth, 150);
    EXPECT_EQ(g.gapX, 250);
    EXPECT_EQ(g.barrierY, 650);
    EXPECT_EQ(g.tint, sf::Color(0, 0, 0, 255));
    EXPECT_EQ(g.passSounded, 0);
    EXPECT_EQ(g.placement, 0);
    EXPECT_FALSE(g.zappArmed);
    for (const sf::SoundBuffer* buffer :
         {g.startSound, g.stepSound, g.passSound, g.catchSound, g.hitSound, g.zappSound}) {
        ASSERT_NE(buffer, nullptr);
        EXPECT_GT(buffer->getSampleCount(), 0u);
    }
    EXPECT_NE(g.catchSound, g.hitSound);
}

TEST_F(StartScreen, SpritesStandWhereTheSceneNeedsThem)
{
    start();
    struct Row {
        const char* name;
        const std::shared_ptr<sf::Sprite>& sprite;
        const sf::Texture& texture;
        sf::FloatRect drawn;
        sf::Color colour;
    };
    const KWELFoot& g = *game;
    const Row rows[] = {
        {"background", g.background, g.backgroundTexture, {0, 0, 500, 800}, sf::Color::White},
        {"foot", g.foot, g.footTexture, {200, 0, 100, 100}, sf::Color::White},
        {"wornOrthotic", g.wornOrthotic, g.orthoticTexture, {200, 0, 100, 100}, sf::Color::Transparent},
        {"targetOrthotic", g.targetOrthotic, g.orthoticTexture, {210, 700, 100, 100}, sf::Color::White},
        {"zapp", g.zapp, g.zappTexture, {-10000, -10000, 100, 25}, sf::Color::White},
        {"leftBarb", g.leftBarb, g.barbTexture, {-225, 650, 400, 50}, sf::Color::White},
        {"rightBarb", g.rightBarb, g.barbTexture, {325, 650, 400, 50}, sf::Color::White},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.sprite);
        EXPECT_EQ(row.sprite->getTexture(), &row.texture);
        const sf::FloatRect drawn = row.sprite->getGlobalBounds();
        EXPECT_FLOAT_EQ(drawn.left, row.drawn.left);
        EXPECT_FLOAT_EQ(drawn.top, row.drawn.top);
        EXPECT_NEAR(drawn.width, row.drawn.width, 1e-3);
        EXPECT_NEAR(drawn.height, row.drawn.height, 1e-3);
        EXPECT_EQ(row.sprite->getColor(), row.colour);
        EXPECT_EQ(row.sprite->getOrigin(), sf::Vector2f());
        EXPECT_EQ(row.sprite->getRotation(), 0);
    }
}

TEST_F(StartScreen, TextsShowTheHudAndTheHelp)
{
    folder.write("KWEL_Pebblor.CFG", "500\n800\n2500\n");
    start();
    struct Row {
        const char* name;
        const sf::Text& text;
        std::string string;
        sf::Vector2f position;
        unsigned size;
        sf::Color colour;
    };
    const KWELFoot& g = *game;
    const Row rows[] = {
        {"lives", g.livesText, "Lives:5", {5, 770}, 25, sf::Color::Cyan},
        {"score", g.scoreText, "Score:0", {125, 770}, 25, sf::Color::Cyan},
        {"record", g.recordText, "Record:2500", {333.33334f, 770}, 25, sf::Color::Cyan},
        {"help",
         g.helpText,
         "Press SPACE bar to restart\nUse arrow/cursor keys to play\nBrimwick's\nKWEL Pebblor\n"
         "(c) 2023 Brimwick\nVersion 1.0, Build 1.0\n\nYou can resize window.",
         {70, 266.66666f},
         30,
         sf::Color::White},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.text.getString().toAnsiString(), row.string);
        expectNear(row.text.getPosition(), row.position);
        EXPECT_EQ(row.text.getCharacterSize(), row.size);
        EXPECT_EQ(row.text.getFillColor(), row.colour);
        EXPECT_EQ(row.text.getFont(), &g.font);
    }
    EXPECT_TRUE(g.errorText.getString().isEmpty());
}

TEST_F(StartScreen, PlaysTheStartUpCueOnceAndNothingElse)
{
    start();
    ASSERT_EQ(fake.cues.size(), 1u);
    EXPECT_EQ(fake.cues[0], game->startSound);
}

TEST_F(StartScreen, WindowIsCentredOnTheDesktopAt500By800)
{
    start(FullSizeWindow);
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    EXPECT_EQ(game->window->getSize(), sf::Vector2u(500, 800));
    EXPECT_EQ(game->window->getPosition(), centredWindowPosition(desktop.width, desktop.height, 500, 800));
    EXPECT_EQ(fake.millisSlept, 0);
}

TEST(WindowPosition, CentresByHalvingEachSizeAndAllowsNegativeCoordinates)
{
    struct Row {
        unsigned width, height;
        sf::Vector2i expected;
    };
    const Row rows[] = {{1920, 1080, {710, 140}},
                        {1366, 768, {433, -16}},
                        {1365, 768, {432, -16}},
                        {500, 800, {0, 0}},
                        {499, 799, {-1, -1}}};
    for (const Row& row : rows)
        EXPECT_EQ(centredWindowPosition(row.width, row.height, 500, 800), row.expected)
            << row.width << " x " << row.height;
}

TEST(Hud, ShowsTheLabelFollowedDirectlyByTheSignedValue)
{
    sf::Text text;
    text.setFillColor(sf::Color::Red);
    text.setPosition(5, 770);
    const std::pair<std::int32_t, const char*> rows[] = {
        {0, "Lives:0"}, {5, "Lives:5"}, {-1, "Lives:-1"}, {2147483647, "Lives:2147483647"}};
    for (const auto& [value, expected] : rows) {
        refreshHud(text, "Lives:", value);
        EXPECT_EQ(text.getString().toAnsiString(), expected);
    }
    EXPECT_EQ(text.getFillColor(), sf::Color::Red);
    EXPECT_EQ(text.getPosition(), sf::Vector2f(5, 770));
}

TEST_F(StartScreen, PlaceBarrierPutsTheGapInOneOfThreeColumns)
{
    start();
    struct Row {
        std::int32_t placement;
        float gapX, leftX, rightX;
    };
    const Row rows[] = {{0, 250, -225, 325}, {1, 166.66667f, -308.33331f, 241.66667f}, {2, 375, -100, 450},
                        {3, 250, -225, 325}, {4, 166.66667f, -308.33331f, 241.66667f}, {5, 375, -100, 450}};
    game->zapp->setPosition(100, 100);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.placement);
        game->leftBarb->setPosition(3, 4);
        game->rightBarb->setPosition(5, 6);
        game->placement = row.placement;
        game->placeBarrier();
        EXPECT_FLOAT_EQ(game->gapX, row.gapX);
        EXPECT_FLOAT_EQ(game->barrierY, 650);
        expectNear(at(game->leftBarb), {row.leftX, 650});
        expectNear(at(game->rightBarb), {row.rightX, 650});
        EXPECT_EQ(game->placement, row.placement);
    }
    EXPECT_EQ(at(game->zapp), sf::Vector2f(100, 100));
    EXPECT_NEAR(bounds(game->leftBarb).width, 400, 1e-3);
}

TEST_F(StartScreen, HelpTextShowsOnlyWhileStopped)
{
    start(FullSizeWindow);
    sf::Texture captured;
    captured.create(500, 800);
    sf::Image shown;
    fake.onFrame = [&](const sf::RenderWindow& window) {
        captured.update(window);
        shown = captured.copyToImage();
    };
    const auto helpPixels = [&] {
        const sf::FloatRect help = game->helpText.getGlobalBounds();
        long bright = 0;
        for (unsigned y = static_cast<unsigned>(help.top); y < help.top + help.height; ++y)
            for (unsigned x = static_cast<unsigned>(help.left); x < help.left + help.width && x < 500; ++x) {
                const sf::Color c = shown.getPixel(x, y);
                bright += c.r > 240 && c.g > 240 && c.b > 240;
            }
        return bright;
    };

    game->render();
    const long whileStopped = helpPixels();
    game->stopped = false;
    game->render();
    const long whileRunning = helpPixels();

    EXPECT_GT(whileStopped, 2000) << "the help text's white letters";
    EXPECT_LT(whileRunning, whileStopped / 10);
}

using MissingAssets = GameTest;

TEST_F(MissingAssets, MissingFontShowsTheBoxAndClosesBeforeAnyFrame)
{
    folder.remove("resources/font/KWELFootFont.ttf");
    start();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].caption, "Error");
    EXPECT_EQ(fake.boxes[0].text, std::string(missingFilesText) + "\nMissing font file: KWELFootFont.ttf");
    EXPECT_FALSE(game->window->isOpen());
    EXPECT_EQ(fake.framesShown, 0);
    EXPECT_EQ(fake.millisSlept, 0);
}

TEST_F(MissingAssets, MissingPictureShowsTheNoticeForFiveSecondsThenCloses)
{
    folder.remove("resources/img/KWEL_zappimg.png");
    sf::Texture captured;
    captured.create(500, 800);
    sf::Image shown;
    fake.onFrame = [&](const sf::RenderWindow& window) {
        captured.update(window);
        shown = captured.copyToImage();
    };
    start(FullSizeWindow);

    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_EQ(fake.framesShown, 1);
    EXPECT_EQ(fake.millisSlept, 5000);
    EXPECT_FALSE(game->window->isOpen());
    const sf::Text& error = game->errorText;
    EXPECT_EQ(error.getString().toAnsiString(), missingFilesText);
    EXPECT_EQ(error.getPosition(), sf::Vector2f(20, 400));
    EXPECT_EQ(error.getCharacterSize(), 25u);
    EXPECT_EQ(error.getFillColor(), sf::Color::Cyan);

    // The cyan letters stand in the lower half, from x 20 on.
    long cyan = 0, cyanOutside = 0;
    for (unsigned y = 0; y < 800; ++y)
        for (unsigned x = 0; x < 500; ++x) {
            const sf::Color c = shown.getPixel(x, y);
            if (c.r < 60 && c.g > 180 && c.b > 180)
                ++(y >= 400 && x >= 20 ? cyan : cyanOutside);
        }
    EXPECT_GT(cyan, 500);
    EXPECT_EQ(cyanOutside, 0);
}

TEST_F(MissingAssets, SeveralMissingFilesWaitOnlyOnce)
{
    struct Row {
        const char* name;
        std::vector<const char*> missing;
        long framesShown;
        long millisSlept;
        std::size_t boxes;
    };
    const Row rows[] = {
        {"two sounds", {"resources/sound/KWELGSND2.wav", "resources/sound/KWELGSND5.wav"}, 1, 5000, 0},
        {"a sound and a picture",
         {"resources/sound/KWELGSND6.wav", "resources/img/KWEL_bgimg.jpg"},
         1,
         5000,
         0},
        {"the font and a picture",
         {"resources/font/KWELFootFont.ttf", "resources/img/KWEL_barbimg.png"},
         0,
         0,
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayFolder own;
        for (const char* file : row.missing)
            own.remove(file);
        FakeSeam seam;
        UseSeam useSeam(seam);
        KWELFoot failed;
        EXPECT_FALSE(failed.window->isOpen());
        EXPECT_EQ(seam.framesShown, row.framesShown);
        EXPECT_EQ(seam.millisSlept, row.millisSlept);
        EXPECT_EQ(seam.boxes.size(), row.boxes);
        ASSERT_FALSE(seam.cues.empty());
        EXPECT_EQ(seam.cues[0], failed.startSound) << "the start-up cue is started all the same";
    }
}
