#pragma once

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <array>
#include <cstddef>

// Plays sound cues on a small fixed set of voices. Each voice stays bound to
// one buffer, so a cue allocates nothing once its buffer has been heard; a
// cue that finds all of its buffer's voices busy is dropped. OpenAL has only
// a few hundred sources, and a sound made past them never ends.
class VoicePool {
public:
    static constexpr std::size_t buffers = 6;
    static constexpr std::size_t voicesPerBuffer = 4;

    void play(const sf::SoundBuffer& buffer);
    // Every voice that plays holds still; every one that holds still plays
    // on from where it stood; or every voice stops, for good.
    void pauseAll();
    void resumeAll();
    void stopAll();

    // Voices that play or hold still, and those in one of the two.
    std::size_t busyVoices() const;
    std::size_t voicesThat(sf::Sound::Status status) const;

private:
    struct Group {
        const sf::SoundBuffer* buffer = nullptr;
        std::array<sf::Sound, voicesPerBuffer> voices;
    };
    Group* groupFor(const sf::SoundBuffer& buffer);
    // Does `action` to every voice in `status`.
    void each(sf::Sound::Status status, void (sf::Sound::*action)());

    std::array<Group, buffers> groups;
};
