// The settings and record file: what start-up reads, what a save writes,
// and that a failed save never costs the record already on disk.

#include "GameTest.h"
#include "SettingsFormat.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::int32_t recordFrom(const std::string& content)
{
    std::FILE* file = fmemopen(const_cast<char*>(content.data()), content.size(), "r");
    if (file == nullptr) // glibc will not open an empty buffer
        file = std::fopen("/dev/null", "r");
    const std::int32_t record = readRecord(file);
    std::fclose(file);
    return record;
}

// Every name under `folder` but the resources, folders included.
std::vector<std::string> namesUnder(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder);
         entry != std::filesystem::recursive_directory_iterator(); ++entry) {
        const std::string name = entry->path().lexically_relative(folder).string();
        if (name == "resources")
            entry.disable_recursion_pending();
        else
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The tests run as root here, and root may write any file whatever its mode
// says. Rows about permissions are therefore played by an ordinary player:
// nobody, as the process's effective user and group only, so that root
// comes back when the player object goes. A process that is not root plays
// as itself.
constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

bool runAsRoot()
{
    return geteuid() == 0;
}

class Player {
public:
    // A player in no group but their own, and in `groups`.
    explicit Player(const std::vector<gid_t>& groups = {})
    {
        if (!runAsRoot())
            return;
        rootGroups.resize(static_cast<std::size_t>(getgroups(0, nullptr)));
        getgroups(static_cast<int>(rootGroups.size()), rootGroups.data());
        became =
            setgroups(groups.size(), groups.data()) == 0 && setegid(nogroup) == 0 && seteuid(nobody) == 0;
    }
    ~Player()
    {
        if (became) {
            (void)!seteuid(0);
            (void)!setegid(0);
            setgroups(rootGroups.size(), rootGroups.data());
        }
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Whether the process now has only the rights a player has.
    bool ordinary() const { return became || !runAsRoot(); }

private:
    std::vector<gid_t> rootGroups;
    bool became = false;
};

// Hands a file or folder to the player (nothing to do when not root).
void givePlayer(const std::filesystem::path& path)
{
    if (runAsRoot()) {
        ASSERT_EQ(lchown(path.c_str(), nobody, nogroup), 0) << path;
    }
}

// Gives a file an owner and a group that differ from each other and from
// root's, so that a save that mixes them up shows.
constexpr gid_t daemonGroup = 1;
constexpr uid_t daemonUser = 1;
void giveOthers(const std::filesystem::path& path)
{
    if (runAsRoot()) {
        ASSERT_EQ(lchown(path.c_str(), nobody, daemonGroup), 0) << path;
    }
}

struct stat statOf(const std::filesystem::path& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status;
}

std::string octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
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
        {"500\n800\n1200\n" + fixedSettingsLines, 1200},
        {"\n\n  500\n\t800\n\n 0\n", 0},
        {"500\n800\n10000\n", 10000},
        {"500\n800\n10001\n", 10000},
        {"500\n800\n4294967295\n", 10000},
        {"500\n800\n4294967296\n", 10000},
        {"500\n800\n99999999999999999999999999\n", 10000},
        {"500\n800\n18446744073709551621\n", 10000}, // 2 to the 64th and 5
        {"500\n800\n-5\n", 0},
        {"500\n800\n+5\n", 0},
        {"-500\n800\n1200\n", 0},
        {"500\n800\n12ab\n", 12},
        {"500x800\n1200\n", 0},
        {"500\n800-1200\n", 0},
        {"500\n800\n0001200\n", 1200},
        // Read in pieces: the record after more than one piece of blanks.
        {"500\n800\n" + std::string(1000, ' ') + "1200\n", 1200},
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
    folder.write("KWEL_Pebblor.CFG", "1024\n768\n2500\n" + fixedSettingsLines);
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
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "500\n800\n1200\n" + fixedSettingsLines);

    fake.resize(640, 960);
    settle();
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "640\n960\n1200\n" + fixedSettingsLines);
    game->record = 1300;
    game->saveSettings();
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "640\n960\n1300\n" + fixedSettingsLines);
    EXPECT_EQ(namesIn(folder.path(".")), (std::vector<std::string>{"KWEL_Pebblor.CFG", "resources"}));
}

TEST_F(SettingsFile, ARecordAbove10000IsWrittenAsItIsAndReadBackAs10000)
{
    start();
    game->record = 12345;
    game->saveSettings();
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "500\n800\n12345\n" + fixedSettingsLines);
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
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "500\n800\n700\n" + fixedSettingsLines);
}

TEST_F(SettingsFile, AFailedWriteLeavesTheOldFileWhole)
{
    const std::string old = "500\n800\n1200\n" + fixedSettingsLines;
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
    EXPECT_EQ(namesIn(folder.path(".")), (std::vector<std::string>{"KWEL_Pebblor.CFG", "resources"}));
    EXPECT_EQ(game->settingsFile, nullptr);

    game->saveSettings();
    EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "500\n800\n3000\n" + fixedSettingsLines);
}

// The record file as the player made it: a link, a mode, an owner, a second
// name, a read-only file, a folder that takes no new file. Each row sets it
// up, plays a catch or a resize, and checks the file's bytes, mode, owner,
// link and other name, and that no other file appears.
TEST(SettingsFileAsThePlayerMadeIt, ASaveKeepsLinksModesOwnersAndReadOnlyFiles)
{
    namespace fs = std::filesystem;
    const std::string before = "500\n800\n50\n" + fixedSettingsLines;
    const std::string caught = "500\n800\n100\n" + fixedSettingsLines;
    const std::string resized = "640\n960\n50\n" + fixedSettingsLines;
    // Longer than what replaces it, for the rows written in place.
    const std::string wideBefore = "1024\n768\n5000\n" + fixedSettingsLines;
    const fs::path record = "KWEL_Pebblor.CFG";
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t newFileMode = 0666 & ~mask;
    auto plainFile = [&](mode_t mode, const std::string& content) {
        return [&, mode, content](const PlayFolder& folder) {
            folder.write(record, content);
            fs::permissions(folder.path(record), static_cast<fs::perms>(mode));
        };
    };
    struct Row {
        const char* name;
        std::function<void(const PlayFolder&)> makeFile;
        bool byPlayer; // played with a player's rights, not root's
        bool byCatch;  // a catch, else a resize to 640 x 960
        std::string after;
        mode_t mode;
        std::string otherName;  // another name of the same file, if any
        std::string made;       // the file the save makes, if there was none
        bool keepsOwner = true; // else the player owns the new file
        std::vector<gid_t> playerGroups = {};
    };
    const Row rows[] = {
        {"a plain file", plainFile(0644, before), false, false, resized, 0644, "", ""},
        {"a file only its owner may read", plainFile(0600, before), false, true, caught, 0600, "", ""},
        {"a file of another owner and group",
         [&](const PlayFolder& folder) {
             plainFile(0640, before)(folder);
             giveOthers(folder.path(record));
         },
         false, false, resized, 0640, "", ""},
        // The bits beyond the permissions are the player's too, though a
        // change of owner clears set-group-ID on a file its group may run.
        {"a file of another owner and group, set-group-ID and sticky",
         [&](const PlayFolder& folder) {
             folder.write(record, before);
             giveOthers(folder.path(record));
             fs::permissions(folder.path(record), static_cast<fs::perms>(03750));
         },
         false, false, resized, 03750, "", ""},
        {"a link to a file in another folder",
         [&](const PlayFolder& folder) {
             fs::create_directory(folder.path("shared"));
             folder.write("shared/saved.cfg", before);
             fs::permissions(folder.path("shared/saved.cfg"), static_cast<fs::perms>(0600));
             fs::create_symlink("shared/saved.cfg", folder.path(record));
         },
         false, true, caught, 0600, "shared/saved.cfg", ""},
        {"a link to a link, the last one by its full path",
         [&](const PlayFolder& folder) {
             fs::create_directories(folder.path("sync/deep"));
             folder.write("sync/deep/saved.cfg", before);
             fs::permissions(folder.path("sync/deep/saved.cfg"), static_cast<fs::perms>(0640));
             fs::create_symlink(folder.path("sync/deep/saved.cfg"), folder.path("sync/middle.cfg"));
             fs::create_symlink("sync/middle.cfg", folder.path(record));
         },
         false, false, resized, 0640, "sync/deep/saved.cfg", ""},
        {"a link to a link in another folder that names its file from there",
         [&](const PlayFolder& folder) {
             fs::create_directory(folder.path("sync"));
             plainFile(0644, before)(folder);
             fs::rename(folder.path(record), folder.path("sync/saved.cfg"));
             folder.write("saved.cfg", before);
             fs::create_symlink("saved.cfg", folder.path("sync/link.cfg"));
             fs::create_symlink("sync/link.cfg", folder.path(record));
         },
         false, true, caught, 0644, "sync/saved.cfg", ""},
        {"a link to a file not made yet",
         [&](const PlayFolder& folder) {
             fs::create_directory(folder.path("shared"));
             fs::create_symlink("shared/saved.cfg", folder.path(record));
         },
         false, true, caught, newFileMode, "shared/saved.cfg", "shared/saved.cfg"},
        {"the same file under a second name",
         [&](const PlayFolder& folder) {
             plainFile(0640, wideBefore)(folder);
             fs::create_directory(folder.path("other"));
             fs::create_hard_link(folder.path(record), folder.path("other/second.cfg"));
         },
         false, true, "500\n800\n5000\n" + fixedSettingsLines, 0640, "other/second.cfg", ""},
        {"a read-only file",
         [&](const PlayFolder& folder) {
             givePlayer(folder.path("."));
             plainFile(0444, before)(folder);
             givePlayer(folder.path(record));
         },
         true, true, before, 0444, "", ""},
        // A write by a player (not by root) clears set-user-ID and
        // set-group-ID; the player's file keeps them all the same.
        {"the player's own file, set-user-ID and set-group-ID",
         [&](const PlayFolder& folder) {
             givePlayer(folder.path("."));
             plainFile(0640, before)(folder);
             givePlayer(folder.path(record));
             fs::permissions(folder.path(record), static_cast<fs::perms>(06750));
         },
         true, false, resized, 06750, "", ""},
        {"a file of another owner in a group the player is in",
         [&](const PlayFolder& folder) {
             givePlayer(folder.path("."));
             plainFile(0664, before)(folder);
             if (runAsRoot()) {
                 ASSERT_EQ(lchown(folder.path(record).c_str(), 0, daemonGroup), 0);
             }
         },
         true,
         true,
         caught,
         0664,
         "",
         "",
         false,
         {daemonGroup}},
        {"a file of another player, writable by all, in a shared folder",
         [&](const PlayFolder& folder) {
             fs::permissions(folder.path("."), static_cast<fs::perms>(01777));
             plainFile(0666, wideBefore)(folder);
         },
         true, true, "500\n800\n5000\n" + fixedSettingsLines, 0666, "", ""},
        {"a writable file in a folder that takes no new file",
         [&](const PlayFolder& folder) {
             plainFile(0644, wideBefore)(folder);
             givePlayer(folder.path(record));
             fs::permissions(folder.path("."), static_cast<fs::perms>(0555));
         },
         true, false, "640\n960\n5000\n" + fixedSettingsLines, 0644, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeSeam seam;
        UseSeam useSeam(seam);
        PlayFolder folder;
        // The player must reach the folder; its own mode is the row's to set.
        fs::permissions(folder.path("."), static_cast<fs::perms>(0755));
        row.makeFile(folder);
        KWELFoot game;
        const bool wasLink = fs::is_symlink(record);
        const fs::path linkText = wasLink ? fs::read_symlink(record) : fs::path();
        const bool existed = fs::exists(record);
        struct stat old {};
        if (existed)
            old = statOf(record);
        std::vector<std::string> names = namesUnder(folder.path("."));
        if (!row.made.empty())
            names.push_back(row.made);
        std::sort(names.begin(), names.end());

        {
            std::unique_ptr<Player> player =
                row.byPlayer ? std::make_unique<Player>(row.playerGroups) : nullptr;
            ASSERT_TRUE(player == nullptr || player->ordinary()) << "cannot play as nobody";
            if (row.byCatch) {
                ::startPlaying(game, seam);
                ::placeFootOnTheTarget(game);
                game.update();
                ASSERT_EQ(game.score, 100);
            } else {
                seam.resize(640, 960);
                game.processEvents();
                seam.advance(sf::milliseconds(300));
                game.processEvents();
            }
            EXPECT_TRUE(game.window->isOpen());
            EXPECT_EQ(game.settingsFile, nullptr);
        }

        EXPECT_EQ(folder.read(record), row.after);
        const struct stat now = statOf(record);
        EXPECT_EQ(octal(now.st_mode), octal(row.mode));
        if (existed) {
            EXPECT_EQ(now.st_uid, row.keepsOwner || !runAsRoot() ? old.st_uid : nobody);
            EXPECT_EQ(now.st_gid, old.st_gid);
        }
        EXPECT_EQ(fs::is_symlink(record), wasLink);
        if (wasLink && fs::is_symlink(record)) {
            EXPECT_EQ(fs::read_symlink(record), linkText);
        }
        if (!row.otherName.empty()) {
            EXPECT_TRUE(fs::equivalent(record, folder.path(row.otherName)));
            EXPECT_EQ(folder.read(row.otherName), row.after);
        }
        EXPECT_EQ(namesUnder(folder.path(".")), names);
    }
}

// Something at the record's name that is no file: nothing is read from it
// (a named pipe would keep the game waiting at its start for a writer), the
// record is 0, and a save leaves it as it is.
TEST(SettingsFileAsThePlayerMadeIt, WhatIsNoFileIsNeitherReadNorReplaced)
{
    namespace fs = std::filesystem;
    struct Row {
        const char* name;
        std::function<void(const PlayFolder&)> make;
        std::function<bool(const fs::path&)> stillThere;
    };
    int writer = -1;
    const Row rows[] = {
        {"a named pipe with a record waiting in it",
         [&writer](const PlayFolder& f) {
             const std::string pipe = f.path("KWEL_Pebblor.CFG").string();
             ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
             // Open at both ends, so that opening it to read would not wait;
             // left open until the row ends.
             writer = open(pipe.c_str(), O_RDWR);
             ASSERT_NE(writer, -1);
             const std::string lines = "500\n800\n4000\n";
             ASSERT_EQ(write(writer, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
         },
         [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
        {"a named pipe",
         [](const PlayFolder& f) { ASSERT_EQ(mkfifo(f.path("KWEL_Pebblor.CFG").c_str(), 0644), 0); },
         [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
        {"a loop of links",
         [](const PlayFolder& f) {
             fs::create_symlink("loop.cfg", f.path("KWEL_Pebblor.CFG"));
             fs::create_symlink("KWEL_Pebblor.CFG", f.path("loop.cfg"));
         },
         [](const fs::path& p) { return fs::is_symlink(p) && fs::read_symlink(p) == "loop.cfg"; }},
        {"a folder", [](const PlayFolder& f) { fs::create_directory(f.path("KWEL_Pebblor.CFG")); },
         [](const fs::path& p) { return fs::is_directory(fs::symlink_status(p)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeSeam seam;
        UseSeam useSeam(seam);
        PlayFolder folder;
        row.make(folder);
        const std::vector<std::string> names = namesUnder(folder.path("."));
        // A game that waits for ever at its start fails here.
        alarm(30);
        KWELFoot game;
        alarm(0);
        EXPECT_EQ(game.record, 0);
        game.record = 500;
        game.saveSettings();
        EXPECT_TRUE(row.stillThere(folder.path("KWEL_Pebblor.CFG")));
        EXPECT_EQ(namesUnder(folder.path(".")), names);
        if (writer != -1) {
            close(writer);
            writer = -1;
        }
    }
}

// Anyone who may write into the record's folder can guess the name of the
// file a save makes (the process number is no secret) and put something
// there first: a link to another of the player's files, or a file. The save
// never opens what it finds there, leaves it as it is, and takes the next
// free name; the file the link leads to stays as it was, and the record is
// a plain file with the new values.
TEST(SettingsFileAmongOthers, WhatIsPlantedAtTheSavesNameIsLeftAloneAndLeadsNowhere)
{
    namespace fs = std::filesystem;
    const std::string ours = "KWEL_Pebblor.CFG." + std::to_string(getpid());
    struct Planted {
        std::string name;
        std::string link; // what it links to; a plain file when empty
    };
    struct Row {
        const char* name;
        std::vector<Planted> planted;
    };
    const Row rows[] = {
        {"a link to a file elsewhere", {{ours + ".tmp", "elsewhere/precious.txt"}}},
        {"links at the first two names",
         {{ours + ".tmp", "elsewhere/precious.txt"}, {ours + ".1.tmp", "elsewhere/precious.txt"}}},
        {"a link to a file not made yet", {{ours + ".tmp", "elsewhere/new.txt"}}},
        {"a file", {{ours + ".tmp", ""}}},
    };
    const std::string precious = "the player's own words\n";
    for (const Row& row : rows) {
        for (const bool recordBefore : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (recordBefore ? ", with a record" : ", the first save"));
            FakeSeam seam;
            UseSeam useSeam(seam);
            PlayFolder folder;
            fs::create_directory(folder.path("elsewhere"));
            folder.write("elsewhere/precious.txt", precious);
            fs::permissions(folder.path("elsewhere/precious.txt"), static_cast<fs::perms>(0640));
            giveOthers(folder.path("elsewhere/precious.txt"));
            if (recordBefore) {
                folder.write("KWEL_Pebblor.CFG", "500\n800\n50\n" + fixedSettingsLines);
                fs::permissions(folder.path("KWEL_Pebblor.CFG"), static_cast<fs::perms>(0604));
            }
            for (const Planted& planted : row.planted) {
                if (planted.link.empty())
                    folder.write(planted.name, "a live game's save\n");
                else
                    fs::create_symlink(planted.link, folder.path(planted.name));
            }
            const struct stat preciousBefore = statOf(folder.path("elsewhere/precious.txt"));
            std::vector<std::string> names = namesUnder(folder.path("."));
            if (!recordBefore)
                names.push_back("KWEL_Pebblor.CFG");
            std::sort(names.begin(), names.end());

            KWELFoot game;
            game.record = 777;
            game.saveSettings();

            EXPECT_EQ(folder.read("elsewhere/precious.txt"), precious);
            const struct stat preciousAfter = statOf(folder.path("elsewhere/precious.txt"));
            EXPECT_EQ(octal(preciousAfter.st_mode), "0640");
            EXPECT_EQ(preciousAfter.st_uid, preciousBefore.st_uid);
            EXPECT_EQ(preciousAfter.st_gid, preciousBefore.st_gid);
            EXPECT_FALSE(fs::exists(folder.path("elsewhere/new.txt")));
            for (const Planted& planted : row.planted) {
                if (planted.link.empty()) {
                    EXPECT_EQ(folder.read(planted.name), "a live game's save\n");
                } else {
                    ASSERT_TRUE(fs::is_symlink(folder.path(planted.name))) << planted.name;
                    EXPECT_EQ(fs::read_symlink(folder.path(planted.name)), planted.link);
                }
            }
            EXPECT_FALSE(fs::is_symlink(folder.path("KWEL_Pebblor.CFG")));
            EXPECT_EQ(folder.read("KWEL_Pebblor.CFG"), "500\n800\n777\n" + fixedSettingsLines);
            if (recordBefore) {
                EXPECT_EQ(octal(statOf(folder.path("KWEL_Pebblor.CFG")).st_mode), "0604");
            }
            EXPECT_EQ(namesUnder(folder.path(".")), names);
        }
    }
}

// A save cut short leaves its temporary file, <record>.<pid>.tmp (or
// <record>.<pid>.<n>.tmp when that name was taken), beside the file the
// record is in. A game that starts removes those of processes that
// no longer run, and never one of a game that runs and may be saving.
TEST(SettingsFileLeftovers, StartUpRemovesTheTemporaryFilesOfProcessesThatNoLongerRun)
{
    namespace fs = std::filesystem;
    const pid_t dead = fork();
    ASSERT_NE(dead, -1);
    if (dead == 0)
        _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    int hold[2];
    ASSERT_EQ(pipe(hold), 0);
    const pid_t live = fork();
    ASSERT_NE(live, -1);
    if (live == 0) {
        // The live game is another player's, as on a shared machine.
        if (runAsRoot())
            (void)!setuid(daemonUser);
        close(hold[1]);
        char end = 0;
        (void)!read(hold[0], &end, 1);
        _exit(0);
    }
    close(hold[0]);

    struct Row {
        const char* name;
        const char* link; // what KWEL_Pebblor.CFG links to, if it is a link
        std::string file; // where the saves write
        bool byPlayer;    // cleared by another player than the one whose game runs
    };
    const Row rows[] = {
        {"beside the record", nullptr, "KWEL_Pebblor.CFG", false},
        {"beside the file the record links to", "shared/saved.cfg", "shared/saved.cfg", false},
        {"by another player", nullptr, "KWEL_Pebblor.CFG", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeSeam seam;
        UseSeam useSeam(seam);
        PlayFolder folder;
        fs::create_directory(folder.path("shared"));
        folder.write(row.file, "500\n800\n50\n" + fixedSettingsLines);
        if (row.link != nullptr)
            fs::create_symlink(row.link, folder.path("KWEL_Pebblor.CFG"));
        const std::string deadSaver = row.file + "." + std::to_string(dead);
        const std::string liveSaver = row.file + "." + std::to_string(live);
        const std::vector<std::string> ofDead = {deadSaver + ".tmp", deadSaver + ".1.tmp",
                                                 deadSaver + ".42.tmp"};
        const std::vector<std::string> ofLive = {liveSaver + ".tmp", liveSaver + ".1.tmp"};
        const std::vector<std::string> alike = {row.file + ".0" + std::to_string(dead) + ".tmp",
                                                deadSaver + ".tmp.old",
                                                deadSaver + ".0.tmp",
                                                deadSaver + ".01.tmp",
                                                deadSaver + ".1.2.tmp",
                                                deadSaver + ".100.tmp",
                                                deadSaver + "..tmp",
                                                row.file + ".backup",
                                                "shared/other." + std::to_string(dead) + ".tmp"};
        for (const auto& group : {ofDead, alike})
            for (const std::string& name : group)
                folder.write(name, "500\n800\n");
        for (const std::string& name : ofLive)
            folder.write(name, "500\n800\n");
        // A link at a dead game's name was put there by someone else: it
        // stays, and so does what it leads to.
        folder.write("shared/precious.txt", "the player's own words\n");
        const std::string planted = deadSaver + ".7.tmp";
        fs::create_symlink(fs::absolute(folder.path("shared/precious.txt")), folder.path(planted));

        if (row.byPlayer) {
            // Asking whether a game of another player runs is refused: it
            // runs, all the same.
            givePlayer(folder.path("."));
            Player player;
            ASSERT_TRUE(player.ordinary());
            platform::removeLeftoverRewrites("KWEL_Pebblor.CFG");
        } else {
            KWELFoot game;
            EXPECT_EQ(game.record, 50);
        }
        for (const std::string& name : ofDead)
            EXPECT_FALSE(folder.exists(name)) << name;
        for (const std::string& name : ofLive)
            EXPECT_TRUE(folder.exists(name)) << name;
        for (const std::string& name : alike)
            EXPECT_TRUE(folder.exists(name)) << name;
        EXPECT_TRUE(fs::is_symlink(folder.path(planted)));
        EXPECT_EQ(folder.read("shared/precious.txt"), "the player's own words\n");
    }
    close(hold[1]);
    waitpid(live, nullptr, 0);
}

namespace {

// The highest process number no process has now, from `highest` down.
long highestFreeProcessNumber(long highest)
{
    long number = highest;
    while (kill(static_cast<pid_t>(number), 0) == 0 || errno == EPERM)
        --number;
    return number;
}

} // namespace

// Process numbers go up to one below the kernel's pid_max, which a system
// may raise to 4,194,304 (most current ones do): the leftovers of games with
// numbers that high go too, whatever their count of digits. The highest this
// system gives now and the highest any system gives are both tried.
TEST(SettingsFileLeftovers, StartUpRemovesThoseOfTheHighestProcessNumbers)
{
    constexpr long pidMaxCeiling = 4194304;
    long pidMax = 0;
    std::FILE* limit = std::fopen("/proc/sys/kernel/pid_max", "r");
    ASSERT_NE(limit, nullptr);
    ASSERT_EQ(std::fscanf(limit, "%ld", &pidMax), 1);
    std::fclose(limit);
    ASSERT_LE(pidMax, pidMaxCeiling);

    FakeSeam seam;
    UseSeam useSeam(seam);
    PlayFolder folder;
    folder.write("KWEL_Pebblor.CFG", "500\n800\n50\n" + fixedSettingsLines);
    std::vector<std::string> leftovers;
    for (const long highest : {pidMax - 1, pidMaxCeiling - 1}) {
        const std::string saver = "KWEL_Pebblor.CFG." + std::to_string(highestFreeProcessNumber(highest));
        leftovers.push_back(saver + ".tmp");
        leftovers.push_back(saver + ".3.tmp");
    }
    for (const std::string& name : leftovers)
        folder.write(name, "500\n800\n");

    KWELFoot game;
    EXPECT_EQ(game.record, 50);
    for (const std::string& name : leftovers)
        EXPECT_FALSE(folder.exists(name)) << name;
}
