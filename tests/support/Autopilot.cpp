#include "Autopilot.h"

#include <cmath>

namespace {
const sf::Keyboard::Key arrows[] = {sf::Keyboard::Up, sf::Keyboard::Down, sf::Keyboard::Left,
                                    sf::Keyboard::Right};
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
        hold(sf::Keyboard::Right);
    else if (x > wantedX + tolerance)
        hold(sf::Keyboard::Left);
    else
        hold(whenLinedUp);
}

void Autopilot::steer()
{
    const sf::FloatRect foot = game.foot->getGlobalBounds();
    const sf::FloatRect left = game.leftBarb->getGlobalBounds();
    const sf::FloatRect right = game.rightBarb->getGlobalBounds();
    const sf::FloatRect zapp = game.zapp->getGlobalBounds();
    const float barrierBottom = left.top + left.height;

    if (foot.top >= barrierBottom) {
        // Below the barrier: over the target, then down onto it.
        lineUp(foot.left, game.targetOrthotic->getPosition().x, 1.5f, sf::Keyboard::Down);
        return;
    }

    // Far above the barrier: straight down; centring there would only let
    // a fast barrier climb to meet the foot high in the field.
    if (foot.top + foot.height < left.top - 150) {
        hold(sf::Keyboard::Down);
        return;
    }

    // Near or inside the barrier: keep to the middle of the gap. The gap
    // is wider than the foot by more than one sway, so a centred foot
    // survives the next step and has time to centre again.
    const float gapMiddle = (left.left + left.width + right.left) * 0.5f;
    const float wantedX = gapMiddle - foot.width * 0.5f;
    if (std::fabs(foot.left - wantedX) > 1.5f) {
        lineUp(foot.left, wantedX, 1.5f, sf::Keyboard::Down);
        return;
    }
    // A zapp blocks the gap until the next step; wait above it, far enough
    // that the barrier's next rise does not bring a new zapp onto the foot.
    const bool zappAhead =
        zapp.left < foot.left + foot.width && foot.left < zapp.left + zapp.width && foot.top < zapp.top;
    if (zappAhead) {
        const float clearance = zapp.top - (foot.top + foot.height);
        if (clearance < game.riseStep + 6)
            hold(sf::Keyboard::Up);
        else
            for (sf::Keyboard::Key arrow : arrows)
                seam.release(arrow);
        return;
    }
    hold(sf::Keyboard::Down);
}
