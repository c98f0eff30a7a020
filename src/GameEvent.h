#pragma once

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

// A window event, with what the game reads of it. SFML's own event type took
// another shape in SFML 3; the game, and the tests that hand it events, use
// this one.
struct GameEvent {
    enum class Type {
        Closed,
        Resized,
        KeyPressed,
        MouseButtonPressed,
        PadButtonPressed,
        PadConnected,
        PadDisconnected,
        // Every event the game does not read.
        Other,
    };

    Type type = Type::Other;
    // Resized: the window's new size in pixels.
    sf::Vector2u size;
    // KeyPressed: the key, and whether Alt was down with it.
    sf::Keyboard::Key key = sf::Keyboard::Key::Unknown;
    bool alt = false;
    // PadButtonPressed: the button, on whichever pad (any pad plays).
    unsigned button = 0;
};
