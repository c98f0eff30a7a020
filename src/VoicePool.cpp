#include "VoicePool.h"

VoicePool::Group* VoicePool::groupFor(const sf::SoundBuffer& buffer)
{
    for (Group& group : groups)
        if (group.buffer == &buffer && group.voices.front().getBuffer() == &buffer)
            return &group;

    // A group whose buffer has gone (a released buffer leaves its voices
    // unbound) is as good as a new one.
    for (Group& group : groups) {
        if (group.buffer != nullptr && group.voices.front().getBuffer() != nullptr)
            continue;
        group.buffer = &buffer;
        for (sf::Sound& voice : group.voices)
            voice.setBuffer(buffer);
        return &group;
    }
    return nullptr;
}

void VoicePool::play(const sf::SoundBuffer& buffer)
{
    Group* group = groupFor(buffer);
    if (group == nullptr)
        return;
    for (sf::Sound& voice : group->voices) {
        if (voice.getStatus() == sf::Sound::Stopped) {
            voice.play();
            return;
        }
    }
}

void VoicePool::each(sf::Sound::Status status, void (sf::Sound::*action)())
{
    for (Group& group : groups)
        for (sf::Sound& voice : group.voices)
            if (voice.getStatus() == status)
                (voice.*action)();
}

void VoicePool::pauseAll()
{
    each(sf::Sound::Playing, &sf::Sound::pause);
}

void VoicePool::resumeAll()
{
    each(sf::Sound::Paused, &sf::Sound::play);
}

void VoicePool::stopAll()
{
    each(sf::Sound::Playing, &sf::Sound::stop);
    each(sf::Sound::Paused, &sf::Sound::stop);
}

std::size_t VoicePool::busyVoices() const
{
    return voicesThat(sf::Sound::Playing) + voicesThat(sf::Sound::Paused);
}

std::size_t VoicePool::voicesThat(sf::Sound::Status status) const
{
    std::size_t count = 0;
    for (const Group& group : groups)
        for (const sf::Sound& voice : group.voices)
            count += voice.getStatus() == status;
    return count;
}
