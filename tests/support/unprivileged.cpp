/*
 * Runs a check under a restriction that could not be undone in the test process itself. A forked
 * child first restricts itself, then runs the check, and sends the failure text through a pipe;
 * the parent returns that text, or a text of its own when the child died or ended without a
 * report.
 */
#include "unprivileged.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

#ifndef _WIN32
// The check in a forked child, after a step that changes only the child; the child reports through a pipe.
QString runInChild(const std::function<QString()>& prepare, const std::function<QString()>& check) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return QStringLiteral("pipe failed");
    const pid_t child = fork();
    if (child < 0)
        return QStringLiteral("fork failed");
    if (child == 0) {
        close(pipeFds[0]);
        QString failure = prepare();
        if (failure.isEmpty())
            failure = check();
        const QByteArray bytes = failure.toUtf8();
        if (write(pipeFds[1], bytes.constData(), static_cast<size_t>(bytes.size())) < 0)
            _exit(3);
        // _exit skips the exit handlers and stdio buffers that the child inherited from the test
        // process.
        _exit(failure.isEmpty() ? 0 : 1);
    }
    // Without this the parent would hold a write end itself and the read loop would never see the
    // end.
    close(pipeFds[1]);
    QByteArray reported;
    char buffer[512];
    ssize_t n;
    // Reads to the end before waiting: a child blocked on a full pipe would never exit.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        reported.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return QStringLiteral("the check in a child process crashed");
    if (WEXITSTATUS(status) != 0 && reported.isEmpty())
        return QStringLiteral("the check in a child process failed");
    return QString::fromUtf8(reported);
}
#endif

} // namespace

QString runUnprivileged(const std::function<QString()>& check) {
#ifdef _WIN32
    return check();
#else
    if (geteuid() != 0)
        return check();
    return runInChild(
        [] {
            constexpr gid_t kNobodyGroup = 65534;
            constexpr uid_t kNobody = 65534;
            // The group goes first, since after setuid the process has no right to change it.
            return setgid(kNobodyGroup) != 0 || setuid(kNobody) != 0 ? QStringLiteral("cannot give up root")
                                                                     : QString();
        },
        check);
#endif
}

#ifndef _WIN32
QString runWithFileSizeLimit(long long bytes, const std::function<QString()>& check) {
    return runInChild(
        [bytes] {
            // The signal's default action ends the process; ignored, it lets the write fail with
            // EFBIG.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? QString() : QStringLiteral("setrlimit failed");
        },
        check);
}
#endif
