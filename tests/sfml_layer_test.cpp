// The layer between SFML and the game: every event the game reads, made as
// SFML makes it, comes out as the game's own, and any other as Other; the
// window's events reach the game through it; and F11's fullscreen is a
// fullscreen window, not merely one as large as the screen.

#include "SfmlCompat.h"
#include "XWindow.h"

#include <gtest/gtest.h>

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>

#include <algorithm>
#include <ostream>
#include <vector>

using Key = sf::Keyboard::Key;
using Type = GameEvent::Type;

// The event types by name in a failure's message.
void PrintTo(Type type, std::ostream* out)
{
    // googletest finds a PrintTo by argument-dependent lookup in the namespace of the type it
    // prints, which is why this one stands outside the anonymous namespace. The switch has no
    // default, so a type added to the enum prints nothing until it gets a case here, and compilers
    // that check enum switches can point it out.
    switch (type) {
    case Type::Closed:
        *out << "Closed";
        return;
    case Type::Resized:
        *out << "Resized";
        return;
    case Type::KeyPressed:
        *out << "KeyPressed";
        return;
    case Type::MouseButtonPressed:
        *out << "MouseButtonPressed";
        return;
    case Type::PadButtonPressed:
        *out << "PadButtonPressed";
        return;
    case Type::PadConnected:
        *out << "PadConnected";
        return;
    case Type::PadDisconnected:
        *out << "PadDisconnected";
        return;
    case Type::Other:
        *out << "Other";
        return;
    }
}

namespace {

// Plain flags, all up unless set. The constants below fill them by position, so a change in the
// order of the fields would silently change which modifier each constant holds.
struct Modifiers {
    bool alt = false;
    bool control = false;
    bool shift = false;
    bool system = false;
};
// Each constant holds exactly one modifier, so a translation that reads the wrong flag gives
// itself away. With two held at once, a mix-up of the two would go unseen.
const Modifiers altAlone{true, false, false, false};
const Modifiers controlAlone{false, true, false, false};
const Modifiers shiftAlone{false, false, true, false};
const Modifiers systemAlone{false, false, false, true};

// Events as SFML makes them, in its generation's shape.
#if SFML_VERSION_MAJOR >= 3

template <typename KeyEvent> sf::Event keyEvent(Key code, Modifiers held)
{
    // KeyEvent can't be deduced from the arguments, so callers name it. Pressed and released
    // events have the same fields, which lets one body fill both; the return converts the struct
    // to an sf::Event. The scancode is not set, so only the key code tells which key it is.
    KeyEvent key;
    key.code = code;
    key.alt = held.alt;
    key.control = held.control;
    key.shift = held.shift;
    key.system = held.system;
    return key;
}
sf::Event keyPressed(Key code, Modifiers held)
{
    return keyEvent<sf::Event::KeyPressed>(code, held);
}
sf::Event keyReleased(Key code, Modifiers held)
{
    return keyEvent<sf::Event::KeyReleased>(code, held);
}

template <typename ButtonEvent> sf::Event padButtonEvent(unsigned pad, unsigned button)
{
    ButtonEvent press;
    press.joystickId = pad;
    press.button = button;
    return press;
}
sf::Event padButtonPressed(unsigned pad, unsigned button)
{
    return padButtonEvent<sf::Event::JoystickButtonPressed>(pad, button);
}
sf::Event padButtonReleased(unsigned pad, unsigned button)
{
    return padButtonEvent<sf::Event::JoystickButtonReleased>(pad, button);
}

template <typename MouseEvent> sf::Event leftMouseButton()
{
    MouseEvent click;
    click.button = sf::Mouse::Button::Left;
    // Any point would do: expectSame looks at no mouse position.
    click.position = {10, 20};
    return click;
}
sf::Event mousePressed()
{
    return leftMouseButton<sf::Event::MouseButtonPressed>();
}
sf::Event mouseReleased()
{
    return leftMouseButton<sf::Event::MouseButtonReleased>();
}

sf::Event closed()
{
    return sf::Event::Closed{};
}
sf::Event resized(unsigned width, unsigned height)
{
    // The inner braces make the size vector, the outer ones the event around it.
    return sf::Event::Resized{{width, height}};
}
sf::Event padConnected(unsigned pad)
{
    return sf::Event::JoystickConnected{pad};
}
sf::Event padDisconnected(unsigned pad)
{
    return sf::Event::JoystickDisconnected{pad};
}
sf::Event padStickMoved(unsigned pad)
{
    sf::Event::JoystickMoved moved;
    moved.joystickId = pad;
    moved.axis = sf::Joystick::Axis::X;
    // SFML's axes run from -100 to 100, so this is a stick pushed all the way, not a tremble that
    // could be ignored for its smallness.
    moved.position = 100;
    return moved;
}
sf::Event focusLost()
{
    return sf::Event::FocusLost{};
}

#else

sf::Event ofType(sf::Event::EventType type)
{
    // The braces zero the event first. In SFML 2 it holds a union, and the builders below set only
    // some of its fields; the rest would otherwise be indeterminate.
    sf::Event event{};
    event.type = type;
    return event;
}

sf::Event keyEvent(sf::Event::EventType type, Key code, Modifiers held)
{
    // Both key types keep their data in the union's key member, so the type has to match the
    // member filled here. The other builders pair type and member in the same way.
    sf::Event event = ofType(type);
    event.key.code = code;
    event.key.alt = held.alt;
    event.key.control = held.control;
    event.key.shift = held.shift;
    event.key.system = held.system;
    return event;
}
sf::Event keyPressed(Key code, Modifiers held)
{
    return keyEvent(sf::Event::KeyPressed, code, held);
}
sf::Event keyReleased(Key code, Modifiers held)
{
    return keyEvent(sf::Event::KeyReleased, code, held);
}

sf::Event padButtonEvent(sf::Event::EventType type, unsigned pad, unsigned button)
{
    sf::Event event = ofType(type);
    event.joystickButton.joystickId = pad;
    event.joystickButton.button = button;
    return event;
}
sf::Event padButtonPressed(unsigned pad, unsigned button)
{
    return padButtonEvent(sf::Event::JoystickButtonPressed, pad, button);
}
sf::Event padButtonReleased(unsigned pad, unsigned button)
{
    return padButtonEvent(sf::Event::JoystickButtonReleased, pad, button);
}

sf::Event leftMouseButton(sf::Event::EventType type)
{
    sf::Event event = ofType(type);
    event.mouseButton.button = sf::Mouse::Left;
    event.mouseButton.x = 10;
    event.mouseButton.y = 20;
    return event;
}
sf::Event mousePressed()
{
    return leftMouseButton(sf::Event::MouseButtonPressed);
}
sf::Event mouseReleased()
{
    return leftMouseButton(sf::Event::MouseButtonReleased);
}

sf::Event closed()
{
    return ofType(sf::Event::Closed);
}
sf::Event resized(unsigned width, unsigned height)
{
    sf::Event event = ofType(sf::Event::Resized);
    event.size.width = width;
    event.size.height = height;
    return event;
}
sf::Event padConnection(sf::Event::EventType type, unsigned pad)
{
    sf::Event event = ofType(type);
    event.joystickConnect.joystickId = pad;
    return event;
}
sf::Event padConnected(unsigned pad)
{
    return padConnection(sf::Event::JoystickConnected, pad);
}
sf::Event padDisconnected(unsigned pad)
{
    return padConnection(sf::Event::JoystickDisconnected, pad);
}
sf::Event padStickMoved(unsigned pad)
{
    sf::Event event = ofType(sf::Event::JoystickMoved);
    event.joystickMove.joystickId = pad;
    event.joystickMove.axis = sf::Joystick::X;
    event.joystickMove.position = 100;
    return event;
}
sf::Event focusLost()
{
    // SFML 2 has its own name for this event; the wrapper gives both generations one name, so the
    // tests need no #if of their own.
    return ofType(sf::Event::LostFocus);
}

#endif

// The game's events, as the translation should make them.
GameEvent gameEvent(Type type)
{
    // Only the type is set and the rest stays as a new GameEvent has it. As expectSame compares
    // those fields too, an expected event made here also demands that no stray size, key or button
    // comes along.
    GameEvent event;
    event.type = type;
    return event;
}
GameEvent gameResize(unsigned width, unsigned height)
{
    GameEvent event = gameEvent(Type::Resized);
    event.size = {width, height};
    return event;
}
// Alt is the one modifier expected to come through; the others have no counterpart among the
// compared fields.
GameEvent gameKey(Key key, bool alt)
{
    GameEvent event = gameEvent(Type::KeyPressed);
    event.key = key;
    event.alt = alt;
    return event;
}
// The pad's number is left out on purpose of the expectation: only the button is compared.
GameEvent gamePadButton(unsigned button)
{
    GameEvent event = gameEvent(Type::PadButtonPressed);
    event.button = button;
    return event;
}

// EXPECT rather than ASSERT, so one failing row reports every field that differs. The keys are
// cast to int because SFML 3's Key is a scoped enum, which doesn't convert to a number by itself.
void expectSame(const GameEvent& got, const GameEvent& expected)
{
    EXPECT_EQ(got.type, expected.type);
    EXPECT_EQ(got.size.x, expected.size.x);
    EXPECT_EQ(got.size.y, expected.size.y);
    EXPECT_EQ(static_cast<int>(got.key), static_cast<int>(expected.key));
    EXPECT_EQ(got.alt, expected.alt);
    EXPECT_EQ(got.button, expected.button);
}

const char* const title = "KWEL Pebblor layer test";

} // namespace

TEST(SfmlLayer, TranslatesEveryEventTheGameReadsAndAnyOtherAsOther)
{
    // The pad's number differs from its button's, so that neither can pass
    // for the other.
    constexpr unsigned pad = 3;
    constexpr unsigned button = 7;
    struct Row {
        const char* name;
        sf::Event event;
        GameEvent expected;
    };
    // Enter with Control alone, for example, goes in with control true and alt false and must come
    // out with alt false; a translation that took control for alt would fail there. The rows for
    // things let go use the same key or button as their pressed partners, so only the event's type
    // can tell them apart.
    const Row rows[] = {
        {"a close request", closed(), gameEvent(Type::Closed)},
        {"a resize", resized(640, 960), gameResize(640, 960)},
        {"Enter with Alt alone", keyPressed(Key::Enter, altAlone), gameKey(Key::Enter, true)},
        {"Enter with Control alone", keyPressed(Key::Enter, controlAlone), gameKey(Key::Enter, false)},
        {"P with Shift alone", keyPressed(Key::P, shiftAlone), gameKey(Key::P, false)},
        {"F11 with System alone", keyPressed(Key::F11, systemAlone), gameKey(Key::F11, false)},
        {"a click", mousePressed(), gameEvent(Type::MouseButtonPressed)},
        {"a pad's button", padButtonPressed(pad, button), gamePadButton(button)},
        {"a pad plugged in", padConnected(pad), gameEvent(Type::PadConnected)},
        {"a pad pulled out", padDisconnected(pad), gameEvent(Type::PadDisconnected)},
        {"a key let go", keyReleased(Key::Enter, altAlone), gameEvent(Type::Other)},
        {"a click let go", mouseReleased(), gameEvent(Type::Other)},
        {"a pad's button let go", padButtonReleased(pad, button), gameEvent(Type::Other)},
        {"a pad's stick moved", padStickMoved(pad), gameEvent(Type::Other)},
        {"the focus lost", focusLost(), gameEvent(Type::Other)},
    };
    for (const Row& row : rows) {
        // Adds the row's name to any failure inside expectSame, whose own line numbers are the
        // same for every row.
        SCOPED_TRACE(row.name);
        expectSame(sfml::translate(row.event), row.expected);
    }
}

TEST(SfmlLayer, PollEventHandsOnWhatTheWindowIsToldThroughX)
{
    const auto window = sfml::makeWindow({200, 100}, title, sf::Style::Default);
    // Resize first, close second: the wait below ends once a close request is seen, so a resize
    // asked for later could be missed. The new size differs from the old in both directions, and
    // its width from its height, so swapped or stale numbers show.
    resizeThroughX(*window, {321, 123});
    requestCloseThroughX(*window);

    std::vector<GameEvent> events;
    const auto closedIn = [](const std::vector<GameEvent>& seen) {
        return std::any_of(seen.begin(), seen.end(),
                           [](const GameEvent& e) { return e.type == Type::Closed; });
    };
    const sf::Clock waited;
    // X delivers events in its own time, so one poll right after the requests could find nothing.
    // The time limit turns a lost close request into a failure instead of a hang.
    while (!closedIn(events) && waited.getElapsedTime() < sf::seconds(10)) {
        GameEvent event;
        // Empties the queue on each pass before the close request is looked for, so events queued
        // behind it are collected as well.
        while (sfml::pollEvent(*window, event))
            events.push_back(event);
        sf::sleep(sf::milliseconds(5));
    }

    // Stops the test here, as a missing close request would make the checks on the size below
    // misleading.
    ASSERT_TRUE(closedIn(events)) << "no close request came through in 10 s";
    // X11 tells of the window's first size too; the last size told is the new one.
    const auto lastResize = std::find_if(events.rbegin(), events.rend(),
                                         [](const GameEvent& e) { return e.type == Type::Resized; });
    // Must be an ASSERT: with no resize found, lastResize is the end of the range and may not be
    // dereferenced.
    ASSERT_NE(lastResize, events.rend());
    EXPECT_EQ(lastResize->size.x, 321u);
    EXPECT_EQ(lastResize->size.y, 123u);
}

TEST(SfmlLayer, FullscreenIsAWindowNoWindowManagerMayPlaceNotOneAsLargeAsTheScreen)
{
    const auto window = sfml::makeWindow({500, 800}, title, sf::Style::Default);
    // With a window manager SFML asks it for fullscreen instead, and the
    // window manager decides; the tests' X server runs none.
    ASSERT_FALSE(xWindowState(*window).windowManagerRuns) << "a window manager runs on the tests' X server";

    sfml::remakeFullscreen(*window, title);
    // A snapshot taken after the remake; it has to be read anew whenever the window is made again,
    // as further down.
    const XWindowState fullscreen = xWindowState(*window);
    // Override-redirect is X's mark for a window that window managers must leave alone. The size
    // alone can't prove fullscreen, as the second half shows.
    EXPECT_TRUE(fullscreen.overrideRedirect);
    // Viewable means mapped along with all its ancestors; a window that was made but never shown
    // would fail here.
    EXPECT_TRUE(fullscreen.viewable);
    EXPECT_EQ(fullscreen.position.x, 0);
    EXPECT_EQ(fullscreen.position.y, 0);
    EXPECT_EQ(fullscreen.size.x, fullscreen.screen.x);
    EXPECT_EQ(fullscreen.size.y, fullscreen.screen.y);

    // A window as large as the screen may cover it all as well; it is no
    // fullscreen window all the same.
    sfml::remakeWindow(*window, sfml::desktopSize(), title, sf::Style::None);
    const XWindowState asLargeAsTheScreen = xWindowState(*window);
    // The size is checked first, so that the missing override-redirect below is known to come from
    // the kind of window and not from a smaller one.
    EXPECT_EQ(asLargeAsTheScreen.size.x, asLargeAsTheScreen.screen.x);
    EXPECT_EQ(asLargeAsTheScreen.size.y, asLargeAsTheScreen.screen.y);
    EXPECT_FALSE(asLargeAsTheScreen.overrideRedirect);
}
