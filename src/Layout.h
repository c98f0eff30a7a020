#pragma once

#include "Tuning.h"

#include <SFML/Graphics/Vertex.hpp>

#include <cstdint>
#include <vector>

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
// field, a third of it, three quarters of it, in turn.
constexpr float gapCentre(std::int32_t placement, std::uint32_t fieldWidth)
{
    const float width = static_cast<float>(fieldWidth);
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
constexpr float footHomeX(std::uint32_t fieldWidth, float footWidth)
{
    return static_cast<float>(fieldWidth) * 0.5f - footWidth * 0.5f;
}
inline constexpr float footHomeY = 0;

// The barrier put back at the bottom: its top a barb's and a foot's height
// above the bottom edge, the two barbs either side of the gap.
constexpr float placedBarrierY(std::uint32_t fieldHeight, float barbHeight, float footHeight)
{
    return static_cast<float>(fieldHeight) - barbHeight - footHeight;
}
constexpr float leftBarbX(float gapX, float barbWidth, float gapWidth)
{
    return gapX - barbWidth - gapWidth * 0.5f;
}
constexpr float rightBarbX(float gapX, float gapWidth)
{
    return gapWidth * 0.5f + gapX;
}

// The target orthotic under a gap centred at `gapCentreX`, in the bottom row.
constexpr float targetXUnder(float gapCentreX)
{
    return gapCentreX - targetLeftOfGap;
}
constexpr float targetRowY(std::uint32_t fieldHeight, float footHeight)
{
    return static_cast<float>(fieldHeight) - footHeight;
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
// The dark ring round each HUD letter, in pixels of the field.
inline constexpr float hudOutlineThickness = 2.5f;
inline constexpr float hudY = fieldHeight - 30;
inline constexpr float livesX = 5;
inline constexpr float scoreX = fieldWidth * 0.25f;
inline constexpr float recordX = fieldWidth * 2 / 3;

// The help on the start screen, a third of the way down.
inline constexpr const char* helpLines = "Press SPACE bar to restart\n"
                                         "Use arrow/cursor keys to play\n"
                                         "Brimwick's\n"
                                         "KWEL Pebblor\n"
                                         "(c) 2023 Brimwick\n"
                                         "Version 1.0, Build 1.0\n"
                                         "\n"
                                         "You can resize window.";
inline constexpr unsigned helpCharacterSize = 30;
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

// In fullscreen the floor carries on beside the field, and a steel frame
// lies round the field on it, drawn beside the field alone: the field's own
// pixels stay the game's, and the barrier's ends go under the frame. The
// frame's bands from the field's edge outwards, in pixels of the field, each
// in one colour on the frame's left and top sides and another on its right
// and bottom: the light comes from the upper left, so the outer bevel is lit
// on the left and top and the inner one, sloping down to the field, on the
// right and bottom.
struct FrameBand {
    float width;
    sf::Color leftAndTop;
    sf::Color rightAndBottom;
};
inline const FrameBand frameBands[] = {
    {2, sf::Color(34, 38, 44), sf::Color(160, 170, 182)},
    {9, sf::Color(84, 92, 103), sf::Color(84, 92, 103)},
    {2, sf::Color(160, 170, 182), sf::Color(34, 38, 44)},
    {1.5f, sf::Color(12, 14, 17), sf::Color(12, 14, 17)},
};
inline float frameWidth()
{
    float width = 0;
    for (const FrameBand& band : frameBands)
        width += band.width;
    return width;
}
// The frame's soft shadow on the floor to its right and below it, as dark
// as this next to the frame and gone this far out.
inline const sf::Color frameShadow(0, 0, 0, 80);
inline constexpr float frameShadowWidth = 8;
// Next to the frame the floor is as bright as in the field, so no seam shows
// between them; it darkens evenly towards the screen's edges, where its
// colours are multiplied by this.
inline const sf::Color surroundingsEdgeShade(120, 120, 120);

// What is drawn over the floor beside the field on a screen that shows
// `shown` pixels of the field at its scale, the field in the middle: the
// floor darkening outwards, the frame's shadow and the frame, as triangles,
// back to front.
inline std::vector<sf::Vertex> fullscreenFrame(sf::Vector2f shown)
{
    std::vector<sf::Vertex> triangles;
    // A quadrilateral a b c d, the colour going from `ab` along a b to `cd`
    // along c d.
    const auto quad = [&](sf::Vector2f a, sf::Vector2f b, sf::Vector2f c, sf::Vector2f d, sf::Color ab,
                          sf::Color cd) {
        const sf::Vertex corners[] = {{a, ab}, {b, ab}, {c, cd}, {d, cd}};
        for (const int corner : {0, 1, 2, 0, 2, 3})
            triangles.push_back(corners[corner]);
    };
    const float w = fieldWidth, h = fieldHeight;
    const float mx = (shown.x - w) * 0.5f, my = (shown.y - h) * 0.5f;
    const float out = frameWidth();
    const sf::Color clear(0, 0, 0, 0);
    const sf::Color edge(0, 0, 0, static_cast<std::uint8_t>(255 - surroundingsEdgeShade.r));
    if (mx > out) {
        quad({-mx, -my}, {-mx, h + my}, {-out, h + my}, {-out, -my}, edge, clear);
        quad({w + mx, -my}, {w + mx, h + my}, {w + out, h + my}, {w + out, -my}, edge, clear);
    }
    if (my > out) {
        quad({-mx, -my}, {w + mx, -my}, {w + mx, -out}, {-mx, -out}, edge, clear);
        quad({-mx, h + my}, {w + mx, h + my}, {w + mx, h + out}, {-mx, h + out}, edge, clear);
    }
    const float s = frameShadowWidth;
    quad({w + out, s - out}, {w + out, h + out}, {w + out + s, h + out + s}, {w + out + s, s - out},
         frameShadow, clear);
    quad({s - out, h + out}, {w + out, h + out}, {w + out + s, h + out + s}, {s - out, h + out + s},
         frameShadow, clear);
    float i = 0;
    for (const FrameBand& band : frameBands) {
        const float o = i + band.width;
        quad({-o, -o}, {-i, -i}, {-i, h + i}, {-o, h + o}, band.leftAndTop, band.leftAndTop);
        quad({-o, -o}, {w + o, -o}, {w + i, -i}, {-i, -i}, band.leftAndTop, band.leftAndTop);
        quad({w + i, -i}, {w + o, -o}, {w + o, h + o}, {w + i, h + i}, band.rightAndBottom,
             band.rightAndBottom);
        quad({-i, h + i}, {w + i, h + i}, {w + o, h + o}, {-o, h + o}, band.rightAndBottom,
             band.rightAndBottom);
        i = o;
    }
    return triangles;
}

} // namespace layout
