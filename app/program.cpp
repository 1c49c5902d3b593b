#include "app/program.h"

#include "app/aboutwindow.h"
#include "app/errorbox.h"
#include "app/traycontroller.h"
#include "app/traypopup.h"
#include "desktop/focusreturn.h"
#include "desktop/windowhints.h"
#include "ui/mainwindow.h"
#include "widgets/accessiblerenewal.h"
#include "widgets/hiddenfocus.h"

namespace zentrel {

QString applicationTitle() {
    return QStringLiteral("Zentrel  by Malvo");
}

Program::Program(Session& session, FirstRunInstaller& installer, const TrayHost& trayHost,
                 HandlerGuard::Presenter errorBox)
    : m_guard(applicationTitle(), errorBox ? std::move(errorBox) : HandlerGuard::Presenter(showErrorBox)),
      m_focusReturn(std::make_unique<FocusReturn>()),
      m_accessibleRenewal(std::make_unique<AccessibleRenewal>()),
      m_hiddenFocus(std::make_unique<HiddenFocus>()) {
    m_form1 = std::make_unique<TForm1>(session, *this, installer, trayHost, m_guard);
    m_form2 = std::make_unique<TForm2>(session, *this, m_guard);
    m_form3 = std::make_unique<TForm3>(m_guard);
    m_form4 = std::make_unique<TForm4>(*m_form3, *this, m_guard);
    // The program lives in the tray: none of its windows gets a button in a taskbar.
    keepOffTaskbar(m_form2.get());
    keepOffTaskbar(m_form3.get());
    keepOffTaskbar(m_form4.get());
    // The main window's frame has its close box only, About's none.
    askForFrameButtons(m_form2.get(), FrameButtons::CloseOnly);
    askForFrameButtons(m_form3.get(), FrameButtons::None);
    keepOutOfWindowGroup(m_form4.get());
    keepPlaceWhileHidden(m_form2.get());
    // The windows were made hidden, before any of them was shown or hidden.
    for (QWidget* window : {static_cast<QWidget*>(m_form1.get()), static_cast<QWidget*>(m_form2.get()),
                            static_cast<QWidget*>(m_form3.get()), static_cast<QWidget*>(m_form4.get())})
        HiddenFocus::follow(window);
    for (QWidget* window : {static_cast<QWidget*>(m_form2.get()), static_cast<QWidget*>(m_form3.get()),
                            static_cast<QWidget*>(m_form4.get())})
        showOnlyOnceReleased(window);
}

Program::~Program() {
    m_form4.reset();
    m_form3.reset();
    m_form2.reset();
    m_form1.reset();
}

void Program::switchTrayIconsOff() {
    m_form1->switchTrayIconsOff();
}

void Program::showAbout() {
    m_form3->showWindow();
    m_form3->startAnimation();
}

} // namespace zentrel
