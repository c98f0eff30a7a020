// The settings reader fed arbitrary bytes, as a damaged or hand-edited
// record file would feed it. Each input must read without a crash or a
// sanitizer finding, give a record between 0 and 10000, and agree with the
// file's rules worked out here on the bytes directly.

#include "Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // glibc opens no stream on an empty buffer; an empty file reads the same.
    std::FILE* file =
        size == 0 ? std::fopen("/dev/null", "r") : fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (file == nullptr)
        std::abort();
    const std::int32_t record = readRecord(file);
    std::fclose(file);

    const std::int32_t expected = expectedRecord(data, size);
    if (record < 0 || record > maximumRecord || record != expected) {
        std::fprintf(stderr, "readRecord gave %d, the file's rules give %d\n", record, expected);
        std::abort();
    }
    return 0;
}
