#pragma once

#include <array>
#include <cstddef>

// The files the game loads at start-up, from the folder it runs in, in the
// order it loads them. The tests and the bench take them from here; the
// asset script and the play tests read this table.
namespace assets {

inline constexpr const char* font = "./resources/font/KWELFootFont.ttf";

inline constexpr const char* startSound = "./resources/sound/KWELGSND1.wav";
inline constexpr const char* stepSound = "./resources/sound/KWELGSND2.wav";
inline constexpr const char* passSound = "./resources/sound/KWELGSND3.wav";
inline constexpr const char* hitSound = "./resources/sound/KWELGSND4.wav";
inline constexpr const char* zappSound = "./resources/sound/KWELGSND5.wav";
inline constexpr const char* catchSound = "./resources/sound/KWELGSND6.wav";

inline constexpr const char* background = "./resources/img/KWEL_bgimg.jpg";
inline constexpr const char* foot = "./resources/img/KWEL_footimg.png";
inline constexpr const char* orthotic = "./resources/img/KWEL_orthoticimg.png";
inline constexpr const char* barb = "./resources/img/KWEL_barbimg.png";
inline constexpr const char* zapp = "./resources/img/KWEL_zappimg.png";

inline constexpr std::array<const char*, 6> sounds = {startSound, stepSound, passSound,
                                                      hitSound,   zappSound, catchSound};
inline constexpr std::array<const char*, 5> pictures = {background, foot, orthotic, barb, zapp};

// All of them: the font, the sounds, the pictures.
inline constexpr std::array<const char*, 1 + sounds.size() + pictures.size()> all = [] {
    std::array<const char*, 1 + sounds.size() + pictures.size()> files{};
    std::size_t next = 0;
    files[next++] = font;
    for (const char* sound : sounds)
        files[next++] = sound;
    for (const char* picture : pictures)
        files[next++] = picture;
    return files;
}();

} // namespace assets
