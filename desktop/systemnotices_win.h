#pragma once

#include <QObject>

namespace zentrel {

// What Windows broadcasts to every top-level window when the wall clock or the time zone was set
// (WM_TIMECHANGE) and when the machine wakes from sleep (WM_POWERBROADCAST). They come to a hidden
// top-level window of this object's own rather than through a filter of Qt's messages: Qt makes a
// widget's window only when it is first shown, so such a filter would hear nothing while the program
// shows only its tray icons.
class SystemNotices : public QObject {
    Q_OBJECT

  public:
    explicit SystemNotices(QObject* parent = nullptr);
    ~SystemNotices() override;
    SystemNotices(const SystemNotices&) = delete;
    SystemNotices& operator=(const SystemNotices&) = delete;

    bool listening() const { return m_window != nullptr; }

  signals:
    void clockSet();
    void resumed();

  private:
    void* m_window = nullptr;
};

} // namespace zentrel
