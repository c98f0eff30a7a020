// Window events, the keyboard, the pause and mute, and the restart.

#include "KWELFoot.h"

namespace {

// Keys count only while the game window has the focus: SPACE or ESC typed
// into another program must not start or quit the game. The focus is asked
// once for the keys read together, and a key only when its answer matters:
// on X11 every question is a round trip to the X server.
bool keyDown(bool focused, sf::Keyboard::Key key)
{
    return focused && seam().isKeyPressed(key);
}

// P and M are toggles, taken from the window's key presses: a tap shorter
// than a frame still counts, and a key held (its repeats are turned off) or
// still down when the focus comes back counts once, or not at all.
void toggle(KWELFoot& game, sf::Keyboard::Key key)
{
    if (key == sf::Keyboard::M) {
        game.muted = !game.muted;
        // Silence at once: the cues already sounding stop too, for good.
        if (game.muted)
            seam().stopCues();
    } else if (key == sf::Keyboard::P && !game.stopped) {
        game.pausedByPlayer = !game.pausedByPlayer;
    }
}

// A running game holds still while the window has no focus, so that a
// player called away loses nothing, and from P until P again (or a click);
// a stopped game has nothing to hold. While paused, both game clocks stand
// still, so the time away is not counted, and the cues sounding hold still
// with them.
void followPause(KWELFoot& game, bool focused)
{
    if (game.stopped)
        game.pausedByPlayer = false;
    const bool paused = !game.stopped && (game.pausedByPlayer || !focused);
    if (paused == game.paused)
        return;
    game.paused = paused;
    for (GameClock* clock : {&game.stepClock, &game.wanderClock}) {
        if (paused)
            clock->pause();
        else
            clock->resume();
    }
    if (paused)
        seam().pauseCues();
    else
        seam().resumeCues();
}

// The window closes once every save that waits is made.
void quit(KWELFoot& game)
{
    finishSaves(game);
    game.window->close();
}

} // namespace

void playCue(const KWELFoot& game, const sf::SoundBuffer& buffer)
{
    if (!game.muted)
        seam().playCue(buffer);
}

void KWELFoot::processEvents()
{
    // Every resize is stored, but the window is sized once per frame: sizing
    // the window inside a burst of resize events makes X11 answer with more
    // of them, without end. The size is saved once it has settled.
    bool resizedThisFrame = false;
    sf::Event event;
    while (seam().pollEvent(*window, event)) {
        if (event.type == sf::Event::Closed) {
            quit(*this);
        } else if (event.type == sf::Event::Resized) {
            // Through a float and back, as the game has always taken the size:
            // every size a screen can have comes back unchanged.
            const auto width = static_cast<std::uint32_t>(static_cast<float>(event.size.width));
            const auto height = static_cast<std::uint32_t>(static_cast<float>(event.size.height));
            // X11 reports the window's first size as a resize, and echoes the
            // size the game set itself; neither is the player resizing.
            if (width == windowWidth && height == windowHeight)
                continue;
            resized = true;
            windowWidth = width;
            windowHeight = height;
            resizedThisFrame = true;
        } else if (event.type == sf::Event::MouseButtonPressed) {
            // "P or click to play on"; a click on a window that has lost the
            // focus gives it back, which ends that pause by itself.
            pausedByPlayer = false;
        } else if (event.type == sf::Event::KeyPressed) {
            toggle(*this, event.key.code);
        }
    }
    if (resizedThisFrame) {
        window->setSize({windowWidth, windowHeight});
        sizeUnsaved = true;
        sizeChangedAt = seam().now();
    }
    followUpSaves(*this);

    const bool focused = seam().hasFocus(*window);
    if (stopped && keyDown(focused, sf::Keyboard::Space))
        restartGame();
    if (keyDown(focused, sf::Keyboard::Escape))
        quit(*this);
    followPause(*this, focused);
}

void KWELFoot::restartGame()
{
    setStartingValues(*this);
    refreshHud(scoreText, scoreLabel, score);
    refreshHud(livesText, livesLabel, lives);

    sendFootHome(*this);
    wornOrthotic->setColor(sf::Color::Transparent);

    targetOrthotic->setTexture(orthoticTexture);
    targetOrthotic->setColor(sf::Color::Magenta);

    // The target goes under the gap the last game left (the centre column at
    // the run's first game), before the barrier is placed for the new game:
    // after a game the barrier ended at the top, that is where its last step
    // left gapX, which may put the target partly past the right edge until it
    // first wanders.
    placeTargetUnder(*this, gapX);

    putBarrierBack(*this);

    scoreText.setFillColor(hudColour);
    recordText.setFillColor(hudColour);

    stepClock.restart();

    // The game runs from here, with its pass cue still to come.
    stopped = false;
    passSounded = 0;
}

void KWELFoot::moveFoot()
{
    const bool focused = seam().hasFocus(*window);
    if (keyDown(focused, sf::Keyboard::Up))
        stepY = -footStep;
    else if (keyDown(focused, sf::Keyboard::Down))
        stepY = footStep;
    else if (keyDown(focused, sf::Keyboard::Left))
        stepX = -footStep;
    else if (keyDown(focused, sf::Keyboard::Right))
        stepX = footStep;

    moveFootBy(*this, stepX, stepY);

    const sf::Vector2f position = foot->getPosition();
    const float rightmost = static_cast<float>(fieldWidth) - footWidth;
    const float lowest = static_cast<float>(fieldHeight) - footHeight;
    if (position.x < 0)
        putFoot(*this, 0, position.y);
    if (position.y < 0)
        putFoot(*this, position.x, 0);
    if (position.x > rightmost)
        putFoot(*this, rightmost, position.y);
    if (position.y > lowest)
        putFoot(*this, position.x, lowest);

    stepY = 0;
    stepX = 0;
}
