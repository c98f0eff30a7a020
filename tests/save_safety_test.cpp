// The record file under hard conditions: a game killed in the middle of a
// save, a full disk and a read-only folder. The file on disk is always the
// old one or the new one, whole, and the game goes on.

#include "GameTest.h"
#include "SettingsFormat.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The record in a file that is one whole save of the 500 x 800 field, or -1.
std::int32_t wholeSave(const std::string& content)
{
    const std::string head = "500\n800\n";
    const std::size_t digitsEnd = content.find('\n', head.size());
    if (content.compare(0, head.size(), head) != 0 || digitsEnd == std::string::npos ||
        digitsEnd == head.size() || digitsEnd - head.size() > 9)
        return -1;
    const std::string digits = content.substr(head.size(), digitsEnd - head.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos ||
        content.substr(digitsEnd + 1) != fixedSettingsLines)
        return -1;
    return std::stoi(digits);
}

// A small tmpfs of its own, mounted while it lives; the process works in it.
// Mounting needs root: ready() says whether it could be had, and why not.
class ScratchDisk {
public:
    // `options`: its size, and whatever else tmpfs takes after it.
    ScratchDisk(const fs::path& at, const char* options) : where(at), previous(fs::current_path())
    {
        fs::create_directory(where);
        if (geteuid() != 0) {
            why = "mounting a scratch tmpfs needs root";
            return;
        }
        if (mount("tmpfs", where.c_str(), "tmpfs", 0, (std::string("size=") + options).c_str()) != 0) {
            why = std::string("cannot mount a scratch tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted = true;
        fs::current_path(where);
    }
    ~ScratchDisk()
    {
        fs::current_path(previous);
        if (mounted)
            umount2(where.c_str(), MNT_DETACH);
    }
    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;

    bool ready() const { return mounted; }
    const std::string& whyNot() const { return why; }
    bool makeReadOnly() const
    {
        return mount("tmpfs", where.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Makes empty files until no more can be made.
    void fillWithFiles() const
    {
        for (int i = 0;; ++i) {
            std::FILE* name = std::fopen(("name-" + std::to_string(i)).c_str(), "w");
            if (name == nullptr)
                return;
            std::fclose(name);
        }
    }

    // Writes a file that takes up every byte left.
    void fill() const
    {
        std::FILE* filler = std::fopen("filler", "w");
        ASSERT_NE(filler, nullptr);
        std::setvbuf(filler, nullptr, _IONBF, 0);
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
        }
        std::fputc('x', filler);
        std::fclose(filler);
    }

private:
    fs::path where;
    fs::path previous;
    bool mounted = false;
    std::string why;
};

using SaveSafety = GameTest;

} // namespace

// A child process saves over and over and is killed at a random moment, 200
// times: each time the file reads back as one whole save, the last one the
// child finished or the one before, and never older than a save the child
// had finished.
TEST_F(SaveSafety, KilledAtRandomMomentsWhileSavingTheFileIsAlwaysWhole)
{
    start();
    game->record = 1000;
    game->saveSettings();
    std::int32_t onDisk = 1000;
    // A record only its player may read, and no mask to hide a save that
    // lets others read its new file for a moment.
    fs::permissions(settingsFileName, fs::perms::owner_read | fs::perms::owner_write);
    const mode_t mask = umask(0);

    // A fresh child's first save is slow (its first writes copy the parent's
    // pages), so it says when that save is done; the kill then lands at a
    // random moment among the next few saves.
    const auto timed = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        game->saveSettings();
    const auto oneSave = (std::chrono::steady_clock::now() - timed) / 5;
    std::mt19937 random(20230101);
    std::uniform_int_distribution<long> delayNanos(0, (4 * oneSave).count());
    int kills = 0;
    while (kills < 200) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(ready[0]);
            for (std::int32_t record = onDisk + 1;; ++record) {
                game->record = record;
                game->saveSettings();
                if (record == onDisk + 1) {
                    const char saved = 's';
                    (void)!write(ready[1], &saved, 1);
                }
            }
        }
        close(ready[1]);
        char saved = 0;
        ASSERT_EQ(read(ready[0], &saved, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::nanoseconds(delayNanos(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";
        ++kills;

        const std::int32_t record = wholeSave(folder.read(settingsFileName));
        ASSERT_GT(record, onDisk) << "after kill " << kills << " the file is cut or lost a finished save: \""
                                  << folder.read(settingsFileName) << '"';
        onDisk = record;
    }

    umask(mask);
    // A save cut short leaves its temporary file, KWEL_Pebblor.CFG.<pid>.tmp;
    // nothing reads it.
    const std::string temporaryStart = std::string(settingsFileName) + ".";
    int leftovers = 0;
    for (const std::string& name : namesIn(folder.path("."))) {
        const bool temporary = name.rfind(temporaryStart, 0) == 0 &&
                               name.size() > temporaryStart.size() + 4 &&
                               name.compare(name.size() - 4, 4, ".tmp") == 0;
        if (temporary) {
            ++leftovers;
            EXPECT_EQ(fs::status(name).permissions() & (fs::perms::group_all | fs::perms::others_all),
                      fs::perms::none)
                << name << " could be read by others";
        } else
            EXPECT_TRUE(name == settingsFileName || name == "resources") << name;
    }
    // The delays are reckoned from a save's own time, so on a slow disk too
    // many kills land inside a save; one is enough to show the test cut any.
    EXPECT_GT(leftovers, 0) << "no kill landed in the middle of a save";
    std::cout << kills << " kills (a save takes "
              << std::chrono::duration_cast<std::chrono::microseconds>(oneSave).count() << " us), "
              << leftovers << " cut saves left a temporary file\n";

    // Every child is gone: the next game to start clears their files away.
    game.reset();
    start();
    EXPECT_EQ(namesIn(folder.path(".")), (std::vector<std::string>{settingsFileName, "resources"}));
    EXPECT_EQ(game->record, std::min(onDisk, maximumRecord));
}

// The disk fills up, with data or with files: a save fails without a trace,
// the old file stays whole and the game plays on; once there is room again
// the next save goes through.
TEST_F(SaveSafety, OnAFullDiskTheOldFileStaysAndTheGameGoesOn)
{
    struct Row {
        const char* name;
        const char* options;
        void (ScratchDisk::*fill)() const;
    };
    const Row rows[] = {
        {"no room for another byte", "64k", &ScratchDisk::fill},
        {"no room for another file", "64k,nr_inodes=8", &ScratchDisk::fillWithFiles},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        ScratchDisk disk(folder.path("disk"), row.options);
        if (!disk.ready())
            GTEST_SKIP() << disk.whyNot() << " (AFailedWriteLeavesTheOldFileWhole covers a write cut short)";

        const std::string old = savedSettings(500, 800, 1200);
        std::ofstream(settingsFileName) << old;
        (disk.*row.fill)();
        const std::vector<std::string> full = namesIn(".");
        game->record = 3000;

        fake.resize(640, 960);
        settle();
        EXPECT_EQ(folder.read(fs::path("disk") / settingsFileName), old);
        EXPECT_EQ(namesIn("."), full) << "no temporary file is left behind";
        EXPECT_TRUE(game->window->isOpen());
        EXPECT_EQ(game->settingsFile, nullptr);

        for (const std::string& name : full)
            if (name != settingsFileName)
                fs::remove(name);
        fake.resize(700, 1000);
        settle();
        EXPECT_EQ(folder.read(fs::path("disk") / settingsFileName), savedSettings(700, 1000, 3000));
        game.reset();
    }
}

// A folder the game may not write in: a catch still scores and plays on, the
// file there stays as it was, or stays away, and nothing else appears.
TEST_F(SaveSafety, InAReadOnlyFolderCatchesPlayOnAndNothingIsWritten)
{
    struct Row {
        const char* name;
        bool hasFile;
    };
    const Row rows[] = {{"with an old record", true}, {"without a file", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeSeam seam;
        UseSeam useSeam(seam);
        PlayFolder own;
        KWELFoot ownGame;
        ScratchDisk disk(own.path("locked"), "64k");
        if (!disk.ready())
            GTEST_SKIP() << disk.whyNot() << " (SavingWhereNoFileCanBeMadeDoesNothing covers /proc)";
        const std::string old = savedSettings(500, 800, 50);
        if (row.hasFile)
            std::ofstream(settingsFileName) << old;
        ASSERT_TRUE(disk.makeReadOnly());

        ::startPlaying(ownGame, seam);
        ::placeFootOnTheTarget(ownGame);
        ownGame.update();
        for (int i = 0; i < 10; ++i) {
            ownGame.processEvents();
            ownGame.update();
        }

        EXPECT_EQ(ownGame.score, 100);
        EXPECT_EQ(ownGame.record, 100);
        EXPECT_FALSE(ownGame.stopped);
        EXPECT_TRUE(ownGame.window->isOpen());
        EXPECT_EQ(ownGame.settingsFile, nullptr);
        if (row.hasFile) {
            EXPECT_EQ(own.read(fs::path("locked") / settingsFileName), old);
        }
        EXPECT_EQ(namesIn("."),
                  row.hasFile ? std::vector<std::string>{settingsFileName} : std::vector<std::string>{});
    }
}
