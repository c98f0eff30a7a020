#pragma once

#include "GameEvent.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Config.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Time.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Window.hpp>
#include <SFML/Window/WindowHandle.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The game builds on SFML 2.5 and 2.6 and on SFML 3. Where SFML 3 changed
// the shape of a call the game makes, this is the one place that knows both
// shapes; the rest of the game, its tests and its bench call these.
namespace sfml {

// A rectangle's edges, whichever way SFML keeps them.
struct Edges {
    float left;
    float top;
    float width;
    float height;
};
Edges edges(const sf::FloatRect& rect);
// Whether two rectangles overlap: touching edges do not.
bool overlap(const sf::FloatRect& a, const sf::FloatRect& b);

// The desktop's size in pixels.
sf::Vector2u desktopSize();

// A window of `size` with the title and style given, at 32 bits a pixel and
// SFML's default context; made anew as one, or as fullscreen on the whole
// desktop.
std::shared_ptr<sf::RenderWindow> makeWindow(sf::Vector2u size, const char* title, std::uint32_t style);
void remakeWindow(sf::RenderWindow& window, sf::Vector2u size, const char* title, std::uint32_t style);
void remakeFullscreen(sf::RenderWindow& window, const char* title);

// What the operating system knows the window by (on X11, its window's id).
sf::WindowHandle handleOf(const sf::Window& window);

// The window's icon, from square RGBA pixels, through an image made of them.
void setIcon(sf::RenderWindow& window, unsigned size, const std::uint8_t* pixels);

bool openFont(sf::Font& font, const std::string& path);
// An empty text in `font`, which must outlive it.
sf::Text makeText(const sf::Font& font);

// A picture of `width` x `height` pixels in one colour, and one pixel of it.
sf::Image makeImage(unsigned width, unsigned height, sf::Color colour);
sf::Color pixel(const sf::Image& image, unsigned x, unsigned y);
// A sound of 16-bit mono samples at `rate` samples a second.
bool loadMonoSamples(sf::SoundBuffer& buffer, const std::int16_t* samples, std::size_t count, unsigned rate);

// A texture of the size given, its pixels undefined; false if it could not
// be made.
bool makeTexture(sf::Texture& texture, unsigned width, unsigned height);
// An offscreen target of the size given; false if it could not be made.
bool makeRenderTexture(sf::RenderTexture& target, unsigned width, unsigned height);

// What a sprite shows and what a text is written in.
const sf::Texture* textureOf(const sf::Sprite& sprite);
const sf::Font* fontOf(const sf::Text& text);
// A sprite's rotation in degrees.
float rotationOf(const sf::Sprite& sprite);

// An event of SFML's as the game reads it.
GameEvent translate(const sf::Event& event);
// The window's next event, translated; false once none is left.
bool pollEvent(sf::Window& window, GameEvent& event);
// The window's next event, waited for until `longest` has passed; false if
// none came by then.
bool waitEvent(sf::Window& window, GameEvent& event, sf::Time longest);

// A key or a pad's axis as an index into a table of them.
inline std::size_t index(sf::Keyboard::Key key)
{
    return static_cast<std::size_t>(key);
}
inline std::size_t index(sf::Joystick::Axis axis)
{
    return static_cast<std::size_t>(axis);
}

} // namespace sfml
