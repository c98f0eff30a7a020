// Reads a message box as Windows itself holds it: finds the top-level window
// with the title given, a dialog box, and prints the text of its message
// exactly, byte for byte, as UTF-8 with no line end added. The tests read
// the game's warning box this way; a picture of the box, read by OCR, would
// depend on the fonts a machine has.
//
// Usage: read_box TITLE
// Ends with 1 if no such box is shown, or it holds no message.

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace {

struct Search {
    const wchar_t* title;
    HWND box;
};

// A dialog box's class name is "#32770".
BOOL CALLBACK findBox(HWND window, LPARAM found)
{
    auto& search = *reinterpret_cast<Search*>(found);
    wchar_t title[256];
    wchar_t kind[16];
    if (GetWindowTextW(window, title, 256) > 0 && GetClassNameW(window, kind, 16) > 0 &&
        std::wcscmp(title, search.title) == 0 && std::wcscmp(kind, L"#32770") == 0) {
        search.box = window;
        return FALSE;
    }
    return TRUE;
}

// The message is the box's one static control with text (the icon's has
// none).
BOOL CALLBACK findMessage(HWND control, LPARAM found)
{
    auto& message = *reinterpret_cast<std::wstring*>(found);
    wchar_t kind[16];
    const int length = GetWindowTextLengthW(control);
    if (GetClassNameW(control, kind, 16) > 0 && _wcsicmp(kind, L"Static") == 0 && length > 0) {
        message.resize(static_cast<std::size_t>(length) + 1);
        message.resize(static_cast<std::size_t>(GetWindowTextW(control, message.data(), length + 1)));
        return FALSE;
    }
    return TRUE;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: read_box TITLE\n", stderr);
        return 2;
    }
    std::wstring title(std::strlen(argv[1]) + 1, L'\0');
    title.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_ACP, 0, argv[1], -1, title.data(), static_cast<int>(title.size())) - 1));
    Search search{title.c_str(), nullptr};
    EnumWindows(findBox, reinterpret_cast<LPARAM>(&search));
    if (search.box == nullptr) {
        std::fputs("read_box: no box with that title\n", stderr);
        return 1;
    }
    std::wstring message;
    EnumChildWindows(search.box, findMessage, reinterpret_cast<LPARAM>(&message));
    if (message.empty()) {
        std::fputs("read_box: the box holds no message\n", stderr);
        return 1;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, message.data(), static_cast<int>(message.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, message.data(), static_cast<int>(message.size()), text.data(), size,
                        nullptr, nullptr);
    // As it is: the C runtime's text mode would turn each line end into two.
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
