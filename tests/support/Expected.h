#pragma once

// What the tests expect of the game, written out here once as literals and
// never taken from the game's own code, so that a wrong value in the game
// fails the tests instead of moving them along with it.

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <string>

// The ten tints of the orthotics, by the number of catches modulo ten.
inline const sf::Color expectedPalette[] = {sf::Color::Magenta, {0, 0, 255},   {255, 0, 0},     {0, 255, 0},
                                            {0, 155, 155},      {155, 155, 0}, {100, 100, 255}, {155, 0, 155},
                                            {128, 128, 64},     {200, 128, 64}};

// The three fixed lines that end every settings file.
inline const std::string fixedSettingsLines =
    "Configuration file for Brimwick Pebblor.\nCopyright (c) 2023 Brimwick.\nDo not modify.\n";

// The whole settings file a save writes.
inline std::string savedSettings(unsigned width, unsigned height, std::int32_t record)
{
    return std::to_string(width) + "\n" + std::to_string(height) + "\n" + std::to_string(record) + "\n" +
           fixedSettingsLines;
}
