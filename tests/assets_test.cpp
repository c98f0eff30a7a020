// The shipped assets: every file loads through SFML the way the game loads it, each picture has
// the shape it is drawn at, the sounds are short and loud without clipping, and the embedded
// window icon shows what it should.
#include "Icon.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

std::string resource(const std::string& relative)
{
    return std::string(KWEL_SOURCE_DIR) + "/resources/" + relative;
}

template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// --- font ----------------------------------------------------------------------------------------

TEST(FontAsset, LoadsAndDrawsTheHudCharacters)
{
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(resource("font/KWELFootFont.ttf")));
    for (char c : std::string("LivesScoreRecord:-0123456789")) {
        const sf::Glyph& glyph = font.getGlyph(static_cast<sf::Uint32>(c), 25, false);
        EXPECT_GT(glyph.advance, 0.f) << "character '" << c << "'";
        EXPECT_GT(glyph.bounds.width, 0.f) << "character '" << c << "'";
    }
}

// --- pictures ------------------------------------------------------------------------------------

struct Picture {
    const char* name;
    const char* file;
    double aspect; // width / height of the size the game draws it at
};

void PrintTo(const Picture& picture, std::ostream* os)
{
    *os << picture.file;
}

const Picture pictures[] = {
    {"Background", "img/KWEL_bgimg.jpg", 500.0 / 800.0},
    {"Foot", "img/KWEL_footimg.png", 1.0},
    {"Orthotic", "img/KWEL_orthoticimg.png", 1.0},
    {"Barb", "img/KWEL_barbimg.png", 8.0},
    {"Zapp", "img/KWEL_zappimg.png", 4.0},
};

class PictureAsset : public ::testing::TestWithParam<Picture> {};

TEST_P(PictureAsset, LoadsAsTextureWithTheDrawnAspect)
{
    sf::Texture texture;
    ASSERT_TRUE(texture.loadFromFile(resource(GetParam().file)));
    const sf::Vector2u size = texture.getSize();
    ASSERT_GT(size.y, 0u);
    const double aspect = static_cast<double>(size.x) / size.y;
    EXPECT_NEAR(aspect, GetParam().aspect, GetParam().aspect * 0.03) << size.x << " x " << size.y;
}

INSTANTIATE_TEST_SUITE_P(Assets, PictureAsset, ::testing::ValuesIn(pictures), caseName<Picture>);

// The foot and the orthotics stand over the floor, so their pictures must be cut out.
class CutOutPicture : public ::testing::TestWithParam<Picture> {};

TEST_P(CutOutPicture, HasTransparentCornersAndAnOpaqueMiddle)
{
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile(resource(GetParam().file)));
    const unsigned w = image.getSize().x;
    const unsigned h = image.getSize().y;
    ASSERT_GT(w, 1u);
    ASSERT_GT(h, 1u);
    const unsigned corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    for (const auto& corner : corners)
        EXPECT_EQ(image.getPixel(corner[0], corner[1]).a, 0) << "corner " << corner[0] << "," << corner[1];
    EXPECT_EQ(image.getPixel(w / 2, h / 2).a, 255);
}

INSTANTIATE_TEST_SUITE_P(Assets, CutOutPicture, ::testing::Values(pictures[1], pictures[2]),
                         caseName<Picture>);

// The game tints the orthotic by multiplying colours, so the picture itself must be light.
TEST(OrthoticAsset, IsLightOnEveryChannel)
{
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile(resource("img/KWEL_orthoticimg.png")));
    double sum[3] = {0, 0, 0};
    unsigned long opaque = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            const sf::Color c = image.getPixel(x, y);
            if (c.a == 0)
                continue;
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            ++opaque;
        }
    ASSERT_GT(opaque, 0u);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_GT(sum[channel] / opaque, 200.0) << "channel " << channel;
}

// --- sounds --------------------------------------------------------------------------------------

struct Sound {
    const char* name;
    const char* file;
    double maxSeconds;
};

void PrintTo(const Sound& sound, std::ostream* os)
{
    *os << sound.file;
}

const Sound sounds[] = {
    {"StartJingle", "sound/KWELGSND1.wav", 1.5}, {"StepTick", "sound/KWELGSND2.wav", 0.6},
    {"PassChime", "sound/KWELGSND3.wav", 0.6},   {"Hit", "sound/KWELGSND4.wav", 0.6},
    {"ZappCrackle", "sound/KWELGSND5.wav", 0.6}, {"Catch", "sound/KWELGSND6.wav", 0.6},
};

class SoundAsset : public ::testing::TestWithParam<Sound> {};

TEST_P(SoundAsset, IsShortAudibleLoudUnclippedAndFadedAtBothEnds)
{
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromFile(resource(GetParam().file)));
    EXPECT_EQ(buffer.getSampleRate(), 44100u);
    const unsigned channels = buffer.getChannelCount();
    const std::size_t count = buffer.getSampleCount();
    ASSERT_GT(channels, 0u);
    ASSERT_GT(count, channels);
    const double seconds = static_cast<double>(count / channels) / buffer.getSampleRate();
    EXPECT_LT(seconds, GetParam().maxSeconds);

    const sf::Int16* samples = buffer.getSamples();
    int peak = 0;
    for (std::size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    const double fullScale = 32768.0;
    const double peakDb = 20.0 * std::log10(peak / fullScale);
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_GT(peakDb, -6.0);

    // Something audible, not a near-DC thump: the waveform crosses zero at least 100 times a second.
    unsigned long crossings = 0;
    for (std::size_t i = channels; i < count; i += channels)
        crossings += (samples[i] < 0) != (samples[i - channels] < 0);
    EXPECT_GE(crossings / seconds, 100.0);

    // A sound that starts or stops away from silence clicks.
    const int quiet = static_cast<int>(fullScale * 0.02);
    for (unsigned c = 0; c < channels; ++c) {
        EXPECT_LE(std::abs(static_cast<int>(samples[c])), quiet) << "first sample, channel " << c;
        EXPECT_LE(std::abs(static_cast<int>(samples[count - channels + c])), quiet)
            << "last sample, channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, SoundAsset, ::testing::ValuesIn(sounds), caseName<Sound>);

// --- window icon ---------------------------------------------------------------------------------

struct IconPixel {
    unsigned x, y;
    std::uint8_t r, g, b, a;
};

IconPixel iconPixel(unsigned x, unsigned y)
{
    const std::uint8_t* p = kwelIconPixels + (y * kwelIconSize + x) * 4;
    return {x, y, p[0], p[1], p[2], p[3]};
}

TEST(WindowIcon, IsFullyOpaque128Square)
{
    ASSERT_EQ(kwelIconSize, 128u);
    unsigned seeThrough = 0;
    for (unsigned y = 0; y < kwelIconSize; ++y)
        for (unsigned x = 0; x < kwelIconSize; ++x)
            seeThrough += iconPixel(x, y).a != 255;
    EXPECT_EQ(seeThrough, 0u);
}

// A foot in skin colour standing with heel and arch on a light-blue insole, toes to the right.
TEST(WindowIcon, ShowsTheFootOnTheInsole)
{
    unsigned skin = 0, insole = 0;
    double skinY = 0, insoleY = 0;
    unsigned skinRight = 0, insoleRight = 0;
    for (unsigned y = 0; y < kwelIconSize; ++y)
        for (unsigned x = 0; x < kwelIconSize; ++x) {
            const IconPixel p = iconPixel(x, y);
            if (p.r == 255 && p.g == 204 && p.b == 152) {
                ++skin;
                skinY += y;
                skinRight = std::max(skinRight, x);
            } else if (p.r <= 16 && std::abs(p.g - 204) <= 16 && p.b >= 239) {
                ++insole;
                insoleY += y;
                insoleRight = std::max(insoleRight, x);
            }
        }
    const unsigned pixels = kwelIconSize * kwelIconSize;
    ASSERT_GT(skin, pixels / 10) << "too little skin colour (255, 204, 152)";
    ASSERT_GT(insole, pixels / 50) << "too little insole blue (0, 204, 255)";
    EXPECT_GT(insoleY / insole, skinY / skin) << "the insole should lie under the foot";
    EXPECT_GT(skinRight, insoleRight) << "the toes should reach past the insole to the right";
}

} // namespace
