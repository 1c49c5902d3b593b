/*
 * Opens an existing file with a share mode of zero and closes it on destruction.
 */
#include "fileinuse.h"

#include <QDir>

#include <windows.h>

FileInUse::FileInUse(const QString& path) {
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    HANDLE handle =
        CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed open gives INVALID_HANDLE_VALUE, not null; m_handle then stays null and held() is
    // false.
    if (handle != INVALID_HANDLE_VALUE)
        m_handle = handle;
}

FileInUse::~FileInUse() {
    if (m_handle)
        CloseHandle(static_cast<HANDLE>(m_handle));
}
