// The rules: game over, hits, the pass cue, catches, scoring and progression.

#include "KWELFoot.h"

#include <array>
#include <cmath>

namespace {

const std::array<sf::Color, 10> tintPalette = {
    sf::Color::Magenta,
    sf::Color(0, 0, 255, 255),
    sf::Color(255, 0, 0, 255),
    sf::Color(0, 255, 0, 255),
    sf::Color(0, 155, 155, 255),
    sf::Color(155, 155, 0, 255),
    sf::Color(100, 100, 255, 255),
    sf::Color(155, 0, 155, 255),
    sf::Color(128, 128, 64, 255),
    sf::Color(200, 128, 64, 255),
};

} // namespace

std::int32_t catchPoints(std::int32_t caughtBefore)
{
    if (caughtBefore < catchesPerBonus)
        return firstCatchPoints;
    if (caughtBefore >= caughtBeforeTopPoints)
        return topCatchPoints;
    return pointsAfterFirstBonus + pointsRise * ((caughtBefore - catchesPerBonus) / catchesPerPointsRise);
}

void KWELFoot::nextTint()
{
    const std::int32_t entry = caught % static_cast<std::int32_t>(tintPalette.size());
    tint = entry >= 0 ? tintPalette[static_cast<std::size_t>(entry)] : sf::Color::Magenta;
}

void KWELFoot::checkCollisions()
{
    if (barrierY <= 0)
        stopped = true;
    if (lives < 1)
        stopped = true;

    const sf::FloatRect footBounds = foot->getGlobalBounds();
    const bool hit = footBounds.intersects(leftBarb->getGlobalBounds()) ||
                     footBounds.intersects(rightBarb->getGlobalBounds()) ||
                     footBounds.intersects(zapp->getGlobalBounds());
    if (hit) {
        --lives;
        refreshHud(livesText, livesLabel, lives);
        sendFootHome(*this);
        putBarrierBack(*this);
        playCue(*this, *hitSound);
    }

    if (passSounded == 0 && foot->getPosition().y > leftBarb->getPosition().y) {
        playCue(*this, *passSound);
        passSounded = 1;
    }

    const sf::Vector2f footAt = foot->getPosition();
    const sf::Vector2f targetAt = targetOrthotic->getPosition();
    if (!(std::fabs(footAt.x - targetAt.x) < catchReach && std::fabs(footAt.y - targetAt.y) < catchReach))
        return;

    playCue(*this, *catchSound);
    score += catchPoints(caught);
    if (score > record) {
        record = score;
        recordText.setFillColor(hudHighlight);
    } else {
        recordText.setFillColor(hudColour);
    }
    refreshHud(scoreText, scoreLabel, score);
    refreshHud(recordText, recordLabel, record);
    saveSettings();

    putBarrierBack(*this);
    nextTint();
    wornOrthotic->setColor(tint);
    ++caught;
    nextTint();
    targetOrthotic->setColor(tint);
    passSounded = 0;

    // The rules draw the fly-back themselves, a frame for each step, so that
    // it plays out whole before anything else of the game runs: no event is
    // read and nothing else moves until the foot is home, and the frame loop
    // keeps no state for an animation under way.
    putFoot(*this, targetAt.x, targetAt.y);
    while (foot->getPosition().y > flyBackTop) {
        moveFootBy(*this, 0, -flyBackStep);
        render();
    }

    sendFootHome(*this);
    placeTargetUnder(*this, gapCentre(placement, fieldWidth));
    ++placement;

    if (caught == catchesPerBonus)
        zappArmed = true;
    if (caught % catchesPerBonus == 0) {
        stepInterval = stepInterval - stepIntervalCut;
        if (stepInterval < fastestStepInterval)
            stepInterval = fastestStepInterval;
        ++lives;
        livesText.setFillColor(hudHighlight);
    } else {
        livesText.setFillColor(hudColour);
    }
    refreshHud(livesText, livesLabel, lives);
}
