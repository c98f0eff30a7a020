// The shipped assets: the game's table names every file in resources/ (licences aside) and no other,
// every file loads through SFML the way the game loads it, each picture has
// the shape it is drawn at, the insole is opaque and light, keeps its outline under every tint and,
// worn, covers the foot as a slipper does, the HUD stays readable on the background, the sounds are short and
// peak at -3 dBFS, and the embedded window icon shows what it should.
#include "Assets.h"
#include "Contrast.h"
#include "Expected.h"
#include "Icon.h"
#include "KWELFoot.h"
#include "Layout.h"
#include "SfmlTestCompat.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// An asset as shipped, in the repository.
std::string resource(const char* asset)
{
    return std::string(KWEL_SOURCE_DIR) + "/" + asset;
}

template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// --- the table -----------------------------------------------------------------------------------

// What the asset script makes is what the game loads: a file made but never loaded, or loaded but
// never made, fails here.
TEST(AssetTable, NamesEveryShippedFileAndNoOther)
{
    namespace fs = std::filesystem;
    const fs::path source(KWEL_SOURCE_DIR);
    std::set<std::string> shipped;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source / "resources"))
        if (entry.is_regular_file() && entry.path().filename() != "LICENSE")
            shipped.insert(entry.path().lexically_relative(source).generic_string());
    std::set<std::string> loaded;
    for (const char* file : assets::all)
        loaded.insert(fs::path(file).lexically_normal().generic_string());
    EXPECT_EQ(loaded, shipped);
}

// --- font ----------------------------------------------------------------------------------------

TEST(FontAsset, LoadsAndDrawsTheHudCharacters)
{
    sf::Font font;
    ASSERT_TRUE(sfml::openFont(font, resource(assets::font)));
    for (char c : std::string("LivesScoreRecord:-0123456789")) {
        const sf::Glyph& glyph = font.getGlyph(static_cast<std::uint32_t>(c), 25, false);
        EXPECT_GT(glyph.advance, 0.f) << "character '" << c << "'";
        EXPECT_GT(sfml::edges(glyph.bounds).width, 0.f) << "character '" << c << "'";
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
    {"Background", assets::background, 500.0 / 800.0},
    {"Foot", assets::foot, 1.0},
    {"Orthotic", assets::orthotic, 1.0},
    {"Barb", assets::barb, 8.0},
    {"Zapp", assets::zapp, 4.0},
};
static_assert(std::size(pictures) == assets::pictures.size(), "a row for every picture");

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
void expectTransparentCorners(const sf::Image& image)
{
    const unsigned w = image.getSize().x;
    const unsigned h = image.getSize().y;
    const unsigned corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    for (const auto& corner : corners)
        EXPECT_EQ(sfml::pixel(image, corner[0], corner[1]).a, 0)
            << "corner " << corner[0] << "," << corner[1];
}

TEST(FootAsset, HasTransparentCornersAndAnOpaqueMiddle)
{
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile(resource(assets::foot)));
    ASSERT_GT(image.getSize().x, 1u);
    ASSERT_GT(image.getSize().y, 1u);
    expectTransparentCorners(image);
    EXPECT_EQ(sfml::pixel(image, image.getSize().x / 2, image.getSize().y / 2).a, 255);
}

// Tinting multiplies the insole's colours, so only a light, opaque body carries a tint whole over any
// floor: through a see-through one the floor shows, and only its rim keeps the tint. Of the pixels that
// show at all (alpha above 12), those above 230 are opaque; lightness is (0.2126 R + 0.7152 G + 0.0722
// B) / 255 of the picture's own colours. It is drawn in the upper part of its picture, so that at the
// bottom of the field the HUD's row stays clear of it and the window's edge does not cut it. An insole
// is known by its outline, long and narrow: its opaque pixels reach at least 2.2 times as far from heel
// to front as from side to side (one as long as it is wide reads as a bell or a sock).
TEST(OrthoticAsset, HasAnOpaqueLongLightBodyInTheUpperPartOfItsPicture)
{
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile(resource(assets::orthotic)));
    ASSERT_GT(image.getSize().x, 1u);
    ASSERT_GT(image.getSize().y, 1u);
    expectTransparentCorners(image);
    unsigned visible = 0, opaque = 0;
    double lightness = 0;
    int highestOpaqueRow = INT_MAX, lowestOpaqueRow = -1, leftmostColumn = INT_MAX, rightmostColumn = -1;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            const sf::Color c = sfml::pixel(image, x, y);
            visible += c.a > 12;
            if (c.a <= 230)
                continue;
            ++opaque;
            lightness += (0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b) / 255;
            highestOpaqueRow = std::min(highestOpaqueRow, static_cast<int>(y));
            lowestOpaqueRow = static_cast<int>(y);
            leftmostColumn = std::min(leftmostColumn, static_cast<int>(x));
            rightmostColumn = std::max(rightmostColumn, static_cast<int>(x));
        }
    ASSERT_GT(opaque, 800u) << "too small an insole";
    EXPECT_GE(opaque, visible * 0.85) << opaque << " of " << visible << " visible pixels opaque";
    EXPECT_GE(lightness / opaque, 0.70);
    EXPECT_LE(lowestOpaqueRow + 1, 0.72 * image.getSize().y) << "its lowest opaque row";
    const int length = lowestOpaqueRow - highestOpaqueRow + 1;
    const int width = rightmostColumn - leftmostColumn + 1;
    EXPECT_GE(length, 2.2 * width) << length << " rows long, " << width << " columns wide";
}

// --- the orthotic under the game's tints, and over the foot ----------------------------------------

// For every pixel, how many pixels deep it lies inside the picture's shape: 0 for a fully transparent
// pixel, 1 for one next to such a pixel (or at the picture's border), and so on. A see-through part
// of the shape is inside it.
std::vector<unsigned> depthInside(const sf::Image& image)
{
    const int w = static_cast<int>(image.getSize().x);
    const int h = static_cast<int>(image.getSize().y);
    const unsigned unknown = UINT_MAX;
    std::vector<unsigned> depth(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            depth[y * w + x] = sfml::pixel(image, x, y).a == 0 ? 0 : unknown;
    const auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : depth[y * w + x]; };
    for (unsigned level = 1; std::count(depth.begin(), depth.end(), unknown) > 0; ++level)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool nextToShallower = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        nextToShallower = nextToShallower || at(x + dx, y + dy) == level - 1;
                if (depth[y * w + x] == unknown && nextToShallower)
                    depth[y * w + x] = level;
            }
    return depth;
}

// The two outermost rings of the insole's pixels are its outline; from this deep inside on, it is
// the insole itself.
const unsigned outlineDepth = 2;
const unsigned surfaceDepth = 4;

std::string describe(sf::Color c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The game tints the orthotic by multiplying colours, so the insole must be light for each tint to
// read as its own colour, where it is solid and where it is see-through alike (each counted as much
// as it covers). The outline round it is dark on purpose and is not counted.
TEST(OrthoticAsset, SurfaceIsLightOnEveryChannel)
{
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile(resource(assets::orthotic)));
    const std::vector<unsigned> depth = depthInside(image);
    double sum[3] = {0, 0, 0};
    double cover = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            if (depth[y * image.getSize().x + x] < surfaceDepth)
                continue;
            const sf::Color c = sfml::pixel(image, x, y);
            const double covers = c.a / 255.0;
            sum[0] += c.r * covers;
            sum[1] += c.g * covers;
            sum[2] += c.b * covers;
            cover += covers;
        }
    ASSERT_GT(cover, 450.0) << "too small an insole";
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_GT(sum[channel] / cover, 200.0) << "channel " << channel;
}

// Under every tint of the palette the insole keeps its outline, or it reads as a flat blob: the
// contrast between the outline and the solid part of the insole must reach 3:1, the least WCAG 2.1
// asks of the parts of a graphic needed to make it out. The darkest tints cannot give 3:1 even to
// black on white (blue at most 2.44:1, purple 2.87:1); under those the outline must keep four fifths
// of that most (1.95:1 and 2.30:1), which only a near-black outline round a near-white insole does.
TEST(OrthoticAsset, OutlineStandsOutFromTheSurfaceUnderEveryTint)
{
    sf::Texture texture;
    ASSERT_TRUE(texture.loadFromFile(resource(assets::orthotic)));
    const sf::Image picture = texture.copyToImage();
    const unsigned w = picture.getSize().x;
    const std::vector<unsigned> depth = depthInside(picture);

    sf::RenderTexture canvas;
    ASSERT_TRUE(sfml::makeRenderTexture(canvas, picture.getSize().x, picture.getSize().y));
    for (const sf::Color& tint : expectedPalette) {
        sf::Sprite insole(texture);
        insole.setColor(tint);
        canvas.clear(sf::Color::Transparent);
        canvas.draw(insole);
        canvas.display();
        const sf::Image tinted = canvas.getTexture().copyToImage();

        std::vector<double> outline, surface;
        for (unsigned y = 0; y < picture.getSize().y; ++y)
            for (unsigned x = 0; x < w; ++x) {
                const unsigned d = depth[y * w + x];
                if (d > 0 && d <= outlineDepth)
                    outline.push_back(luminance(sfml::pixel(tinted, x, y)));
                else if (d >= surfaceDepth && sfml::pixel(picture, x, y).a == 255)
                    surface.push_back(luminance(sfml::pixel(tinted, x, y)));
            }
        ASSERT_FALSE(outline.empty());
        ASSERT_FALSE(surface.empty());

        const double blackOnWhite = contrastRatio(luminance(tint), 0);
        const double floor = std::min(3.0, 0.8 * blackOnWhite);
        const double ratio = contrastRatio(median(outline), median(surface));
        EXPECT_GE(ratio, floor) << "tint " << describe(tint) << ": outline against surface " << ratio << ":1";
    }
}

// The foot as the game draws it on the floor where it starts, and with the orthotic over it tinted
// (colours multiplied by the tint, blended by the picture's alpha).
class FootOnTheFloor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(floorTexture.loadFromFile(resource(assets::background)));
        ASSERT_TRUE(footTexture.loadFromFile(resource(assets::foot)));
        ASSERT_TRUE(orthoticTexture.loadFromFile(resource(assets::orthotic)));
        ASSERT_EQ(footTexture.getSize(), orthoticTexture.getSize());
        ASSERT_TRUE(sfml::makeRenderTexture(canvas, footTexture.getSize().x, footTexture.getSize().y));
    }

    sf::Image draw(bool withFoot, const sf::Color* orthoticTint)
    {
        const layout::Box& home = layout::startScreen::foot;
        sf::Sprite floor(floorTexture);
        const sfml::Edges local = sfml::edges(floor.getLocalBounds());
        floor.setScale({playFieldWidth / local.width, playFieldHeight / local.height});
        floor.setPosition({-home.left, -home.top});
        canvas.clear();
        canvas.draw(floor);
        if (withFoot)
            canvas.draw(sf::Sprite(footTexture));
        if (orthoticTint) {
            sf::Sprite orthotic(orthoticTexture);
            orthotic.setColor(*orthoticTint);
            canvas.draw(orthotic);
        }
        canvas.display();
        return canvas.getTexture().copyToImage();
    }

    sf::Texture floorTexture, footTexture, orthoticTexture;
    sf::RenderTexture canvas;
};

double distance(sf::Color a, sf::Color b)
{
    const auto square = [](int d) { return static_cast<double>(d * d); };
    return std::sqrt(square(a.r - b.r) + square(a.g - b.g) + square(a.b - b.b));
}

// Worn, the insole covers the foot as a slipper does, in the colour of the catch. Where the foot still
// shows with the insole over it (a pixel more like the bare foot than like the insole lying on the bare
// floor), it is the trouser cuff above the insole or the toes below its front edge, never the foot
// beside the insole or through it; and the toes' skin and the cuff's denim are both there to be seen
// (the pictures' script finds the worn foot by its toes). Skin is the foot picture's light pixels, denim
// its blue ones. The toes end above the lowest third of the picture, clear of the HUD's band in the
// bottom row: some 80 pixels of their skin show below the insole, and an insole reaching two rows
// further over them leaves fewer than 50.
TEST_F(FootOnTheFloor, WornOrthoticCoversTheFootFromHeelToBallWithTheToesAndCuffShowing)
{
    const sf::Image foot = footTexture.copyToImage();
    const sf::Image insole = orthoticTexture.copyToImage();
    const int w = static_cast<int>(foot.getSize().x);
    const int h = static_cast<int>(foot.getSize().y);
    // The insole's highest and lowest opaque row in each column; beside it, those of its outermost column.
    std::vector<int> top(w, h), bottom(w, -1);
    int left = w, right = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (sfml::pixel(insole, x, y).a > 230) {
                top[x] = std::min(top[x], y);
                bottom[x] = std::max(bottom[x], y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "no opaque insole";
    for (int x = 0; x < w; ++x)
        if (x < left || x > right) {
            top[x] = top[x < left ? left : right];
            bottom[x] = bottom[x < left ? left : right];
        }

    const sf::Image bare = draw(true, nullptr);
    for (const sf::Color& tint : expectedPalette) {
        const sf::Image worn = draw(true, &tint);
        const sf::Image insoleAlone = draw(false, &tint);
        unsigned besideOrThrough = 0, toes = 0, cuff = 0;
        sf::Vector2i first;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const sf::Color c = sfml::pixel(foot, x, y);
                const sf::Color seen = sfml::pixel(worn, x, y);
                if (c.a < 255 ||
                    distance(seen, sfml::pixel(bare, x, y)) >= distance(seen, sfml::pixel(insoleAlone, x, y)))
                    continue;
                if (y > bottom[x])
                    toes += luminance(c) >= 0.4;
                else if (y < top[x])
                    cuff += c.b > c.r + 40;
                else if (++besideOrThrough == 1)
                    first = {x, y};
            }
        EXPECT_EQ(besideOrThrough, 0u)
            << "tint " << describe(tint)
            << ": pixels of the foot beside the insole or through it, the first at " << first.x << ","
            << first.y;
        EXPECT_GE(toes, 65u) << "tint " << describe(tint) << ": pixels of the toes' skin in sight";
        EXPECT_GE(cuff, 200u) << "tint " << describe(tint) << ": pixels of the cuff in sight";
    }
}

// Worn, the insole fits the foot as a slipper does and is no glow round it: at most a quarter of it
// lies off the foot.
TEST(OrthoticAsset, FitsTheFootAsASlipperDoes)
{
    sf::Image foot, orthotic;
    ASSERT_TRUE(foot.loadFromFile(resource(assets::foot)));
    ASSERT_TRUE(orthotic.loadFromFile(resource(assets::orthotic)));
    ASSERT_EQ(foot.getSize(), orthotic.getSize());
    unsigned insole = 0, offTheFoot = 0;
    for (unsigned y = 0; y < foot.getSize().y; ++y)
        for (unsigned x = 0; x < foot.getSize().x; ++x)
            if (sfml::pixel(orthotic, x, y).a > 230) {
                ++insole;
                offTheFoot += sfml::pixel(foot, x, y).a < 128;
            }
    ASSERT_GT(insole, 800u) << "too small an insole";
    EXPECT_LE(offTheFoot, insole / 4) << offTheFoot << " of the insole's " << insole << " opaque pixels";
}

// --- the HUD over the background ------------------------------------------------------------------

// The HUD's texts stand along the bottom edge on a band of the background that must be plain (a
// pattern behind letters reads as letters of its own, to the eye and to OCR) and dark enough for
// both HUD colours. The band is checked pixel by pixel as the game draws the background, stretched
// over the field: from a margin above the highest ink of any HUD text (its label with any value's
// digits and minus sign) to the bottom edge, the whole width across, since the texts grow to the
// right as their values do.
class BackgroundAsset : public ::testing::Test {
protected:
    void SetUp() override
    {
        sf::Texture texture;
        ASSERT_TRUE(texture.loadFromFile(resource(assets::background)));
        sf::Sprite background(texture);
        const sfml::Edges local = sfml::edges(background.getLocalBounds());
        background.setScale({playFieldWidth / local.width, playFieldHeight / local.height});
        sf::RenderTexture canvas;
        ASSERT_TRUE(sfml::makeRenderTexture(canvas, playFieldWidth, playFieldHeight));
        canvas.draw(background);
        canvas.display();
        field = canvas.getTexture().copyToImage();

        sf::Font font;
        ASSERT_TRUE(sfml::openFont(font, resource(assets::font)));
        float inkTop = playFieldHeight;
        for (const char* label : {layout::livesLabel, layout::scoreLabel, layout::recordLabel}) {
            sf::Text text = sfml::makeText(font);
            text.setString(std::string(label) + "-0123456789");
            text.setCharacterSize(layout::hudCharacterSize);
            inkTop = std::min(inkTop, layout::hudY + sfml::edges(text.getLocalBounds()).top);
        }
        // The calm round the letters counts as well as that under them: a line of text is found by
        // the plain space about it.
        const float margin = 8;
        top = static_cast<unsigned>(std::floor(inkTop - margin));
        ASSERT_LT(top, playFieldHeight);
    }

    sf::Image field;
    unsigned top = 0;
};

TEST_F(BackgroundAsset, HudBandIsPlain)
{
    std::uint8_t least[3] = {255, 255, 255}, most[3] = {0, 0, 0};
    for (unsigned y = top; y < playFieldHeight; ++y)
        for (unsigned x = 0; x < playFieldWidth; ++x) {
            const sf::Color c = sfml::pixel(field, x, y);
            const std::uint8_t channels[3] = {c.r, c.g, c.b};
            for (int i = 0; i < 3; ++i) {
                least[i] = std::min(least[i], channels[i]);
                most[i] = std::max(most[i], channels[i]);
            }
        }
    // A few levels of JPEG noise; the rug's weave spans thirty.
    const char* const names[3] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(most[i] - least[i], 6) << names[i] << " from " << +least[i] << " to " << +most[i]
                                         << " in rows " << top << " to " << playFieldHeight - 1;
}

// The foot comes down to the bottom row of the field, its box's top edge on the target's row: its toes stop
// above the HUD's band, so that the foot stays in the field and off the letters.
TEST_F(BackgroundAsset, TheFootInTheBottomRowStaysAboveTheHudsBand)
{
    sf::Image foot;
    ASSERT_TRUE(foot.loadFromFile(resource(assets::foot)));
    ASSERT_EQ(foot.getSize(), sf::Vector2u(100, 100)) << "drawn pixel for pixel";
    int lowest = -1;
    for (unsigned y = 0; y < foot.getSize().y; ++y)
        for (unsigned x = 0; x < foot.getSize().x; ++x)
            if (sfml::pixel(foot, x, y).a > 230)
                lowest = static_cast<int>(y);
    ASSERT_GE(lowest, 0) << "no opaque foot";
    const float row = layout::targetRowY(playFieldHeight, footSize);
    EXPECT_LT(row + static_cast<float>(lowest), static_cast<float>(top))
        << "the foot's lowest opaque row " << lowest << " on the field's row " << row + lowest
        << ", the HUD's band from row " << top;
}

// Against every pixel of the band the cyan text keeps WCAG 2's 7:1 for text, and the red highlight,
// which reaches only 5.25:1 even on black, keeps 4.5:1.
TEST_F(BackgroundAsset, HudBandKeepsBothHudColoursReadable)
{
    const struct {
        const char* name;
        sf::Color colour;
        double least;
    } texts[] = {{"cyan", hudColour, 7.0}, {"red highlight", hudHighlight, 4.5}};
    for (const auto& text : texts) {
        double worst = 21;
        sf::Vector2u where;
        for (unsigned y = top; y < playFieldHeight; ++y)
            for (unsigned x = 0; x < playFieldWidth; ++x) {
                const double ratio =
                    contrastRatio(luminance(text.colour), luminance(sfml::pixel(field, x, y)));
                if (ratio < worst) {
                    worst = ratio;
                    where = {x, y};
                }
            }
        const sf::Color backdrop = sfml::pixel(field, where.x, where.y);
        EXPECT_GE(worst, text.least) << text.name << " on (" << +backdrop.r << ", " << +backdrop.g << ", "
                                     << +backdrop.b << ") at " << where.x << "," << where.y << ": " << worst
                                     << ":1";
    }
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
    {"StartJingle", assets::startSound, 1.5}, {"StepTick", assets::stepSound, 0.6},
    {"PassChime", assets::passSound, 0.6},    {"Hit", assets::hitSound, 0.6},
    {"ZappCrackle", assets::zappSound, 0.6},  {"Catch", assets::catchSound, 0.6},
};
static_assert(std::size(sounds) == assets::sounds.size(), "a row for every sound");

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

    const std::int16_t* samples = buffer.getSamples();
    int peak = 0;
    for (std::size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    // The asset script normalises every sound to a peak of -3 dBFS, loud and short of clipping. The
    // peak is the largest swing of either sign: the pass chime and the hit reach it only on their
    // negative half-waves.
    const double fullScale = 32768.0;
    const double peakDb = 20.0 * std::log10(peak / fullScale);
    EXPECT_NEAR(peakDb, -3.0, 0.1);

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
