// The settings and record file: what start-up reads, what a save writes,
// and that a failed save never costs the record already on disk.

#include "GameTest.h"
#include "Settings.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>

namespace {

const std::string fixedLines =
    "Configuration file for Brimwick Pebblor.\nCopyright (c) 2023 Brimwick.\nDo not modify.\n";

std::int32_t recordFrom(const std::string& content)
{
    std::FILE* file = fmemopen(const_cast<char*>(content.data()), content.size(), "r");
    if (file == nullptr) // glibc will not open an empty buffer
        file = std::fopen("/dev/null", "r");
    const std::int32_t record = readRecord(file);
    std::fclose(file);
    return record;
}

std::vector<std::string> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(ReadRecord, TakesTheThirdNumberClampedTo10000)
{
    struct Row {
        std::string content;
        std::int32_t record;
    };
    const Row rows[] = {
        {"", 0},
        {"500\n800\n", 0},
        {"window\n800\n1200\n", 0},
        {"500\n800\nlots\n", 0},
        {"500\n800\n1200\n", 1200},
        {"500 800 1200", 1200},
        {"1024\n768\n2500\n", 2500},
        {"500\r\n800\r\n1200\r\nConfiguration file for Brimwick Pebblor.\r\n", 1200},
        {"500\n800\n1200\n" + fixedLines, 1200},
        {"\n\n  500\n\t800\n\n 0\n", 0},
        {"500\n800\n10000\n", 10000},
        {"500\n800\n10001\n", 10000},
        {"500\n800\n4294967295\n", 10000},
        {"500\n800\n4294967296\n", 10000},
        {"500\n800\n99999999999999999999999999\n", 10000},
        {"500\n800\n-5\n", 0},
        {"500\n800\n+5\n", 0},
        {"-500\n800\n1200\n", 0},
        {"500\n800\n12ab\n", 12},
        {"500x800\n1200\n", 0},
        {"500\n800-1200\n", 0},
        {"500\n800\n0001200\n", 1200},
    };
    for (const Row& row : rows)
        EXPECT_EQ(recordFrom(row.content), row.record) << '"' << row.content << '"';
}

using SettingsFile = GameTest;

TEST_F(SettingsFile, NoFileMeansARecordOf0AndNoFileIsMade)
{
    start();
    EXPECT_EQ(game->record, 0);
    EXPECT_EQ(game->recordText.getString().toAnsiString(), "Record:0");
    frames(3);
    EXPECT_FALSE(folder.exists("KWEL_Pebblor.CFG"));
}

TEST_F(SettingsFile, SavedWindowSizeIsIgnoredAtStart)
{
    folder.write("KWEL_Pebblor.CFG", "1024\n768\n2500\n" + fixedLines);
    start(FullSizeWindow);
    EXPECT_EQ(game->record, 2500);
    EXPECT_EQ(game->window->getSize(), sf::Vector2u(500, 800));
    EXPECT_EQ(game->fieldWidth, 500u);
    EXPECT_EQ(game->fieldHeight, 800u);
    EXPECT_EQ(game->barrierY, 650);
}

TEST_F(SettingsFile, SaveWritesSixLinesWithTheFieldSizeUntilAResize)
{
    start();
    game->record = 1200;
    game->saveSettings();
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "500\n800\n1200\n" + fixedLines);

    fake.resize(640, 960);
    frame();
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "640\n960\n1200\n" + fixedLines);
    game->record = 1300;
    game->saveSettings();
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "640\n960\n1300\n" + fixedLines);
    EXPECT_EQ(filesIn(folder.path(".")), (std::vector<std::string>{"KWEL_Pebblor.CFG", "resources"}));
}

TEST_F(SettingsFile, ARecordAbove10000IsWrittenAsItIsAndReadBackAs10000)
{
    start();
    game->record = 12345;
    game->saveSettings();
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "500\n800\n12345\n" + fixedLines);
    game.reset();

    start();
    EXPECT_EQ(game->record, 10000);
}

TEST_F(SettingsFile, SavingWhereNoFileCanBeMadeDoesNothing)
{
    start();
    game->record = 700;
    // Not even root may create files in /proc.
    std::filesystem::current_path("/proc");
    game->saveSettings();
    EXPECT_FALSE(std::filesystem::exists("/proc/KWEL_Pebblor.CFG"));
    EXPECT_EQ(game->settingsFile, nullptr);
    std::filesystem::current_path(folder.path("."));

    game->saveSettings();
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "500\n800\n700\n" + fixedLines);
}

TEST_F(SettingsFile, AFailedWriteLeavesTheOldFileWhole)
{
    const std::string old = "500\n800\n1200\n" + fixedLines;
    folder.write("KWEL_Pebblor.CFG", old);
    start();
    game->record = 3000;

    // Files may grow to 10 bytes only: the write fails part-way, like a
    // full disk.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = previous;
    tiny.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    game->saveSettings();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), old);
    EXPECT_EQ(filesIn(folder.path(".")), (std::vector<std::string>{"KWEL_Pebblor.CFG", "resources"}));
    EXPECT_EQ(game->settingsFile, nullptr);

    game->saveSettings();
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "500\n800\n3000\n" + fixedLines);
}
