#pragma once

#include "FakeSeam.h"
#include "KWELFoot.h"

// Plays the game as a careful player would, from what the screen shows:
// line the foot up with the gap, go down through it (waiting while the zapp
// blocks it), then line up with the target orthotic and land on it. It
// only presses arrows; the game does the rest.
class Autopilot {
public:
    Autopilot(const KWELFoot& playedGame, FakeSeam& keySeam) : game(playedGame), seam(keySeam) {}

    // Sets the arrow keys for the coming frame.
    void steer();
    // Holds `key` alone of the four arrows.
    void hold(sf::Keyboard::Key key);

private:
    void lineUp(float x, float wantedX, float tolerance, sf::Keyboard::Key whenLinedUp);

    const KWELFoot& game;
    FakeSeam& seam;
};
