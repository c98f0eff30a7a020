// The unit tests' main. Several tests run one after another in a process
// (see tests/CMakeLists.txt), so after every test a check makes sure it gave
// back what the process lends each test in turn; a test that did not fails,
// saying what it left behind.

#include "SoundDevice.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace {

// What a test could change for the whole process, as far as it reads
// cheaply: each fact by its name. A fact that is not there (a descriptor)
// reads "not open".
using ProcessState = std::map<std::string, std::string>;

ProcessState processState()
{
    ProcessState state;
    std::error_code ignored;
    state["the working folder"] = std::filesystem::current_path(ignored).string();
    const mode_t mask = umask(0);
    umask(mask);
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mask));
    state["the file mode mask"] = octal;
    std::vector<gid_t> groups(static_cast<std::size_t>(getgroups(0, nullptr)));
    getgroups(static_cast<int>(groups.size()), groups.data());
    state["the effective user, group and groups"] = std::to_string(geteuid()) + ", " +
                                                    std::to_string(getegid()) + ", " +
                                                    ::testing::PrintToString(groups);
    for (int resource = 0; resource < RLIM_NLIMITS; ++resource) {
        rlimit limit{};
        getrlimit(resource, &limit);
        state["resource limit " + std::to_string(resource)] =
            std::to_string(limit.rlim_cur) + " of " + std::to_string(limit.rlim_max);
    }
    sigset_t blocked;
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        sigaction(signal, nullptr, &action);
        const std::string handler = action.sa_handler == SIG_DFL   ? "default"
                                    : action.sa_handler == SIG_IGN ? "ignored"
                                                                   : "caught";
        state[std::string("signal ") + std::to_string(signal) + " (" + strsignal(signal) + ")"] =
            handler + (sigismember(&blocked, signal) == 1 ? ", blocked" : "");
    }
    itimerval timer{};
    getitimer(ITIMER_REAL, &timer);
    state["the alarm"] = timer.it_value.tv_sec != 0 || timer.it_value.tv_usec != 0 ? "set" : "not set";
    // Left out, as they stay open to the end of the process once the first
    // window is made: sockets (the X connections of SFML and the game) and
    // anonymous memory (newer Mesa's renderer keeps some as a descriptor).
    if (DIR* descriptors = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(descriptors)) {
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == dirfd(descriptors))
                continue;
            char target[4096];
            const ssize_t length = readlinkat(dirfd(descriptors), entry->d_name, target, sizeof target);
            const std::string leadsTo(target, length > 0 ? static_cast<std::size_t>(length) : 0);
            if (leadsTo.rfind("socket:", 0) != 0 && leadsTo.rfind("/memfd:", 0) != 0)
                state[std::string("descriptor ") + entry->d_name] = leadsTo;
        }
        closedir(descriptors);
    }
    state["the sound device"] = soundDeviceInUse() ? "in use" : "not in use";
    return state;
}

// The facts that differ, one line each; empty when none does.
std::string changes(const ProcessState& before, const ProcessState& after)
{
    const auto value = [](const ProcessState& state, const std::string& fact) {
        const auto found = state.find(fact);
        return found == state.end() ? std::string("not open") : found->second;
    };
    ProcessState both = before;
    both.insert(after.begin(), after.end());
    std::string text;
    for (const auto& [fact, ignored] : both)
        if (value(before, fact) != value(after, fact))
            text += "\n  " + fact + ": " + value(before, fact) + " before, " + value(after, fact) + " after";
    return text;
}

class ProcessStateCheck : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { before = processState(); }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const std::string changed = changes(before, processState());
        if (!changed.empty())
            ADD_FAILURE() << "The test left the process changed for the tests after it:" << changed;
    }

    ProcessState before;
};

// The X server CTest's fixture started for the unit tests (tests/e2e/xserver.py
// --up), named in the file KWEL_DISPLAY_FILE gives: the tests' windows go
// there, whatever display the desktop has.
void useTheFixturesDisplay()
{
    const char* state = std::getenv("KWEL_DISPLAY_FILE");
    if (state == nullptr)
        return;
    std::ifstream file(state);
    std::string display;
    if (file >> display)
        setenv("DISPLAY", display.c_str(), 1);
    else
        std::fprintf(stderr, "no X server named in %s: the unit tests' fixture did not start one\n", state);
}

} // namespace

int main(int argc, char** argv)
{
    useTheFixturesDisplay();
    ::testing::InitGoogleTest(&argc, argv);
    playSoundNowhere();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateCheck);
    return RUN_ALL_TESTS();
}
