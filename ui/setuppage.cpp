#include "ui/setuppage.h"

#include "widgets/handlerguard.h"
#include "widgets/maskedit.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace zentrel {

SetupPage::SetupPage(Session& session, const HandlerGuard& guard, QLineEdit& edit1, TMaskEdit& maskEdit1,
                     std::function<void()> showReading)
    : m_session(session), m_guard(guard), m_edit1(edit1), m_maskEdit1(maskEdit1),
      m_showReading(std::move(showReading)) {
    m_edit1.installEventFilter(this);
}

QString SetupPage::normalizedFirstName(const QString& name) {
    QString kept = SettingsFile::trimmed(name);
    for (QChar& c : kept) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    kept.truncate(15);
    if (!kept.isEmpty() && kept.front() >= u'a' && kept.front() <= u'z')
        kept[0] = QChar(kept.front().unicode() - (u'a' - u'A'));
    return kept;
}

QString SetupPage::shownFirstName(const QString& name) {
    QString shown = name;
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    return shown;
}

void SetupPage::NormalizeFirstName() {
    m_edit1.setText(normalizedFirstName(m_edit1.text()));
}

void SetupPage::Edit1Exit() {
    NormalizeFirstName();
}

void SetupPage::BitBtn1Click() {
    NormalizeFirstName();
    m_maskEdit1.setText(SettingsFile::trimmed(m_maskEdit1.text()));
    // The birth date is converted before anything is written, so that a date that names no day never
    // replaces the last good settings.
    m_session.rules.ParseDate(m_maskEdit1.text().toStdString(), YearRule::BirthDate);
    m_session.settings.WriteSettingsFile(m_edit1.text(), m_maskEdit1.text());
    ComputeTodayCycles(m_session.reading, m_session.rules, m_maskEdit1.text().toStdString());
    m_showReading();
}

bool SetupPage::eventFilter(QObject* watched, QEvent* event) {
    // Leaving Edit1 for another control of the window; a window that hides or loses the activation
    // leaves its fields alone.
    if (watched == &m_edit1 && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason)
            m_guard.run([this] { Edit1Exit(); });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zentrel
