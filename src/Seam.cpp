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

sf::Time GameClock::getElapsedTime() const
{
    return seam().now() - start;
}

sf::Time GameClock::restart()
{
    const sf::Time now = seam().now();
    const sf::Time elapsedSinceStart = now - start;
    start = now;
    return elapsedSinceStart;
}
