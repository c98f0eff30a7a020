#pragma once

#include "Copyright.h"
#include "Tuning.h"
#include "Version.h"

#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <cmath>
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

// The help on the start screen, a third of the way down, a line of it to a
// line here. Its copyright and version lines are the build's.
// clang-format off
inline constexpr const char* helpLines = "Press SPACE bar to restart\n"
                                         "Use arrow/cursor keys to play\n"
                                         "Brimwick's\n"
                                         "KWEL Pebblor\n"
                                         "(c) " KWEL_COPYRIGHT_YEAR " " KWEL_COPYRIGHT_HOLDER "\n"
                                         KWEL_HELP_VERSION_LINE "\n"
                                         "\n"
                                         "You can resize window.";
// clang-format on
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

// In fullscreen the field is shown in its own shape, centred, as large as
// leaves this much of the screen round it on every side, in pixels of the
// field: room for a steel frame all the way round and a strip of the floor
// beyond it. fullscreenField gives its place on a screen of `screen`
// pixels, in whole pixels, so that the field's pixels and what is drawn
// round them meet without a gap.
inline constexpr float fullscreenMargin = 32;
inline Box fullscreenField(sf::Vector2f screen)
{
    const float scale = std::min(screen.x / (fieldWidth + 2 * fullscreenMargin),
                                 screen.y / (fieldHeight + 2 * fullscreenMargin));
    const float width = std::round(fieldWidth * scale), height = std::round(fieldHeight * scale);
    return {std::floor((screen.x - width) * 0.5f), std::floor((screen.y - height) * 0.5f), width, height};
}

// The floor carries on beyond the field, and the frame lies round the field
// on it, drawn beside the field alone: the field's own pixels stay the
// game's, and the barrier's ends go under the frame. The frame's bands from
// the field's edge outwards, in pixels of the field, each in one colour on
// the frame's left and top sides and another on its right and bottom: the
// light comes from the upper left, so the inner bevel, sloping down to the
// field, is lit on the right and bottom, the outer one on the left and top,
// and a groove runs round the middle of the frame's face.
struct FrameBand {
    float width;
    sf::Color leftAndTop;
    sf::Color rightAndBottom;
};
inline const FrameBand frameBands[] = {
    {1, sf::Color(10, 11, 13), sf::Color(10, 11, 13)},
    {3, sf::Color(44, 48, 55), sf::Color(170, 178, 189)},
    {8, sf::Color(96, 104, 115), sf::Color(88, 95, 105)},
    {1.2f, sf::Color(36, 40, 46), sf::Color(36, 40, 46)},
    {1, sf::Color(150, 158, 169), sf::Color(150, 158, 169)},
    {5, sf::Color(96, 104, 115), sf::Color(88, 95, 105)},
    {2.5f, sf::Color(182, 190, 200), sf::Color(40, 44, 50)},
    {1.5f, sf::Color(14, 16, 19), sf::Color(14, 16, 19)},
};
inline float frameWidth()
{
    float width = 0;
    for (const FrameBand& band : frameBands)
        width += band.width;
    return width;
}
// Bolts hold the frame at its corners and halfway along each side, in the
// middle of its face's inner part: their distance from the field's edge, and
// their size.
inline constexpr float boltInset = 8;
inline constexpr float boltRadius = 3;
// The frame's soft shadow on the floor to its right and below it, as dark
// as this next to the frame and gone this far out.
inline const sf::Color frameShadow(0, 0, 0, 90);
inline constexpr float frameShadowWidth = 8;
// The floor beyond the frame lies in shade, so that the lit field is what
// the eye goes to: next to the frame its colours are multiplied by the
// first, at the screen's edges by the second. The frame stands between the
// field and the shaded floor, so no seam shows between them.
inline const sf::Color surroundingsFrameShade(96, 96, 96);
inline const sf::Color surroundingsEdgeShade(48, 48, 48);

// What is drawn over the floor beside the field on a screen whose edges lie
// at `screen` in pixels of the field at its scale: the floor's shade, the
// frame's shadow, the frame and its bolts, as triangles, back to front.
inline std::vector<sf::Vertex> fullscreenFrame(const Box& screen)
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
    const float left = screen.left, top = screen.top;
    const float right = screen.left + screen.width, bottom = screen.top + screen.height;
    const float out = frameWidth();
    // Black over the floor, as much as leaves it in the shade given.
    const auto shade = [](sf::Color floorShade) {
        return sf::Color(0, 0, 0, static_cast<std::uint8_t>(255 - floorShade.r));
    };
    const sf::Color atTheEdge = shade(surroundingsEdgeShade), atTheFrame = shade(surroundingsFrameShade);
    // Four sides from the screen's edges in to the frame, meeting on the
    // diagonals, where both sides' shades agree.
    quad({left, top}, {left, bottom}, {-out, h + out}, {-out, -out}, atTheEdge, atTheFrame);
    quad({right, bottom}, {right, top}, {w + out, -out}, {w + out, h + out}, atTheEdge, atTheFrame);
    quad({right, top}, {left, top}, {-out, -out}, {w + out, -out}, atTheEdge, atTheFrame);
    quad({left, bottom}, {right, bottom}, {w + out, h + out}, {-out, h + out}, atTheEdge, atTheFrame);

    const float s = frameShadowWidth;
    const sf::Color clear(0, 0, 0, 0);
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

    // Each bolt a dark rim round a steel head, lit on its upper left: discs
    // of a dozen triangles each.
    const auto disc = [&](sf::Vector2f centre, float radius, sf::Color colour) {
        const int steps = 12;
        for (int step = 0; step < steps; ++step) {
            const float from = 6.2831853f * static_cast<float>(step) / steps;
            const float to = 6.2831853f * static_cast<float>(step + 1) / steps;
            triangles.push_back({centre, colour});
            triangles.push_back({centre + radius * sf::Vector2f(std::cos(from), std::sin(from)), colour});
            triangles.push_back({centre + radius * sf::Vector2f(std::cos(to), std::sin(to)), colour});
        }
    };
    const float b = boltInset;
    for (const float x : {-b, w * 0.5f, w + b})
        for (const float y : {-b, h * 0.5f, h + b}) {
            if (x == w * 0.5f && y == h * 0.5f)
                continue;
            const sf::Vector2f centre(x, y);
            disc(centre, boltRadius, sf::Color(24, 27, 31));
            disc(centre - sf::Vector2f(0.3f, 0.3f), boltRadius - 0.8f, sf::Color(176, 184, 194));
            disc(centre - sf::Vector2f(0.7f, 0.7f), boltRadius * 0.35f, sf::Color(228, 233, 238));
        }
    return triangles;
}

} // namespace layout
