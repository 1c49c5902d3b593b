#pragma once

#include "ui/session.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QTabWidget;
class QTextEdit;

namespace zentrel {

class ChartNavigation;
class HandlerGuard;
class MonthChart;
class SetupPage;
class TBalloonHint;
class TBitBtn;
class TMaskEdit;
class TNeatoMeter;
class TShadowButton;

// TForm2 keeps the component name that its objectName carries; the file is named after its role.
// The main window: the notebook of six pages above the hide button, and the chart area that the month
// chart uses. It is created hidden, only ever shown and hidden, and closing it hides it.
//
// Its controls are built when the window is first shown or first asked for one of them. Until then the
// texts the program keeps in them (the first name, the birth date, the projection start, the greeting,
// the meters and the chosen page) wait here, so that a program that stays in the tray all day never
// loads the fonts, pictures and widgets of a window nobody has opened.
class TForm2 : public QWidget {
    Q_OBJECT

  public:
    TForm2(Session& session, TrayControl& tray, const HandlerGuard& guard);
    ~TForm2() override;

    // The controls; asking for one builds the window's controls.
    QTabWidget* TabbedNotebook1();
    QLineEdit* Edit1();
    TMaskEdit* MaskEdit1();
    TMaskEdit* MaskEdit2();
    QLabel* Label9();
    TNeatoMeter* NeatoMeter(int index);
    TShadowButton* ShadowButton1();
    QTextEdit* Memo2();
    bool controlsBuilt() const { return m_built; }

    // The texts of Edit1 and MaskEdit1, whether or not the controls are built yet.
    QString FirstName() const;
    void setFirstName(const QString& name);
    QString BirthDate() const;
    void setBirthDate(const QString& date);

    void setVisible(bool visible) override;

    // Puts the focus into Edit1 with its whole text selected, as the field is when it is tabbed into, so
    // that what the user types at once replaces the name instead of joining it.
    void focusFirstName();

    // Chooses a notebook page by its caption.
    void setActivePage(const QString& caption);
    QString activePage() const;

    // Opens centred the first time, afterwards where it was last.
    void showWindow();

    void UpdatePowerPage();
    void SetTodayAsProjectionStart();
    void ShadowButton1Click();
    void BitBtn8Click();
    void BitBtn6Click();
    void BitBtn5Click();
    void BitBtn4Click();
    MonthChart& chart();
    void NormalizeFirstName();
    void Edit1Exit();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    // The first-name rule of the Setup page.
    static QString normalizedFirstName(const QString& name);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    struct PendingTexts {
        QString firstName = QStringLiteral("First Name");
        QString birthDate = QStringLiteral("01/01/01");
        QString projectionStart = QStringLiteral("01/01/01");
        QString greeting;
        std::array<int, 3> meters{};
        QString page = QStringLiteral("Your Power");
    };

    void ensureBuilt();
    void describePowerPage();
    // A control, read once the controls are built (the reference is read after building).
    template <typename T> T* built(T* const& control) {
        ensureBuilt();
        return control;
    }

    Session& m_session;
    TrayControl& m_tray;
    const HandlerGuard& m_guard;
    bool m_placed = false;
    bool m_built = false;
    PendingTexts m_pending;
    TBalloonHint* m_balloonHint1 = nullptr;
    QTabWidget* m_notebook = nullptr;
    TShadowButton* m_shadowButton1 = nullptr;
    std::unique_ptr<MonthChart> m_chart;
    std::unique_ptr<ChartNavigation> m_navigation;
    std::unique_ptr<SetupPage> m_setup;
    QLineEdit* m_edit1 = nullptr;
    TMaskEdit* m_maskEdit1 = nullptr;
    TMaskEdit* m_maskEdit2 = nullptr;
    TBitBtn* m_bitBtn1 = nullptr;
    QLabel* m_label9 = nullptr;
    QTextEdit* m_memo2 = nullptr;
    std::array<TNeatoMeter*, 3> m_meters{};
};

} // namespace zentrel
