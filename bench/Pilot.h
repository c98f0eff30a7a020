#pragma once

#include "Autopilot.h"
#include "FakeSeam.h"
#include "KWELFoot.h"

#include <cstdint>

// Plays the game for the benchmarks. The tests' Autopilot does the flying;
// on top of it the pilot presses SPACE whenever no game runs and, after
// every few catches, flies into a barb on purpose, so that measured play
// has hits as well as catches, passes, steps and the zapp.
class Pilot {
public:
    Pilot(const KWELFoot& playedGame, FakeSeam& keySeam, int catchesBeforeEachHit = 3)
        : game(playedGame), seam(keySeam), autopilot(playedGame, keySeam),
          catchesBetweenHits(catchesBeforeEachHit)
    {
    }

    // Sets the keys for the coming frame.
    void steer();

private:
    const KWELFoot& game;
    FakeSeam& seam;
    Autopilot autopilot;
    int catchesBetweenHits;
    std::int32_t caughtBefore = 0;
    int catchesSinceHit = 0;
    bool seekingHit = false;
    std::int32_t livesBeforeHit = 0;
};
