#include "app/singleinstance.h"

#include "desktop/hiddenwindow_win.h"

// One program per user session on Windows, where there is no session bus: a named mutex in the session's
// own namespace says whether a program already runs, and a message-only window of that program takes a
// later start's request to show the main window. Both vanish with the process, however it ends.

namespace zentrel {

namespace {

constexpr wchar_t kMutexName[] = L"Local\\Zentrel.SingleInstance";
constexpr wchar_t kWindowClass[] = L"Zentrel.SingleInstance";
constexpr UINT kShowMainWindow = WM_APP + 1;

LRESULT CALLBACK requestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kShowMainWindow) {
        if (auto* instance = hiddenWindowOwner<SingleInstance>(window))
            instance->ShowMainWindow();
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() {
    if (m_window)
        DestroyWindow(static_cast<HWND>(m_window));
    if (m_mutex)
        CloseHandle(static_cast<HANDLE>(m_mutex));
}

SingleInstance::Claim SingleInstance::claim() {
    // The window exists before the mutex, so that whoever finds the mutex taken also finds a window.
    HWND window = createHiddenWindow(kWindowClass, requestProcedure, this, true);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kMutexName);
    if (!mutex || GetLastError() != ERROR_ALREADY_EXISTS) {
        // First in the session (or, without a mutex, nothing to go by: run).
        m_window = window;
        m_mutex = mutex;
        return Claim::Run;
    }
    if (window)
        DestroyWindow(window);
    CloseHandle(mutex);
    HWND running = FindWindowExW(HWND_MESSAGE, nullptr, kWindowClass, nullptr);
    if (!running) {
        m_problem = QStringLiteral("Zentrel is already running but cannot be reached, so its window cannot "
                                   "be shown; end that copy and start Zentrel again");
        return Claim::Unanswered;
    }
    // The running program may bring its window to the front: this start was the user's.
    DWORD process = 0;
    GetWindowThreadProcessId(running, &process);
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(running, kShowMainWindow, 0, 0, SMTO_ABORTIFHUNG, kAnswerMilliseconds, &answer))
        return Claim::Shown;
    m_problem = QStringLiteral("Zentrel is already running (process %1) but does not answer, so its window "
                               "cannot be shown; end that copy and start Zentrel again")
                    .arg(process);
    return Claim::Unanswered;
}

} // namespace zentrel
