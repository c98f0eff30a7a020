// The start screen: what construction leaves, the layout, the HUD and the
// missing-asset notices.

#include "Assets.h"
#include "GameTest.h"
#include "SfmlTestCompat.h"
#include "platform/Platform.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

namespace {

// Compares each coordinate with EXPECT_FLOAT_EQ, which allows a few units in the last place, so
// results of float divisions such as 333.33334 match their literals.
void expectNear(sf::Vector2f actual, sf::Vector2f expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

// Whether a point lies in a rectangle: its left and top edges in, its right
// and bottom edges out.
bool inside(const sfml::Edges& rect, sf::Vector2f point)
{
    return point.x >= rect.left && point.x < rect.left + rect.width && point.y >= rect.top &&
           point.y < rect.top + rect.height;
}

// Desktops, among them the test X servers' (1920 x 1080, and xvfb-run's own
// 1280 x 1024), and where the 500 x 800 window stands centred on each.
struct Centred {
    // The desktop size. The last row, 499 x 799, is smaller than the window in both directions,
    // which makes the expected position negative.
    unsigned width, height;
    sf::Vector2i expected;
};
const Centred centredWindows[] = {{1920, 1080, {710, 140}}, {1366, 768, {433, -16}}, {1365, 768, {432, -16}},
                                  {1280, 1024, {390, 112}}, {500, 800, {0, 0}},      {499, 799, {-1, -1}}};

// A field, whatever its type, beside its first value.
struct FirstValue {
    // Takes fields of different types into one table by converting each to double, so a bool
    // becomes 0 or 1. A 32-bit integer or a float converts without loss, which lets the rows be
    // compared exactly.
    template <typename Field>
    FirstValue(const char* fieldName, Field field, double firstValue)
        : name(fieldName), value(static_cast<double>(field)), first(firstValue)
    {
    }
    const char* name;
    double value;
    double first;
};

} // namespace

using StartScreen = GameTest;

// Copies the state that construction leaves into one table and compares it row by row, so a
// failure names the field and the remaining rows still run.
TEST_F(StartScreen, FieldsHoldTheirFirstValues)
{
    start();
    const KWELFoot& g = *game;
    // Fatal on purpose: without a window, or with one closed by a failed load, the rest of the
    // table would describe a game that never reached its start screen.
    ASSERT_TRUE(g.window && g.window->isOpen());
    // The first values as the game's written design lists them, for what a player sees or a save writes.
    const FirstValue rows[] = {
        {"lives", g.lives, 5},
        {"score", g.score, 0},
        {"caught", g.caught, 0},
        {"record", g.record, 0},
        {"stopped", g.stopped, true},
        {"paused", g.paused, false},
        {"muted", g.muted, false},
        {"fullscreen", g.fullscreen, false},
        {"zappArmed", g.zappArmed, false},
        {"stepInterval", g.stepInterval, 1},
        {"riseStep", g.riseStep, 21},
        {"wanderStep", g.wanderStep, 20},
        {"fieldWidth", g.fieldWidth, 500},
        {"fieldHeight", g.fieldHeight, 800},
        {"windowWidth", g.windowWidth, 500},
        {"windowHeight", g.windowHeight, 800},
        {"resized", g.resized, false},
        {"footHomeX", g.footHomeX, 200},
        {"footHomeY", g.footHomeY, 0},
        {"targetX", g.targetX, 210},
        {"targetY", g.targetY, 700},
        {"gapX", g.gapX, 250},
        {"barrierY", g.barrierY, 650},
        {"footWidth", g.footWidth, 100},
        {"footHeight", g.footHeight, 100},
        {"wornWidth", g.wornWidth, 100},
        {"wornHeight", g.wornHeight, 100},
        {"targetWidth", g.targetWidth, 100},
        {"targetHeight", g.targetHeight, 100},
        {"barbWidth", g.barbWidth, 400},
        {"barbHeight", g.barbHeight, 50},
        {"gapWidth", g.gapWidth, 150},
    };
    for (const FirstValue& row : rows)
        EXPECT_EQ(row.value, row.first) << row.name;
    for (const sf::SoundBuffer* buffer :
         {g.startSound, g.stepSound, g.passSound, g.catchSound, g.hitSound, g.zappSound}) {
        // Stops the test before the next line dereferences a null pointer.
        ASSERT_NE(buffer, nullptr);
        EXPECT_GT(buffer->getSampleCount(), 0u);
    }
    // Compares the two addresses, so catch and hit must be separate buffers. Tests that look at
    // which buffer was played can then tell the cues apart.
    EXPECT_NE(g.catchSound, g.hitSound);
}

// Checks texture, place, drawn size and tint for the seven sprites. The barbs show how the numbers
// fit together: the left one ends at -225 + 400 = 175 and the right one starts at 325, leaving a
// gap of 150 centred on 250.
TEST_F(StartScreen, SpritesStandWhereTheSceneNeedsThem)
{
    start();
    struct Row {
        const char* name;
        // A reference to the game's own pointer, so the rows are valid just as long as the game
        // is.
        const std::shared_ptr<sf::Sprite>& sprite;
        const sf::Texture& texture;
        sfml::Edges drawn;
        sf::Color colour;
    };
    const KWELFoot& g = *game;
    // The worn orthotic stands exactly on the foot but is fully transparent, and the zapp waits at
    // -10000, far outside the 500 x 800 field.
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
        // Compares addresses: the sprite must use the game's own texture object, not another one
        // with the same picture.
        EXPECT_EQ(sfml::textureOf(*row.sprite), &row.texture);
        // Global bounds include the sprite's scale and position, so this is the rectangle in the
        // field and not the size of the picture.
        const sfml::Edges drawn = sfml::edges(row.sprite->getGlobalBounds());
        EXPECT_FLOAT_EQ(drawn.left, row.drawn.left);
        EXPECT_FLOAT_EQ(drawn.top, row.drawn.top);
        // The drawn size is the picture's size times a scale factor, so rounding may leave it
        // slightly off. Hence a tolerance wider than the one for the position.
        EXPECT_NEAR(drawn.width, row.drawn.width, 1e-3);
        EXPECT_NEAR(drawn.height, row.drawn.height, 1e-3);
        EXPECT_EQ(row.sprite->getColor(), row.colour);
        // With a zero origin and no rotation, a sprite's position is its top left corner, which is
        // what the positions in these tests rely on.
        EXPECT_EQ(row.sprite->getOrigin(), sf::Vector2f());
        EXPECT_EQ(sfml::rotationOf(*row.sprite), 0);
    }
}

TEST_F(StartScreen, TextsShowTheHudAndTheHelp)
{
    // Written before start(), because the record is read while the game is set up. The third line,
    // 2500, is the one that returns as "Record:2500".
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
    // Some positions are fractions of the 500 x 800 field: 125 is a quarter of the width,
    // 333.33334 two thirds of it, and 266.66666 a third of the height.
    const Row rows[] = {
        {"lives", g.livesText, "Lives:5", {5, 770}, 25, sf::Color::Cyan},
        {"score", g.scoreText, "Score:0", {125, 770}, 25, sf::Color::Cyan},
        {"record", g.recordText, "Record:2500", {333.33334f, 770}, 25, sf::Color::Cyan},
        {"help", g.helpText, expectedHelpText, {70, 266.66666f}, 30, sf::Color::White},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.text.getString().toAnsiString(), row.string);
        expectNear(row.text.getPosition(), row.position);
        EXPECT_EQ(row.text.getCharacterSize(), row.size);
        EXPECT_EQ(row.text.getFillColor(), row.colour);
        // A text refers to its font by address, so it must point at the font the game itself owns.
        EXPECT_EQ(sfml::fontOf(row.text), &g.font);
    }
    EXPECT_TRUE(g.errorText.getString().isEmpty());
}

TEST_F(StartScreen, PlaysTheStartUpCueOnceAndNothingElse)
{
    start();
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(fake.cues.size(), 1u);
    EXPECT_EQ(fake.cues[0], game->startSound);
}

// Loads each expected file again from the play folder and compares it with the buffer the game
// holds, so two swapped cues are found even though both buffers are filled.
TEST_F(StartScreen, EachCueBufferHoldsTheSoundOfItsOwnFile)
{
    start();
    struct Row {
        const char* cue;
        // A pointer to member: the row names a field of KWELFoot, and the loop applies it to the
        // running game.
        sf::SoundBuffer* KWELFoot::*buffer;
    };
    const Row rows[] = {
        {"start-up", &KWELFoot::startSound}, {"step", &KWELFoot::stepSound}, {"pass", &KWELFoot::passSound},
        {"hit", &KWELFoot::hitSound},        {"zapp", &KWELFoot::zappSound}, {"catch", &KWELFoot::catchSound},
    };
    // Keeps the two tables equally long, so a cue added to the expected list alone cannot go
    // unchecked.
    ASSERT_EQ(expectedCueSounds.size(), std::size(rows));
    const auto samplesOf = [](const sf::SoundBuffer& buffer) {
        // getSampleCount counts the samples of all channels together, so this range covers the
        // whole sound, stereo included.
        return std::vector<std::int16_t>(buffer.getSamples(), buffer.getSamples() + buffer.getSampleCount());
    };
    std::set<std::vector<std::int16_t>> distinct;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cue);
        const std::string& expected = expectedCueSounds.at(row.cue);
        sf::SoundBuffer file;
        ASSERT_TRUE(file.loadFromFile(folder.path("resources/" + expected).string()));
        const sf::SoundBuffer& held = *(game.get()->*row.buffer);
        EXPECT_EQ(held.getSampleRate(), file.getSampleRate());
        EXPECT_EQ(held.getChannelCount(), file.getChannelCount());
        // Compares inside EXPECT_TRUE so that a failure prints the file's name and not two long
        // lists of samples.
        EXPECT_TRUE(samplesOf(held) == samplesOf(file)) << "the buffer does not hold " << expected;
        // A set keeps equal sample lists once, so two files with the same sound would leave fewer
        // than six entries.
        distinct.insert(samplesOf(file));
    }
    EXPECT_EQ(distinct.size(), 6u) << "two cues sound alike, so a swap between them would go unseen";
}

TEST_F(StartScreen, WindowIsCentredOnTheDesktopAt500By800)
{
    start(FullSizeWindow);
    const sf::Vector2u desktop = sfml::desktopSize();
    // Looks the desktop up in the table instead of computing the position here, so the test does
    // not repeat the formula it checks.
    const auto row =
        std::find_if(std::begin(centredWindows), std::end(centredWindows), [&](const Centred& centred) {
            return centred.width == desktop.x && centred.height == desktop.y;
        });
    // A desktop size absent from the table fails here with its dimensions, before row is
    // dereferenced.
    ASSERT_NE(row, std::end(centredWindows))
        << "no expected position for a desktop of " << desktop.x << " x " << desktop.y;
    EXPECT_EQ(game->window->getSize(), sf::Vector2u(500, 800));
    EXPECT_EQ(game->window->getPosition(), row->expected);
    // A start with all its files in place must not go through the five second wait of the
    // missing-files notice.
    EXPECT_EQ(fake.millisSlept, 0);
}

// The 499 x 799 row fixes the order of rounding: 499 / 2 is 249, and 249 - 250 is -1. Halving the
// difference instead, -1 / 2, would give 0. The size must also not wrap round as an unsigned
// number when the desktop is the smaller one.
TEST(WindowPosition, CentresByHalvingEachSizeAndAllowsNegativeCoordinates)
{
    for (const Centred& row : centredWindows)
        EXPECT_EQ(centredWindowPosition(row.width, row.height, 500, 800), row.expected)
            << row.width << " x " << row.height;
}

TEST(Hud, ShowsTheLabelFollowedDirectlyByTheSignedValue)
{
    // An empty font is enough, since the test reads the string, colour and position and draws
    // nothing. It is declared before the text, which refers to it.
    const sf::Font font;
    sf::Text text = sfml::makeText(font);
    // Colour and position are set to known values so that the end of the test can show refreshHud
    // changed the string alone.
    text.setFillColor(sf::Color::Red);
    text.setPosition({5, 770});
    // Includes a negative value and the largest 32-bit one. All rows reuse one text, so a refresh
    // that appended to the old string would fail from the second row on.
    const std::pair<std::int32_t, const char*> rows[] = {
        {0, "Lives:0"}, {5, "Lives:5"}, {-1, "Lives:-1"}, {2147483647, "Lives:2147483647"}};
    for (const auto& [value, expected] : rows) {
        refreshHud(text, "Lives:", value);
        EXPECT_EQ(text.getString().toAnsiString(), expected);
    }
    EXPECT_EQ(text.getFillColor(), sf::Color::Red);
    EXPECT_EQ(text.getPosition(), sf::Vector2f(5, 770));
}

// The gap is 150 wide and a barb 400, so the left barb stands at gapX - 75 - 400 and the right one
// at gapX + 75. With gapX 250 that gives -225 and 325. Placements 3 to 5 repeat 0 to 2, so the
// column depends on the remainder after dividing by 3.
TEST_F(StartScreen, PlaceBarrierPutsTheGapInOneOfThreeColumns)
{
    start();
    struct Row {
        std::int32_t placement;
        float gapX, leftX, rightX;
    };
    const Row rows[] = {{0, 250, -225, 325}, {1, 166.66667f, -308.33331f, 241.66667f}, {2, 375, -100, 450},
                        {3, 250, -225, 325}, {4, 166.66667f, -308.33331f, 241.66667f}, {5, 375, -100, 450}};
    // Puts the zapp somewhere recognisable, to show afterwards that placing the barrier leaves it
    // alone.
    game->zapp->setPosition({100, 100});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.placement);
        // Moves both barbs away before each call, so the expected places must come from
        // placeBarrier and not from where the barbs already stood.
        game->leftBarb->setPosition({3, 4});
        game->rightBarb->setPosition({5, 6});
        game->placement = row.placement;
        game->placeBarrier();
        EXPECT_FLOAT_EQ(game->gapX, row.gapX);
        EXPECT_FLOAT_EQ(game->barrierY, 650);
        expectNear(at(game->leftBarb), {row.leftX, 650});
        expectNear(at(game->rightBarb), {row.rightX, 650});
        // placeBarrier reads the placement and must not advance it.
        EXPECT_EQ(game->placement, row.placement);
    }
    EXPECT_EQ(at(game->zapp), sf::Vector2f(100, 100));
    EXPECT_NEAR(bounds(game->leftBarb).width, 400, 1e-3);
}

TEST_F(StartScreen, HelpTextShowsOnlyWhileStopped)
{
    // Needs the full 500 x 800 window, because helpPixels uses field coordinates directly as pixel
    // coordinates.
    start(FullSizeWindow);
    sf::Image shown;
    keepEachFrameIn(shown);
    // Counts nearly white pixels within the help text's bounds in the latest frame. The width is
    // cut off at 500 because the bounds may reach past the image's right edge.
    const auto helpPixels = [&] {
        const sfml::Edges help = sfml::edges(game->helpText.getGlobalBounds());
        long bright = 0;
        for (unsigned y = static_cast<unsigned>(help.top); y < help.top + help.height; ++y)
            for (unsigned x = static_cast<unsigned>(help.left); x < help.left + help.width && x < 500; ++x) {
                const sf::Color c = sfml::pixel(shown, x, y);
                // The condition adds 1 or 0. The high limit leaves out the blended edges of the
                // letters.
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
    // Allows a tenth instead of none, since the scene behind the text may hold a few bright pixels
    // of its own.
    EXPECT_LT(whileRunning, whileStopped / 10);
}

// Each of the seven sprites and four texts is made a block of a colour of
// its own, laid out as a staircase in which each overlaps the one drawn just
// before it: where they overlap, the window must show the later one. Any
// other order puts at least one such pair the wrong way round.
TEST_F(StartScreen, RenderDrawsTheSpritesTheHudAndTheHelpBackToFront)
{
    start();
    KWELFoot& g = *game;
    // A sprite's colour is multiplied by its texture, so a plain white texture makes it show
    // exactly the colour set below.
    for (sf::Texture* texture :
         {&g.backgroundTexture, &g.footTexture, &g.orthoticTexture, &g.barbTexture, &g.zappTexture}) {
        const sf::Image white = sfml::makeImage(texture->getSize().x, texture->getSize().y, sf::Color::White);
        ASSERT_TRUE(texture->loadFromImage(white)); // the same size, so the sprites keep their scales
    }

    struct Layer {
        const char* name;
        sf::Color colour;
        // The whole rectangle the layer may touch. A pixel is judged only where no later layer's
        // covered area reaches it.
        sfml::Edges covered;
        sfml::Edges solid; // where it shows its colour unmixed
    };
    std::vector<Layer> layers;
    // For a sprite the covered and solid areas are the same. Setting the colour also makes the
    // worn orthotic opaque, which starts out transparent.
    const auto sprite = [&](const char* name, sf::Sprite& drawn, sf::Color colour, sf::Vector2f at) {
        drawn.setColor(colour);
        drawn.setPosition(at);
        layers.push_back(
            {name, colour, sfml::edges(drawn.getGlobalBounds()), sfml::edges(drawn.getGlobalBounds())});
    };
    // A text becomes an upright bar: one "I" scaled to 60 x 300. Its ends
    // are round and its edges soft, so only its middle counts as solid.
    const auto bar = [&](const char* name, sf::Text& text, sf::Color colour, sf::Vector2f at) {
        text.setFillColor(colour);
        text.setOutlineThickness(0);
        text.setString("I");
        text.setCharacterSize(100);
        // A glyph's bounds do not start at the text's position, so the scaled offset is subtracted
        // below. With left 10 and width 20, the scale is 3 and the text moves 30 to the left,
        // which puts the visible bar exactly at the requested corner.
        const sfml::Edges glyph = sfml::edges(text.getLocalBounds());
        const sf::Vector2f scale(60 / glyph.width, 300 / glyph.height);
        text.setScale(scale);
        text.setPosition({at.x - glyph.left * scale.x, at.y - glyph.top * scale.y});
        const sfml::Edges drawn = sfml::edges(text.getGlobalBounds());
        // Trims 10 from each side and 50 from each end, leaving 40 x 200. The bar at (370, 300) is
        // therefore solid from x 380 to 420 and y 350 to 550.
        layers.push_back(
            {name, colour, drawn, {drawn.left + 10, drawn.top + 50, drawn.width - 20, drawn.height - 100}});
    };
    // In the order render must draw them.
    sprite("background", *g.background, {40, 40, 40}, {0, 0});
    // Neighbours must share a strip that later layers leave free. The zapp covers x 20 to 120 and
    // y 20 to 45, the left barb reaches x 100 and starts at y 30, so they meet in x 20 to 100, y
    // 30 to 45. Check this again after moving a layer.
    sprite("zapp", *g.zapp, {255, 0, 0}, {20, 20});
    sprite("leftBarb", *g.leftBarb, {0, 255, 0}, {-300, 30});
    sprite("rightBarb", *g.rightBarb, {0, 0, 255}, {70, 60});
    sprite("foot", *g.foot, {255, 255, 0}, {120, 90});
    sprite("wornOrthotic", *g.wornOrthotic, {255, 0, 255}, {170, 150});
    sprite("targetOrthotic", *g.targetOrthotic, {0, 255, 255}, {220, 210});
    bar("scoreText", g.scoreText, {255, 128, 0}, {280, 150});
    bar("livesText", g.livesText, {128, 0, 255}, {310, 200});
    bar("recordText", g.recordText, {0, 128, 64}, {340, 250});
    bar("helpText", g.helpText, {255, 255, 255}, {370, 300});

    const sf::Vector2u size = g.window->getSize();
    sf::Image shown;
    keepEachFrameIn(shown);
    // The colour of a window pixel whose centre lies where two layers are
    // both solid and no later layer reaches.
    const auto whereOverlapping = [&](std::size_t lower, std::size_t upper) -> std::optional<sf::Color> {
        for (unsigned y = 0; y < size.y; ++y)
            for (unsigned x = 0; x < size.x; ++x) {
                // Converts the pixel's centre to field coordinates, since the window may be
                // smaller than the field. In a window 250 wide, pixel 10 would lie at 10.5 * 500 /
                // 250 = 21.
                const sf::Vector2f centre((x + 0.5f) * 500 / size.x, (y + 0.5f) * 800 / size.y);
                const auto laterReaches = [&](const Layer& later) { return inside(later.covered, centre); };
                // For the topmost layer the range of later layers is empty, so none_of is true and
                // the overlap alone decides.
                if (inside(layers[lower].solid, centre) && inside(layers[upper].solid, centre) &&
                    std::none_of(layers.begin() + upper + 1, layers.end(), laterReaches))
                    return sfml::pixel(shown, x, y);
            }
        return std::nullopt;
    };

    g.stopped = true;
    g.render();
    // Checks neighbouring pairs only. If each layer lies above the one before it, the whole order
    // is settled.
    for (std::size_t upper = 1; upper < layers.size(); ++upper) {
        SCOPED_TRACE(testing::Message() << layers[upper].name << " over " << layers[upper - 1].name);
        const std::optional<sf::Color> colour = whereOverlapping(upper - 1, upper);
        ASSERT_TRUE(colour) << "the layout leaves no pixel to look at";
        EXPECT_EQ(*colour, layers[upper].colour);
    }

    g.stopped = false;
    g.render();
    // Layers are numbered in the order they were added, so 9 is the record text and 10 the help
    // text. In their overlap the record's colour must now show through.
    const std::optional<sf::Color> underHelp = whereOverlapping(9, 10);
    ASSERT_TRUE(underHelp);
    EXPECT_EQ(*underHelp, layers[9].colour) << "the help text shows only while stopped";
}

using MissingAssets = GameTest;

// The font is removed before start(), as the files are loaded during construction. The message
// goes to a box and the window closes at once, without the frame or the wait that other missing
// files bring.
TEST_F(MissingAssets, MissingFontShowsTheBoxAndClosesBeforeAnyFrame)
{
    folder.remove("resources/font/KWELFootFont.ttf");
    start();
    ASSERT_EQ(fake.boxes.size(), 1u);
    EXPECT_EQ(fake.boxes[0].caption, "Error");
    EXPECT_EQ(fake.boxes[0].text, expectedMissingFontText);
    EXPECT_FALSE(game->window->isOpen());
    EXPECT_EQ(fake.framesShown, 0);
    EXPECT_EQ(fake.millisSlept, 0);
}

TEST_F(MissingAssets, MissingPictureShowsTheNoticeForFiveSecondsThenCloses)
{
    folder.remove("resources/img/KWEL_zappimg.png");
    sf::Image shown;
    // Must come before start(), because the single frame with the notice is shown during
    // construction.
    keepEachFrameIn(shown);
    start(FullSizeWindow);

    EXPECT_TRUE(fake.boxes.empty());
    EXPECT_EQ(fake.framesShown, 1);
    EXPECT_EQ(fake.millisSlept, 5000);
    EXPECT_FALSE(game->window->isOpen());
    const sf::Text& error = game->errorText;
    EXPECT_EQ(error.getString().toAnsiString(), expectedMissingFilesText);
    EXPECT_EQ(error.getPosition(), sf::Vector2f(20, 400));
    EXPECT_EQ(error.getCharacterSize(), 25u);
    EXPECT_EQ(error.getFillColor(), sf::Color::Cyan);

    // The cyan letters stand in the lower half, from x 20 on.
    long cyan = 0, cyanOutside = 0;
    for (unsigned y = 0; y < 800; ++y)
        for (unsigned x = 0; x < 500; ++x) {
            const sf::Color c = sfml::pixel(shown, x, y);
            // One pass sorts the cyan pixels into two counters: the conditional picks the counter
            // and ++ raises it. The limits also accept letter edges that are slightly blended.
            if (c.r < 60 && c.g > 180 && c.b > 180)
                ++(y >= 400 && x >= 20 ? cyan : cyanOutside);
        }
    EXPECT_GT(cyan, 500);
    // No cyan may appear outside the text's area, so a notice drawn too high or too far left fails
    // even if enough letters are in place.
    EXPECT_EQ(cyanOutside, 0);
}

// A window's buffer holds what a driver left there until it is cleared.
TEST_F(MissingAssets, TheNoticeStandsOnBlackWhateverTheWindowHeldBefore)
{
    start(FullSizeWindow);
    sf::Image shown;
    keepEachFrameIn(shown);
    // Fills the back buffer without displaying it, so red reaches the kept frame only if
    // showMissingFiles draws without clearing first.
    game->window->clear(sf::Color::Red);
    game->showMissingFiles();

    long red = 0;
    for (unsigned y = 0; y < 800; ++y)
        for (unsigned x = 0; x < 500; ++x) {
            const sf::Color c = sfml::pixel(shown, x, y);
            red += c.r > 128 && c.g < 100 && c.b < 100;
        }
    EXPECT_EQ(red, 0) << "the notice is drawn over what the window held";
    // The point (10, 10) lies outside the text, which starts at (20, 400). Counting red alone
    // would also pass a backdrop of some other colour.
    EXPECT_EQ(sfml::pixel(shown, 10, 10), sf::Color::Black);
}

TEST_F(MissingAssets, TheNoticeEndsAfterFiveSecondsThoughTheProcessClockCannotBeRead)
{
    folder.remove("resources/img/KWEL_zappimg.png");
    // Unknown for a minute, then known again: a wait that watched the
    // process clock would last that minute.
    fake.processClockUnknown = true;
    // Set up before start(), since the wait under test runs inside it.
    fake.inputAt(fake.time + sf::seconds(60), [this] { fake.processClockUnknown = false; });
    start();
    EXPECT_FALSE(game->window->isOpen());
    EXPECT_EQ(fake.framesShown, 1);
    EXPECT_EQ(fake.millisSlept, 5000);
}

// Each row builds its own folder, seam and game, so the counts start at zero. The last row shows
// which notice wins: with the font missing too, there is one box, no frame and no wait.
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
        {"two sounds", {assets::stepSound, assets::zappSound}, 1, 5000, 0},
        {"a sound and a picture", {assets::catchSound, assets::background}, 1, 5000, 0},
        {"the font and a picture", {assets::font, assets::barb}, 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayFolder own;
        for (const char* file : row.missing)
            own.remove(file);
        FakeSeam seam;
        UseSeam useSeam(seam);
        // Constructed after the files are removed and the seam is in use, since construction does
        // the loading and the waiting. Being declared last, it is also destroyed first, while both
        // still exist.
        KWELFoot failed;
        EXPECT_FALSE(failed.window->isOpen());
        EXPECT_EQ(seam.framesShown, row.framesShown);
        EXPECT_EQ(seam.millisSlept, row.millisSlept);
        EXPECT_EQ(seam.boxes.size(), row.boxes);
        // Fatal, because the next line reads the first cue. The start-up sound is not among the
        // removed files in any row.
        ASSERT_FALSE(seam.cues.empty());
        EXPECT_EQ(seam.cues[0], failed.startSound) << "the start-up cue is started all the same";
    }
}

// The game's dice read real time, which goes on while the game sleeps
// between frames (the processor's time would not).
TEST(ProcessClock, CountsRealMillisecondsWhileTheGameSleeps)
{
    const long before = platform::processMillis();
    platform::sleepMillis(200);
    const long slept = platform::processMillis() - before;
    EXPECT_GE(slept, 200);
    // The upper limit is loose enough for a busy machine but still catches a wrong unit: 200
    // milliseconds counted in microseconds would be 200000.
    EXPECT_LT(slept, 5000);
}
