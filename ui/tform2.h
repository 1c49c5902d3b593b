#pragma once

#include "ui/session.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace zentrel {

class TNeatoMeter;

// The main window: the notebook of six pages above the hide button. It is created hidden, only ever
// shown and hidden, and closing it hides it.
class TForm2 : public QWidget {
    Q_OBJECT

  public:
    TForm2(Session& session, TrayControl& tray);
    ~TForm2() override;

    QTabWidget* TabbedNotebook1() const { return m_notebook; }
    QLineEdit* Edit1() const { return m_edit1; }
    QLineEdit* MaskEdit1() const { return m_maskEdit1; }
    QLineEdit* MaskEdit2() const { return m_maskEdit2; }
    QLabel* Label9() const { return m_label9; }
    TNeatoMeter* NeatoMeter(int index) const { return m_meters[index]; }

    // Chooses a notebook page by its caption.
    void setActivePage(const QString& caption);
    QString activePage() const;

    // Opens centred the first time, afterwards where it was last.
    void showWindow();

    void UpdatePowerPage();
    void SetTodayAsProjectionStart();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* addPage(const QString& caption);

    Session& m_session;
    TrayControl& m_tray;
    bool m_placed = false;
    QTabWidget* m_notebook = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QLineEdit* m_maskEdit1 = nullptr;
    QLineEdit* m_maskEdit2 = nullptr;
    QLabel* m_label9 = nullptr;
    TNeatoMeter* m_meters[3] = {};
};

} // namespace zentrel
