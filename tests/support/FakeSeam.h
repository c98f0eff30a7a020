#pragma once

#include "Seam.h"
#include "SfmlTestCompat.h"
#include "VoicePool.h"

#include <SFML/System/Clock.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The seam of the tests and the benchmarks: it sets the keys, the focus and
// the time, hands the game window events, and records the cues, the warning
// boxes and the waits. Time passes only when the test moves it on, when the
// game sleeps or waits for an event, and by `frameTime` with every frame
// shown, as the frame-rate limit would. A wait for an event moves the clock
// on to the next input given for a later moment (inputAt), or by as long as
// the game waits.
//
// A long run or a measurement may take more from the real world, as the
// shipped game does: see the switches below; all are off by default.
class FakeSeam final : public Seam {
public:
    struct Box {
        std::string caption;
        std::string text;
    };
    struct Pad {
        bool connected = false;
        std::array<float, sf::Joystick::AxisCount> axes{};
        std::array<bool, sf::Joystick::ButtonCount> buttons{};
    };

    sf::Time time = sf::seconds(10);
    long processMillis = 10000;
    // While set, the process clock cannot be read and says -1 whatever the time.
    bool processClockUnknown = false;
    bool focused = true;
    std::array<bool, sf::Keyboard::KeyCount> keys{};
    std::array<Pad, sf::Joystick::Count> pads{};
    // The window events the game sees, in order. Once all are read the list
    // starts anew, keeping its memory, so a long run allocates nothing here.
    std::vector<GameEvent> events;
    unsigned frameLimit = 0;
    // Called whenever the game asks for the frame-rate limit, as it does to
    // set it on each window it makes.
    std::function<void()> onFrameRateLimit;
    sf::Time frameTime = sf::microseconds(16667);

    // Every cue started, in order, unless `onCue` takes them.
    std::vector<const sf::SoundBuffer*> cues;
    std::vector<Box> boxes;
    long millisSlept = 0;
    int framesShown = 0;
    // Called with every frame shown, before the time moves on.
    std::function<void(const sf::RenderWindow&)> onFrame;
    // For a test that watches cues as they start: the cues go to it instead
    // of into `cues`, so that a long run keeps no list that grows.
    std::function<void(const sf::SoundBuffer&)> onCue;

    // The switches to the real world.
    // Cues sound on these voices too, as in the shipped game.
    VoicePool* voices = nullptr;
    // The window's own events: left unread (the tests); read and dropped
    // before the seam's own are given (left unread for long, Xlib queues
    // every one of them on the heap); or given to the game before the
    // seam's own, as in the shipped game.
    enum class WindowEvents { Unread, Dropped, Given };
    WindowEvents windowEvents = WindowEvents::Unread;
    // The focus and each key are asked of the window and the keyboard as the
    // shipped game asks them (on X11 a round trip to the server each), though
    // the answer stays the seam's, and `onAsking` is told before (true) and
    // after (false) each question.
    bool askWindow = false;
    std::function<void(bool)> onAsking;
    // The real clock, waits and keyboard instead of the seam's.
    bool realTime = false;
    bool realKeys = false;

    // Moves both the game clocks and the process clock on, and gives each
    // input due on the way at its own moment.
    void advance(sf::Time step);
    // Something the player does at `when` on the seam's clock (press a key,
    // resize the window...), done once the clock gets there.
    void inputAt(sf::Time when, std::function<void()> input);
    // A key goes down as on a keyboard: it reads as held, and the window is
    // told of the press (an event) if it has the focus. A key held down
    // makes no more presses.
    void press(sf::Keyboard::Key key);
    void release(sf::Keyboard::Key key) { keys[sfml::index(key)] = false; }
    void releaseAll() { keys.fill(false); }
    // A pad plugged in or pulled out, a button pressed or let go, as SFML
    // tells of them: whatever has the focus.
    void connectPad(unsigned pad);
    void disconnectPad(unsigned pad);
    void pressPadButton(unsigned pad, unsigned button);
    void releasePadButton(unsigned pad, unsigned button) { pads[pad].buttons[button] = false; }
    // A key press the window is told of, with the modifiers given.
    void keyEvent(sf::Keyboard::Key key, bool alt = false);
    void resize(unsigned width, unsigned height);
    void closeRequest();
    // The cues in `cues` started on `buffer`.
    long cuesOf(const sf::SoundBuffer* buffer) const;

    sf::Time now() override;
    long processClock() override;
    void sleepMillis(long milliseconds) override;
    bool pollEvent(sf::Window& window, GameEvent& event) override;
    void waitForEvent(sf::Window& window, sf::Time longest) override;
    bool hasFocus(const sf::Window& window) override;
    bool isKeyPressed(sf::Keyboard::Key key) override;
    bool isPadConnected(unsigned pad) override { return pads[pad].connected; }
    float padAxis(unsigned pad, sf::Joystick::Axis axis) override
    {
        return pads[pad].axes[sfml::index(axis)];
    }
    bool isPadButtonPressed(unsigned pad, unsigned button) override { return pads[pad].buttons[button]; }
    void playCue(const sf::SoundBuffer& buffer) override;
    void pauseCues() override;
    void resumeCues() override;
    void stopCues() override;
    void releaseCues() override;
    void warningBox(const char* caption, const char* text) override { boxes.push_back({caption, text}); }
    unsigned frameRateLimit() override
    {
        if (onFrameRateLimit)
            onFrameRateLimit();
        return frameLimit;
    }
    void beforeDisplay(const sf::RenderWindow& window) override;

private:
    bool eventReady() const { return nextEvent < events.size() || waited.has_value(); }
    void moveClockTo(sf::Time moment);

    sf::Clock realClock;
    std::size_t nextEvent = 0;
    // The inputs given for later, in the order of their moments.
    std::vector<std::pair<sf::Time, std::function<void()>>> inputs;
    // The event a wait in real time took from the window.
    std::optional<GameEvent> waited;
};
