#pragma once

#include "ui/session.h"

#include <QWidget>

class QPushButton;

namespace zentrel {

class HandlerGuard;
class TForm3;

// TForm4 keeps the component name that its objectName carries; the file is named after its role.
// The tray popup: a small frameless column of three buttons at a fixed place on the screen. A hidden
// fourth button under the second takes the focus, so that Enter and Space do nothing at first.
class TForm4 : public QWidget {
    Q_OBJECT

  public:
    TForm4(TForm3& about, TrayControl& tray, const HandlerGuard& guard);

    QPushButton* Button1() const { return m_button1; }
    QPushButton* Button2() const { return m_button2; }
    QPushButton* Button3() const { return m_button3; }
    QPushButton* Button4() const { return m_button4; }

    // Shows the popup at its place and gives the focus to Button4; a further right click does the same.
    void showPopup();
    // The popup's place, 535, 396, moved just enough to lie whole on the screen given (the screen of the
    // icon clicked), so that a scaled or small screen still shows it.
    static QPoint placeOn(const QRect& screen);

    void Button1Click();
    void Button2Click();
    void Button3Click();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPushButton* makeButton(const char* name, const QString& caption, QRect geometry);

    TForm3& m_about;
    TrayControl& m_tray;
    QPushButton* m_button4 = nullptr;
    QPushButton* m_button1 = nullptr;
    QPushButton* m_button2 = nullptr;
    QPushButton* m_button3 = nullptr;
};

} // namespace zentrel
