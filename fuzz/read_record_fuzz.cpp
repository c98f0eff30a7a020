// The settings file's reader fed arbitrary bytes, as a damaged or
// hand-edited record file would feed it. Each input must read without a
// crash or a sanitizer finding, give a record between 0 and 10000, agree
// with the file's rules worked out here on the bytes directly, and read the
// same in pieces and through a stream. What a save writes from that record
// must read back as it, and writing what was read back must give the same
// bytes again.

#include "SettingsFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool isSpace(std::uint8_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(std::uint8_t c)
{
    return c >= '0' && c <= '9';
}

// The third of three white-space separated unsigned decimal numbers, 0 if
// anything else stands where a number belongs; anything above 10000 is
// 10000. Values stop growing just past the cap, so none can overflow.
std::int32_t expectedRecord(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 0;
    std::int64_t value = 0;
    for (int number = 0; number < 3; ++number) {
        while (at < size && isSpace(data[at]))
            ++at;
        if (at == size || !isDigit(data[at]))
            return 0;
        value = 0;
        for (; at < size && isDigit(data[at]); ++at) {
            value = value * 10 + (data[at] - '0');
            if (value > maximumRecord)
                value = maximumRecord + 1;
        }
    }
    return value > maximumRecord ? maximumRecord : static_cast<std::int32_t>(value);
}

// Fails the run, saying what went wrong.
void check(bool holds, const char* what, std::int32_t got, std::int32_t wanted)
{
    if (holds)
        return;
    std::fprintf(stderr, "%s: %d, where %d was wanted\n", what, got, wanted);
    std::abort();
}

std::uint32_t numberAt(const std::uint8_t* data, std::size_t size, std::size_t at)
{
    std::uint32_t number = 0;
    for (std::size_t i = at; i < at + 4 && i < size; ++i)
        number = number << 8 | data[i];
    return number;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::int32_t record = parseRecord(bytes);
    const std::int32_t expected = expectedRecord(data, size);
    check(record >= 0 && record <= maximumRecord && record == expected, "parseRecord against the rules",
          record, expected);

    // Split where the first byte says, so that every cut is tried.
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    RecordReader inPieces;
    inPieces.read(bytes.substr(0, cut));
    inPieces.read(bytes.substr(cut));
    check(inPieces.record() == record, "read in two pieces", inPieces.record(), record);

    // glibc opens no stream on an empty buffer; an empty file reads the same.
    std::FILE* file =
        size == 0 ? std::fopen("/dev/null", "r") : fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (file == nullptr)
        std::abort();
    const std::int32_t streamed = readRecord(file);
    std::fclose(file);
    check(streamed == record, "readRecord from a stream", streamed, record);

    // Any window size may be saved beside the record.
    const std::uint32_t width = numberAt(data, size, 0);
    const std::uint32_t height = numberAt(data, size, 4);
    const std::string written = formatSettings(width, height, record);
    const std::int32_t readBack = parseRecord(written);
    check(readBack == record, "the record read back from a save", readBack, record);
    check(formatSettings(width, height, readBack) == written, "a save of what was read back differs",
          readBack, record);
    return 0;
}
