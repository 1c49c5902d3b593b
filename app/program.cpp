#include "app/program.h"

#include "app/aboutwindow.h"
#include "app/traycontroller.h"
#include "app/traypopup.h"
#include "platform/windowhints.h"
#include "ui/mainwindow.h"

namespace zentrel {

// The application title, two blanks before "by", is the caption of every error box.
Program::Program(Session& session, FirstRunInstaller& installer, const TrayHost& trayHost,
                 HandlerGuard::Presenter errorBox)
    : m_guard(QStringLiteral("Zentrel  by Malvo"), std::move(errorBox)) {
    m_form1 = std::make_unique<TForm1>(session, *this, installer, trayHost, m_guard);
    m_form2 = std::make_unique<TForm2>(session, *this, m_guard);
    m_form3 = std::make_unique<TForm3>(m_guard);
    m_form4 = std::make_unique<TForm4>(*m_form3, *this, m_guard);
    // The program lives in the tray: none of its windows gets a button in a taskbar.
    keepOffTaskbar(m_form2.get());
    keepOffTaskbar(m_form3.get());
    keepOffTaskbar(m_form4.get());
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
