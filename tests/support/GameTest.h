#pragma once

#include "Expected.h"
#include "FakeSeam.h"
#include "KWELFoot.h"
#include "VoicePool.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A fresh working folder holding a copy of the shipped resources; the
// process works in it for the folder's lifetime.
class PlayFolder {
public:
    PlayFolder();
    ~PlayFolder();
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;

    std::filesystem::path path(const std::string& relative) const { return root / relative; }
    void write(const std::string& relative, const std::string& content) const;
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const { return std::filesystem::exists(path(relative)); }
    void remove(const std::string& relative) const { std::filesystem::remove(path(relative)); }

private:
    std::filesystem::path previous;
    std::filesystem::path root;
};

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

// Puts the foot right on the target: a catch when the rules next look.
void placeFootOnTheTarget(KWELFoot& game);
// A place in the open field, clear of the barrier, the target and the
// field's edges, from which the foot moves a step any way and touches nothing.
inline const sf::Vector2f inTheOpen(200, 300);

// Starts a game as the player does, with SPACE down for one pass of
// processEvents, and forgets the cues so far: the game runs, its step clock
// just restarted.
void startPlaying(KWELFoot& game, FakeSeam& seam);

// A game on the fake seam in its own folder, started by start() so that a
// test can prepare the folder first.
class GameTest : public ::testing::Test {
protected:
    // The game works in play-field pixels whatever the window's size, and
    // drawing a whole 500 x 800 frame on a software renderer costs a few
    // milliseconds. So the game's window is shrunk to 50 x 80 unless a test
    // needs it whole: for its size, or for pixels finer than a tenth.
    enum WindowSize { SmallWindow, FullSizeWindow };

    // Makes the game. The small window is sized directly, not through a
    // resize event, so `resized` and the size the game saves stay as they are.
    void start(WindowSize size = SmallWindow);
    // Makes the game and starts playing.
    void startPlaying();
    // Puts the foot, and the worn orthotic with it, where the test needs it.
    void placeFoot(float x, float y) { putFoot(*game, x, y); }
    void placeFoot(sf::Vector2f place) { putFoot(*game, place.x, place.y); }
    void placeFootOnTheTarget() { ::placeFootOnTheTarget(*game); }
    // Over the left barb, wherever it stands: a hit when the rules next look.
    void placeFootOnTheLeftBarb() { placeFoot(0, at(game->leftBarb).y); }
    // One pass of the frame loop, as the shipped game runs it: a frame,
    // unless the picture holds still (runLoopPass).
    void frame();
    void frames(int count);
    // Passes of the loop until the seam's clock has moved on by `span`;
    // returns the frames they showed.
    int passesFor(sf::Time span);
    // Frames for a third of a second: a new window size has held still long
    // enough to be saved.
    void settle() { frames(20); }
    // One frame with the key down, then one with it up again.
    void tap(sf::Keyboard::Key key);
    // A click on the window, told of in the next frame.
    void click();
    // Every frame shown from now on is copied, as the window shows it, into
    // `shown`.
    void keepEachFrameIn(sf::Image& shown);
    // The sprite's top-left corner.
    static sf::Vector2f at(const std::shared_ptr<sf::Sprite>& sprite) { return sprite->getPosition(); }

    FakeSeam fake;
    UseSeam useFake{fake};
    PlayFolder folder;
    sf::Texture captured;
    // For a test whose cues sound on OpenAL as in the shipped game
    // (fake.voices = &voices). It outlives `game`, which lets go of its
    // voices as it goes: a test that a failed ASSERT ends early ends cleanly.
    VoicePool voices;
    std::shared_ptr<KWELFoot> game;
};

// A sprite's rectangle on the play-field.
inline sfml::Edges bounds(const std::shared_ptr<sf::Sprite>& sprite)
{
    return sfml::edges(sprite->getGlobalBounds());
}
