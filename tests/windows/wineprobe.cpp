// What the end-to-end test asks the Windows side, written to a file (under Wine, nothing a program writes
// to its standard output reaches the Linux side):
//   wineprobe.exe tooltips FILE        the tooltip texts the shell (under Wine, explorer.exe) keeps for the
//                                      notification-area icons, one a line in UTF-8
//   wineprobe.exe exstyle TITLE FILE   the extended window style of the visible top-level window of that
//                                      title, in hexadecimal
//   wineprobe.exe close TITLE FILE     asks every top-level window of that title to close, as its close
//                                      button does; the number asked
//   wineprobe.exe place TITLE FILE     where the visible top-level window of that title is: the left and
//                                      top of its frame, then of its client area, "X,Y" a line each
//   wineprobe.exe manifest EXE FILE    the program's manifest (its RT_MANIFEST resource 1) as it stands
//   wineprobe.exe icons EXE FILE       the sizes of the program's icon (group icon 1), one "WxH" a line
//   wineprobe.exe version EXE NAME FILE  the value NAME of the program's version information (US English,
//                                      Windows-1252), as the shell's properties show it
//   wineprobe.exe shortcut LINK FILE   the shortcut's target and its "Start in" folder, a line each
//   wineprobe.exe open LINK FILE       starts the shortcut's program as the shell does at logon, from the
//                                      system folder as the current folder, and does not wait for it
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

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

// A program file's resources, read as data: nothing of it runs.
HMODULE resourcesOf(const wchar_t* program) {
    return LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

bool writeManifest(const wchar_t* program, const wchar_t* path) {
    HMODULE module = resourcesOf(program);
    if (!module)
        return false;
    bool written = false;
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    if (loaded) {
        FILE* out = _wfopen(path, L"wb");
        if (out) {
            const DWORD size = SizeofResource(module, found);
            written = std::fwrite(LockResource(loaded), 1, size, out) == size;
            written = std::fclose(out) == 0 && written;
        }
    }
    FreeLibrary(module);
    return written;
}

#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

// A width or height of 0 in a group icon's entry stands for 256.
std::vector<std::wstring> iconSizes(const wchar_t* program) {
    std::vector<std::wstring> sizes;
    HMODULE module = resourcesOf(program);
    if (!module)
        return sizes;
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    if (loaded && SizeofResource(module, found) >= sizeof(GroupIconHeader)) {
        const auto* header = static_cast<const GroupIconHeader*>(LockResource(loaded));
        const auto* entries = reinterpret_cast<const GroupIconEntry*>(header + 1);
        for (WORD i = 0; i < header->count; ++i) {
            const int width = entries[i].width ? entries[i].width : 256;
            const int height = entries[i].height ? entries[i].height : 256;
            sizes.push_back(std::to_wstring(width) + L"x" + std::to_wstring(height));
        }
    }
    FreeLibrary(module);
    return sizes;
}

bool versionValue(const wchar_t* program, const wchar_t* name, std::wstring* value) {
    const DWORD size = GetFileVersionInfoSizeW(program, nullptr);
    if (!size)
        return false;
    std::vector<char> data(size);
    if (!GetFileVersionInfoW(program, 0, size, data.data()))
        return false;
    wchar_t* text = nullptr;
    UINT chars = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
    if (!VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&text), &chars) || !text)
        return false;
    *value = text;
    return true;
}

bool readShortcut(const wchar_t* path, std::vector<std::wstring>* lines) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return false;
    bool read = false;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t target[MAX_PATH] = {};
            wchar_t folder[MAX_PATH] = {};
            if (SUCCEEDED(file->Load(path, STGM_READ)) &&
                SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
                SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH))) {
                lines->emplace_back(target);
                lines->emplace_back(folder);
                read = true;
            }
            file->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return read;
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
    } else if (command == L"place" && argc == 4) {
        HWND window = FindWindowW(nullptr, argv[2]);
        RECT frame{};
        POINT client{0, 0};
        if (!window || !IsWindowVisible(window) || !GetWindowRect(window, &frame) ||
            !ClientToScreen(window, &client))
            return 1;
        lines.push_back(std::to_wstring(frame.left) + L"," + std::to_wstring(frame.top));
        lines.push_back(std::to_wstring(client.x) + L"," + std::to_wstring(client.y));
    } else if (command == L"manifest" && argc == 4) {
        return writeManifest(argv[2], argv[3]) ? 0 : 1;
    } else if (command == L"icons" && argc == 4) {
        lines = iconSizes(argv[2]);
        if (lines.empty())
            return 1;
    } else if (command == L"version" && argc == 5) {
        std::wstring value;
        if (!versionValue(argv[2], argv[3], &value))
            return 1;
        lines.push_back(value);
    } else if (command == L"open" && argc == 4) {
        // As the shell starts a shortcut: its target, in its "Start in" folder, or where the shell is
        // when it names none.
        wchar_t system[MAX_PATH] = {};
        if (!GetSystemDirectoryW(system, MAX_PATH) || !SetCurrentDirectoryW(system))
            return 3;
        std::vector<std::wstring> link;
        if (!readShortcut(argv[2], &link))
            return 4;
        std::wstring commandLine = L"\"" + link[0] + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(link[0].c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            link[1].empty() ? nullptr : link[1].c_str(), &startup, &process))
            return 5;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        lines.emplace_back(system);
    } else if (command == L"shortcut" && argc == 4) {
        if (!readShortcut(argv[2], &lines))
            return 1;
    } else {
        return 2;
    }
    return writeLines(argv[argc - 1], lines) ? 0 : 1;
}
