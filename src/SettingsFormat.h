#pragma once

// The settings and record file's six lines: how a save writes them and how
// start-up reads the record back. Plain C++ and stdio only, so that the
// fuzzer builds it on its own.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The settings and record file, in the working directory.
inline constexpr const char* settingsFileName = "KWEL_Pebblor.CFG";
inline constexpr std::int32_t maximumRecord = 10000;

// The six lines a save writes: the window's width and height, the record,
// each in unsigned decimal, then three fixed lines, the fifth the copyright
// as the build states it (Copyright.h). Every line ends in '\n'
// (a stream opened in text mode makes that CR LF on Windows).
std::string formatSettings(std::uint32_t width, std::uint32_t height, std::int32_t record);

// Reads the record from the file's bytes as they come, in pieces of any
// size: the third of three unsigned decimal numbers separated by white space.
// Anything else where a number belongs gives 0; a value above 10000 gives
// 10000. The first two numbers, the saved window size, are not used.
class RecordReader {
public:
    void read(std::string_view piece);
    // Whether the rest of the file can change nothing.
    bool finished() const { return failed || numbersRead == numbersInFile; }
    // The record, once the last piece has been read.
    std::int32_t record() const;

private:
    static constexpr int numbersInFile = 3;

    void endNumber();

    int numbersRead = 0;
    bool inNumber = false;
    bool failed = false;
    std::uint64_t number = 0;
};

// The record the whole of `bytes` holds.
std::int32_t parseRecord(std::string_view bytes);
// The record an open settings file holds, read to its end or its third number.
std::int32_t readRecord(std::FILE* settings);
