#pragma once

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <array>
#include <cstddef>
#include <optional>

// Plays sound cues on a small fixed set of voices, a group of them for each
// buffer. A voice stays bound to its buffer, so a cue allocates nothing once
// its buffer has been heard, and however many cues the game asks for (a key
// mashed, the fastest barrier) the sounds at once stay few: a cue that finds
// all of its buffer's voices busy is dropped. With SFML 2 this also keeps
// within OpenAL's few hundred sources, past which a sound never ends.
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
    // Every voice stops and lets go of its buffer. Call it before the
    // buffers are released: a voice cannot tell that its buffer has gone,
    // and a new buffer may take the old one's place in memory.
    void releaseAll();

    // Voices that play or hold still, and those in one of the two.
    std::size_t busyVoices() const;
    std::size_t voicesThat(sf::Sound::Status status) const;

private:
    struct Group {
        const sf::SoundBuffer* buffer = nullptr;
        // Made as the group is bound to its buffer: a voice is never without one.
        std::array<std::optional<sf::Sound>, voicesPerBuffer> voices;
    };
    Group* groupFor(const sf::SoundBuffer& buffer);
    // Does `action` to every voice in `status`.
    void each(sf::Sound::Status status, void (sf::Sound::*action)());

    std::array<Group, buffers> groups;
};
