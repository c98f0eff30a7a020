// The settings and record file: what start-up reads, what a save writes,
// and that a failed save never costs the record already on disk.

#include "GameTest.h"
#include "SettingsFormat.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    Player()
    {
        if (!runAsRoot())
            return;
        rootGroups.resize(static_cast<std::size_t>(getgroups(0, nullptr)));
        getgroups(static_cast<int>(rootGroups.size()), rootGroups.data());
        became = setgroups(0, nullptr) == 0 && setegid(nogroup) == 0 && seteuid(nobody) == 0;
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
    frame();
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
        std::string otherName; // another name of the same file, if any
        std::string made;      // the file the save makes, if there was none
    };
    const Row rows[] = {
        {"a plain file", plainFile(0644, before), false, false, resized, 0644, "", ""},
        {"a file only its owner may read", plainFile(0600, before), false, true, caught, 0600, "", ""},
        {"a file of another owner and group",
         [&](const PlayFolder& folder) {
             plainFile(0640, before)(folder);
             givePlayer(folder.path(record));
         },
         false, false, resized, 0640, "", ""},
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
            std::unique_ptr<Player> player = row.byPlayer ? std::make_unique<Player>() : nullptr;
            ASSERT_TRUE(player == nullptr || player->ordinary()) << "cannot play as nobody";
            if (row.byCatch) {
                ::startPlaying(game, seam);
                const sf::Vector2f target = game.targetOrthotic->getPosition();
                ::placeFoot(game, target.x, target.y);
                game.update();
                ASSERT_EQ(game.score, 100);
            } else {
                seam.resize(640, 960);
                game.processEvents();
            }
            EXPECT_TRUE(game.window->isOpen());
            EXPECT_EQ(game.settingsFile, nullptr);
        }

        EXPECT_EQ(folder.read(record), row.after);
        const struct stat now = statOf(record);
        EXPECT_EQ(octal(now.st_mode), octal(row.mode));
        if (existed) {
            EXPECT_EQ(now.st_uid, old.st_uid);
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

// A save cut short leaves its temporary file, <record>.<pid>.tmp, beside the
// file the record is in. A game that starts removes those of processes that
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
    };
    const Row rows[] = {{"beside the record", nullptr, "KWEL_Pebblor.CFG"},
                        {"beside the file the record links to", "shared/saved.cfg", "shared/saved.cfg"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeSeam seam;
        UseSeam useSeam(seam);
        PlayFolder folder;
        fs::create_directory(folder.path("shared"));
        folder.write(row.file, "500\n800\n50\n" + fixedSettingsLines);
        if (row.link != nullptr)
            fs::create_symlink(row.link, folder.path("KWEL_Pebblor.CFG"));
        const std::string ofDead = row.file + "." + std::to_string(dead) + ".tmp";
        const std::string ofLive = row.file + "." + std::to_string(live) + ".tmp";
        const std::string alike[] = {row.file + ".0" + std::to_string(dead) + ".tmp",
                                     row.file + "." + std::to_string(dead) + ".tmp.old", row.file + ".backup",
                                     "shared/other." + std::to_string(dead) + ".tmp"};
        for (const std::string& name : {ofDead, ofLive})
            folder.write(name, "500\n800\n");
        for (const std::string& name : alike)
            folder.write(name, "500\n800\n");

        KWELFoot game;

        EXPECT_EQ(game.record, 50);
        EXPECT_FALSE(folder.exists(ofDead));
        EXPECT_TRUE(folder.exists(ofLive));
        for (const std::string& name : alike)
            EXPECT_TRUE(folder.exists(name)) << name;
    }
    close(hold[1]);
    waitpid(live, nullptr, 0);
}
