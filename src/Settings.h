#pragma once

#include <cstdint>
#include <cstdio>

// The settings and record file, in the working directory.
inline constexpr const char* settingsFileName = "KWEL_Pebblor.CFG";
inline constexpr std::int32_t maximumRecord = 10000;

// Reads the record from an open settings file: the third of three unsigned
// decimal numbers separated by white space. Anything else where a number
// belongs gives 0; a value above 10000 gives 10000.
std::int32_t readRecord(std::FILE* settings);
