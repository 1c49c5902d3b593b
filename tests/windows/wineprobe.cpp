// What the end-to-end test asks the Windows side, written to a file (under Wine, nothing a program writes
// to its standard output reaches the Linux side):
//   wineprobe.exe tooltips FILE        the tooltip texts the shell (under Wine, explorer.exe) keeps for the
//                                      notification-area icons, one a line in UTF-8
//   wineprobe.exe exstyle TITLE FILE   the extended window style of the visible top-level window of that
//                                      title, in hexadecimal
//   wineprobe.exe close TITLE FILE     asks every top-level window of that title to close, as its close
//                                      button does; the number asked
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr SIZE_T kTextChars = 1024;

BOOL CALLBACK collectTooltips(HWND window, LPARAM found) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == TOOLTIPS_CLASSW)
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// The texts of one tooltip window's tools; its memory is the shell's, so the questions are put there.
std::vector<std::wstring> toolTexts(HWND tooltip) {
    std::vector<std::wstring> texts;
    DWORD processId = 0;
    GetWindowThreadProcessId(tooltip, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process)
        return texts;
    const SIZE_T size = sizeof(TTTOOLINFOW) + kTextChars * sizeof(wchar_t);
    auto* remote =
        static_cast<char*>(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (remote) {
        const auto count = static_cast<int>(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            TTTOOLINFOW info{};
            info.cbSize = sizeof info;
            info.lpszText = reinterpret_cast<wchar_t*>(remote + sizeof(TTTOOLINFOW));
            std::vector<wchar_t> text(kTextChars, L'\0');
            if (!WriteProcessMemory(process, remote, &info, sizeof info, nullptr) ||
                !WriteProcessMemory(process, remote + sizeof(TTTOOLINFOW), text.data(),
                                    kTextChars * sizeof(wchar_t), nullptr) ||
                !SendMessageW(tooltip, TTM_ENUMTOOLSW, WPARAM(i), reinterpret_cast<LPARAM>(remote)) ||
                !ReadProcessMemory(process, remote + sizeof(TTTOOLINFOW), text.data(),
                                   (kTextChars - 1) * sizeof(wchar_t), nullptr))
                continue;
            if (text[0])
                texts.emplace_back(text.data());
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return texts;
}

} // namespace

// The lines go out in UTF-8.
bool writeLines(const wchar_t* path, const std::vector<std::wstring>& lines) {
    FILE* out = _wfopen(path, L"wb");
    if (!out)
        return false;
    for (const std::wstring& line : lines) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<size_t>(bytes), '\0');
        WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8.data(), bytes, nullptr, nullptr);
        std::fprintf(out, "%s\n", utf8.c_str());
    }
    return std::fclose(out) == 0;
}

int wmain(int argc, wchar_t* argv[]) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    std::vector<std::wstring> lines;
    if (command == L"tooltips" && argc == 3) {
        std::vector<HWND> tooltips;
        EnumWindows(collectTooltips, reinterpret_cast<LPARAM>(&tooltips));
        for (HWND tooltip : tooltips) {
            for (const std::wstring& text : toolTexts(tooltip))
                lines.push_back(text);
        }
    } else if (command == L"exstyle" && argc == 4) {
        HWND window = FindWindowW(nullptr, argv[2]);
        if (!window || !IsWindowVisible(window))
            return 1;
        wchar_t hex[32] = {};
        swprintf(hex, 32, L"%08lx", static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
        lines.emplace_back(hex);
    } else if (command == L"close" && argc == 4) {
        int asked = 0;
        for (HWND window = FindWindowW(nullptr, argv[2]); window;
             window = FindWindowExW(nullptr, window, nullptr, argv[2])) {
            PostMessageW(window, WM_CLOSE, 0, 0);
            ++asked;
        }
        lines.push_back(std::to_wstring(asked));
    } else {
        return 2;
    }
    return writeLines(argv[argc - 1], lines) ? 0 : 1;
}
