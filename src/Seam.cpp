#include "Seam.h"

#include <cstdio>
#include <cstdlib>

namespace {
Seam* current = nullptr;
}

Seam& seam()
{
    // A game without its seam would read keys and time from nowhere; a
    // program or test that forgot to put one in place stops here, in every
    // build.
    if (current == nullptr) {
        std::fputs("KWEL Pebblor: no seam in place (see UseSeam in Seam.h)\n", stderr);
        std::abort();
    }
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
