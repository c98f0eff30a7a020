// What the platform does alike on every system: the clock, sleeping, and the
// saves' temporary files, named and cleared away.

#include "PlatformShared.h"
#include "Platform.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {

const auto programStart = std::chrono::steady_clock::now();

// A number as temporaryName spells it: digits, no leading zero, no more
// than a process ID holds; -1 if it is no such number.
long spelledNumber(const std::string& digits)
{
    if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stol(digits);
}

// The process whose save named the file called `name` beside the file
// called `saved`, as temporaryName names them; 0 if it is no such file.
long saverOf(const std::string& name, const std::string& saved)
{
    const std::string suffix = ".tmp";
    const std::size_t start = saved.size() + 1;
    if (name.size() <= start + suffix.size() || name.compare(0, start, saved + ".") != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string middle = name.substr(start, name.size() - suffix.size() - start);
    const std::size_t dot = middle.find('.');
    const long process = spelledNumber(middle.substr(0, dot));
    const long attempt = dot == std::string::npos ? 0 : spelledNumber(middle.substr(dot + 1));
    if (process <= 0 || attempt < 0 || attempt >= platform::detail::temporaryNames)
        return 0;
    return process;
}

} // namespace

std::string platform::detail::temporaryName(const std::string& path, long process, int attempt)
{
    std::string name = path + "." + std::to_string(process);
    if (attempt > 0)
        name += "." + std::to_string(attempt);
    return name + ".tmp";
}

long platform::processMillis()
{
    const auto sinceStart = std::chrono::steady_clock::now() - programStart;
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

void platform::sleepMillis(long milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void platform::abandonRewrite(const Rewrite& rewrite)
{
    std::remove(rewrite.temporary.c_str());
}

void platform::removeLeftoverRewrites(const std::string& path)
{
    namespace fs = std::filesystem;
    std::string target;
    detail::followLinks(path, target);
    const fs::path saved(target);
    const std::string savedName = saved.filename().string();
    std::error_code error;
    fs::directory_iterator entry(saved.has_parent_path() ? saved.parent_path() : fs::path("."), error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const long saver = saverOf(entry->path().filename().string(), savedName);
        // A running game may be in the middle of its save: its file stays.
        // Only a plain file can be one a save made; a link at such a name
        // was put there by someone else, and goes nowhere.
        std::error_code unknown;
        if (saver != 0 && entry->symlink_status(unknown).type() == fs::file_type::regular &&
            !detail::processRunning(saver)) {
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        }
    }
}
