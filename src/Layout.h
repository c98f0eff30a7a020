#pragma once

#include "Tuning.h"

#include <SFML/Graphics/Text.hpp>

#include <cstdint>

// Where the game draws what it shows and how large, in pixels of the
// play-field, and the words it writes. The game lays itself out from these;
// the bench's floor draws the same start screen from them, and the build
// writes them out for the play tests (tests/e2e/facts.cpp), which find what
// they look at by them.
namespace layout {

// A sprite's place (its top-left corner) and drawn size.
struct Box {
    float left;
    float top;
    float width;
    float height;
};

inline constexpr float fieldWidth = static_cast<float>(playFieldWidth);
inline constexpr float fieldHeight = static_cast<float>(playFieldHeight);

// Drawn sizes. The foot's is footSize and the orthotics are as large; the
// background covers the field; a barb spans the field less a foot's width,
// so that the gap between the two can go anywhere.
inline constexpr float barbWidth = fieldWidth - footSize;
inline constexpr float barbHeight = static_cast<float>(playFieldHeight / fieldHeightsPerBarb);
inline constexpr float gapWidth = footSize * gapWidthInFeet;

// Where the moves put things, on a field and with a foot of the sizes given.

// The x of the gap's centre for a placement counter: the middle of the
// field, a third of it, three quarters of it, in turn. Three quarters, not
// a quarter: these are the game's columns, which players learn.
constexpr float gapCentre(std::int32_t placement, std::uint32_t fieldPixelsWide)
{
    const float width = static_cast<float>(fieldPixelsWide);
    switch (placement % 3) {
    case 1:
        return width / 3;
    case 2:
        return width * 3 * 0.25f;
    default:
        return width * 0.5f;
    }
}

// The foot's home: the top of the field, in the middle.
constexpr float footHomeX(std::uint32_t fieldPixelsWide, float footWidth)
{
    return static_cast<float>(fieldPixelsWide) * 0.5f - footWidth * 0.5f;
}
inline constexpr float footHomeY = 0;

// The barrier put back at the bottom: its top a barb's and a foot's height
// above the bottom edge, the two barbs either side of the gap.
constexpr float placedBarrierY(std::uint32_t fieldPixelsHigh, float barbDrawnHeight, float footHeight)
{
    return static_cast<float>(fieldPixelsHigh) - barbDrawnHeight - footHeight;
}
constexpr float leftBarbX(float gapX, float barbDrawnWidth, float gapDrawnWidth)
{
    return gapX - barbDrawnWidth - gapDrawnWidth * 0.5f;
}
constexpr float rightBarbX(float gapX, float gapDrawnWidth)
{
    return gapDrawnWidth * 0.5f + gapX;
}

// The target orthotic under a gap centred at `gapCentreX`, in the bottom row.
constexpr float targetXUnder(float gapCentreX)
{
    return gapCentreX - targetLeftOfGap;
}
constexpr float targetRowY(std::uint32_t fieldPixelsHigh, float footHeight)
{
    return static_cast<float>(fieldPixelsHigh) - footHeight;
}

// The start screen's sprites: the barrier at the bottom with its gap in the
// middle column, the foot at home with its orthotic over it (not shown until
// a catch), the target under the gap, the zapp parked.
namespace startScreen {
inline constexpr float gapX = gapCentre(0, playFieldWidth);
inline constexpr float barrierY = placedBarrierY(playFieldHeight, barbHeight, footSize);

inline constexpr Box background{0, 0, fieldWidth, fieldHeight};
inline constexpr Box foot{footHomeX(playFieldWidth, footSize), footHomeY, footSize, footSize};
inline constexpr Box wornOrthotic = foot;
inline constexpr Box targetOrthotic{targetXUnder(gapX), targetRowY(playFieldHeight, footSize), footSize,
                                    footSize};
inline constexpr Box leftBarb{leftBarbX(gapX, barbWidth, gapWidth), barrierY, barbWidth, barbHeight};
inline constexpr Box rightBarb{rightBarbX(gapX, gapWidth), barrierY, barbWidth, barbHeight};
inline const Box zapp{zappParking.x, zappParking.y, zappWidth, zappHeight};
} // namespace startScreen

// What a frame shows, back to front: each covers those before it. The help
// shows only while no game runs. (The game draws its pause notice over all
// of them while paused, and in fullscreen the floor beside the field under
// them.)
enum class Shown {
    Background,
    Zapp,
    LeftBarb,
    RightBarb,
    Foot,
    WornOrthotic,
    TargetOrthotic,
    ScoreText,
    LivesText,
    RecordText,
    HelpText,
};
inline constexpr Shown drawOrder[] = {
    Shown::Background, Shown::Zapp,         Shown::LeftBarb,       Shown::RightBarb,
    Shown::Foot,       Shown::WornOrthotic, Shown::TargetOrthotic, Shown::ScoreText,
    Shown::LivesText,  Shown::RecordText,   Shown::HelpText,
};

// The HUD: three texts along the bottom edge, each a label and a number.
inline constexpr const char* livesLabel = "Lives:";
inline constexpr const char* scoreLabel = "Score:";
inline constexpr const char* recordLabel = "Record:";
inline constexpr unsigned hudCharacterSize = 25;
// Drawn bold: the font's regular strokes are thin for small coloured letters
// on a dark band.
inline constexpr std::uint32_t hudStyle = sf::Text::Bold;
// The dark ring round each HUD letter, in pixels of the field.
inline constexpr float hudOutlineThickness = 2.5f;
inline constexpr float hudY = fieldHeight - 30;
inline constexpr float livesX = 5;
inline constexpr float scoreX = fieldWidth * 0.25f;
inline constexpr float recordX = fieldWidth * 2 / 3;

// The help on the start screen, a third of the way down. Its copyright and
// version lines are the build's, so only Layout.cpp sees the headers the
// build writes.
extern const char* const helpLines;
inline constexpr unsigned helpCharacterSize = 30;
// The help is white over the floor's grain: ringed dark as the HUD is, it
// reads over the boards' light and dark streaks alike.
inline constexpr float helpOutlineThickness = 2.0f;
inline constexpr float helpX = 70;
inline constexpr float helpY = fieldHeight / 3;

// The notice that some files are missing, halfway down, and the pause notice:
// two lines centred across the field, around its middle. Both take the HUD's
// character size.
inline constexpr const char* missingFilesLines =
    "Error: some files are missing.\nCheck integrity of folders and files.\nOr download the package again.";
inline constexpr float missingFilesX = 20;
inline constexpr float missingFilesY = fieldHeight * 0.5f;
inline constexpr const char* pausedLine = "Paused";
inline constexpr const char* playOnLine = "P or click to play on";
inline constexpr float pauseNoticeMiddle = fieldHeight * 0.5f;

} // namespace layout
