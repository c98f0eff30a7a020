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

// A toggle key counts once, in the frame it goes down, however long it is
// held.
bool pressedNow(bool focused, sf::Keyboard::Key key, bool& wasDown)
{
    const bool down = keyDown(focused, key);
    const bool pressed = down && !wasDown;
    wasDown = down;
    return pressed;
}

// M mutes in any state. A running game holds still while the window has no
// focus, so that a player called away loses nothing, and from P until P
// again (or a click); a stopped game has nothing to hold. While paused, both
// game clocks stand still: the time away is not counted.
void followMuteAndPause(KWELFoot& game, bool focused)
{
    if (pressedNow(focused, sf::Keyboard::M, game.muteKeyWasDown))
        game.muted = !game.muted;
    const bool pPressed = pressedNow(focused, sf::Keyboard::P, game.pauseKeyWasDown);
    if (game.stopped)
        game.pausedByPlayer = false;
    else if (pPressed)
        game.pausedByPlayer = !game.pausedByPlayer;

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
}

} // namespace

void playCue(const KWELFoot& game, const sf::SoundBuffer& buffer)
{
    if (!game.muted)
        seam().playCue(buffer);
}

void KWELFoot::processEvents()
{
    // Every resize is stored, but the window is sized and the settings saved
    // once per frame: sizing the window inside a burst of resize events makes
    // X11 answer with more of them, without end.
    bool resizedThisFrame = false;
    sf::Event event;
    while (seam().pollEvent(*window, event)) {
        if (event.type == sf::Event::Closed) {
            window->close();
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
        }
    }
    if (resizedThisFrame) {
        window->setSize({windowWidth, windowHeight});
        saveSettings();
    }

    const bool focused = seam().hasFocus(*window);
    if (stopped && keyDown(focused, sf::Keyboard::Space))
        restartGame();
    if (keyDown(focused, sf::Keyboard::Escape))
        window->close();
    followMuteAndPause(*this, focused);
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
