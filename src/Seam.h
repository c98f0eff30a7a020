#pragma once

#include "GameEvent.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Time.hpp>
#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>

// Everything the game takes from the world outside its own fields: time,
// keyboard, gamepads, window events and the wait for them, sound, the
// warning box and sleeping. The shipped game uses the real one (RealSeam.h);
// tests put in their own, so that they can set keys and time and run real
// frames without a keyboard or waiting.
class Seam {
public:
    virtual ~Seam() = default;

    // Time source of the two game clocks.
    virtual sf::Time now() = 0;
    // Milliseconds of real time since the program started; -1 if unknown.
    // The shipped game reads a steady clock, which is never unknown. The
    // rules still answer -1 as they did when the game read std::clock,
    // which can fail.
    // It is also the game's dice: the barrier's sway, the target's wander and
    // the zapp are chosen by its remainder at the moment of the choice, so a
    // test that sets it sets what the dice throw.
    virtual long processClock() = 0;
    virtual void sleepMillis(long milliseconds) = 0;

    virtual bool pollEvent(sf::Window& window, GameEvent& event) = 0;
    // Returns once pollEvent has an event to give (at once if it has one
    // already), or once `longest` has passed, whichever comes first.
    virtual void waitForEvent(sf::Window& window, sf::Time longest) = 0;
    virtual bool hasFocus(const sf::Window& window) = 0;
    virtual bool isKeyPressed(sf::Keyboard::Key key) = 0;
    // The gamepads, by SFML's joystick numbers: whether one is there, where
    // one of its axes stands (-100 to 100), whether a button is down. Their
    // events (connected, disconnected, a button pressed) come with the
    // window's.
    virtual bool isPadConnected(unsigned pad) = 0;
    virtual float padAxis(unsigned pad, sf::Joystick::Axis axis) = 0;
    virtual bool isPadButtonPressed(unsigned pad, unsigned button) = 0;

    virtual void playCue(const sf::SoundBuffer& buffer) = 0;
    // The cues sounding hold still, and later sound on from where they
    // stood; or stop for good.
    virtual void pauseCues() = 0;
    virtual void resumeCues() = 0;
    virtual void stopCues() = 0;
    // Every cue stops and lets go of the sounds it plays, which the game is
    // about to release.
    virtual void releaseCues() = 0;
    virtual void warningBox(const char* caption, const char* text) = 0;

    virtual unsigned frameRateLimit() = 0;
    // Called with every finished frame just before it is shown.
    virtual void beforeDisplay(const sf::RenderWindow& window) = 0;
};

// The seam in use. One must be in place (see UseSeam) before the game object
// is made and for as long as it lives. It is a global, not a constructor
// argument, because the game object's constructor takes none; the shipped
// game puts the real one in place in main.
Seam& seam();

// Puts a seam in place for the lifetime of this guard.
class UseSeam {
public:
    explicit UseSeam(Seam& seam);
    ~UseSeam();
    UseSeam(const UseSeam&) = delete;
    UseSeam& operator=(const UseSeam&) = delete;

private:
    Seam* previous;
};

// sf::Clock's interface over the seam's time source, and a pause: a paused
// clock stands still, and the time it spends paused is never counted.
class GameClock {
public:
    GameClock();
    sf::Time getElapsedTime() const;
    sf::Time restart();
    void pause();
    void resume();

private:
    // The seam's time, or the moment of the pause while paused.
    sf::Time reading() const;

    sf::Time start;
    sf::Time pausedAt;
    bool paused = false;
};
