#pragma once

#include "ui/session.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QTabWidget;
class QTextEdit;

namespace zentrel {

class TBalloonHint;
class TBitBtn;
class TNeatoMeter;
class TShadowButton;

// The main window: the notebook of six pages above the hide button, and the chart area that the month
// chart uses. It is created hidden, only ever shown and hidden, and closing it hides it.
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
    TNeatoMeter* NeatoMeter(int index) const { return m_meters[static_cast<std::size_t>(index)]; }
    TShadowButton* ShadowButton1() const { return m_shadowButton1; }
    QTextEdit* Memo2() const { return m_memo2; }

    // Chooses a notebook page by its caption.
    void setActivePage(const QString& caption);
    QString activePage() const;

    // Opens centred the first time, afterwards where it was last.
    void showWindow();

    void UpdatePowerPage();
    void SetTodayAsProjectionStart();
    void ShadowButton1Click();
    void BitBtn2Click();
    void BitBtn3Click();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* addPage(const QString& caption);
    void buildChartArea();
    void buildPowerPage(QWidget* page);
    void buildDetailsPage(QWidget* page);
    void buildSetupPage(QWidget* page);
    void buildTextPage(QWidget* page);
    void buildStopPage(QWidget* page);
    void buildHelpPage(QWidget* page);

    Session& m_session;
    TrayControl& m_tray;
    bool m_placed = false;
    TBalloonHint* m_balloonHint1 = nullptr;
    QTabWidget* m_notebook = nullptr;
    TShadowButton* m_shadowButton1 = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QLineEdit* m_maskEdit1 = nullptr;
    QLineEdit* m_maskEdit2 = nullptr;
    QLabel* m_label9 = nullptr;
    QTextEdit* m_memo2 = nullptr;
    std::array<TNeatoMeter*, 3> m_meters{};
};

} // namespace zentrel
