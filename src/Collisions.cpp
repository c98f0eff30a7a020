// The rules: game over, hits, the pass cue, catches, scoring and progression.

#include "KWELFoot.h"
#include "Layout.h"

#include <cmath>

namespace {

// The steps of checkCollisions, in their order.

// The game is over once the barrier reaches the top or no life is left. The
// rest of the rules still run in this frame.
void stopIfOver(KWELFoot& game)
{
    if (game.barrierY <= 0)
        game.stopped = true;
    if (game.lives < 1)
        game.stopped = true;
}

bool touchesHazard(const KWELFoot& game)
{
    const sf::FloatRect footBounds = game.foot->getGlobalBounds();
    return sfml::overlap(footBounds, game.leftBarb->getGlobalBounds()) ||
           sfml::overlap(footBounds, game.rightBarb->getGlobalBounds()) ||
           sfml::overlap(footBounds, game.zapp->getGlobalBounds());
}

// A hit, however many hazards the foot touches.
void loseLife(KWELFoot& game)
{
    --game.lives;
    refreshHud(game.livesText, layout::livesLabel, game.lives);
    sendFootHome(game);
    placeBarrierAndParkZapp(game);
    playCue(game, *game.hitSound);
}

void soundPassOnce(KWELFoot& game)
{
    if (game.passSounded == 0 && game.foot->getPosition().y > game.leftBarb->getPosition().y) {
        playCue(game, *game.passSound);
        game.passSounded = 1;
    }
}

bool onTarget(sf::Vector2f footAt, sf::Vector2f targetAt)
{
    return std::fabs(footAt.x - targetAt.x) < catchReach && std::fabs(footAt.y - targetAt.y) < catchReach;
}

// The catch's cue and points, the record, the HUD, and the save.
void scoreCatch(KWELFoot& game)
{
    playCue(game, *game.catchSound);
    game.score += catchPoints(game.caught);
    if (game.score > game.record) {
        game.record = game.score;
        game.recordText.setFillColor(hudHighlight);
    } else {
        game.recordText.setFillColor(hudColour);
    }
    refreshHud(game.scoreText, layout::scoreLabel, game.score);
    refreshHud(game.recordText, layout::recordLabel, game.record);
    game.saveSettings();
}

// The barrier back at the bottom; the worn orthotic takes the colour of the
// target just caught, the next target the next colour.
void tintForNextCatch(KWELFoot& game)
{
    placeBarrierAndParkZapp(game);
    game.nextTint();
    game.wornOrthotic->setColor(game.tint);
    ++game.caught;
    game.nextTint();
    game.targetOrthotic->setColor(game.tint);
    game.passSounded = 0;
}

// The rules draw the fly-back themselves, a frame for each step, so that it
// plays out whole before anything else of the game runs: no event is read
// and nothing else moves until the foot is home, and the frame loop keeps no
// state for an animation under way.
void flyHome(KWELFoot& game, sf::Vector2f targetAt)
{
    // A player who quit in this frame is not kept waiting for a flight they cannot see.
    if (game.window->isOpen()) {
        putFoot(game, targetAt.x, targetAt.y);
        while (game.foot->getPosition().y > flyBackTop) {
            moveFootBy(game, 0, -flyBackSpeed);
            game.render();
        }
    }
    sendFootHome(game);
}

// The target goes under the new gap, reckoned as placeBarrier reckons it.
void placeNextTarget(KWELFoot& game)
{
    placeTargetUnder(game, layout::gapCentre(game.placement, game.fieldWidth));
    ++game.placement;
}

// Every fifth catch a faster barrier and a life back; the fifth arms the
// zapp.
void progress(KWELFoot& game)
{
    if (game.caught == catchesPerBonus)
        game.zappArmed = true;
    if (game.caught % catchesPerBonus == 0) {
        game.stepInterval = game.stepInterval - stepIntervalCut;
        if (game.stepInterval < fastestStepInterval)
            game.stepInterval = fastestStepInterval;
        ++game.lives;
        game.livesText.setFillColor(hudHighlight);
    } else {
        game.livesText.setFillColor(hudColour);
    }
    refreshHud(game.livesText, layout::livesLabel, game.lives);
}

} // namespace

std::int32_t catchPoints(std::int32_t caughtBefore)
{
    std::int32_t points = 0;
    for (const CatchPoints& row : catchPointsTable)
        if (caughtBefore >= row.caughtBefore)
            points = row.points;
    return points;
}

void KWELFoot::nextTint()
{
    // `caught` only ever counts up from 0.
    tint = tintPalette[static_cast<std::size_t>(caught) % tintPalette.size()];
}

void KWELFoot::checkCollisions()
{
    stopIfOver(*this);
    if (touchesHazard(*this))
        loseLife(*this);
    soundPassOnce(*this);

    const sf::Vector2f targetAt = targetOrthotic->getPosition();
    if (!onTarget(foot->getPosition(), targetAt))
        return;
    scoreCatch(*this);
    tintForNextCatch(*this);
    flyHome(*this, targetAt);
    placeNextTarget(*this);
    progress(*this);
}
