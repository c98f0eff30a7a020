/*
 * Plays the part of clock, keyboard, pads, window events and sound for the game, so that a test
 * decides what the game meets and when. Inputs given for later wait in a list sorted by moment;
 * advance runs those that fall due, and they may change the held keys or queue events for
 * pollEvent to hand out. Showing a frame goes through advance, and so do sleeps and waits unless
 * realTime is set, so inputs can fall due during each of these.
 */
#include "FakeSeam.h"

#include "SfmlCompat.h"
#include "platform/Platform.h"

#include <algorithm>

void FakeSeam::moveClockTo(sf::Time moment)
{
    // Whole milliseconds are compared before and after, so the fractions of short steps add up
    // instead of being lost: from 10 s, three steps of 16667 microseconds add 16, 17 and 17, not
    // 16 each time.
    const long before = static_cast<long>(time.asMicroseconds() / 1000);
    time = moment;
    processMillis += static_cast<long>(time.asMicroseconds() / 1000) - before;
}

void FakeSeam::advance(sf::Time step)
{
    const sf::Time until = time + step;
    while (!inputs.empty() && inputs.front().first <= until) {
        // An input whose moment has already passed runs at the present time, so it does not turn
        // the clock back.
        moveClockTo(std::max(time, inputs.front().first));
        const std::function<void()> input = std::move(inputs.front().second);
        // Taken off the list before it runs, as an input may itself call inputAt and shift the
        // elements.
        inputs.erase(inputs.begin());
        input();
    }
    moveClockTo(until);
}

void FakeSeam::inputAt(sf::Time when, std::function<void()> input)
{
    // Goes in before the first strictly later input, so inputs for the same moment run in the
    // order they were given.
    const auto later =
        std::find_if(inputs.begin(), inputs.end(), [when](const auto& given) { return given.first > when; });
    inputs.emplace(later, when, std::move(input));
}

sf::Time FakeSeam::now()
{
    return realTime ? realClock.getElapsedTime() : time;
}

long FakeSeam::processClock()
{
    if (processClockUnknown)
        return -1;
    return realTime ? platform::processMillis() : processMillis;
}

void FakeSeam::sleepMillis(long milliseconds)
{
    if (realTime) {
        platform::sleepMillis(milliseconds);
        return;
    }
    millisSlept += milliseconds;
    advance(sf::milliseconds(static_cast<std::int32_t>(milliseconds)));
}

bool FakeSeam::pollEvent(sf::Window& window, GameEvent& event)
{
    // A real-time wait has already taken this event out of the window's queue, so it comes before
    // those still there.
    if (waited) {
        event = *waited;
        waited.reset();
        return true;
    }
    if (windowEvents == WindowEvents::Given && sfml::pollEvent(window, event))
        return true;
    if (windowEvents == WindowEvents::Dropped) {
        GameEvent dropped;
        while (sfml::pollEvent(window, dropped)) {
        }
    }
    if (nextEvent == events.size()) {
        events.clear();
        nextEvent = 0;
        return false;
    }
    event = events[nextEvent++];
    return true;
}

void FakeSeam::waitForEvent(sf::Window& window, sf::Time longest)
{
    if (eventReady())
        return;
    if (realTime) {
        GameEvent event;
        if (windowEvents != WindowEvents::Given)
            platform::sleepMillis(longest.asMilliseconds());
        else if (sfml::waitEvent(window, event, longest))
            waited = event;
        return;
    }
    const sf::Time until = time + longest;
    while (!eventReady() && time < until) {
        // Goes from input to input, since one that only lets a key go queues no event and must not
        // end the wait. An overdue input makes a step of zero, which still runs it.
        const sf::Time next = inputs.empty() ? until : std::min(until, std::max(time, inputs.front().first));
        advance(next - time);
    }
}

bool FakeSeam::hasFocus(const sf::Window& window)
{
    if (!askWindow)
        return focused;
    if (onAsking)
        onAsking(true);
    const bool windowFocused = window.hasFocus();
    if (onAsking)
        onAsking(false);
    // A pilot's keys count whatever has the focus.
    return realKeys ? windowFocused : focused;
}

bool FakeSeam::isKeyPressed(sf::Keyboard::Key key)
{
    if (!askWindow && !realKeys)
        return keys[sfml::index(key)];
    if (onAsking)
        onAsking(true);
    const bool pressed = sf::Keyboard::isKeyPressed(key);
    if (onAsking)
        onAsking(false);
    return realKeys ? pressed : keys[sfml::index(key)];
}

void FakeSeam::playCue(const sf::SoundBuffer& buffer)
{
    if (voices != nullptr)
        voices->play(buffer);
    if (onCue)
        onCue(buffer);
    else
        cues.push_back(&buffer);
}

void FakeSeam::pauseCues()
{
    if (voices != nullptr)
        voices->pauseAll();
}

void FakeSeam::resumeCues()
{
    if (voices != nullptr)
        voices->resumeAll();
}

void FakeSeam::stopCues()
{
    if (voices != nullptr)
        voices->stopAll();
}

void FakeSeam::releaseCues()
{
    if (voices != nullptr)
        voices->releaseAll();
}

void FakeSeam::press(sf::Keyboard::Key key)
{
    // Looked at before the key is marked as held: only the change from up to down makes an event.
    if (!keys[sfml::index(key)] && focused)
        keyEvent(key);
    keys[sfml::index(key)] = true;
}

void FakeSeam::keyEvent(sf::Keyboard::Key key, bool alt)
{
    GameEvent event;
    event.type = GameEvent::Type::KeyPressed;
    event.key = key;
    event.alt = alt;
    events.push_back(event);
}

void FakeSeam::connectPad(unsigned pad)
{
    // A fresh Pad forgets buttons and axes set before it was plugged in.
    pads[pad] = Pad();
    pads[pad].connected = true;
    GameEvent event;
    event.type = GameEvent::Type::PadConnected;
    events.push_back(event);
}

void FakeSeam::disconnectPad(unsigned pad)
{
    pads[pad] = Pad();
    GameEvent event;
    event.type = GameEvent::Type::PadDisconnected;
    events.push_back(event);
}

void FakeSeam::pressPadButton(unsigned pad, unsigned button)
{
    if (!pads[pad].buttons[button]) {
        GameEvent event;
        event.type = GameEvent::Type::PadButtonPressed;
        event.button = button;
        events.push_back(event);
    }
    pads[pad].buttons[button] = true;
}

void FakeSeam::resize(unsigned width, unsigned height)
{
    GameEvent event;
    event.type = GameEvent::Type::Resized;
    event.size = {width, height};
    events.push_back(event);
}

void FakeSeam::closeRequest()
{
    GameEvent event;
    event.type = GameEvent::Type::Closed;
    events.push_back(event);
}

long FakeSeam::cuesOf(const sf::SoundBuffer* buffer) const
{
    return std::count(cues.begin(), cues.end(), buffer);
}

void FakeSeam::beforeDisplay(const sf::RenderWindow& window)
{
    // Counted first, so onFrame finds its own frame included.
    ++framesShown;
    if (onFrame)
        onFrame(window);
    advance(frameTime);
}
