// Window events, the keyboard and gamepads, the pause and mute, and fullscreen.

#include "KWELFoot.h"

namespace {

// Keys count only while the game window has the focus: SPACE or ESC typed
// into another program must not start or quit the game. On X11 every
// question is a round trip to the X server, so the focus is asked once by
// each of the frame's two readers of keys (the events, the foot's move), and
// a key only when its answer matters.
bool keyDown(bool focused, sf::Keyboard::Key key)
{
    return focused && seam().isKeyPressed(key);
}

// The gamepad's buttons by what they do, on the common layout (Xbox-style,
// XInput, and Linux's driver for such pads): A plays as SPACE does, Start
// pauses as P does, Back mutes as M does.
constexpr unsigned padPlayButton = 0;
constexpr unsigned padMuteButton = 6;
constexpr unsigned padPauseButton = 7;

// Whether a button is down on any pad. Pads count only while the window has
// the focus, as keys do.
bool padButtonDown(bool focused, unsigned button)
{
    if (!focused)
        return false;
    for (unsigned pad = 0; pad < sf::Joystick::Count; ++pad)
        if (seam().isPadConnected(pad) && seam().isPadButtonPressed(pad, button))
            return true;
    return false;
}

// Where the gamepads push the foot: the left stick or the D-pad past the
// dead zone, on any pad.
struct PadPush {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
};

PadPush padPush(bool focused)
{
    PadPush push;
    for (unsigned pad = 0; focused && pad < sf::Joystick::Count; ++pad) {
        if (!seam().isPadConnected(pad))
            continue;
        const float x = seam().padAxis(pad, sf::Joystick::Axis::X);
        const float y = seam().padAxis(pad, sf::Joystick::Axis::Y);
        const float dpadX = seam().padAxis(pad, sf::Joystick::Axis::PovX);
        const float dpadUp = seam().padAxis(pad, sf::Joystick::Axis::PovY) * platform::padPovYUp;
        push.up = push.up || y < -padDeadZone || dpadUp > padDeadZone;
        push.down = push.down || y > padDeadZone || dpadUp < -padDeadZone;
        push.left = push.left || x < -padDeadZone || dpadX < -padDeadZone;
        push.right = push.right || x > padDeadZone || dpadX > padDeadZone;
    }
    return push;
}

// P (or Start) and M (or Back) are toggles, taken from the presses the
// window is told of: a tap shorter than a frame still counts, and a key
// held (its repeats are turned off) or still down when the focus comes back
// counts once, or not at all.
void togglePause(KWELFoot& game)
{
    if (!game.stopped)
        game.pausedByPlayer = !game.pausedByPlayer;
}

void toggleMute(KWELFoot& game)
{
    game.muted = !game.muted;
    // Silence at once: the cues already sounding stop too, for good.
    if (game.muted)
        seam().stopCues();
}

// A running game holds still while the window has no focus, so that a
// player called away loses nothing, and from P until P again (or a click).
// A stopped game has nothing to hold. Nor is it ever paused by the player:
// P and a pad pulled out pause only a running game, and a game ends only in
// a frame that is not paused. While paused, both game clocks stand still, so
// the time away is not counted, and the cues sounding hold still with them.
void followPause(KWELFoot& game, bool focused)
{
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

// What the events of a frame ask for that is done once they are all read.
struct Asked {
    bool resize = false;
    bool switchScreen = false;
};

// A resize. Every one is stored, but the window is sized once a frame, once
// the events are read: sizing it inside a burst of resize events makes X11
// answer with more of them, without end. The size is saved once it has
// settled, or at quit.
void takeResize(KWELFoot& game, sf::Vector2u size, Asked& asked)
{
    // The screen's size is no window size to keep: the field is fitted to
    // it, and the record file keeps the window's.
    if (game.fullscreen) {
        fitView(game, size);
        return;
    }
    // Through a float and back, as the game has always taken the size: every
    // size a screen can have comes back unchanged.
    const auto width = static_cast<std::uint32_t>(static_cast<float>(size.x));
    const auto height = static_cast<std::uint32_t>(static_cast<float>(size.y));
    // X11 reports the window's first size as a resize, and echoes the size
    // the game set itself; neither is the player resizing.
    if (width == game.windowWidth && height == game.windowHeight)
        return;
    game.resized = true;
    game.windowWidth = width;
    game.windowHeight = height;
    game.sizeUnsaved = true;
    game.sizeChangedAt = seam().now();
    asked.resize = true;
}

void takeKeyPress(KWELFoot& game, const GameEvent& event, Asked& asked)
{
    if (event.key == sf::Keyboard::Key::P)
        togglePause(game);
    else if (event.key == sf::Keyboard::Key::M)
        toggleMute(game);
    else if (event.key == sf::Keyboard::Key::F11 || (event.key == sf::Keyboard::Key::Enter && event.alt))
        asked.switchScreen = !asked.switchScreen;
}

// SFML tells of a gamepad's buttons whatever has the focus.
void takePadButton(KWELFoot& game, unsigned button, bool focused)
{
    if (!focused)
        return;
    if (button == padPauseButton)
        togglePause(game);
    else if (button == padMuteButton)
        toggleMute(game);
}

void takeEvent(KWELFoot& game, const GameEvent& event, bool focused, Asked& asked)
{
    switch (event.type) {
    case GameEvent::Type::Closed:
        quit(game);
        break;
    case GameEvent::Type::Resized:
        takeResize(game, event.size, asked);
        break;
    case GameEvent::Type::MouseButtonPressed:
        // "P or click to play on"; a click on a window that has lost the
        // focus gives it back, which ends that pause by itself.
        game.pausedByPlayer = false;
        break;
    case GameEvent::Type::KeyPressed:
        takeKeyPress(game, event, asked);
        break;
    case GameEvent::Type::PadButtonPressed:
        takePadButton(game, event.button, focused);
        break;
    case GameEvent::Type::PadDisconnected:
        // A pad that drops out is a player who lost control. Plugging it in
        // again does not say they are ready, so they play on themselves.
        if (!game.stopped)
            game.pausedByPlayer = true;
        break;
    case GameEvent::Type::PadConnected:
    case GameEvent::Type::Other:
        break;
    }
}

void switchScreenIfAsked(KWELFoot& game, const Asked& asked)
{
    // Making the window anew must not bring back one the player closed.
    if (asked.switchScreen && game.window->isOpen())
        switchFullscreen(game);
}

// Only a window is sized. A resize read in the frame that goes fullscreen
// was the window's: it is kept (and saved) for the window, which comes back
// at that size, and never laid on the screen.
void sizeWindowIfAsked(KWELFoot& game, const Asked& asked)
{
    if (asked.resize && !game.fullscreen)
        game.window->setSize({game.windowWidth, game.windowHeight});
}

void startIfAsked(KWELFoot& game, bool focused)
{
    if (game.stopped && (keyDown(focused, sf::Keyboard::Key::Space) || padButtonDown(focused, padPlayButton)))
        game.restartGame();
}

void quitIfAsked(KWELFoot& game, bool focused)
{
    if (keyDown(focused, sf::Keyboard::Key::Escape))
        quit(game);
}

} // namespace

void playCue(const KWELFoot& game, const sf::SoundBuffer& buffer)
{
    if (!game.muted)
        seam().playCue(buffer);
}

void KWELFoot::processEvents()
{
    const bool focused = seam().hasFocus(*window);
    Asked asked;
    GameEvent event;
    while (seam().pollEvent(*window, event))
        takeEvent(*this, event, focused, asked);
    switchScreenIfAsked(*this, asked);
    sizeWindowIfAsked(*this, asked);
    followUpSaves(*this);
    startIfAsked(*this, focused);
    quitIfAsked(*this, focused);
    followPause(*this, focused);
    // Nothing moves: paused, or no game runs and the player is elsewhere.
    stillPicture = paused || (stopped && !focused);
}

void KWELFoot::moveFoot()
{
    // Keys and pads side by side, in one order of priority.
    const bool focused = seam().hasFocus(*window);
    const PadPush pad = padPush(focused);
    if (pad.up || keyDown(focused, sf::Keyboard::Key::Up))
        stepY = -footSpeed;
    else if (pad.down || keyDown(focused, sf::Keyboard::Key::Down))
        stepY = footSpeed;
    else if (pad.left || keyDown(focused, sf::Keyboard::Key::Left))
        stepX = -footSpeed;
    else if (pad.right || keyDown(focused, sf::Keyboard::Key::Right))
        stepX = footSpeed;

    moveFootBy(*this, stepX, stepY);

    // All four test the position read once, before any of them: the foot
    // moves along one axis a frame from inside the field, so one holds at most.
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
