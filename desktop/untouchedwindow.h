#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;

namespace zentrel {

// Tells whether a window that the program opened by itself may still be taken away again: within a
// grace period after it was opened and before the user has pressed a key or a button in it.
class UntouchedWindow : public QObject {
    Q_OBJECT

  public:
    UntouchedWindow(QWidget& window, int graceMilliseconds);
    ~UntouchedWindow() override;

    bool stillUntouched() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> m_window;
    QElapsedTimer m_since;
    int m_grace;
    bool m_touched = false;
};

} // namespace zentrel
