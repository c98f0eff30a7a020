#pragma once

#include <cstdint>

// The window icon, generated from art/icon.svg into generated/IconPixels.cpp.
constexpr unsigned kwelIconSize = 128;
extern const std::uint8_t kwelIconPixels[kwelIconSize * kwelIconSize * 4];
