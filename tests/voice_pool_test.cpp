// Cues share a small fixed set of voices: busy ones are never taken, ended
// ones are used again, and a flood of cues neither fails nor grows.

#include "VoicePool.h"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A quiet tone of the given length.
sf::SoundBuffer tone(sf::Time length)
{
    const unsigned rate = 44100;
    std::vector<sf::Int16> samples(static_cast<std::size_t>(rate * length.asSeconds()), 0);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<sf::Int16>(i % 100 < 50 ? 1000 : -1000);
    sf::SoundBuffer buffer;
    EXPECT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, rate));
    return buffer;
}

bool waitUntilQuiet(const VoicePool& pool, sf::Time limit)
{
    sf::Clock waited;
    while (pool.busyVoices() > 0 && waited.getElapsedTime() < limit)
        sf::sleep(sf::milliseconds(10));
    return pool.busyVoices() == 0;
}

} // namespace

TEST(VoicePool, FloodOfCuesUsesAtMostTheFixedVoices)
{
    std::vector<sf::SoundBuffer> buffers;
    for (int i = 0; i < 6; ++i)
        buffers.push_back(tone(sf::milliseconds(300)));
    VoicePool pool;
    for (int round = 0; round < 200; ++round)
        for (const sf::SoundBuffer& buffer : buffers)
            pool.play(buffer);
    EXPECT_EQ(pool.busyVoices(), VoicePool::buffers * VoicePool::voicesPerBuffer);

    const sf::SoundBuffer seventh = tone(sf::milliseconds(300));
    pool.play(seventh);
    EXPECT_EQ(pool.busyVoices(), VoicePool::buffers * VoicePool::voicesPerBuffer)
        << "a buffer beyond the pool's is dropped";

    ASSERT_TRUE(waitUntilQuiet(pool, sf::seconds(5)));
    pool.play(buffers[0]);
    EXPECT_EQ(pool.busyVoices(), 1u) << "ended voices play again";
}

TEST(VoicePool, ReleasedBufferFreesItsVoicesForAnother)
{
    VoicePool pool;
    std::vector<sf::SoundBuffer> buffers;
    for (int i = 0; i < 6; ++i)
        buffers.push_back(tone(sf::milliseconds(200)));
    for (const sf::SoundBuffer& buffer : buffers)
        pool.play(buffer);
    ASSERT_EQ(pool.busyVoices(), 6u);

    buffers.pop_back(); // releasing a buffer stops its cues
    EXPECT_EQ(pool.busyVoices(), 5u);
    const sf::SoundBuffer replacement = tone(sf::milliseconds(200));
    pool.play(replacement);
    pool.play(replacement);
    EXPECT_EQ(pool.busyVoices(), 7u);
}
