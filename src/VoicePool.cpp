/*
 * Plays a cue by finding the buffer's group and starting its first stopped voice. A group is bound
 * on its buffer's first cue and stays bound until releaseAll empties it. Pausing, resuming and
 * stopping go through each, which acts only on voices in the given status.
 */
#include "VoicePool.h"

VoicePool::Group* VoicePool::groupFor(const sf::SoundBuffer& buffer)
{
    for (Group& group : groups)
        if (group.buffer == &buffer)
            return &group;

    // Reached only when no group holds this address, so a buffer never takes two groups. With all
    // six taken, a seventh buffer gets nullptr and play drops its cue.
    for (Group& group : groups) {
        if (group.buffer != nullptr)
            continue;
        group.buffer = &buffer;
        for (std::optional<sf::Sound>& voice : group.voices)
            voice.emplace(buffer);
        return &group;
    }
    return nullptr;
}

void VoicePool::play(const sf::SoundBuffer& buffer)
{
    Group* group = groupFor(buffer);
    if (group == nullptr)
        return;
    for (std::optional<sf::Sound>& voice : group->voices) {
        // A paused voice counts as busy, so a cue never takes over a sound that resumeAll should
        // continue.
        if (voice->getStatus() == sf::Sound::Status::Stopped) {
            voice->play();
            return;
        }
    }
}

void VoicePool::each(sf::Sound::Status status, void (sf::Sound::*action)())
{
    for (Group& group : groups)
        for (std::optional<sf::Sound>& voice : group.voices)
            if (voice && voice->getStatus() == status)
                ((*voice).*action)();
}

void VoicePool::pauseAll()
{
    each(sf::Sound::Status::Playing, &sf::Sound::pause);
}

void VoicePool::resumeAll()
{
    each(sf::Sound::Status::Paused, &sf::Sound::play);
}

void VoicePool::stopAll()
{
    each(sf::Sound::Status::Playing, &sf::Sound::stop);
    // Paused voices need their own pass, or a later resumeAll would play them on.
    each(sf::Sound::Status::Paused, &sf::Sound::stop);
}

void VoicePool::releaseAll()
{
    for (Group& group : groups) {
        for (std::optional<sf::Sound>& voice : group.voices)
            voice.reset();
        group.buffer = nullptr;
    }
}

std::size_t VoicePool::busyVoices() const
{
    return voicesThat(sf::Sound::Status::Playing) + voicesThat(sf::Sound::Status::Paused);
}

std::size_t VoicePool::voicesThat(sf::Sound::Status status) const
{
    std::size_t count = 0;
    for (const Group& group : groups)
        for (const std::optional<sf::Sound>& voice : group.voices)
            count += voice && voice->getStatus() == status;
    return count;
}
