#pragma once

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Window.hpp>

// A window of the game's as the X server holds it, asked over a connection
// of the test's own: what SFML asked the server for, read back from the
// server rather than from SFML.
struct XWindowState {
    // Whether a window manager runs on the display (one names itself on the
    // root window, as the EWMH conventions ask).
    bool windowManagerRuns = false;
    // A window no window manager may place or frame: where none runs, SFML
    // makes its fullscreen windows so.
    bool overrideRedirect = false;
    bool viewable = false;
    // Its top-left corner on the screen, its size, and the screen's.
    sf::Vector2i position;
    sf::Vector2u size;
    sf::Vector2u screen;
};
XWindowState xWindowState(const sf::Window& window);

// What a window manager or the player does to a window, sent through the X
// server as they send it: a close request (WM_DELETE_WINDOW), a new size.
void requestCloseThroughX(const sf::Window& window);
void resizeThroughX(const sf::Window& window, sf::Vector2u size);
