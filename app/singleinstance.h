#pragma once

#include "tray/replybudget.h"

#include <QDBusContext>
#include <QObject>
#include <QString>

#include <functional>

namespace zentrel {

// One program per user session. The first start owns a name on the session bus; a later one (the menu
// entry while the autostart copy runs) asks that program to show its main window and ends, so that it
// adds no icons and installs nothing. Without a session bus every start runs, and so does a start that
// finds the name held by a program that is not this one. A start that finds another copy of this program
// unable to answer within a moment (stopped, hung) says so instead of ending with nothing shown.
class SingleInstance : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zentrel.Zentrel")

  public:
    static constexpr const char* kService = "org.zentrel.Zentrel";
    static constexpr const char* kObjectPath = "/Zentrel";
    // How long a later start waits for the running program's answer.
    static constexpr int kAnswerMilliseconds = 750;

    enum class Claim {
        // This start is the one to run.
        Run,
        // The running program has been asked to show its main window; this start ends.
        Shown,
        // Another copy of the program holds the name and did not do as asked; problem() says what.
        Unanswered,
    };

    SingleInstance();
    ~SingleInstance() override;

    Claim claim();
    // What went wrong with the running copy, for the user, after Claim::Unanswered.
    QString problem() const { return m_problem; }

    // What a later start asks for; a request that comes before this is set is kept until then.
    void setShowMainWindow(std::function<void()> show);

  public slots:
    // Shown from the event loop: a flood of requests shows the window once per turn of it, and each
    // caller has its answer first.
    Q_SCRIPTABLE void ShowMainWindow();
    // The activation token a later start was given by whoever started it, sent before ShowMainWindow.
    Q_SCRIPTABLE void ProvideXdgActivationToken(const QString& token);

  private:
    bool own();
    void show();

    ReplyBudget m_budget{*this};
    std::function<void()> m_show;
    bool m_pending = false;
    bool m_showQueued = false;
    QString m_problem;
#ifdef Q_OS_WIN
    // The session's mutex and the window that takes a later start's request, while this start runs.
    void* m_mutex = nullptr;
    void* m_window = nullptr;
#endif
};

} // namespace zentrel
