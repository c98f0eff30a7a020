#include "SettingsFormat.h"

#include "Copyright.h"

namespace {

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string formatSettings(std::uint32_t width, std::uint32_t height, std::int32_t record)
{
    return std::to_string(width) + '\n' + std::to_string(height) + '\n' +
           std::to_string(static_cast<std::uint32_t>(record)) + '\n' +
           "Configuration file for Brimwick Pebblor.\n"
           "Copyright (c) " KWEL_COPYRIGHT_YEAR " " KWEL_COPYRIGHT_HOLDER ".\n"
           "Do not modify.\n";
}

void RecordReader::endNumber()
{
    inNumber = false;
    ++numbersRead;
}

void RecordReader::read(std::string_view piece)
{
    // More than 32 bits hold: a number stops growing there, so none overflows.
    constexpr std::uint64_t saturated = 0xFFFFFFFFull + 1;
    for (const char c : piece) {
        if (finished())
            return;
        if (inNumber && isDigit(c)) {
            number = number < saturated ? number * 10 + static_cast<std::uint64_t>(c - '0') : saturated;
            continue;
        }
        // The character that ends a number may only be white space before
        // the next one: "500x800" holds one number, then a letter.
        if (inNumber) {
            endNumber();
            if (numbersRead == numbersInFile)
                return;
        }
        if (isDigit(c)) {
            inNumber = true;
            number = static_cast<std::uint64_t>(c - '0');
        } else if (!isSpace(c)) {
            failed = true;
        }
    }
}

std::int32_t RecordReader::record() const
{
    // Reading stops at anything other than a number or white space, so a file that
    // fails holds fewer than three numbers.
    const int numbers = numbersRead + (inNumber ? 1 : 0);
    if (numbers < numbersInFile)
        return 0;
    return number > static_cast<std::uint64_t>(maximumRecord) ? maximumRecord
                                                              : static_cast<std::int32_t>(number);
}

std::int32_t parseRecord(std::string_view bytes)
{
    RecordReader reader;
    reader.read(bytes);
    return reader.record();
}

std::int32_t readRecord(std::FILE* settings)
{
    RecordReader reader;
    char piece[256];
    std::size_t length = 0;
    while (!reader.finished() && (length = std::fread(piece, 1, sizeof piece, settings)) > 0)
        reader.read(std::string_view(piece, length));
    return reader.record();
}
