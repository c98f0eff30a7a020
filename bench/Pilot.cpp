#include "Pilot.h"

void Pilot::steer()
{
    if (game.stopped) {
        seam.releaseAll();
        seam.press(sf::Keyboard::Key::Space);
        caughtBefore = 0;
        catchesSinceHit = 0;
        seekingHit = false;
        return;
    }
    seam.release(sf::Keyboard::Key::Space);

    if (game.caught > caughtBefore)
        catchesSinceHit += game.caught - caughtBefore;
    caughtBefore = game.caught;

    if (!seekingHit && catchesSinceHit >= catchesBetweenHits) {
        seekingHit = true;
        livesBeforeHit = game.lives;
    }
    if (seekingHit && game.lives < livesBeforeHit) {
        seekingHit = false;
        catchesSinceHit = 0;
    }
    if (!seekingHit) {
        autopilot.steer();
        return;
    }
    // At the left edge of the field the foot is always over the left barb,
    // wherever the gap stands.
    autopilot.hold(game.foot->getPosition().x > 0 ? sf::Keyboard::Key::Left : sf::Keyboard::Key::Down);
}
