#pragma once

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Window.hpp>
#include <SFML/Window/WindowHandle.hpp>

#include <cstddef>
#include <cstdint>

// The calls the tests and the bench make where SFML 2 and SFML 3 differ and
// the game makes none; the game's own are in SfmlCompat.h.
namespace sfml {

// What the operating system knows the window by (on X11, its window's id).
sf::WindowHandle handleOf(const sf::Window& window);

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
