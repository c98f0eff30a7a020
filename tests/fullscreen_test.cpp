// Fullscreen: F11 or Alt+Enter shows the whole play-field on the whole
// screen, in its own shape between black bars, and the second press brings
// the window back as it was. The record file keeps the window's size.

#include "GameTest.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>

using Fullscreen = GameTest;
using Key = sf::Keyboard::Key;

namespace {

// The tests' X server has a screen of 1920 x 1080: the 500 x 800 field is
// shown 675 x 1080, 622.5 pixels from either side.
const sf::Vector2u screen(1920, 1080);
const sfml::Edges letterbox{622.5f / 1920, 0, 675.0f / 1920, 1};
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

TEST_F(Fullscreen, TheWholeFieldIsDrawnInItsOwnShapeBetweenBlackBars)
{
    start();
    sf::Image shown;
    fake.onFrame = [&](const sf::RenderWindow& window) {
        sf::Texture captured;
        ASSERT_TRUE(sfml::makeTexture(captured, window.getSize().x, window.getSize().y));
        captured.update(window);
        shown = captured.copyToImage();
    };
    fake.keyEvent(Key::F11);
    frame();
    ASSERT_EQ(shown.getSize(), screen);

    // Column by column: black bars, then the field from x 623 to 1297.
    const auto columnIsBlack = [&](unsigned x) {
        for (unsigned y = 0; y < screen.y; ++y)
            if (sfml::pixel(shown, x, y) != sf::Color::Black)
                return false;
        return true;
    };
    for (unsigned x : {0u, 300u, 621u, 1298u, 1600u, 1919u})
        EXPECT_TRUE(columnIsBlack(x)) << "column " << x;
    for (unsigned x : {624u, 960u, 1296u})
        EXPECT_FALSE(columnIsBlack(x)) << "column " << x;

    // The HUD's cyan along the field's bottom, the help text's white in its
    // middle, each inside the field, scaled by 1.35.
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
    EXPECT_GE(cyanLeft, 623u);
    EXPECT_LE(cyanRight, 1297u);
    EXPECT_GT(cyanTop, 1020u) << "the HUD stands at the field's bottom";
    EXPECT_GT(whiteRows, 200u) << "the help text shows";
}
