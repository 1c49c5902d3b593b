/*
 * Registers a window class and creates an unshown window of it, either message-only or top-level,
 * with the owner's pointer stored in the window's user data.
 */
#include "desktop/hiddenwindow_win.h"

namespace zentrel {

HWND createHiddenWindow(const wchar_t* windowClass, WNDPROC procedure, void* owner, bool messageOnly) {
    const HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSW description{};
    description.lpfnWndProc = procedure;
    description.hInstance = module;
    description.lpszClassName = windowClass;
    // A second registration of the class fails harmlessly; the first one's stands.
    RegisterClassW(&description);
    HWND window = messageOnly ? CreateWindowExW(0, windowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                                module, nullptr)
                              : CreateWindowExW(WS_EX_TOOLWINDOW, windowClass, L"", WS_POPUP, 0, 0, 0, 0,
                                                nullptr, nullptr, module, nullptr);
    // Stored only once creation has returned: messages sent during it, such as WM_CREATE, reach
    // the procedure while the owner is still null.
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return window;
}

} // namespace zentrel
