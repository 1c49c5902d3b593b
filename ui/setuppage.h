#pragma once

#include "ui/session.h"

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;

namespace zentrel {

class HandlerGuard;
class TMaskEdit;

// The Setup page's logic: the first-name rule whenever Edit1 is left for another control, and OK, which
// checks the birth date, writes the settings file and shows the new reading.
class SetupPage final : public QObject {
  public:
    // showReading brings the new reading onto the Power page and that page to the front.
    SetupPage(Session& session, const HandlerGuard& guard, QLineEdit& edit1, TMaskEdit& maskEdit1,
              std::function<void()> showReading);

    // The first-name rule: no characters of code 32 or below at either end, ASCII letters in lower case,
    // at most 15 characters, a first ASCII letter in upper case.
    static QString normalizedFirstName(const QString& name);

    // The first name as the greeting and the tray's tooltips show it. A hand-edited settings file can give
    // a name with control characters, which OK would refuse: a NUL would cut a tooltip on its way over the
    // bus and the others garble a line, so each shows as the replacement character U+FFFD.
    static QString shownFirstName(const QString& name);

    void NormalizeFirstName();
    void Edit1Exit();
    void BitBtn1Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Session& m_session;
    const HandlerGuard& m_guard;
    QLineEdit& m_edit1;
    TMaskEdit& m_maskEdit1;
    std::function<void()> m_showReading;
};

} // namespace zentrel
