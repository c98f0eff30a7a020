#pragma once

// What the tests expect of the game, written out once in expected.json for
// these suites and the play tests alike, and never taken from the game's own
// code, so that a wrong value in the game fails the tests instead of moving
// them along with it. The build makes ExpectedValues.h of it
// (expectedPalette, fixedSettingsLines, the texts: expectedHelpText,
// expectedMissingFilesText, expectedMissingFontText, expectedPausedLine,
// expectedPlayOnLine, and the cues' sound files: expectedCueSounds).

#include "ExpectedValues.h"

#include <cstdint>
#include <string>

// The whole settings file a save writes.
inline std::string savedSettings(unsigned width, unsigned height, std::int32_t record)
{
    return std::to_string(width) + "\n" + std::to_string(height) + "\n" + std::to_string(record) + "\n" +
           fixedSettingsLines;
}
