// Where the game object's values come from. startRun gives most fields their
// first values when the object is made. The constructor sets the rest: the
// window, the assets, and the sprites made from them. It also sets the
// positions the moves place (gapX and barrierY by placeBarrier, targetX and
// targetY by placeTargetUnder). Those moves place sprites too, so they can
// run only once the sprites exist. restartGame starts each game.

#include "KWELFoot.h"
#include "Layout.h"

namespace {

// What every game starts from, the run's start screen as well.
void setGameValues(KWELFoot& game)
{
    game.score = 0;
    game.caught = 0;
    game.zappArmed = false;
    game.lives = startingLives;
    game.stepInterval = firstStepInterval;
    game.passSounded = 0;
    game.placement = 0;
}

} // namespace

void startRun(KWELFoot& game)
{
    setGameValues(game);
    // The record until the record file says otherwise; it is never reset.
    game.record = 0;
    // The start screen: nothing moves until SPACE.
    game.stopped = true;
    game.stepX = game.stepY = 0;
    game.wanderStep = wanderDistance;
    game.riseStep = barrierRise;
    game.tint = sf::Color();
    game.barrierSway = BarrierSway();
    // The window as it first opens, not yet resized: a save writes the
    // field's size until the player resizes it.
    game.resized = false;
    game.windowWidth = playFieldWidth;
    game.windowHeight = playFieldHeight;
    game.fullscreen = false;
    game.paused = false;
    game.pausedByPlayer = false;
    game.muted = false;
    // The first pass of the loop shows the first frame.
    game.stillPicture = false;
    game.stillShownAt = sf::Time::Zero;
    game.sizeUnsaved = false;
    // The field, the drawn sizes and the foot's home are fixed for the run;
    // makeSprites scales the pictures to these sizes.
    game.fieldWidth = playFieldWidth;
    game.fieldHeight = playFieldHeight;
    game.footWidth = game.footHeight = footSize;
    game.wornWidth = game.footWidth;
    game.wornHeight = game.footHeight;
    game.targetWidth = game.footWidth;
    game.targetHeight = game.footHeight;
    game.barbWidth = layout::barbWidth;
    game.barbHeight = layout::barbHeight;
    game.gapWidth = layout::gapWidth;
    game.footHomeX = layout::footHomeX(game.fieldWidth, game.footWidth);
    game.footHomeY = layout::footHomeY;
    game.startSound = game.stepSound = game.passSound = nullptr;
    game.catchSound = game.hitSound = game.zappSound = nullptr;
    game.settingsFile = nullptr;
}

void KWELFoot::restartGame()
{
    setGameValues(*this);
    refreshHud(scoreText, layout::scoreLabel, score);
    refreshHud(livesText, layout::livesLabel, lives);

    sendFootHome(*this);
    wornOrthotic->setColor(sf::Color::Transparent);

    // Its own picture again, keeping its rectangle, so a restart changes
    // only its tint: Magenta, the palette's first, which the first catch
    // gives the worn insole.
    targetOrthotic->setTexture(orthoticTexture);
    targetOrthotic->setColor(sf::Color::Magenta);

    // The target goes under the gap the last game left (the centre column at
    // the run's first game), before the barrier is placed for the new game:
    // after a game the barrier ended at the top, that is where its last step
    // left gapX, which may put the target partly past the right edge until it
    // first wanders.
    placeTargetUnder(*this, gapX);

    placeBarrierAndParkZapp(*this);

    scoreText.setFillColor(hudColour);
    recordText.setFillColor(hudColour);

    stepClock.restart();

    // The game runs from here, its pass cue still to come (setGameValues).
    stopped = false;
}
