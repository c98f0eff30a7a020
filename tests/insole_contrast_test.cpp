// The insole reads on the floor in every tint. Tinting multiplies, so a blue
// or purple insole is dark whatever its picture, and no floor lets a dark
// body stand out from it: its near-black edge must, against a floor light
// enough. Measured on the frames the game draws: the target at x = 0, 20,
// ..., 400 on its row, with the barrier where a game starts it, and the worn
// insole on a grid over the field, with the barrier and the target out of
// its way. At each place the insole's edge, the outermost pixels where its
// picture is at least half opaque, is held against the floor beside it,
// within 3 pixels outside (the foot under the worn insole left out), each
// the median of their relative luminance. The lowest ratio of each tint is
// printed (scripts/insole-contrast.sh shows the table) and must reach
// 3 : 1, what WCAG 2.1 asks of the parts of a graphic needed to make it
// out.

#include "Contrast.h"
#include "GameTest.h"
#include "Layout.h"
#include "SfmlTestCompat.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The insole's edge and the floor beside it, as offsets from the picture's
// top-left corner.
struct Outline {
    std::vector<sf::Vector2i> edge;
    std::vector<sf::Vector2i> beside;
};

// `under` is what lies beneath the insole in the same box and is no floor
// (the foot), or null.
Outline outlineOf(const sf::Image& insole, const sf::Image* under)
{
    const int w = static_cast<int>(insole.getSize().x);
    const int h = static_cast<int>(insole.getSize().y);
    const auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && sfml::pixel(insole, x, y).a >= 128;
    };
    const int reach = 3;
    Outline outline;
    for (int y = -reach; y < h + reach; ++y)
        for (int x = -reach; x < w + reach; ++x) {
            if (solid(x, y)) {
                if (!solid(x - 1, y) || !solid(x + 1, y) || !solid(x, y - 1) || !solid(x, y + 1))
                    outline.edge.push_back({x, y});
                continue;
            }
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx)
                    near = solid(x + dx, y + dy);
            const bool onTheFoot =
                under && x >= 0 && y >= 0 && x < w && y < h && sfml::pixel(*under, x, y).a >= 128;
            if (near && !onTheFoot)
                outline.beside.push_back({x, y});
        }
    return outline;
}

// The contrast of the insole's edge against the floor beside it in a frame,
// the insole's picture at `at`; what lies outside the frame is left out.
double edgeContrast(const sf::Image& frame, sf::Vector2i at, const Outline& outline)
{
    const auto luminances = [&](const std::vector<sf::Vector2i>& points) {
        std::vector<double> seen;
        for (const sf::Vector2i& p : points) {
            const int x = at.x + p.x, y = at.y + p.y;
            if (x >= 0 && y >= 0 && x < static_cast<int>(frame.getSize().x) &&
                y < static_cast<int>(frame.getSize().y))
                seen.push_back(luminance(sfml::pixel(frame, x, y)));
        }
        return seen;
    };
    const double edge = median(luminances(outline.edge));
    const double floor = median(luminances(outline.beside));
    return (std::max(edge, floor) + 0.05) / (std::min(edge, floor) + 0.05);
}

} // namespace

using InsoleContrast = GameTest;

TEST_F(InsoleContrast, EdgeStandsAtThreeToOneAgainstTheFloorInEveryTint)
{
    start(FullSizeWindow);
    sf::Image shown;
    keepEachFrameIn(shown);
    const sf::Image insole = game->orthoticTexture.copyToImage();
    const sf::Image foot = game->footTexture.copyToImage();
    // Each picture is drawn pixel for pixel, so its pixels are the frame's.
    ASSERT_EQ(insole.getSize(), sf::Vector2u(100, 100));
    ASSERT_EQ(foot.getSize(), sf::Vector2u(100, 100));
    ASSERT_EQ(footSize, 100.0f);
    const Outline target = outlineOf(insole, nullptr);
    const Outline worn = outlineOf(insole, &foot);
    ASSERT_GT(target.edge.size(), 100u);
    ASSERT_GT(worn.beside.size(), 100u);

    const int row = static_cast<int>(layout::targetRowY(playFieldHeight, footSize));
    const sf::Vector2f away{-1000, -1000};
    std::printf("The insole's edge against the floor beside it, the lowest ratio in each tint:\n"
                "%-17s %13s %13s\n",
                "tint", "target row", "worn, field");
    for (const sf::Color& tint : expectedPalette) {
        game->placeBarrier();
        game->targetOrthotic->setColor(tint);
        double targetLowest = 21;
        for (int x = 0; x <= 400; x += 20) {
            game->targetOrthotic->setPosition({static_cast<float>(x), static_cast<float>(row)});
            game->render();
            targetLowest = std::min(targetLowest, edgeContrast(shown, {x, row}, target));
        }

        game->leftBarb->setPosition(away);
        game->rightBarb->setPosition(away);
        game->targetOrthotic->setPosition(away);
        game->wornOrthotic->setColor(tint);
        double wornLowest = 21;
        for (int y = 0; y <= row; y += 100)
            for (int x = 0; x <= 400; x += 100) {
                placeFoot(static_cast<float>(x), static_cast<float>(y));
                game->render();
                wornLowest = std::min(wornLowest, edgeContrast(shown, {x, y}, worn));
            }

        char name[24];
        std::snprintf(name, sizeof name, "(%d, %d, %d)", tint.r, tint.g, tint.b);
        std::printf("%-17s %9.2f : 1 %9.2f : 1\n", name, targetLowest, wornLowest);
        EXPECT_GE(targetLowest, 3.0) << "tint " << name << ", the target on its row";
        EXPECT_GE(wornLowest, 3.0) << "tint " << name << ", the insole worn over the field";
    }
}
