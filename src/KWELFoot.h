#pragma once

#include "Seam.h"
#include "SfmlCompat.h"
#include "Tuning.h"
#include "platform/Platform.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Time.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

// The barrier's sway pattern: where the barrier is in its cycle of steps to
// either side, and the move of the last step. It lives as long as the game
// object, set at the start of the run: a new barrier or a new game goes on
// where the last step left it.
struct BarrierSway {
    std::int32_t swayCount = 0;
    float swayBase = 0.0f;
    float swayDX = 0.0f;
};

// The whole game: one object, driven once per frame by processEvents,
// update and render (runLoopPass). Positions are in pixels of the play-field
// (Tuning.h).
//
// startRun (Start.cpp) gives most fields their first values; Start.cpp says
// which ones the constructor sets instead, and why. restartGame starts each
// game.
//
// The member functions are the game's named steps, and each rule lives in the
// step it belongs to. The free functions after the class are the moves that
// several steps make alike (Moves.cpp), or that one file's steps share.
class KWELFoot {
public:
    KWELFoot();
    ~KWELFoot();
    KWELFoot(const KWELFoot&) = delete;
    KWELFoot& operator=(const KWELFoot&) = delete;

    void processEvents();
    void render();
    void update();
    void moveFoot();
    void stepBarrier();
    void showMissingFiles();
    void placeBarrier();
    void nextTint();
    void saveSettings();
    void checkCollisions();
    void restartGame();

    // The game's counters: `lives`, `score` and `caught` belong to the game
    // being played; `record`, the best score, to every game, and comes from
    // the record file.
    std::int32_t lives;
    std::int32_t score;
    std::int32_t caught;
    std::int32_t record;
    // A shared pointer, made with make_shared, though the game object alone
    // owns it and never hands it out: the object keeps the fields and types
    // it was made with (docs/decisions.md).
    std::shared_ptr<sf::RenderWindow> window;
    // The foot's move in this frame, by footSpeed or none; 0 between frames.
    float stepY;
    float stepX;
    // Where the foot starts and goes back to after a hit or a catch.
    float footHomeX;
    float footHomeY;
    // Where the target orthotic stands.
    float targetX;
    float targetY;

    // The pictures, and the sprites that show them. The textures are declared
    // first, so that they outlive the sprites.
    sf::Texture backgroundTexture;
    sf::Texture footTexture;
    sf::Texture orthoticTexture;
    sf::Texture barbTexture;
    sf::Texture zappTexture;
    // Shared pointers, as the window is and for the same reason; the tests'
    // helpers take the sprites as shared pointers.
    std::shared_ptr<sf::Sprite> background;
    std::shared_ptr<sf::Sprite> foot;
    std::shared_ptr<sf::Sprite> wornOrthotic;
    std::shared_ptr<sf::Sprite> targetOrthotic;
    std::shared_ptr<sf::Sprite> leftBarb;
    std::shared_ptr<sf::Sprite> rightBarb;
    std::shared_ptr<sf::Sprite> zapp;
    // No game runs: nothing moves and the help text shows.
    bool stopped;

    // The texts, after the font they use: the HUD along the bottom, the help
    // of the start screen, the missing-files notice.
    sf::Font font;
    sf::Text livesText = sfml::makeText(font);
    sf::Text scoreText = sfml::makeText(font);
    sf::Text recordText = sfml::makeText(font);
    sf::Text helpText = sfml::makeText(font);
    sf::Text errorText = sfml::makeText(font);

    // Pacing: seconds between two barrier steps, the target's sideways step
    // in pixels, and the two clocks. `elapsed` is the last reading of either.
    float stepInterval;
    float wanderStep;
    sf::Time elapsed;
    GameClock stepClock;
    GameClock wanderClock;

    // The play-field, its size fixed for the whole run, and the window's
    // size in screen pixels as the last resize left it. `resized` is set by
    // the first resize of the run and never cleared: from then on a save
    // writes the window's size instead of the field's.
    std::uint32_t fieldWidth;
    std::uint32_t fieldHeight;
    bool resized;
    std::uint32_t windowWidth;
    std::uint32_t windowHeight;

    // The cues' sounds, owned by the game object alone: made with new by
    // loadSounds and deleted by releaseSounds (AssetLoading.cpp). Plain
    // pointers because the object keeps the fields and types it was made with;
    // the one delete comes after the voices have let go of the sounds.
    sf::SoundBuffer* startSound;
    sf::SoundBuffer* stepSound;
    sf::SoundBuffer* passSound;
    sf::SoundBuffer* catchSound;
    sf::SoundBuffer* hitSound;
    sf::SoundBuffer* zappSound;
    // Pixels the barrier rises at each step.
    float riseStep;
    // The record file, open only inside one read or one save.
    std::FILE* settingsFile;

    // Drawn sizes in pixels: the foot's, from which the rest of the layout
    // is made, and the two orthotics', as large.
    float footWidth;
    float footHeight;
    float wornWidth;
    float wornHeight;
    float targetWidth;
    float targetHeight;

    // The barrier: each barb's drawn size, the gap between them, and where
    // it stands. `gapX` has two meanings. placeBarrier sets it to the gap's
    // centre. A barrier step sets it half a foot left of the right barb, half
    // a gap less half a foot (25 pixels) right of the centre; the edge push
    // and the zapp's place reckon the centre back from it (steppedGapCentre,
    // Barrier.cpp; docs/decisions.md). `barrierY` is the barrier's top edge.
    float barbWidth;
    float barbHeight;
    float gapWidth;
    float gapX;
    float barrierY;

    // The colour nextTint chose last.
    sf::Color tint;
    // 1 once the pass cue has sounded since the last catch or restart, so
    // that it sounds once however often the foot crosses the barrier; else 0.
    std::int32_t passSounded;
    // The column counter: one up at each catch, 0 at a restart. Modulo 3 it
    // chooses the column of the gap and of the target.
    std::int32_t placement;
    // The zapp may show in the gap: from the fifth catch of a game on.
    bool zappArmed;

    // The player's comforts, kept for the run only. A running game is paused
    // while the window has no focus, and from P until P again or a click.
    bool paused;
    bool pausedByPlayer;
    bool muted;
    sf::Text pausedText = sfml::makeText(font);
    sf::Text playOnText = sfml::makeText(font);
    // The picture holds still while paused, and on the start screen while
    // the window has no focus: the loop then shows it a few times a second,
    // the last time at `stillShownAt`, and waits for the player in between
    // (Loop.cpp). Set with each reading of the events.
    bool stillPicture;
    sf::Time stillShownAt;

    // Saves that wait a moment. A drag of the window's edge sends a new size
    // every frame: the size is saved once it has held still since
    // `sizeChangedAt` (and at quit). On Windows, a save whose new file found
    // the old one held by another program keeps it in `waitingSave`, and
    // tries again on later frames from `saveWaitingSince` on.
    bool sizeUnsaved;
    sf::Time sizeChangedAt;
    platform::Rewrite waitingSave;
    sf::Time saveWaitingSince;

    // The whole screen instead of a window (F11, Alt+Enter), for the run
    // only, and where the window stood before it. Its size is the window's
    // size as the last resize left it.
    bool fullscreen;
    sf::Vector2i windowedPosition;
    // In fullscreen the field keeps its own shape in the middle of the
    // screen (`fieldView`), and the floor carries on beside it, framed:
    // copies of the background in `surroundings` and over them the frame
    // round the field and the floor's darkening outwards (`frame`, as
    // triangles), drawn first through `screenView`, which shows the field's
    // pixels at the same scale over the whole screen. Empty in a window.
    sf::View fieldView;
    sf::View screenView;
    std::vector<sf::Sprite> surroundings;
    std::vector<sf::Vertex> frame;

    // The barrier's sway, which the barrier's steps carry on from game to
    // game.
    BarrierSway barrierSway;
};

// Where a window of the given size stands when centred on the desktop: each
// size halved in whole pixels, so a desktop smaller than the window gives
// negative coordinates.
sf::Vector2i centredWindowPosition(unsigned desktopWidth, unsigned desktopHeight, unsigned width,
                                   unsigned height);

// Points for the next catch, given the orthotics already caught this game.
std::int32_t catchPoints(std::int32_t caughtBefore);

// The HUD's colour, and the colour of a HUD text that shows something new:
// a record beaten, a life given back. Every HUD text is ringed in a dark
// outline, so that it reads over whatever passes beneath it, an orthotic of
// any tint among them.
inline const sf::Color hudColour = sf::Color::Cyan;
inline const sf::Color hudHighlight = sf::Color::Red;
inline const sf::Color hudOutline = sf::Color(16, 10, 6);

// Shows `label` followed by `value` in a HUD text, keeping its looks.
void refreshHud(sf::Text& text, const char* label, std::int32_t value);

// Fullscreen, or back to the window as it was (Window.cpp). SFML makes the
// window anew for either.
void switchFullscreen(KWELFoot& game);
// Shows the whole play-field in a window or screen of `size` pixels:
// stretched over a window, or in fullscreen in its own shape, centred, as
// large as leaves room for the frame all round it, with the floor carrying on
// beyond the frame and the texts drawn at the size they are shown.
void fitView(KWELFoot& game, sf::Vector2u size);

// One pass of the frame loop (Loop.cpp): the events, a step of the game and
// a frame. While the picture holds still the pass first waits for an event
// or for the next thing due, and shows a frame only when something changed
// what it shows, or a few times a second.
void runLoopPass(KWELFoot& game);

// The first values of most of the game object's fields (Start.cpp).
void startRun(KWELFoot& game);

// Starts a sound cue, unless the player has muted the game: a cue asked for
// while muted is not started, then or later (Input.cpp, beside the mute).
void playCue(const KWELFoot& game, const sf::SoundBuffer& buffer);

// The moves that several member functions make alike (Moves.cpp).

// Puts the foot, and the worn orthotic with it, at (x, y); moves both.
void putFoot(KWELFoot& game, float x, float y);
void moveFootBy(KWELFoot& game, float dx, float dy);
// Sends the foot and the worn orthotic home, to the top of the field in the
// middle.
void sendFootHome(KWELFoot& game);
// Puts the barrier back at the bottom of the field (placeBarrier), and
// parks the zapp that goes with it.
void placeBarrierAndParkZapp(KWELFoot& game);
// Places the target orthotic in the bottom row, under a gap centred at
// `gapCentreX`.
void placeTargetUnder(KWELFoot& game, float gapCentreX);

// The saves that wait (Settings.cpp). followUpSaves makes those that are
// due, once a frame; finishSaves makes every one still waiting, when the
// game quits.
void followUpSaves(KWELFoot& game);
void finishSaves(KWELFoot& game);
// When followUpSaves next has a save to make or to try again, if any waits.
std::optional<sf::Time> nextSaveDue(const KWELFoot& game);
