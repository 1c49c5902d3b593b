#pragma once

#include <windows.h>

namespace zentrel {

// A window of the program's own that is never shown, for what Windows tells windows by message. A
// message-only window is reachable only by whoever looks for it; broadcasts reach only a top-level
// window, which is made a tool window so that it has no place in the taskbar or in Alt+Tab. The owner
// given is what hiddenWindowOwner gives back in the window procedure.
HWND createHiddenWindow(const wchar_t* windowClass, WNDPROC procedure, void* owner, bool messageOnly);

template <typename Owner> Owner* hiddenWindowOwner(HWND window) {
    return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

} // namespace zentrel
