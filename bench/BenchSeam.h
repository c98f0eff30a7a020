#pragma once

#include "FakeSeam.h"
#include "Harness.h"
#include "Seam.h"
#include "VoicePool.h"
#include "platform/Platform.h"

#include <SFML/System/Clock.hpp>

#include <array>
#include <cstdint>

// The seam for measuring the real game. Cues go to the real voice pool and
// window events come from the real window, as in the shipped game. Time is
// either the fake seam's (moved on by about a sixtieth of a second with every
// frame shown, so that play goes the same however fast or slow the frames
// run, under callgrind too) or real time. Keys come either from a pilot
// through `fake` or, as in the shipped game, from the keyboard. Every frame
// shown is noted in the log.
class BenchSeam final : public Seam {
public:
    enum class Time { Fake, Real };
    enum class Keys { Pilot, Keyboard };

    BenchSeam(Time time, Keys keys, unsigned frameLimit, bench::FrameLog& log)
        : time(time), keys(keys), limit(frameLimit), log(log)
    {
    }

    FakeSeam fake;

    sf::Time now() override { return time == Time::Fake ? fake.now() : clock.getElapsedTime(); }
    long processClock() override
    {
        return time == Time::Fake ? fake.processClock() : platform::processMillis();
    }
    void sleepMillis(long milliseconds) override
    {
        if (time == Time::Fake)
            fake.sleepMillis(milliseconds);
        else
            platform::sleepMillis(milliseconds);
    }
    bool pollEvent(sf::Window& window, sf::Event& event) override { return window.pollEvent(event); }
    // The focus and the keyboard are asked as the shipped game asks them,
    // even when the pilot's keys are the answer: on X11 every question is a
    // round trip to the server, a cost the measurements must keep. A pilot's
    // keys count whatever has the focus.
    bool hasFocus(const sf::Window& window) override
    {
        const bench::AllocationScope asking(bench::AllocationSource::KeysAndFocus);
        const bool focused = window.hasFocus();
        return keys == Keys::Pilot || focused;
    }
    bool isKeyPressed(sf::Keyboard::Key key) override
    {
        const bench::AllocationScope asking(bench::AllocationSource::KeysAndFocus);
        const bool pressed = sf::Keyboard::isKeyPressed(key);
        return keys == Keys::Pilot ? fake.isKeyPressed(key) : pressed;
    }
    void playCue(const sf::SoundBuffer& buffer) override;
    void warningBox(const char* caption, const char* text) override { fake.warningBox(caption, text); }
    unsigned frameRateLimit() override { return limit; }
    void beforeDisplay(const sf::RenderWindow& window) override
    {
        ++shown;
        log.shown();
        if (time == Time::Fake) {
            fake.frameTime = nextFrameTime();
            fake.beforeDisplay(window);
        }
    }

    long framesShown() const { return shown; }
    // Cues started on `buffer` so far.
    long cuesOf(const sf::SoundBuffer* buffer) const;
    // Whether a cue has been started on each of the six buffers.
    bool everyCueHeard() const { return buffers.back() != nullptr; }

private:
    // A sixtieth of a second give or take half a millisecond, as a display's
    // frames come. The game's random choices come from the process clock in
    // milliseconds; frames of exactly 16.667 ms could make a barrier step
    // land on the same last digit every time, and the zapp show at every
    // step or at none.
    sf::Time nextFrameTime()
    {
        spread = spread * 1664525u + 1013904223u;
        return sf::microseconds(16667 - 500 + static_cast<sf::Int64>((spread >> 8) % 1001));
    }

    std::uint32_t spread = 1;
    std::array<const sf::SoundBuffer*, 6> buffers{};
    std::array<long, 6> cues{};
    Time time;
    Keys keys;
    unsigned limit;
    bench::FrameLog& log;
    long shown = 0;
    sf::Clock clock;
    VoicePool voices;
};
