/*
 * Plays each cue on the real voices and counts it in a table whose slots go to buffers in the
 * order they are first heard.
 */
#include "BenchSeam.h"

void BenchSeam::playCue(const sf::SoundBuffer& buffer)
{
    voices.play(buffer);
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        if (buffers[i] == nullptr)
            buffers[i] = &buffer;
        if (buffers[i] == &buffer) {
            ++cues[i];
            return;
        }
    }
}

long BenchSeam::cuesOf(const sf::SoundBuffer* buffer) const
{
    for (std::size_t i = 0; i < buffers.size(); ++i)
        if (buffers[i] == buffer)
            return cues[i];
    return 0;
}
