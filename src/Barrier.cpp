// The game step: the barrier's rise and sway, the zapp and the wandering target.

#include "KWELFoot.h"

namespace {

// A barrier step sets gapX half a foot left of the right barb, which begins
// half a gap right of the gap's centre: a stepped gapX lies half a gap less
// half a foot (25 pixels) right of the centre.
float steppedGapOffset(const KWELFoot& game)
{
    return game.gapWidth * 0.5f - game.footWidth * 0.5f;
}

// The gap's centre, from gapX taken in a step's meaning.
float steppedGapCentre(const KWELFoot& game)
{
    return game.gapX - steppedGapOffset(game);
}

} // namespace

void KWELFoot::update()
{
    if (stopped || paused)
        return;
    stepBarrier();
    moveFoot();
    checkCollisions();
    if (stopped)
        return;

    elapsed = wanderClock.getElapsedTime();
    if (elapsed.asSeconds() > wanderInterval) {
        if (seam().processClock() % 2 == 0)
            targetX += wanderStep;
        else
            targetX -= wanderStep;
        // Kept on the field by the foot's width: the orthotic is drawn as large as the foot.
        if (targetX < 0)
            targetX = 0;
        if (targetX > static_cast<float>(fieldWidth) - footWidth)
            targetX = static_cast<float>(fieldWidth) - footWidth;
        targetOrthotic->setPosition({targetX, targetY});
        wanderClock.restart();
    }
}

void KWELFoot::stepBarrier()
{
    if (stopped)
        return;
    elapsed = stepClock.getElapsedTime();
    if (!(elapsed.asSeconds() > stepInterval))
        return;

    BarrierSway& sway = barrierSway;
    if (sway.swayCount >= swayCycleLength) {
        sway.swayCount = 0;
        sway.swayBase = swayDistance;
    } else if (sway.swayCount < swayRightSteps) {
        sway.swayBase = swayDistance;
    } else {
        sway.swayBase = -swayDistance;
    }
    ++sway.swayCount;

    // About one step in three goes the other way. A clock that cannot be
    // read (negative remainders) repeats the last step's move.
    const long side = seam().processClock() % 3;
    if (side == 0 || side == 1)
        sway.swayDX = sway.swayBase;
    else if (side == 2)
        sway.swayDX = -sway.swayBase;

    // The edges push back a barrier whose gap reaches past a side of the
    // field. gapX is taken as a step leaves it, after placeBarrier too: no
    // column lies near enough an edge for the difference to tell.
    float dx = sway.swayDX;
    const float gapCentre = steppedGapCentre(*this);
    if (gapCentre - gapWidth * 0.5f < 0)
        dx = edgePush;
    if (gapCentre + gapWidth * 0.5f > static_cast<float>(fieldWidth))
        dx = -edgePush;

    leftBarb->move({dx, -riseStep});
    rightBarb->move({dx, -riseStep});
    gapX = rightBarb->getPosition().x - footWidth * 0.5f;
    barrierY = rightBarb->getPosition().y;

    // The remainder alone chooses, so -10 or -20 would show the zapp too.
    // An unreadable clock reads -1, which never does.
    if (zappArmed && seam().processClock() % zappOneStepIn == 0) {
        // In the middle of the gap, its top on the barrier's.
        zapp->setPosition({steppedGapCentre(*this) - zappWidth * 0.5f, barrierY});
        playCue(*this, *zappSound);
    } else {
        zapp->setPosition(zappParking);
    }

    playCue(*this, *stepSound);
    stepClock.restart();
}
