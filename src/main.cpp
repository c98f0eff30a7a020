#include "KWELFoot.h"
#include "RealSeam.h"
#include "platform/Platform.h"

#include <cstdio>
#include <memory>

int main(int, char**)
{
    // Without a display SFML aborts at the first texture; say so plainly.
    if (!platform::displayAvailable()) {
        std::fputs("KWEL Pebblor: cannot open a window, no display is reachable (is DISPLAY set?). "
                   "To run without a screen, start it under xvfb-run.\n",
                   stderr);
        return 1;
    }

    RealSeam realSeam;
    UseSeam useRealSeam(realSeam);

    auto game = std::make_shared<KWELFoot>();
    while (game->window->isOpen())
        runLoopPass(*game);
    game.reset();
    return 0;
}
