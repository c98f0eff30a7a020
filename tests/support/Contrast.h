#pragma once

#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// How well a picture or a text stands out from what lies behind it:
// relative luminance and the contrast ratio between two of them, as WCAG 2
// defines them, for the tests that hold the game's pictures and texts to
// its figures (3 : 1 for the parts of a graphic, 4.5 : 1 for small text).

inline double luminance(sf::Color colour)
{
    const auto linear = [](std::uint8_t channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

inline double contrastRatio(double luminanceA, double luminanceB)
{
    return (std::max(luminanceA, luminanceB) + 0.05) / (std::min(luminanceA, luminanceB) + 0.05);
}

inline double contrastRatio(sf::Color a, sf::Color b)
{
    return contrastRatio(luminance(a), luminance(b));
}

inline double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}
