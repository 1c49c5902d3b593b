#pragma once

#include <QList>

namespace zentrel {

class StatusNotifierItem;

// Hosts that place items in the order they learn of them would otherwise show the program's icons in
// whatever order the bus delivered three calls from three connections. The items register one after the
// other instead, in the order they asked, each once the watcher has answered the one before and the host
// has read it (or has let it wait too long).
class RegistrationQueue {
  public:
    // Queued once however often it asks; an item whose call is under way may ask again (a new watcher).
    void add(StatusNotifierItem* item);
    // The item's turn is over: the next one goes.
    void done(StatusNotifierItem* item);
    // A hidden or destroyed item leaves the queue, and its call no longer holds up the others.
    void remove(StatusNotifierItem* item);

  private:
    void next();

    QList<StatusNotifierItem*> m_waiting;
    StatusNotifierItem* m_sending = nullptr;
};

} // namespace zentrel
