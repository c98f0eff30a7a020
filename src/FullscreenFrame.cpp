#include "FullscreenFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Room round the field on every side, in pixels of the field: the frame and
// a strip of the floor beyond it.
constexpr float fullscreenMargin = 32;

// The frame's bands from the field's edge outwards, each in one colour on
// the left and top sides and another on the right and bottom. The light
// comes from the upper left: the inner bevel, sloping down to the field, is
// lit on the right and bottom, the outer one on the left and top, and a
// groove runs round the middle of the face.
struct FrameBand {
    float width;
    sf::Color leftAndTop;
    sf::Color rightAndBottom;
};

const FrameBand frameBands[] = {
    {1, sf::Color(10, 11, 13), sf::Color(10, 11, 13)},
    {3, sf::Color(44, 48, 55), sf::Color(170, 178, 189)},
    {8, sf::Color(96, 104, 115), sf::Color(88, 95, 105)},
    {1.2f, sf::Color(36, 40, 46), sf::Color(36, 40, 46)},
    {1, sf::Color(150, 158, 169), sf::Color(150, 158, 169)},
    {5, sf::Color(96, 104, 115), sf::Color(88, 95, 105)},
    {2.5f, sf::Color(182, 190, 200), sf::Color(40, 44, 50)},
    {1.5f, sf::Color(14, 16, 19), sf::Color(14, 16, 19)},
};

// Bolts at the corners and halfway along each side, in the middle of the
// face's inner part.
constexpr float boltInset = 8;
constexpr float boltRadius = 3;
// The frame's shadow on the floor to its right and below it, this dark next
// to the frame and fading out over frameShadowWidth.
const sf::Color frameShadow(0, 0, 0, 90);

} // namespace

layout::Box layout::fullscreenField(sf::Vector2f screen)
{
    const float scale = std::min(screen.x / (fieldWidth + 2 * fullscreenMargin),
                                 screen.y / (fieldHeight + 2 * fullscreenMargin));
    const float width = std::round(fieldWidth * scale), height = std::round(fieldHeight * scale);
    return {std::floor((screen.x - width) * 0.5f), std::floor((screen.y - height) * 0.5f), width, height};
}

float layout::frameWidth()
{
    float width = 0;
    for (const FrameBand& band : frameBands)
        width += band.width;
    return width;
}

std::vector<sf::Vertex> layout::fullscreenFrame(const Box& screen)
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

std::vector<layout::Box> layout::surroundingCopies(const Box& screen, sf::Vector2f field)
{
    const auto copies = [](float from, float length, float size) {
        return std::pair(static_cast<int>(std::floor(from / size)),
                         static_cast<int>(std::ceil((from + length) / size)) - 1);
    };
    const auto [left, right] = copies(screen.left, screen.width, field.x);
    const auto [top, bottom] = copies(screen.top, screen.height, field.y);
    std::vector<Box> boxes;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (row == 0 && column == 0)
                continue;
            const bool upsideDown = row % 2 != 0;
            boxes.push_back({field.x * static_cast<float>(column),
                             field.y * static_cast<float>(upsideDown ? row + 1 : row), field.x,
                             upsideDown ? -field.y : field.y});
        }
    }
    return boxes;
}
