// The frame loop: while the game runs, or the start screen has the focus, a
// frame every pass, paced by showing it; while the picture holds still, a
// wait for the player and a few frames a second.

#include "KWELFoot.h"

#include <algorithm>

namespace {

const sf::Time stillFrameInterval = sf::seconds(1.0f / static_cast<float>(stillFramesPerSecond));

// What a frame shows that the events can change while nothing moves: the
// help, the pause notice, the screen or window the field fills and its size.
struct Look {
    explicit Look(const KWELFoot& game)
        : stopped(game.stopped), paused(game.paused), fullscreen(game.fullscreen),
          size(game.window->getSize())
    {
    }
    bool operator==(const Look& other) const
    {
        return stopped == other.stopped && paused == other.paused && fullscreen == other.fullscreen &&
               size == other.size;
    }

    bool stopped;
    bool paused;
    bool fullscreen;
    sf::Vector2u size;
};

// The next moment a still picture has something due: its next frame, or a
// save.
sf::Time nextDue(const KWELFoot& game)
{
    const sf::Time frame = game.stillShownAt + stillFrameInterval;
    const std::optional<sf::Time> save = nextSaveDue(game);
    return save ? std::min(frame, *save) : frame;
}

} // namespace

void runLoopPass(KWELFoot& game)
{
    const bool wasStill = game.stillPicture;
    if (wasStill) {
        // Drawing the same picture sixty times a second would cost as much
        // as playing; the player's next move ends the wait at once.
        const sf::Time left = nextDue(game) - seam().now();
        if (left > sf::Time::Zero)
            seam().waitForEvent(*game.window, left);
    }
    const Look before(game);
    game.processEvents();
    game.update();
    // SFML tells of no window uncovered: the still picture is shown again
    // a few times a second all the same, which repaints one. A running game
    // reads no clock here: showing its frame paces it.
    if (wasStill && game.stillPicture && Look(game) == before &&
        seam().now() - game.stillShownAt < stillFrameInterval)
        return;
    if (game.stillPicture)
        game.stillShownAt = seam().now();
    game.render();
}
