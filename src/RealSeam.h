/*
 * Answers the game's requests by passing them to SFML, the platform layer or the voice pool.
 * Events take the one path with state in it: a wait removes the event it returns from the window's
 * queue, so waitForEvent keeps that event in `waited`, and the next pollEvent hands it out before
 * it asks the window again. Without this, the key press that ended a wait would be lost.
 */
#pragma once

#include "Assets.h"
#include "Seam.h"
#include "SfmlCompat.h"
#include "Tuning.h"
#include "VoicePool.h"
#include "platform/Platform.h"

#include <SFML/System/Clock.hpp>

#include <optional>

// Every cue's sound has a group of voices of its own.
static_assert(assets::sounds.size() == VoicePool::buffers, "the voice pool needs a group for each sound");

// The seam of the shipped game: the real clocks, keyboard, window and sound.
class RealSeam final : public Seam {
public:
    sf::Time now() override { return clock.getElapsedTime(); }
    long processClock() override { return platform::processMillis(); }
    void sleepMillis(long milliseconds) override { platform::sleepMillis(milliseconds); }

    bool pollEvent(sf::Window& window, GameEvent& event) override
    {
        // The held event left the queue before whatever is still there, so giving it first keeps
        // the order. The reset keeps it from being given twice.
        if (waited) {
            event = *waited;
            waited.reset();
            return true;
        }
        return sfml::pollEvent(window, event);
    }
    void waitForEvent(sf::Window& window, sf::Time longest) override
    {
        GameEvent event;
        // An event already held ends the wait at once, and testing for it first keeps a second
        // wait from overwriting it.
        if (!waited && sfml::waitEvent(window, event, longest))
            waited = event;
    }
    bool hasFocus(const sf::Window& window) override { return window.hasFocus(); }
    bool isKeyPressed(sf::Keyboard::Key key) override { return sf::Keyboard::isKeyPressed(key); }
    bool isPadConnected(unsigned pad) override { return sf::Joystick::isConnected(pad); }
    float padAxis(unsigned pad, sf::Joystick::Axis axis) override
    {
        return sf::Joystick::getAxisPosition(pad, axis);
    }
    bool isPadButtonPressed(unsigned pad, unsigned button) override
    {
        return sf::Joystick::isButtonPressed(pad, button);
    }

    void playCue(const sf::SoundBuffer& buffer) override { voices.play(buffer); }
    void pauseCues() override { voices.pauseAll(); }
    void resumeCues() override { voices.resumeAll(); }
    void stopCues() override { voices.stopAll(); }
    void releaseCues() override { voices.releaseAll(); }
    void warningBox(const char* caption, const char* text) override
    {
        platform::showWarningBox(caption, text);
    }

    unsigned frameRateLimit() override { return framesPerSecond; }
    void beforeDisplay(const sf::RenderWindow&) override {}

private:
    // Starts when this object is made, so now() counts from then.
    sf::Clock clock;
    // The event a wait took from the window, which pollEvent gives next.
    std::optional<GameEvent> waited;
    VoicePool voices;
};
