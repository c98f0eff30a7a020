// The settings and record file: read at start-up, rewritten at every catch
// and resize.

#include "Settings.h"

#include "KWELFoot.h"
#include "platform/Platform.h"

#include <cctype>
#include <string>

namespace {

// Reads white space and then an unsigned decimal number of digits only, as
// large as it comes; false if no digit stands where the number belongs.
bool readNumber(std::FILE* settings, std::uint64_t& number)
{
    int c = std::fgetc(settings);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(settings);
    if (c == EOF || !std::isdigit(c))
        return false;

    constexpr std::uint64_t saturated = 0xFFFFFFFFull + 1; // more than 32 bits hold
    number = 0;
    for (; c != EOF && std::isdigit(c); c = std::fgetc(settings))
        if (number < saturated)
            number = number * 10 + static_cast<std::uint64_t>(c - '0');
    if (number > saturated)
        number = saturated;
    // The character that ended the number is not white space the next
    // number may skip: "500x800" holds one number, then a letter.
    if (c != EOF)
        std::ungetc(c, settings);
    return true;
}

} // namespace

std::int32_t readRecord(std::FILE* settings)
{
    std::uint64_t savedWidth = 0;
    std::uint64_t savedHeight = 0;
    std::uint64_t record = 0;
    if (!readNumber(settings, savedWidth) || !readNumber(settings, savedHeight) ||
        !readNumber(settings, record))
        return 0;
    return record > static_cast<std::uint64_t>(maximumRecord) ? maximumRecord
                                                              : static_cast<std::int32_t>(record);
}

void KWELFoot::saveSettings()
{
    // The platform keeps the file what the player made it (a link, its mode,
    // a second name, a read-only file) and otherwise writes the new file
    // beside the old one and puts it in its place, so a crash or a full disk
    // leaves the old record whole. A catch saves in the middle of play: the
    // names are kept from one save to the next and the stream writes through
    // a buffer on the stack that holds all six lines, so that the stream
    // itself is all a save allocates.
    static const std::string settingsPath = settingsFileName;
    static platform::Rewrite rewrite;
    settingsFile = platform::beginRewrite(settingsPath, rewrite);
    if (settingsFile == nullptr)
        return;
    char buffer[256];
    std::setvbuf(settingsFile, buffer, _IOFBF, sizeof buffer);

    const bool written = std::fprintf(settingsFile, "%u\n", resized ? windowWidth : fieldWidth) >= 0 &&
                         std::fprintf(settingsFile, "%u\n", resized ? windowHeight : fieldHeight) >= 0 &&
                         std::fprintf(settingsFile, "%u\n", static_cast<std::uint32_t>(record)) >= 0 &&
                         std::fputs("Configuration file for Brimwick Pebblor.\n", settingsFile) >= 0 &&
                         std::fputs("Copyright (c) 2023 Brimwick.\n", settingsFile) >= 0 &&
                         std::fputs("Do not modify.\n", settingsFile) >= 0;
    platform::finishRewrite(settingsFile, written, rewrite);
    settingsFile = nullptr;
}
