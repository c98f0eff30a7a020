#include "Seam.h"

#include <cassert>

namespace {
Seam* current = nullptr;
}

Seam& seam()
{
    assert(current != nullptr && "a seam must be in place before the game runs");
    return *current;
}

UseSeam::UseSeam(Seam& seam) : previous(current)
{
    current = &seam;
}

UseSeam::~UseSeam()
{
    current = previous;
}

GameClock::GameClock() : start(seam().now()) {}

sf::Time GameClock::reading() const
{
    return paused ? pausedAt : seam().now();
}

sf::Time GameClock::getElapsedTime() const
{
    return reading() - start;
}

sf::Time GameClock::restart()
{
    const sf::Time now = reading();
    const sf::Time elapsedSinceStart = now - start;
    start = now;
    return elapsedSinceStart;
}

void GameClock::pause()
{
    if (paused)
        return;
    pausedAt = seam().now();
    paused = true;
}

void GameClock::resume()
{
    if (!paused)
        return;
    start += seam().now() - pausedAt;
    paused = false;
}
