/*
 * Ties the tests' seam to real voices, cue counts and the frame log through callbacks. They hold
 * this object's address and a reference to the log, so the log must outlive their use.
 */
#include "Rig.h"

Rig::Rig(Time time, Keys keys, unsigned frameLimit, bench::FrameLog& log)
{
    seam.realTime = time == Time::Real;
    seam.realKeys = keys == Keys::Keyboard;
    seam.frameLimit = frameLimit;
    seam.askWindow = true;
    seam.windowEvents = FakeSeam::WindowEvents::Given;
    seam.voices = &voices;
    // The optional lets a scope open in one call and close in a later one.
    seam.onAsking = [this](bool starting) {
        if (starting)
            asking.emplace(bench::AllocationSource::KeysAndFocus);
        else
            asking.reset();
    };
    seam.onCue = [this](const sf::SoundBuffer& buffer) {
        for (std::size_t i = 0; i < heard.size(); ++i) {
            if (heard[i] == nullptr)
                heard[i] = &buffer;
            if (heard[i] == &buffer) {
                ++counted[i];
                return;
            }
        }
    };
    seam.onFrame = [this, &log](const sf::RenderWindow&) {
        log.shown();
        seam.frameTime = nextFrameTime();
    };
}

long Rig::cuesOf(const sf::SoundBuffer* buffer) const
{
    for (std::size_t i = 0; i < heard.size(); ++i)
        if (heard[i] == buffer)
            return counted[i];
    return 0;
}

sf::Time Rig::nextFrameTime()
{
    spread = spread * 1664525u + 1013904223u;
    // Gives 16167 to 17167 microseconds. The first call makes spread 1015568748; shifted that is
    // 3967065, the remainder is 102, and the frame lasts 16269.
    return sf::microseconds(16667 - 500 + static_cast<std::int64_t>((spread >> 8) % 1001));
}
