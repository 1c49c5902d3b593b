#include "app/program.h"

#include "app/aboutwindow.h"
#include "app/traycontroller.h"
#include "app/traypopup.h"
#include "platform/handlerguard.h"

#include "ui/mainwindow.h"
#include <QFont>

namespace zentrel {

Program::Program(Session& session, FirstRunInstaller& installer) {
    // The application title, two blanks before "by", is the caption of every error box.
    HandlerGuard::setCaption(QStringLiteral("Zentrel  by Malvo"));
    // The windows' sans-serif face; fontconfig would pick a wider one, and the six tabs would not fit.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    m_form1 = std::make_unique<TForm1>(session, m_forms, installer);
    m_forms.Form1 = m_form1.get();
    m_form2 = std::make_unique<TForm2>(session, *this);
    m_forms.Form2 = m_form2.get();
    m_form3 = std::make_unique<TForm3>();
    m_forms.Form3 = m_form3.get();
    m_form4 = std::make_unique<TForm4>(m_forms);
    m_forms.Form4 = m_form4.get();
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
