#pragma once

#include "Seam.h"
#include "Tuning.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Time.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>

// The whole game: one object, driven once per frame by processEvents,
// update and render. Positions are in pixels of the 500 x 800 play-field.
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

    std::int32_t lives;
    std::int32_t score;
    std::int32_t caught;
    std::int32_t record;
    std::shared_ptr<sf::RenderWindow> window;
    float stepY;
    float stepX;
    float footHomeX;
    float footHomeY;
    float targetX;
    float targetY;
    sf::Texture backgroundTexture;
    sf::Texture footTexture;
    sf::Texture orthoticTexture;
    sf::Texture barbTexture;
    sf::Texture zappTexture;
    std::shared_ptr<sf::Sprite> background;
    std::shared_ptr<sf::Sprite> foot;
    std::shared_ptr<sf::Sprite> wornOrthotic;
    std::shared_ptr<sf::Sprite> targetOrthotic;
    std::shared_ptr<sf::Sprite> leftBarb;
    std::shared_ptr<sf::Sprite> rightBarb;
    std::shared_ptr<sf::Sprite> zapp;
    bool stopped;
    sf::Font font;
    sf::Text livesText;
    sf::Text scoreText;
    sf::Text recordText;
    sf::Text helpText;
    sf::Text errorText;
    float stepInterval;
    float wanderStep;
    sf::Time elapsed;
    GameClock stepClock;
    GameClock wanderClock;
    std::uint32_t fieldWidth;
    std::uint32_t fieldHeight;
    bool resized;
    std::uint32_t windowWidth;
    std::uint32_t windowHeight;
    sf::SoundBuffer* startSound;
    sf::SoundBuffer* stepSound;
    sf::SoundBuffer* passSound;
    sf::SoundBuffer* catchSound;
    sf::SoundBuffer* hitSound;
    sf::SoundBuffer* zappSound;
    float riseStep;
    std::FILE* settingsFile;
    float footWidth;
    float footHeight;
    float wornWidth;
    float wornHeight;
    float targetWidth;
    float targetHeight;
    float barbWidth;
    float barbHeight;
    float gapWidth;
    float gapX;
    float barrierY;
    sf::Color tint;
    std::int32_t passSounded;
    std::int32_t placement;
    bool zappArmed;

    // The player's comforts, kept for the run only. A running game is paused
    // while the window has no focus, and from P until P again or a click.
    bool paused;
    bool pausedByPlayer;
    bool pauseKeyWasDown;
    bool muted;
    bool muteKeyWasDown;
    sf::Text pausedText;
    sf::Text playOnText;
};

// The barrier's sway pattern. It belongs to the process, not to one game:
// a new barrier or a new game goes on where the last step left it.
struct BarrierSway {
    std::int32_t swayCount = 0;
    float swayBase = 0.0f;
    float swayDX = 0.0f;
};
extern BarrierSway barrierSway;

// Where a window of the given size stands when centred on the desktop.
// Halvings are unsigned and the differences wrap, so a desktop smaller than
// the window gives negative coordinates.
sf::Vector2i centredWindowPosition(unsigned desktopWidth, unsigned desktopHeight, unsigned width,
                                   unsigned height);

// Points for the next catch, given the orthotics already caught this game.
std::int32_t catchPoints(std::int32_t caughtBefore);

// The HUD's colour, and the colour of a HUD text that shows something new:
// a record beaten, a life given back.
inline const sf::Color hudColour = sf::Color::Cyan;
inline const sf::Color hudHighlight = sf::Color::Red;

// The labels of the HUD's three texts.
inline constexpr const char* livesLabel = "Lives:";
inline constexpr const char* scoreLabel = "Score:";
inline constexpr const char* recordLabel = "Record:";

// Shows `label` followed by `value` in a HUD text, keeping its looks.
void refreshHud(sf::Text& text, const char* label, std::int32_t value);

// The x of the gap's centre for a placement counter, as placeBarrier puts it.
float gapCentre(std::int32_t placement, std::uint32_t fieldWidth);

// The moves that several member functions make alike (Moves.cpp).

// The counters and the speed a game starts from, at start-up and at every
// restart.
void setStartingValues(KWELFoot& game);
// Puts the foot, and the worn orthotic with it, at (x, y); moves both.
void putFoot(KWELFoot& game, float x, float y);
void moveFootBy(KWELFoot& game, float dx, float dy);
// Sends the foot and the worn orthotic home, to the top of the field in the
// middle.
void sendFootHome(KWELFoot& game);
// Puts the barrier back at the bottom of the field (placeBarrier), and
// parks the zapp that goes with it.
void putBarrierBack(KWELFoot& game);
// Places the target orthotic in the bottom row, under a gap centred at
// `gapCentreX`.
void placeTargetUnder(KWELFoot& game, float gapCentreX);

// Starts a sound cue, unless the player has muted the game: a cue asked for
// while muted is not started, then or later.
void playCue(const KWELFoot& game, const sf::SoundBuffer& buffer);
