// Cues share a small fixed set of voices: busy ones are never taken, ended
// ones are used again, a flood of cues neither fails nor grows, and a game
// lets its voices go before it releases the sounds they play.

#include "GameTest.h"
#include "SfmlTestCompat.h"
#include "VoicePool.h"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A quiet tone of the given length.
sf::SoundBuffer tone(sf::Time length)
{
    const unsigned rate = 44100;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(rate * length.asSeconds()), 0);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i % 100 < 50 ? 1000 : -1000);
    sf::SoundBuffer buffer;
    EXPECT_TRUE(sfml::loadMonoSamples(buffer, samples.data(), samples.size(), rate));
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

// A game lets its voices go before it releases its buffers; the next game's
// buffers, even where they take the old ones' places in memory, get every
// group anew.
TEST(VoicePool, ReleasingEveryVoiceFreesEveryGroupForNewBuffers)
{
    VoicePool pool;
    auto buffers = std::make_unique<std::vector<sf::SoundBuffer>>();
    for (std::size_t i = 0; i < VoicePool::buffers; ++i)
        buffers->push_back(tone(sf::milliseconds(300)));
    for (const sf::SoundBuffer& buffer : *buffers)
        pool.play(buffer);
    ASSERT_EQ(pool.busyVoices(), VoicePool::buffers);

    pool.releaseAll();
    EXPECT_EQ(pool.busyVoices(), 0u);
    buffers.reset();

    std::vector<sf::SoundBuffer> next;
    for (std::size_t i = 0; i < VoicePool::buffers; ++i)
        next.push_back(tone(sf::milliseconds(300)));
    for (const sf::SoundBuffer& buffer : next)
        for (std::size_t cue = 0; cue < 2; ++cue)
            pool.play(buffer);
    EXPECT_EQ(pool.voicesThat(sf::Sound::Status::Playing), 2 * VoicePool::buffers);
    pool.releaseAll();
}

// The shipped game plays on voices that outlive it. As it goes it lets them
// go before its sounds: the start-up jingle's group is free again, and six
// new sounds each find one.
using GameVoices = GameTest;

TEST_F(GameVoices, AGameLetsGoOfItsVoicesBeforeItsSounds)
{
    fake.voices = &voices;
    start();
    ASSERT_EQ(voices.busyVoices(), 1u) << "the start-up jingle sounds";
    game.reset();
    EXPECT_EQ(voices.busyVoices(), 0u);

    std::vector<sf::SoundBuffer> next;
    for (std::size_t i = 0; i < VoicePool::buffers; ++i)
        next.push_back(tone(sf::milliseconds(300)));
    for (const sf::SoundBuffer& buffer : next)
        voices.play(buffer);
    EXPECT_EQ(voices.voicesThat(sf::Sound::Status::Playing), VoicePool::buffers);
    voices.releaseAll();
}
