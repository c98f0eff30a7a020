/*
 * Gives the tests one set of functions over SFML 2 and SFML 3, which differ in names, argument
 * shapes and return types for the same operation. The preprocessor picks one of two parallel sets
 * of definitions by SFML's major version, so a function added to one branch needs its twin in the
 * other to link under both. No state is kept here: the results come straight from SFML.
 */
#include "SfmlTestCompat.h"

#include <SFML/Config.hpp>

namespace sfml {

#if SFML_VERSION_MAJOR >= 3

sf::WindowHandle handleOf(const sf::Window& window)
{
    return window.getNativeHandle();
}

sf::Image makeImage(unsigned width, unsigned height, sf::Color colour)
{
    return sf::Image({width, height}, colour);
}

sf::Color pixel(const sf::Image& image, unsigned x, unsigned y)
{
    return image.getPixel({x, y});
}

bool loadMonoSamples(sf::SoundBuffer& buffer, const std::int16_t* samples, std::size_t count, unsigned rate)
{
    // SFML 3 also wants a channel map, with one entry for the single channel.
    return buffer.loadFromSamples(samples, count, 1, rate, {sf::SoundChannel::Mono});
}

bool makeTexture(sf::Texture& texture, unsigned width, unsigned height)
{
    return texture.resize({width, height});
}

bool makeRenderTexture(sf::RenderTexture& target, unsigned width, unsigned height)
{
    return target.resize({width, height});
}

const sf::Texture* textureOf(const sf::Sprite& sprite)
{
    // SFML 3 returns a reference, so this pointer is never null.
    return &sprite.getTexture();
}

const sf::Font* fontOf(const sf::Text& text)
{
    return &text.getFont();
}

float rotationOf(const sf::Sprite& sprite)
{
    // SFML keeps the angle from 0 up to 360: a sprite set to -90 reads 270.
    return sprite.getRotation().asDegrees();
}

#else

sf::WindowHandle handleOf(const sf::Window& window)
{
    return window.getSystemHandle();
}

sf::Image makeImage(unsigned width, unsigned height, sf::Color colour)
{
    sf::Image image;
    image.create(width, height, colour);
    return image;
}

sf::Color pixel(const sf::Image& image, unsigned x, unsigned y)
{
    return image.getPixel(x, y);
}

bool loadMonoSamples(sf::SoundBuffer& buffer, const std::int16_t* samples, std::size_t count, unsigned rate)
{
    return buffer.loadFromSamples(samples, count, 1, rate);
}

bool makeTexture(sf::Texture& texture, unsigned width, unsigned height)
{
    return texture.create(width, height);
}

bool makeRenderTexture(sf::RenderTexture& target, unsigned width, unsigned height)
{
    return target.create(width, height);
}

const sf::Texture* textureOf(const sf::Sprite& sprite)
{
    // Null for a sprite that was given no texture.
    return sprite.getTexture();
}

const sf::Font* fontOf(const sf::Text& text)
{
    return text.getFont();
}

float rotationOf(const sf::Sprite& sprite)
{
    return sprite.getRotation();
}

#endif

} // namespace sfml
