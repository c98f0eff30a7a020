// The moves that several of the game's member functions make alike.

#include "KWELFoot.h"
#include "Layout.h"

void putFoot(KWELFoot& game, float x, float y)
{
    game.foot->setPosition({x, y});
    game.wornOrthotic->setPosition({x, y});
}

void moveFootBy(KWELFoot& game, float dx, float dy)
{
    game.foot->move({dx, dy});
    game.wornOrthotic->move({dx, dy});
}

void sendFootHome(KWELFoot& game)
{
    putFoot(game, game.footHomeX, game.footHomeY);
}

void placeBarrierAndParkZapp(KWELFoot& game)
{
    game.placeBarrier();
    // The zapp goes with its barrier: left behind high in the field it would
    // strike the foot just sent home in every frame, and one the last game
    // left in the gap would wait there for the new game's foot.
    game.zapp->setPosition(zappParking);
}

void placeTargetUnder(KWELFoot& game, float gapCentreX)
{
    game.targetX = layout::targetXUnder(gapCentreX);
    game.targetY = layout::targetRowY(game.fieldHeight, game.footHeight);
    game.targetOrthotic->setPosition({game.targetX, game.targetY});
}
