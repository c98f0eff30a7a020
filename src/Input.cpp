// Window events, the keyboard and gamepads, the pause and mute, and fullscreen.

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

// The gamepad's buttons, on the common layout (Xbox-style, XInput, and
// Linux's driver for such pads): the first face button starts a game as
// SPACE does, Start pauses as P does, Back mutes as M does.
constexpr unsigned padStartButton = 0;
constexpr unsigned padBackButton = 6;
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
    // of them, without end. The size is saved once it has settled, or at
    // quit.
    bool resizedThisFrame = false;
    bool switchScreen = false;
    // SFML tells of a gamepad's buttons whatever has the focus.
    const bool focused = seam().hasFocus(*window);
    GameEvent event;
    while (seam().pollEvent(*window, event)) {
        if (event.type == GameEvent::Type::Closed) {
            quit(*this);
        } else if (event.type == GameEvent::Type::Resized && fullscreen) {
            // The screen's size is no window size to keep: the field is
            // fitted to it, and the record file keeps the window's.
            fitView(*this, event.size);
        } else if (event.type == GameEvent::Type::Resized) {
            // Through a float and back, as the game has always taken the size:
            // every size a screen can have comes back unchanged.
            const auto width = static_cast<std::uint32_t>(static_cast<float>(event.size.x));
            const auto height = static_cast<std::uint32_t>(static_cast<float>(event.size.y));
            // X11 reports the window's first size as a resize, and echoes the
            // size the game set itself; neither is the player resizing.
            if (width == windowWidth && height == windowHeight)
                continue;
            resized = true;
            windowWidth = width;
            windowHeight = height;
            resizedThisFrame = true;
            sizeUnsaved = true;
            sizeChangedAt = seam().now();
        } else if (event.type == GameEvent::Type::MouseButtonPressed) {
            // "P or click to play on"; a click on a window that has lost the
            // focus gives it back, which ends that pause by itself.
            pausedByPlayer = false;
        } else if (event.type == GameEvent::Type::KeyPressed) {
            if (event.key == sf::Keyboard::Key::P)
                togglePause(*this);
            else if (event.key == sf::Keyboard::Key::M)
                toggleMute(*this);
            else if (event.key == sf::Keyboard::Key::F11 ||
                     (event.key == sf::Keyboard::Key::Enter && event.alt))
                switchScreen = !switchScreen;
        } else if (event.type == GameEvent::Type::PadButtonPressed && focused) {
            if (event.button == padPauseButton)
                togglePause(*this);
            else if (event.button == padBackButton)
                toggleMute(*this);
        } else if (event.type == GameEvent::Type::PadDisconnected && !stopped) {
            // As when the player is called away; but a pad plugged in again
            // does not say the player is ready: they play on themselves.
            pausedByPlayer = true;
        }
    }
    // Making the window anew must not bring back one the player closed.
    if (switchScreen && window->isOpen())
        switchFullscreen(*this);
    if (resizedThisFrame)
        window->setSize({windowWidth, windowHeight});
    followUpSaves(*this);

    if (stopped && (keyDown(focused, sf::Keyboard::Key::Space) || padButtonDown(focused, padStartButton)))
        restartGame();
    if (keyDown(focused, sf::Keyboard::Key::Escape))
        quit(*this);
    followPause(*this, focused);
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
