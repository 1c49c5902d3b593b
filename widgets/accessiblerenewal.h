#pragma once

#include <QObject>
#include <QWidget>

namespace zentrel {

// Gives each control that comes into view a new accessible object, so that a screen reader learns its
// state afresh. Screen readers keep the states they first read of an object and follow its changes from
// the events it sends; Qt reports a control coming into view as "showing" only, never as "visible", so a
// control first met on a page behind the one in front (or in the chart layout) would stay invisible to the
// screen reader for good. A new object, with a new path, is read again from the start.
class AccessibleRenewal final : public QObject {
  public:
    explicit AccessibleRenewal(QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void renew(QObject* control);

    // Never shown: it only lends its accessible object to hold a number.
    QWidget m_placeholder;
};

} // namespace zentrel
