#include "unprivileged.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#endif

QString runUnprivileged(const std::function<QString()>& check) {
#ifdef _WIN32
    return check();
#else
    if (geteuid() != 0)
        return check();
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return QStringLiteral("pipe failed");
    const pid_t child = fork();
    if (child < 0)
        return QStringLiteral("fork failed");
    if (child == 0) {
        close(pipeFds[0]);
        constexpr gid_t kNobodyGroup = 65534;
        constexpr uid_t kNobody = 65534;
        QString failure;
        if (setgid(kNobodyGroup) != 0 || setuid(kNobody) != 0)
            failure = QStringLiteral("cannot give up root");
        else
            failure = check();
        const QByteArray bytes = failure.toUtf8();
        if (write(pipeFds[1], bytes.constData(), static_cast<size_t>(bytes.size())) < 0)
            _exit(3);
        _exit(failure.isEmpty() ? 0 : 1);
    }
    close(pipeFds[1]);
    QByteArray reported;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        reported.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return QStringLiteral("the unprivileged check crashed");
    if (WEXITSTATUS(status) != 0 && reported.isEmpty())
        return QStringLiteral("the unprivileged check failed");
    return QString::fromUtf8(reported);
#endif
}
