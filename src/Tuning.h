#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>

// The numbers that make the game play as it does. Distances are in pixels
// of the play-field, times in seconds unless a name says otherwise.

// The play-field, and the window that first shows it whole. Resizing the
// window stretches the picture; the game goes on working in these pixels.
inline constexpr std::uint32_t playFieldWidth = 500;
inline constexpr std::uint32_t playFieldHeight = 800;
// The frame-rate limit of the shipped game, in frames a second.
inline constexpr unsigned framesPerSecond = 60;
// How often a picture that holds still (paused, or the start screen behind
// another window) is shown again, in frames a second: seldom enough that it
// costs a small part of playing, often enough that a window uncovered shows
// its old corner only for a moment.
inline constexpr unsigned stillFramesPerSecond = 3;

// The foot, and with it the orthotics, which are as large. The gap, the
// barbs and the foot's home are laid out from its width.
inline constexpr float footSize = 100.0f;
// How far an arrow key moves the foot, in pixels a frame.
inline constexpr float footSpeed = 3.0f;
// A gamepad's stick or D-pad moves the foot as an arrow key does once it is
// pushed further than this from the middle, of the 100 of its travel: a
// stick at rest, or worn, never moves it.
inline constexpr float padDeadZone = 50.0f;

// A game.
inline constexpr std::int32_t startingLives = 5;
inline constexpr float firstStepInterval = 1.0f;
// Every fifth catch gives a life back and shortens the barrier's step
// interval, down to the fastest; the fifth also arms the zapp.
inline constexpr std::int32_t catchesPerBonus = 5;
inline constexpr float stepIntervalCut = 0.1f;
inline constexpr float fastestStepInterval = 0.1f;

// Points for a catch, by the catches made before it in this game: from
// `caughtBefore` catches on, a catch scores `points`. The step after 400 is
// 500.
struct CatchPoints {
    std::int32_t caughtBefore;
    std::int32_t points;
};
inline constexpr CatchPoints catchPointsTable[] = {
    {0, 100}, {5, 150}, {15, 200}, {25, 250}, {35, 300}, {45, 350}, {55, 400}, {65, 500},
};

// The orthotics' tints, by the catches of the game so far, modulo ten.
inline const std::array<sf::Color, 10> tintPalette = {
    sf::Color::Magenta,
    sf::Color(0, 0, 255, 255),
    sf::Color(255, 0, 0, 255),
    sf::Color(0, 255, 0, 255),
    sf::Color(0, 155, 155, 255),
    sf::Color(155, 155, 0, 255),
    sf::Color(100, 100, 255, 255),
    sf::Color(155, 0, 155, 255),
    sf::Color(128, 128, 64, 255),
    sf::Color(200, 128, 64, 255),
};

// A catch needs the foot within this many pixels of the target on both
// axes. The foot then flies home this many pixels a frame, until it stands
// no lower than the top.
inline constexpr float catchReach = 3.0f;
inline constexpr float flyBackSpeed = 10.0f;
inline constexpr float flyBackTop = 0.1f;

// The barrier: a barb is a sixteenth of the field high, and the gap between
// the two barbs a foot and a half wide. Each step rises and sways sideways:
// six steps right, four left, over and over (before the sign is chosen). The
// sway happens to be as long as the rise; each tunes its own motion.
inline constexpr std::uint32_t fieldHeightsPerBarb = 16;
inline constexpr float gapWidthInFeet = 1.5f;
inline constexpr float barrierRise = 21.0f;
inline constexpr float swayDistance = 21.0f;
inline constexpr std::int32_t swayCycleLength = 10;
inline constexpr std::int32_t swayRightSteps = 6;
// How hard the edges push a barrier that sways too far back to the middle.
inline constexpr float edgePush = 10.5f;

// The zapp, shown in the gap at one armed step in this many.
inline constexpr float zappWidth = 100.0f;
inline constexpr float zappHeight = 25.0f;
inline constexpr long zappOneStepIn = 10;
// Where the zapp waits, far outside the field, while it is not shown.
inline const sf::Vector2f zappParking{-10000.0f, -10000.0f};

// The target orthotic stands this far left of the gap's centre when it is
// placed, and wanders this far sideways once a second. 40, not the 50 that
// would centre it: a foot brought straight down the middle of the gap lands
// 10 pixels left of it, so every catch takes a last steer, as it always has.
inline constexpr float targetLeftOfGap = 40.0f;
inline constexpr float wanderDistance = 20.0f;
inline constexpr float wanderInterval = 1.0f;

// The window's size is saved once it has held still this long: a drag of
// its edge sends a new size every frame. A save that finds the record file
// held by another program (on Windows) tries again for this long at most.
inline constexpr float sizeSettleTime = 0.25f;
inline constexpr float saveWaitLimit = 1.0f;
// How often a save that waits tries again when no frame comes to try it (the
// game quits, or its picture holds still), in milliseconds.
inline constexpr long saveRetryMillis = 20;

// How long the missing-files notice stands before the window closes, in
// milliseconds.
inline constexpr long missingFilesNoticeMillis = 5000;
