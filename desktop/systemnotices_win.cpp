/*
 * Turns two Windows broadcasts into Qt signals: the hidden window made in the constructor hands
 * its messages to a procedure that looks up the owning object and emits on it.
 */
#include "desktop/systemnotices_win.h"

#include "desktop/hiddenwindow_win.h"

namespace zentrel {

namespace {

constexpr wchar_t kWindowClass[] = L"Zentrel.SystemNotices";

LRESULT CALLBACK noticeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* notices = hiddenWindowOwner<SystemNotices>(window);
    if (notices && message == WM_TIMECHANGE) {
        emit notices->clockSet();
        return 0;
    }
    // Sent on every wake-up, whether or not a user is there to see it.
    if (notices && message == WM_POWERBROADCAST && wParam == PBT_APMRESUMEAUTOMATIC) {
        emit notices->resumed();
        return TRUE;
    }
    // Messages that find no owner, and other power events, get the system's default handling.
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

SystemNotices::SystemNotices(QObject* parent)
    : QObject(parent), m_window(createHiddenWindow(kWindowClass, noticeProcedure, this, false)) {}

SystemNotices::~SystemNotices() {
    if (m_window)
        DestroyWindow(static_cast<HWND>(m_window));
}

} // namespace zentrel
