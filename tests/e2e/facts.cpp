// Writes what the play tests need to know of the game to find its things, as
// JSON, from the game's own tables: the files it loads (Assets.h) and where
// it draws what it shows (Layout.h). The build runs it, so the harness
// (player.py) never keeps a copy of these, and a change of layout or files
// reaches it with the game. What the tests check the game against is
// another matter, kept apart from the game in tests/support/expected.json.
//
// Usage: facts OUTPUT.json

#include "Assets.h"
#include "Layout.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

namespace {

// Each file by the name the game's table gives it.
const std::pair<const char*, const char*> namedAssets[] = {
    {"font", assets::font},
    {"startSound", assets::startSound},
    {"stepSound", assets::stepSound},
    {"passSound", assets::passSound},
    {"hitSound", assets::hitSound},
    {"zappSound", assets::zappSound},
    {"catchSound", assets::catchSound},
    {"background", assets::background},
    {"foot", assets::foot},
    {"orthotic", assets::orthotic},
    {"barb", assets::barb},
    {"zapp", assets::zapp},
};
static_assert(std::size(namedAssets) == assets::all.size(), "a name for every file the game loads");

// The table's names and paths hold nothing JSON would need escaped.
std::string quoted(const char* text)
{
    return std::string("\"") + text + "\"";
}

std::string number(float value)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(value));
    return digits;
}

int lineCount(const char* text)
{
    int lines = 1;
    for (const char* c = text; *c != '\0'; ++c)
        lines += *c == '\n';
    return lines;
}

std::string box(const layout::Box& sprite)
{
    return "{\"left\": " + number(sprite.left) + ", \"top\": " + number(sprite.top) +
           ", \"width\": " + number(sprite.width) + ", \"height\": " + number(sprite.height) + "}";
}

// The game's words as a JSON string: its texts hold line ends, and no other
// character that JSON would need escaped but quotes and backslashes.
std::string jsonText(const char* text)
{
    std::string json = "\"";
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n')
            json += "\\n";
        else if (*c == '"' || *c == '\\')
            json += std::string("\\") + *c;
        else
            json += *c;
    }
    return json + "\"";
}

// A text's place: the top-left corner of its first line, its character size
// and, unless it is one of the HUD's, how many lines it has and what they
// say.
std::string text(float x, float y, unsigned size, const char* lines = nullptr)
{
    std::string place =
        "{\"x\": " + number(x) + ", \"y\": " + number(y) + ", \"size\": " + std::to_string(size);
    if (lines != nullptr)
        place += ", \"lines\": " + std::to_string(lineCount(lines)) + ", \"text\": " + jsonText(lines);
    return place + "}";
}

std::string facts()
{
    namespace start = layout::startScreen;
    std::ostringstream json;
    json << "{\n  \"assets\": {";
    const char* separator = "\n";
    for (const auto& [name, path] : namedAssets) {
        json << separator << "    " << quoted(name) << ": " << quoted(path);
        separator = ",\n";
    }
    json << "\n  },\n"
         << "  \"field\": {\"width\": " << number(layout::fieldWidth)
         << ", \"height\": " << number(layout::fieldHeight) << "},\n"
         << "  \"startScreen\": {\n"
         << "    \"background\": " << box(start::background) << ",\n"
         << "    \"zapp\": " << box(start::zapp) << ",\n"
         << "    \"leftBarb\": " << box(start::leftBarb) << ",\n"
         << "    \"rightBarb\": " << box(start::rightBarb) << ",\n"
         << "    \"foot\": " << box(start::foot) << ",\n"
         << "    \"wornOrthotic\": " << box(start::wornOrthotic) << ",\n"
         << "    \"targetOrthotic\": " << box(start::targetOrthotic) << ",\n"
         << "    \"gap\": {\"x\": " << number(start::gapX) << ", \"width\": " << number(layout::gapWidth)
         << "}\n"
         << "  },\n"
         << "  \"texts\": {\n"
         << "    \"lives\": " << text(layout::livesX, layout::hudY, layout::hudCharacterSize) << ",\n"
         << "    \"score\": " << text(layout::scoreX, layout::hudY, layout::hudCharacterSize) << ",\n"
         << "    \"record\": " << text(layout::recordX, layout::hudY, layout::hudCharacterSize) << ",\n"
         << "    \"help\": "
         << text(layout::helpX, layout::helpY, layout::helpCharacterSize, layout::helpLines) << ",\n"
         << "    \"missingFiles\": "
         << text(layout::missingFilesX, layout::missingFilesY, layout::hudCharacterSize,
                 layout::missingFilesLines)
         << ",\n"
         << "    \"pauseNotice\": {\"middle\": " << number(layout::pauseNoticeMiddle)
         << ", \"size\": " << layout::hudCharacterSize
         << ", \"lines\": " << lineCount(layout::pausedLine) + lineCount(layout::playOnLine) << "}\n"
         << "  }\n"
         << "}\n";
    return json.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: facts OUTPUT.json\n", stderr);
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << facts();
    out.close();
    return out ? 0 : 1;
}
