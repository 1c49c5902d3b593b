#pragma once

#include <QObject>

#include <functional>

namespace zentrel {

// One program per user session. The first start owns a name on the session bus; a later one (the menu
// entry while the autostart copy runs) asks that program to show its main window and ends, so that it
// adds no icons and installs nothing. Without a session bus every start runs.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zentrel.Zentrel")

  public:
    static constexpr const char* kService = "org.zentrel.Zentrel";
    static constexpr const char* kObjectPath = "/Zentrel";

    SingleInstance();
    ~SingleInstance() override;

    // True when this start is the one to run; false when another program runs and has been asked to
    // show its main window.
    bool claim();

    // What a later start asks for; a request that comes before this is set is kept until then.
    void setShowMainWindow(std::function<void()> show);

  public slots:
    Q_SCRIPTABLE void ShowMainWindow();

  private:
    std::function<void()> m_show;
    bool m_pending = false;
};

} // namespace zentrel
