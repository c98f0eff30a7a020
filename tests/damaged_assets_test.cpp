// Every one of the twelve asset files missing, empty, cut in half or
// replaced by a text file of the same name: the game shows the right notice
// (the warning box for the font, the missing-files screen for the rest),
// waits at most once and ends without a crash.

#include "Assets.h"
#include "GameTest.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Damage { Missing, Empty, CutInHalf, TextFile };

void PrintTo(Damage damage, std::ostream* os)
{
    const char* const names[] = {"missing", "empty", "cut in half", "a text file"};
    *os << names[static_cast<int>(damage)];
}

void spoil(const PlayFolder& folder, const std::string& file, Damage damage)
{
    switch (damage) {
    case Damage::Missing:
        folder.remove(file);
        break;
    case Damage::Empty:
        folder.write(file, "");
        break;
    case Damage::CutInHalf: {
        const std::string whole = folder.read(file);
        folder.write(file, whole.substr(0, whole.size() / 2));
        break;
    }
    case Damage::TextFile:
        folder.write(file, "Not a font, a sound or a picture: some text saved under the asset's name.\n");
        break;
    }
}

// What a game that has just been made in a spoilt folder showed.
struct Notice {
    std::size_t boxes = 0;
    int framesShown = 0;
    long millisSlept = 0;
};

Notice noticeFor(const std::vector<std::string>& spoilt, Damage damage)
{
    PlayFolder folder;
    for (const std::string& file : spoilt)
        spoil(folder, file, damage);
    FakeSeam seam;
    UseSeam useSeam(seam);
    KWELFoot game;

    EXPECT_FALSE(game.window->isOpen()) << "the frame loop must not run";
    for (const FakeSeam::Box& box : seam.boxes) {
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.text, expectedMissingFontText);
    }
    if (seam.framesShown > 0) {
        EXPECT_EQ(game.errorText.getString().toAnsiString(), expectedMissingFilesText);
    }
    // The constructor goes on after a failed load: a picture with no size
    // must not scale its sprite by a division by zero.
    for (const auto* sprite : {&game.background, &game.foot, &game.wornOrthotic, &game.targetOrthotic,
                               &game.leftBarb, &game.rightBarb, &game.zapp}) {
        const sf::Vector2f scale = (*sprite)->getScale();
        EXPECT_TRUE(std::isfinite(scale.x) && std::isfinite(scale.y)) << scale.x << " x " << scale.y;
    }
    return {seam.boxes.size(), seam.framesShown, seam.millisSlept};
}

std::string damageName(const ::testing::TestParamInfo<Damage>& info)
{
    const char* const names[] = {"Missing", "Empty", "CutInHalf", "TextFile"};
    return names[static_cast<int>(info.param)];
}

class DamagedAsset : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedAsset, EachFileAloneShowsItsNoticeAndWaitsAtMostOnce)
{
    for (const char* file : assets::all) {
        SCOPED_TRACE(file);
        const Notice notice = noticeFor({file}, GetParam());
        const bool font = std::string(file) == assets::font;
        EXPECT_EQ(notice.boxes, font ? 1u : 0u);
        EXPECT_EQ(notice.framesShown, font ? 0 : 1);
        EXPECT_EQ(notice.millisSlept, font ? 0 : 5000);
    }
}

TEST_P(DamagedAsset, AllFilesAtOnceStillShowOneNoticeAndWaitAtMostOnce)
{
    const std::vector<std::string> all(assets::all.begin(), assets::all.end());
    ASSERT_EQ(all.front(), assets::font);
    const Notice withFont = noticeFor(all, GetParam());
    EXPECT_EQ(withFont.boxes, 1u);
    EXPECT_EQ(withFont.framesShown, 0);
    EXPECT_EQ(withFont.millisSlept, 0);

    const Notice withoutFont = noticeFor({all.begin() + 1, all.end()}, GetParam());
    EXPECT_EQ(withoutFont.boxes, 0u);
    EXPECT_EQ(withoutFont.framesShown, 1);
    EXPECT_EQ(withoutFont.millisSlept, 5000);
}

INSTANTIATE_TEST_SUITE_P(Assets, DamagedAsset,
                         ::testing::Values(Damage::Missing, Damage::Empty, Damage::CutInHalf,
                                           Damage::TextFile),
                         damageName);

using DamagedFont = GameTest;

// Where the table that comes last in a TrueType file starts, and its name.
std::pair<std::size_t, std::string> lastTable(const std::string& font)
{
    const auto byte = [&font](std::size_t at) { return static_cast<std::uint8_t>(font.at(at)); };
    const auto big = [&byte](std::size_t at, int bytes) {
        std::size_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | byte(at + static_cast<std::size_t>(i));
        return value;
    };
    std::pair<std::size_t, std::string> last{0, ""};
    for (std::size_t table = 0; table < big(4, 2); ++table) {
        const std::size_t entry = 12 + 16 * table;
        if (big(entry + 8, 4) > last.first)
            last = {big(entry + 8, 4), font.substr(entry, 4)};
    }
    return last;
}

// The tables at the end of the font (here layout or naming tables) are not
// needed to draw: cut off there, the font still loads, and the game must
// play and draw its texts as usual.
TEST_F(DamagedFont, CutShortOfItsLastTableStillLoadsAndDrawsEveryText)
{
    const std::string whole = folder.read(assets::font);
    const auto [cut, table] = lastTable(whole);
    for (const char* needed : {"glyf", "loca", "cmap", "head", "hhea", "hmtx", "maxp"})
        ASSERT_NE(table, needed) << "the font ends in a table needed to draw";
    folder.write(assets::font, whole.substr(0, cut + 2));
    start();
    ASSERT_TRUE(fake.boxes.empty());
    ASSERT_TRUE(game->window->isOpen());

    for (char c : std::string("Lives:Score:Record:0123456789SPACE"))
        EXPECT_GT(sfml::edges(game->font.getGlyph(static_cast<std::uint32_t>(c), 25, false).bounds).width,
                  0.f)
            << c;
    frames(3);
    fake.press(sf::Keyboard::Key::Space);
    frames(3);
    EXPECT_FALSE(game->stopped);
    EXPECT_EQ(fake.millisSlept, 0);
}

} // namespace
