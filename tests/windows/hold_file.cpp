// Holds a file open as a virus scanner or an indexer does when it looks at
// a file just written: for reading, shared for reading only, so no other
// program may replace or delete the file meanwhile.
//
// Usage: hold_file FILE
// Says "holding" on its output once the file is open, and lets go of it and
// ends when a line (or the end of its input) comes on its input; ends with 1
// if the file cannot be opened. The test says when to let go: it counts the
// time held from the moment the game's save begins to wait.

#include <cstdio>
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: hold_file FILE\n");
        return 2;
    }
    const HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold_file: cannot open %s (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    std::puts("holding");
    std::fflush(stdout);
    std::getchar();
    CloseHandle(file);
    return 0;
}
