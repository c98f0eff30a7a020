// The window: opening it, fullscreen and back, and fitting the play-field to
// it (in fullscreen with the surroundings and the texts at the shown scale).

#include "FullscreenFrame.h"
#include "Icon.h"
#include "KWELFoot.h"
#include "Layout.h"
#include "SetupSteps.h"

#include <cmath>

namespace {

const char* const windowTitle = "KWEL Pebblor";
const std::uint32_t windowStyle = sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close;

// What every window the game makes needs, the first one and each one that
// going fullscreen or back makes anew: the frame-rate limit that paces the
// game, no key repeats (P and M toggle once a press, however long the key is
// held), the icon, and the play-field shown whole.
void setUpWindow(KWELFoot& game)
{
    game.window->setFramerateLimit(seam().frameRateLimit());
    game.window->setKeyRepeatEnabled(false);
    sfml::setIcon(*game.window, kwelIconSize, kwelIconPixels);
    fitView(game, game.window->getSize());
}

// The screen around the field: the field's pixels at the field's scale over
// the whole screen, `screen` giving where the screen's edges lie in them,
// with copies of the background laid round the field until they cover it,
// and the frame round the field over them.
void surround(KWELFoot& game, const layout::Box& screen)
{
    game.frame = layout::fullscreenFrame(screen);
    game.screenView = sf::View(sf::FloatRect({screen.left, screen.top}, {screen.width, screen.height}));
    const sf::Vector2f field(static_cast<float>(game.fieldWidth), static_cast<float>(game.fieldHeight));
    for (const layout::Box& box : layout::surroundingCopies(screen, field)) {
        sf::Sprite& copy = game.surroundings.emplace_back(*game.background);
        copy.move({box.left, box.top});
        if (box.height < 0)
            copy.scale({1, -1});
    }
}

// Texts drawn at the size they are shown: glyphs made for the larger size
// and scaled back by as much as the view enlarges them reach the screen pixel
// for pixel, where glyphs stretched by the view would blur. In a window, and
// in a window resized, they keep their own size.
void showTextAtScale(sf::Text& text, unsigned characterSize, float outlineThickness, float scale)
{
    text.setCharacterSize(static_cast<unsigned>(std::lround(static_cast<float>(characterSize) * scale)));
    text.setScale({1 / scale, 1 / scale});
    text.setOutlineThickness(outlineThickness * scale);
}

void showTextsAtScale(KWELFoot& game, float scale)
{
    for (sf::Text* hud :
         {&game.livesText, &game.scoreText, &game.recordText, &game.pausedText, &game.playOnText})
        showTextAtScale(*hud, layout::hudCharacterSize, layout::hudOutlineThickness, scale);
    showTextAtScale(game.helpText, layout::helpCharacterSize, layout::helpOutlineThickness, scale);
}

} // namespace

// The window opens at the field's size whatever the record file says,
// centred on the desktop.
void openWindow(KWELFoot& game, sf::Vector2u desktop)
{
    game.window = sfml::makeWindow({game.fieldWidth, game.fieldHeight}, windowTitle, windowStyle);
    setUpWindow(game);
    game.window->setPosition(centredWindowPosition(desktop.x, desktop.y, game.fieldWidth, game.fieldHeight));
}

void switchFullscreen(KWELFoot& game)
{
    game.fullscreen = !game.fullscreen;
    if (game.fullscreen) {
        game.windowedPosition = game.window->getPosition();
        sfml::remakeFullscreen(*game.window, windowTitle);
    } else {
        sfml::remakeWindow(*game.window, {game.windowWidth, game.windowHeight}, windowTitle, windowStyle);
        game.window->setPosition(game.windowedPosition);
    }
    setUpWindow(game);
}

void fitView(KWELFoot& game, sf::Vector2u size)
{
    const float fieldWidth = static_cast<float>(game.fieldWidth);
    const float fieldHeight = static_cast<float>(game.fieldHeight);
    const sf::FloatRect field({0, 0}, {fieldWidth, fieldHeight});
    game.fieldView = sf::View(field);
    game.screenView = game.fieldView;
    game.surroundings.clear();
    game.frame.clear();
    float scale = 1;
    if (game.fullscreen) {
        // A tall field stretched over a wide screen could not be played.
        const sf::Vector2f screen(size);
        const layout::Box shown = layout::fullscreenField(screen);
        scale = shown.height / fieldHeight;
        game.fieldView.setViewport(sf::FloatRect({shown.left / screen.x, shown.top / screen.y},
                                                 {shown.width / screen.x, shown.height / screen.y}));
        const sf::Vector2f perPixel(fieldWidth / shown.width, fieldHeight / shown.height);
        surround(game, {-shown.left * perPixel.x, -shown.top * perPixel.y, screen.x * perPixel.x,
                        screen.y * perPixel.y});
    }
    showTextsAtScale(game, scale);
    game.window->setView(game.fieldView);
}

sf::Vector2i centredWindowPosition(unsigned desktopWidth, unsigned desktopHeight, unsigned width,
                                   unsigned height)
{
    // Each size halved on its own, as whole pixels; a window larger than the
    // desktop starts above or left of it, in signed arithmetic.
    const auto offset = [](unsigned outer, unsigned inner) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(outer / 2) -
                                         static_cast<std::int64_t>(inner / 2));
    };
    return {offset(desktopWidth, width), offset(desktopHeight, height)};
}
