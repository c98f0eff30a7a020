/*
 * Looks at and acts on an SFML window from outside, as a separate X client. Each public function
 * opens its own connection, names the window by the id from sfml::handleOf, which holds for every
 * client of the same server, and closes the connection on return. Without a display, the test is
 * marked failed and the function returns early.
 */
#include "XWindow.h"

#include "SfmlTestCompat.h"

#include <gtest/gtest.h>

#include <memory>

// After SFML's headers: Xlib defines names (None, Status, ...) that SFML's
// use for its own.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

struct CloseDisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using Connection = std::unique_ptr<Display, CloseDisplay>;

Connection connect()
{
    // A null name means the display in the DISPLAY environment variable.
    Connection display(XOpenDisplay(nullptr));
    if (!display)
        ADD_FAILURE() << "no X display to ask about the window";
    return display;
}

bool windowManagerRuns(Display* display)
{
    // True asks only for an atom that already exists; None means no client has ever named this
    // property, so it cannot be set.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // Reads one 32-bit item, a window id; count stays 0 if the property is absent or of another
    // type.
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                       &count, &left, &data);
    if (data != nullptr)
        XFree(data);
    return count > 0;
}

} // namespace

XWindowState xWindowState(const sf::Window& window)
{
    XWindowState state;
    const Connection display = connect();
    if (!display)
        return state;
    const Window id = sfml::handleOf(window);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display.get(), id, &attributes) == 0) {
        ADD_FAILURE() << "the X server has no window " << id;
        return state;
    }
    const Window root = DefaultRootWindow(display.get());
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame. Translating the window's own (0, 0) to the root gives the screen position: at (4, 24)
    // inside a frame at (100, 100), it is (104, 124).
    XTranslateCoordinates(display.get(), id, root, 0, 0, &x, &y, &child);

    state.windowManagerRuns = windowManagerRuns(display.get());
    state.overrideRedirect = attributes.override_redirect != 0;
    // IsViewable needs every ancestor mapped too, not just this window.
    state.viewable = attributes.map_state == IsViewable;
    state.position = {x, y};
    state.size = {static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height)};
    const int screen = DefaultScreen(display.get());
    state.screen = {static_cast<unsigned>(DisplayWidth(display.get(), screen)),
                    static_cast<unsigned>(DisplayHeight(display.get(), screen))};
    return state;
}

void requestCloseThroughX(const sf::Window& window)
{
    const Connection display = connect();
    if (!display)
        return;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = sfml::handleOf(window);
    request.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    request.xclient.data.l[1] = CurrentTime;
    // With no event mask, the server delivers the event to the client that created the window,
    // here SFML's connection.
    XSendEvent(display.get(), sfml::handleOf(window), False, NoEventMask, &request);
    XSync(display.get(), False);
}

void resizeThroughX(const sf::Window& window, sf::Vector2u size)
{
    const Connection display = connect();
    if (!display)
        return;
    // A window manager may intercept this and choose another size or apply it later; XSync waits
    // only for the server.
    XResizeWindow(display.get(), sfml::handleOf(window), size.x, size.y);
    XSync(display.get(), False);
}
