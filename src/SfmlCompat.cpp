/*
 * Compiles one of two sets of the same functions, chosen by SFML_VERSION_MAJOR, so a function
 * added or changed in one set needs its twin in the other. Callers see the same signatures either
 * way and keep no version checks of their own for these calls. Events travel from SFML's queue
 * through pollEvent or waitEvent into translate, and come out as the game's GameEvent. Both of
 * those write to the caller's event only when they return true. Nothing here keeps state between
 * calls.
 */
#include "SfmlCompat.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <algorithm>

namespace sfml {

namespace {

// Used by both sets for windowed modes only; fullscreen takes the desktop's mode whole, with the
// depth that comes with it.
constexpr unsigned bitsPerPixel = 32;

} // namespace

#if SFML_VERSION_MAJOR >= 3

Edges edges(const sf::FloatRect& rect)
{
    return {rect.position.x, rect.position.y, rect.size.x, rect.size.y};
}

bool overlap(const sf::FloatRect& a, const sf::FloatRect& b)
{
    return a.findIntersection(b).has_value();
}

sf::Vector2u desktopSize()
{
    return sf::VideoMode::getDesktopMode().size;
}

std::shared_ptr<sf::RenderWindow> makeWindow(sf::Vector2u size, const char* title, std::uint32_t style)
{
    return std::make_shared<sf::RenderWindow>(sf::VideoMode(size, bitsPerPixel), title, style,
                                              sf::State::Windowed, sf::ContextSettings());
}

void remakeWindow(sf::RenderWindow& window, sf::Vector2u size, const char* title, std::uint32_t style)
{
    // create replaces the window behind the same RenderWindow object, so the game's shared pointer
    // stays good. The frame-rate limit, key repeat, icon and view belong to the replaced window,
    // which is why switchFullscreen calls setUpWindow after this.
    window.create(sf::VideoMode(size, bitsPerPixel), title, style, sf::State::Windowed,
                  sf::ContextSettings());
}

void remakeFullscreen(sf::RenderWindow& window, const char* title)
{
    window.create(sf::VideoMode::getDesktopMode(), title, sf::State::Fullscreen, sf::ContextSettings());
}

void setIcon(sf::RenderWindow& window, unsigned size, const std::uint8_t* pixels)
{
    // Four bytes a pixel are read from `pixels`, so a size of 32 needs 32 * 32 * 4 = 4096 bytes
    // there.
    const sf::Image icon({size, size}, pixels);
    window.setIcon(icon);
}

bool openFont(sf::Font& font, const std::string& path)
{
    // SFML goes on reading glyphs from the file as they are first needed, so it must stay in place
    // for as long as the font is used.
    return font.openFromFile(path);
}

sf::Text makeText(const sf::Font& font)
{
    return sf::Text(font);
}

GameEvent translate(const sf::Event& event)
{
    // An event that matches no branch leaves this as it was made. It still counts as an event:
    // pollEvent returns true for it, so a loop that drains the queue does not stop early.
    GameEvent translated;
    if (event.is<sf::Event::Closed>()) {
        translated.type = GameEvent::Type::Closed;
    } else if (const auto* resized = event.getIf<sf::Event::Resized>()) {
        translated.type = GameEvent::Type::Resized;
        translated.size = resized->size;
    } else if (const auto* key = event.getIf<sf::Event::KeyPressed>()) {
        translated.type = GameEvent::Type::KeyPressed;
        translated.key = key->code;
        translated.alt = key->alt;
    } else if (event.is<sf::Event::MouseButtonPressed>()) {
        translated.type = GameEvent::Type::MouseButtonPressed;
    } else if (const auto* button = event.getIf<sf::Event::JoystickButtonPressed>()) {
        translated.type = GameEvent::Type::PadButtonPressed;
        translated.button = button->button;
    } else if (event.is<sf::Event::JoystickConnected>()) {
        translated.type = GameEvent::Type::PadConnected;
    } else if (event.is<sf::Event::JoystickDisconnected>()) {
        translated.type = GameEvent::Type::PadDisconnected;
    }
    return translated;
}

bool pollEvent(sf::Window& window, GameEvent& event)
{
    const std::optional<sf::Event> polled = window.pollEvent();
    if (!polled)
        return false;
    event = translate(*polled);
    return true;
}

bool waitEvent(sf::Window& window, GameEvent& event, sf::Time longest)
{
    // SFML 3 takes a timeout of zero for no timeout at all.
    if (longest <= sf::Time::Zero)
        return pollEvent(window, event);
    // Whatever event comes first ends the wait, even one that translate has no branch for, so a
    // true result can come well before `longest` is up.
    const std::optional<sf::Event> waited = window.waitEvent(longest);
    if (!waited)
        return false;
    event = translate(*waited);
    return true;
}

#else

Edges edges(const sf::FloatRect& rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

bool overlap(const sf::FloatRect& a, const sf::FloatRect& b)
{
    return a.intersects(b);
}

sf::Vector2u desktopSize()
{
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    return {desktop.width, desktop.height};
}

std::shared_ptr<sf::RenderWindow> makeWindow(sf::Vector2u size, const char* title, std::uint32_t style)
{
    return std::make_shared<sf::RenderWindow>(sf::VideoMode(size.x, size.y, bitsPerPixel), title, style,
                                              sf::ContextSettings());
}

void remakeWindow(sf::RenderWindow& window, sf::Vector2u size, const char* title, std::uint32_t style)
{
    window.create(sf::VideoMode(size.x, size.y, bitsPerPixel), title, style, sf::ContextSettings());
}

void remakeFullscreen(sf::RenderWindow& window, const char* title)
{
    // SFML 2 has no separate window state: fullscreen is asked for through the style argument.
    window.create(sf::VideoMode::getDesktopMode(), title, sf::Style::Fullscreen, sf::ContextSettings());
}

void setIcon(sf::RenderWindow& window, unsigned size, const std::uint8_t* pixels)
{
    sf::Image icon;
    icon.create(size, size, pixels);
    window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
}

bool openFont(sf::Font& font, const std::string& path)
{
    return font.loadFromFile(path);
}

sf::Text makeText(const sf::Font& font)
{
    sf::Text text;
    text.setFont(font);
    return text;
}

GameEvent translate(const sf::Event& event)
{
    GameEvent translated;
    switch (event.type) {
    case sf::Event::Closed:
        translated.type = GameEvent::Type::Closed;
        break;
    case sf::Event::Resized:
        translated.type = GameEvent::Type::Resized;
        // SFML 2 keeps the event's data in a union, so each case may read only the member that
        // belongs to its type.
        translated.size = {event.size.width, event.size.height};
        break;
    case sf::Event::KeyPressed:
        translated.type = GameEvent::Type::KeyPressed;
        translated.key = event.key.code;
        translated.alt = event.key.alt;
        break;
    case sf::Event::MouseButtonPressed:
        translated.type = GameEvent::Type::MouseButtonPressed;
        break;
    case sf::Event::JoystickButtonPressed:
        translated.type = GameEvent::Type::PadButtonPressed;
        translated.button = event.joystickButton.button;
        break;
    case sf::Event::JoystickConnected:
        translated.type = GameEvent::Type::PadConnected;
        break;
    case sf::Event::JoystickDisconnected:
        translated.type = GameEvent::Type::PadDisconnected;
        break;
    default:
        break;
    }
    return translated;
}

bool pollEvent(sf::Window& window, GameEvent& event)
{
    // Holds nothing readable until the window's pollEvent has returned true.
    sf::Event polled;
    if (!window.pollEvent(polled))
        return false;
    event = translate(polled);
    return true;
}

bool waitEvent(sf::Window& window, GameEvent& event, sf::Time longest)
{
    // SFML 2 waits for an event only without end: the window is asked again
    // after sleeps of at most 8 ms, so that no event waits longer than half a
    // frame at sixty a second.
    const sf::Time askEvery = sf::milliseconds(8);
    const sf::Clock waiting;
    // Asks before looking at the time, so an event already queued is returned even when `longest`
    // is zero or less, and one that arrives during the last sleep is still found.
    while (!pollEvent(window, event)) {
        const sf::Time left = longest - waiting.getElapsedTime();
        if (left <= sf::Time::Zero)
            return false;
        // The shorter of the two keeps the last sleep from overrunning: a wait of 20 ms sleeps
        // about 8, 8 and 4 ms, asks once more, then gives up.
        sf::sleep(std::min(left, askEvery));
    }
    return true;
}

#endif

} // namespace sfml
