#include "Autopilot.h"

#include <cmath>

namespace {
const sf::Keyboard::Key arrows[] = {sf::Keyboard::Key::Up, sf::Keyboard::Key::Down, sf::Keyboard::Key::Left,
                                    sf::Keyboard::Key::Right};
}

void Autopilot::hold(sf::Keyboard::Key key)
{
    for (sf::Keyboard::Key arrow : arrows)
        seam.release(arrow);
    seam.press(key);
}

void Autopilot::lineUp(float x, float wantedX, float tolerance, sf::Keyboard::Key whenLinedUp)
{
    if (x < wantedX - tolerance)
        hold(sf::Keyboard::Key::Right);
    else if (x > wantedX + tolerance)
        hold(sf::Keyboard::Key::Left);
    else
        hold(whenLinedUp);
}

void Autopilot::steer()
{
    const sfml::Edges foot = sfml::edges(game.foot->getGlobalBounds());
    const sfml::Edges left = sfml::edges(game.leftBarb->getGlobalBounds());
    const sfml::Edges right = sfml::edges(game.rightBarb->getGlobalBounds());
    const sfml::Edges zapp = sfml::edges(game.zapp->getGlobalBounds());
    const float barrierBottom = left.top + left.height;

    if (foot.top >= barrierBottom) {
        // Below the barrier: over the target, then down onto it.
        lineUp(foot.left, game.targetOrthotic->getPosition().x, 1.5f, sf::Keyboard::Key::Down);
        return;
    }

    // Far above the barrier: straight down; centring there would only let
    // a fast barrier climb to meet the foot high in the field.
    if (foot.top + foot.height < left.top - 150) {
        hold(sf::Keyboard::Key::Down);
        return;
    }

    // Near or inside the barrier: keep to the middle of the gap. The gap
    // is wider than the foot by more than one sway, so a centred foot
    // survives the next step and has time to centre again.
    const float gapMiddle = (left.left + left.width + right.left) * 0.5f;
    const float wantedX = gapMiddle - foot.width * 0.5f;
    if (std::fabs(foot.left - wantedX) > 1.5f) {
        lineUp(foot.left, wantedX, 1.5f, sf::Keyboard::Key::Down);
        return;
    }
    // A zapp blocks the gap until the next step; wait above it, far enough
    // that the barrier's next rise does not bring a new zapp onto the foot.
    const bool zappAhead =
        zapp.left < foot.left + foot.width && foot.left < zapp.left + zapp.width && foot.top < zapp.top;
    if (zappAhead) {
        const float clearance = zapp.top - (foot.top + foot.height);
        if (clearance < game.riseStep + 6)
            hold(sf::Keyboard::Key::Up);
        else
            for (sf::Keyboard::Key arrow : arrows)
                seam.release(arrow);
        return;
    }
    hold(sf::Keyboard::Key::Down);
}
