// The licences kept as plain files, for anyone to read where they are,
// state the copyright the game is built with (cmake/Copyright.cmake): a year
// or holder changed there and left behind in a licence fails here.

#include "Copyright.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string textOf(const char* file)
{
    std::ifstream in(std::string(KWEL_SOURCE_DIR) + "/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(Licences, EveryCopyrightLineIsTheOneTheGameIsBuiltWith)
{
    const std::string notice = "Copyright (c) ";
    const std::string stated = notice + KWEL_COPYRIGHT_YEAR + " " + KWEL_COPYRIGHT_HOLDER;
    for (const char* file : {"LICENSE", "art/LICENSE"}) {
        SCOPED_TRACE(file);
        const std::string text = textOf(file);
        int lines = 0;
        for (std::size_t at = text.find(notice); at != std::string::npos; at = text.find(notice, at + 1)) {
            ++lines;
            const std::string line = text.substr(at, text.find('\n', at) - at);
            const bool same = line.compare(0, stated.size(), stated) == 0 &&
                              (line.size() == stated.size() || line[stated.size()] == ' ');
            EXPECT_TRUE(same) << "it says \"" << line << "\", where the game says \"" << stated << '"';
        }
        EXPECT_EQ(lines, 1);
    }
}
