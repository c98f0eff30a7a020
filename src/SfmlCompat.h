#pragma once

#include "GameEvent.h"

#include <SFML/Config.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Time.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Window.hpp>

#include <cstdint>
#include <memory>
#include <string>

// The game builds on SFML 2.5, 2.6 and 3. Where SFML 3 changed the shape of
// a call the game makes, this is the one place that knows both shapes; the
// tests' own such calls are in tests/support/SfmlTestCompat.h.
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

sf::Vector2u desktopSize();

// A window of `size` with the title and style given, at 32 bits a pixel and
// SFML's default context; made anew as one, or as fullscreen on the whole
// desktop.
std::shared_ptr<sf::RenderWindow> makeWindow(sf::Vector2u size, const char* title, std::uint32_t style);
void remakeWindow(sf::RenderWindow& window, sf::Vector2u size, const char* title, std::uint32_t style);
void remakeFullscreen(sf::RenderWindow& window, const char* title);

// The window's icon, from square RGBA pixels, through an image made of them.
void setIcon(sf::RenderWindow& window, unsigned size, const std::uint8_t* pixels);

bool openFont(sf::Font& font, const std::string& path);
// An empty text in `font`, which must outlive it.
sf::Text makeText(const sf::Font& font);

// An event of SFML's as the game reads it.
GameEvent translate(const sf::Event& event);
// The window's next event, translated; false once none is left.
bool pollEvent(sf::Window& window, GameEvent& event);
// The window's next event, waited for until `longest` has passed; false if
// none came by then.
bool waitEvent(sf::Window& window, GameEvent& event, sf::Time longest);

} // namespace sfml
