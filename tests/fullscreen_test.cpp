// Fullscreen: F11 or Alt+Enter shows the whole play-field on the whole
// screen, in its own shape, framed all round, with the floor carrying on in
// shade beyond the frame and the texts drawn at the size they are shown; the
// second press brings the window back as it was. The record file keeps the
// window's size.

#include "FullscreenFrame.h"
#include "GameTest.h"
#include "SfmlTestCompat.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using Fullscreen = GameTest;
using Key = sf::Keyboard::Key;

namespace {

// The tests' X server has a screen of 1920 x 1080: the 500 x 800 field and
// the 32 pixels of it kept round it for the frame fill the screen's height,
// so the field is shown 625 x 1000, on whole pixels, 647 from the left and
// 40 from the top (on the screen's pixels 647 to 1271 and 40 to 1039).
const sf::Vector2u screen(1920, 1080);
const sfml::Edges letterbox{647.0f / 1920, 40.0f / 1080, 625.0f / 1920, 1000.0f / 1080};
const float scale = 1.25f;
const float fieldLeft = 647, fieldTop = 40, fieldRight = fieldLeft + 625, fieldBottom = fieldTop + 1000;
const sfml::Edges wholeWindow{0, 0, 1, 1};

void expectView(const sf::RenderWindow& window, const sfml::Edges& viewport)
{
    const sf::View& view = window.getView();
    EXPECT_EQ(view.getSize(), sf::Vector2f(500, 800));
    EXPECT_EQ(view.getCenter(), sf::Vector2f(250, 400));
    const sfml::Edges shown = sfml::edges(view.getViewport());
    EXPECT_NEAR(shown.left, viewport.left, 1e-6);
    EXPECT_NEAR(shown.top, viewport.top, 1e-6);
    EXPECT_NEAR(shown.width, viewport.width, 1e-6);
    EXPECT_NEAR(shown.height, viewport.height, 1e-6);
}

} // namespace

TEST_F(Fullscreen, F11AndAltEnterFillTheScreenAndComeBackWithTheWindowsSizeKept)
{
    for (const bool altEnter : {false, true}) {
        SCOPED_TRACE(altEnter ? "Alt+Enter" : "F11");
        const auto toggle = [&] {
            fake.keyEvent(altEnter ? Key::Enter : Key::F11, altEnter);
            frame();
        };
        folder.remove("KWEL_Pebblor.CFG");
        start();
        fake.resize(320, 480);
        settle();
        const std::string saved = folder.read("KWEL_Pebblor.CFG");
        ASSERT_EQ(saved, savedSettings(320, 480, 0));
        const sf::Vector2i place = game->window->getPosition();

        toggle();
        EXPECT_TRUE(game->fullscreen);
        EXPECT_EQ(game->window->getSize(), screen);
        expectView(*game->window, letterbox);
        // The screen's size, as X11 reports it, is no window size to keep.
        fake.resize(screen.x, screen.y);
        settle();
        expectView(*game->window, letterbox);
        EXPECT_EQ(game->windowWidth, 320u);
        EXPECT_EQ(game->windowHeight, 480u);

        toggle();
        EXPECT_FALSE(game->fullscreen);
        EXPECT_EQ(game->window->getSize(), sf::Vector2u(320, 480));
        EXPECT_EQ(game->window->getPosition(), place);
        expectView(*game->window, wholeWindow); // the field stretched over the window again
        // The new window's first size, as X11 reports it.
        fake.resize(320, 480);
        settle();
        EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), saved);

        // Return without Alt is no toggle.
        fake.keyEvent(Key::Enter);
        frame();
        EXPECT_FALSE(game->fullscreen);
        game.reset();
    }

    // Quitting in fullscreen keeps the window's size too.
    start();
    fake.resize(320, 480);
    settle();
    fake.keyEvent(Key::F11);
    frame();
    fake.resize(screen.x, screen.y);
    fake.closeRequest();
    frame();
    EXPECT_FALSE(game->window->isOpen());
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), savedSettings(320, 480, 0));
}

// SFML makes the window anew each way, without the old one's frame-rate
// limit: unpaced, the game would take a core to itself. SFML cannot tell a
// window's limit, so the seam tells each time the game asks for it, and the
// game must ask once the new window is made, each way.
TEST_F(Fullscreen, EachWindowMadeAnewIsPacedAgain)
{
    start();
    fake.resize(320, 480);
    settle();
    std::vector<sf::Vector2u> pacedAt;
    fake.onFrameRateLimit = [&] { pacedAt.push_back(game->window->getSize()); };
    fake.keyEvent(Key::F11);
    frame();
    fake.keyEvent(Key::F11);
    frame();
    EXPECT_EQ(pacedAt, (std::vector<sf::Vector2u>{screen, {320, 480}}));
}

TEST_F(Fullscreen, TheWholeFieldIsDrawnInItsOwnShapeFramedAllRoundWithTheFloorInShadeBeyond)
{
    start();
    sf::Image shown;
    keepEachFrameIn(shown);
    fake.keyEvent(Key::F11);
    frame();
    ASSERT_EQ(shown.getSize(), screen);
    const sf::Image dressed = shown;

    // The field's pixels are the game's: without the floor and the frame
    // beyond it, the field is drawn the same to the last pixel.
    game->surroundings.clear();
    game->frame.clear();
    game->render();
    long changed = 0;
    for (unsigned y = 40; y < 1040; ++y)
        for (unsigned x = 647; x <= 1271; ++x)
            changed += sfml::pixel(dressed, x, y) != sfml::pixel(shown, x, y);
    EXPECT_EQ(changed, 0) << "pixels of the field changed by what is drawn beside it";

    // Round the field, on all four sides and all the way along each, a
    // steel frame: grey where the floor is brown and the mat beige, and
    // lighter than the HUD's band in shade, so that the barrier ends under
    // it and no floor meets the field. (Its edges, inside and out, are a
    // line of near black.) It is 23.2 pixels of the field wide
    // (docs/decisions.md), 29 on this screen.
    const float frame = 23.2f * scale;
    const auto steel = [&](float x, float y) {
        const sf::Color c = sfml::pixel(dressed, static_cast<unsigned>(x), static_cast<unsigned>(y));
        const int most = std::max({c.r, c.g, c.b});
        return most - std::min({c.r, c.g, c.b}) <= 30 && most >= 20;
    };
    long framePoints = 0, grey = 0;
    for (float out = 1.5f; out < frame - 2; out += 1) {
        for (float y = fieldTop - out; y < fieldBottom + out; y += 1)
            for (const float x : {fieldLeft - out, fieldRight + out}) {
                ++framePoints;
                grey += steel(x, y);
            }
        for (float x = fieldLeft - out; x < fieldRight + out; x += 1)
            for (const float y : {fieldTop - out, fieldBottom + out}) {
                ++framePoints;
                grey += steel(x, y);
            }
    }
    EXPECT_EQ(grey, framePoints) << "points of the frame that are not grey";

    // Beyond the frame and its shadow the background goes on at the field's
    // scale, the next copy's left edge on the field's right edge and so on,
    // the copies above and below the field upside down, meeting it top to
    // top and bottom to bottom:
    // its colours all multiplied by one shade at each point, darker than the
    // field next to the frame, so that the lit field stands out, and darker
    // still at the screen's edges.
    const sf::Image floor = game->backgroundTexture.copyToImage();
    // The frame's shadow is 8 pixels of the field wide, and the floor is
    // shaded to 96/255 of its light next to the frame and 48/255 at the
    // screen's edges (docs/decisions.md).
    const float beyond = frame + 8 * scale;
    const double frameShade = 96 / 255.0;
    const double edgeShade = 48 / 255.0;
    long compared = 0, matching = 0;
    std::vector<double> nextToTheFrame, atTheEdges;
    for (unsigned y = 3; y < screen.y; y += 7) {
        for (unsigned x = 2; x < screen.x; x += 7) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            if (px > fieldLeft - beyond && px < fieldRight + beyond && py > fieldTop - beyond &&
                py < fieldBottom + beyond)
                continue;
            const float fieldX = (px - fieldLeft) / scale, fieldY = (py - fieldTop) / scale;
            const float floorX = fieldX - 500 * std::floor(fieldX / 500);
            const float copyRow = std::floor(fieldY / 800);
            const float inCopy = fieldY - 800 * copyRow;
            const float floorY = std::fmod(copyRow, 2.0f) == 0 ? inCopy : 800 - inCopy;
            const sf::Color source = sfml::pixel(
                floor, static_cast<unsigned>(floorX * floor.getSize().x / 500),
                std::min(static_cast<unsigned>(floorY * floor.getSize().y / 800), floor.getSize().y - 1));
            const sf::Color seen = sfml::pixel(dressed, x, y);
            const int from[3] = {source.r, source.g, source.b}, to[3] = {seen.r, seen.g, seen.b};
            double across = 0, squared = 0;
            for (int c = 0; c < 3; ++c) {
                across += from[c] * to[c];
                squared += from[c] * from[c];
            }
            if (squared < 40 * 40)
                continue; // too dark to tell a shade by
            const double shade = across / squared;
            bool near = shade > edgeShade - 0.03 && shade < frameShade + 0.03;
            for (int c = 0; c < 3; ++c)
                near = near && std::abs(to[c] - shade * from[c]) <= 4;
            ++compared;
            matching += near;
            const float fromTheFrame =
                std::min(std::abs(px - (fieldLeft - beyond)), std::abs(px - (fieldRight + beyond)));
            if (fromTheFrame < 20 && py > fieldTop && py < fieldBottom)
                nextToTheFrame.push_back(shade);
            if (px < 20 || px > 1900)
                atTheEdges.push_back(shade);
        }
    }
    ASSERT_GT(compared, 15000);
    EXPECT_GT(matching, compared * 97 / 100) << matching << " of " << compared << " points beyond the frame";
    ASSERT_FALSE(nextToTheFrame.empty());
    ASSERT_FALSE(atTheEdges.empty());
    const auto middle = [](std::vector<double> shades) {
        std::nth_element(shades.begin(), shades.begin() + shades.size() / 2, shades.end());
        return shades[shades.size() / 2];
    };
    EXPECT_LT(middle(nextToTheFrame), 0.6) << "in shade next to the frame";
    EXPECT_GT(middle(nextToTheFrame), middle(atTheEdges) + 0.05) << "darker towards the screen's edges";
    EXPECT_LT(middle(atTheEdges), edgeShade + 0.05) << "as dark as the screen's edges are shaded";

    // The HUD's cyan along the field's bottom, the help text's white in its
    // middle, each inside the field, scaled by 1.25.
    unsigned cyanLeft = screen.x, cyanRight = 0, cyanTop = screen.y, whiteRows = 0;
    for (unsigned y = 0; y < screen.y; ++y) {
        bool whiteInRow = false;
        for (unsigned x = 0; x < screen.x; ++x) {
            const sf::Color c = sfml::pixel(shown, x, y);
            if (c.r < 60 && c.g > 200 && c.b > 200) {
                cyanLeft = std::min(cyanLeft, x);
                cyanRight = std::max(cyanRight, x);
                cyanTop = std::min(cyanTop, y);
            }
            whiteInRow = whiteInRow || (c.r > 240 && c.g > 240 && c.b > 240 && y > 300 && y < 800);
        }
        whiteRows += whiteInRow;
    }
    EXPECT_GE(cyanLeft, 647u);
    EXPECT_LE(cyanRight, 1271u);
    EXPECT_GT(cyanTop, 1000u) << "the HUD stands at the field's bottom";
    EXPECT_GT(whiteRows, 150u) << "the help text shows";
}

// A screen reaching one copy's width and height past the field on each side
// (in pixels of a 500 x 800 field) is covered by the eight copies round it;
// those in the rows above and below are upside down, drawn up from their
// box's top, so each meets the field top to top or bottom to bottom.
TEST(FullscreenSurroundings, CopiesCoverTheScreenTheRowsAboveAndBelowUpsideDown)
{
    const std::vector<layout::Box> expected = {
        {-500, 0, 500, -800},    {0, 0, 500, -800},    {500, 0, 500, -800},    // above
        {-500, 0, 500, 800},     {500, 0, 500, 800},                           // beside
        {-500, 1600, 500, -800}, {0, 1600, 500, -800}, {500, 1600, 500, -800}, // below
    };
    const std::vector<layout::Box> copies = layout::surroundingCopies({-300, -100, 1100, 1000}, {500, 800});
    ASSERT_EQ(copies.size(), expected.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copies[i].left, expected[i].left);
        EXPECT_EQ(copies[i].top, expected[i].top);
        EXPECT_EQ(copies[i].width, expected[i].width);
        EXPECT_EQ(copies[i].height, expected[i].height);
    }
    // A screen no larger than the field needs none.
    EXPECT_TRUE(layout::surroundingCopies({0, 0, 500, 800}, {500, 800}).empty());
}

// A text stretched by the view shows blurred glyphs: in fullscreen each is
// drawn at the size it is shown (1.25 times, on the 1080 pixels of the
// tests' screen), its outline too, scaled back, in the same place and as
// large, the outline as thick; back in the window, and in a window resized,
// at its own size.
TEST_F(Fullscreen, TextsAreDrawnAtTheSizeTheyAreShown)
{
    start();
    struct Row {
        const char* name;
        const sf::Text& text;
        unsigned size;
        unsigned fullscreenSize;
        float outline;
    };
    const Row rows[] = {
        {"lives", game->livesText, 25, 31, 2.5f},   {"score", game->scoreText, 25, 31, 2.5f},
        {"record", game->recordText, 25, 31, 2.5f}, {"help", game->helpText, 30, 38, 2},
        {"paused", game->pausedText, 25, 31, 2.5f}, {"play on", game->playOnText, 25, 31, 2.5f},
    };
    std::vector<sfml::Edges> windowed;
    for (const Row& row : rows)
        windowed.push_back(sfml::edges(row.text.getGlobalBounds()));

    fake.keyEvent(Key::F11);
    frame();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(rows[i].text.getCharacterSize(), rows[i].fullscreenSize);
        EXPECT_FLOAT_EQ(rows[i].text.getOutlineThickness() * rows[i].text.getScale().x, rows[i].outline)
            << "the outline shows as thick as in the window";
        const sfml::Edges drawn = sfml::edges(rows[i].text.getGlobalBounds());
        EXPECT_NEAR(drawn.left, windowed[i].left, 1.5);
        EXPECT_NEAR(drawn.top, windowed[i].top, 1.5);
        // Glyphs hinted at another size come out a little larger or smaller.
        EXPECT_NEAR(drawn.width, windowed[i].width, 0.07 * windowed[i].width);
        EXPECT_NEAR(drawn.height, windowed[i].height, 0.07 * windowed[i].height);
    }

    fake.keyEvent(Key::F11);
    frame();
    fake.resize(700, 1120);
    settle();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.text.getCharacterSize(), row.size);
        EXPECT_EQ(row.text.getOutlineThickness(), row.outline);
        EXPECT_EQ(row.text.getScale(), sf::Vector2f(1, 1));
    }
}
