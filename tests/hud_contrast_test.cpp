// The HUD reads wherever the target orthotic stands: it wanders along the
// bottom row, under the HUD's texts, in every tint of the palette. Each
// letter is ringed dark, so that cyan over magenta or red over red still
// stands out. The help's white letters are ringed as well, so that they
// read over the light floor's grain.

#include "Contrast.h"
#include "GameTest.h"
#include "Layout.h"
#include "SfmlTestCompat.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// The darkest pixel within two of (x, y): what a letter's pixel there must
// stand out from.
sf::Color darkestAround(const sf::Image& shown, unsigned x, unsigned y)
{
    sf::Color darkest = sf::Color::White;
    for (unsigned ny = y - 2; ny <= y + 2; ++ny)
        for (unsigned nx = x - 2; nx <= x + 2; ++nx)
            if (luminance(sfml::pixel(shown, nx, ny)) < luminance(darkest))
                darkest = sfml::pixel(shown, nx, ny);
    return darkest;
}

} // namespace

using HudContrast = GameTest;

// The worst an orthotic can be beneath a text: its picture solid, all of it
// in the tint. For each HUD colour over each tint (and the untinted white of
// the start screen), the letters' pixels are found by their colour, and each
// is held against the darkest pixel within two of it: the median letter
// keeps a contrast of 4.5 : 1, what a small text needs to read.
TEST_F(HudContrast, EveryHudTextReadsOverAnOrthoticOfEveryTint)
{
    start(FullSizeWindow);
    const sf::Image white = sfml::makeImage(game->orthoticTexture.getSize().x,
                                            game->orthoticTexture.getSize().y, sf::Color::White);
    ASSERT_TRUE(game->orthoticTexture.loadFromImage(white));
    sf::Image shown;
    keepEachFrameIn(shown);

    std::vector<sf::Color> tints(std::begin(expectedPalette), std::end(expectedPalette));
    tints.push_back(sf::Color::White);
    for (const sf::Color ink : {hudColour, hudHighlight}) {
        for (const sf::Color tint : tints) {
            SCOPED_TRACE(testing::Message() << "ink " << +ink.r << "," << +ink.g << "," << +ink.b
                                            << " over tint " << +tint.r << "," << +tint.g << "," << +tint.b);
            game->scoreText.setFillColor(ink);
            game->targetOrthotic->setColor(tint);
            game->targetOrthotic->setPosition(
                {layout::scoreX - 10, layout::targetRowY(playFieldHeight, footSize)});
            game->render();

            const sfml::Edges text = sfml::edges(game->scoreText.getGlobalBounds());
            const auto left = static_cast<unsigned>(std::max(0.f, text.left - 2));
            const auto top = static_cast<unsigned>(std::max(0.f, text.top - 2));
            const auto right = std::min(static_cast<unsigned>(text.left + text.width + 3), shown.getSize().x);
            const auto bottom =
                std::min(static_cast<unsigned>(text.top + text.height + 3), shown.getSize().y);
            const auto isInk = [&](sf::Color c) {
                return std::abs(c.r - ink.r) < 40 && std::abs(c.g - ink.g) < 40 && std::abs(c.b - ink.b) < 40;
            };
            std::vector<double> ratios;
            for (unsigned y = top + 2; y + 2 < bottom; ++y) {
                for (unsigned x = left + 2; x + 2 < right; ++x) {
                    if (!isInk(sfml::pixel(shown, x, y)))
                        continue;
                    ratios.push_back(contrastRatio(ink, darkestAround(shown, x, y)));
                }
            }
            ASSERT_GT(ratios.size(), 100u) << "the text's letters are found";
            EXPECT_GE(median(ratios), 4.5);
        }
    }
}

// The start screen's help over the floor: each of its white letters' pixels
// is held against the darkest pixel within two of it, as the HUD's are, and
// the median keeps 4.5 : 1. Without the ring it keeps some 3.7 : 1.
TEST_F(HudContrast, TheHelpReadsOverTheFloor)
{
    start(FullSizeWindow);
    sf::Image shown;
    keepEachFrameIn(shown);
    game->render();

    const sfml::Edges help = sfml::edges(game->helpText.getGlobalBounds());
    const auto left = static_cast<unsigned>(help.left), top = static_cast<unsigned>(help.top);
    const auto right = std::min(static_cast<unsigned>(help.left + help.width), shown.getSize().x - 2);
    const auto bottom = std::min(static_cast<unsigned>(help.top + help.height), shown.getSize().y - 2);
    std::vector<double> ratios;
    for (unsigned y = top; y < bottom; ++y)
        for (unsigned x = left; x < right; ++x) {
            const sf::Color c = sfml::pixel(shown, x, y);
            if (c.r < 240 || c.g < 240 || c.b < 240)
                continue;
            ratios.push_back(contrastRatio(sf::Color::White, darkestAround(shown, x, y)));
        }
    ASSERT_GT(ratios.size(), 2000u) << "the help's letters are found";
    EXPECT_GE(median(ratios), 4.5);
}
