#include "app/program.h"

#include "app/aboutwindow.h"
#include "app/traycontroller.h"
#include "app/traypopup.h"
#include "platform/handlerguard.h"
#include "ui/mainwindow.h"

namespace zentrel {

Program::Program(Session& session, FirstRunInstaller& installer, const TrayHost& trayHost) {
    // The application title, two blanks before "by", is the caption of every error box.
    HandlerGuard::setCaption(QStringLiteral("Zentrel  by Malvo"));
    m_form1 = std::make_unique<TForm1>(session, *this, installer, trayHost);
    m_form2 = std::make_unique<TForm2>(session, *this);
    m_form3 = std::make_unique<TForm3>();
    m_form4 = std::make_unique<TForm4>(*m_form3, *this);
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
