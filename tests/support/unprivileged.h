#pragma once

#include <QString>

#include <functional>

// Runs a check with the rights of an ordinary user, so that permission failures happen even when the
// tests run as root (as CI does): as root the check runs in a child process that has given up root.
// The check gives back an empty text when it passed, otherwise what went wrong.
QString runUnprivileged(const std::function<QString()>& check);

#ifndef _WIN32
// Runs a check in a child process that may write no file beyond the given size, as on a full disk: a write
// past it fails with "File too large" instead of ending the process.
QString runWithFileSizeLimit(long long bytes, const std::function<QString()>& check);
#endif
