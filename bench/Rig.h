#pragma once

#include "FakeSeam.h"
#include "Harness.h"
#include "VoicePool.h"

#include <SFML/Audio/SoundBuffer.hpp>

#include <array>
#include <cstdint>
#include <optional>

// The tests' seam set up for measuring the real game. Cues go to the real
// voice pool, as in the shipped game, and are counted in place. The focus
// and the keyboard are asked as the shipped game asks them, even when a
// pilot's keys are the answer: on X11 every question is a round trip to the
// server, a cost the measurements must keep; their allocations are put down
// apart. Time is either the seam's (moved on by about a sixtieth of a second
// with every frame shown, so that play goes the same however fast or slow
// the frames run, under callgrind too) or real time. Every frame shown is
// noted in the log.
class Rig {
public:
    enum class Time { Fake, Real };
    enum class Keys { Pilot, Keyboard };

    Rig(Time time, Keys keys, unsigned frameLimit, bench::FrameLog& log);
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    FakeSeam seam;

    long framesShown() const { return seam.framesShown; }
    // Cues started on `buffer` so far.
    long cuesOf(const sf::SoundBuffer* buffer) const;
    // Whether a cue has been started on each of the six buffers.
    bool everyCueHeard() const { return heard.back() != nullptr; }

private:
    // A sixtieth of a second give or take half a millisecond, as a display's
    // frames come. The game's random choices come from the process clock in
    // milliseconds; frames of exactly 16.667 ms could make a barrier step
    // land on the same last digit every time, and the zapp show at every
    // step or at none.
    sf::Time nextFrameTime();

    std::uint32_t spread = 1;
    std::array<const sf::SoundBuffer*, VoicePool::buffers> heard{};
    std::array<long, VoicePool::buffers> counted{};
    std::optional<bench::AllocationScope> asking;
    VoicePool voices;
};
