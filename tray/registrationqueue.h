#pragma once

#include <QList>

namespace zentrel {

class StatusNotifierItem;

// Hosts that place items in the order they learn of them would otherwise show the program's icons in
// whatever order the bus delivered three calls from three connections. The items register one after the
// other instead, in the order they asked, each once the watcher has answered the one before. A host that
// comes up after its watcher reads the watcher's list, which may keep no order, and some hosts place
// items as their properties come in: with a watcher that has come up after the program (a panel started
// or restarted), the next item also waits for the one before to be read, until a host lets one wait too
// long. A host that was registered when the program started hears of each item from the watcher as it
// comes, and waiting for its reads would only make the start-up wait on the host.
class RegistrationQueue {
  public:
    // Queued once however often it asks; an item whose call is under way may ask again (a new watcher).
    void add(StatusNotifierItem* item);
    // The item's turn is over: the next one goes.
    void done(StatusNotifierItem* item);
    // A hidden or destroyed item leaves the queue, and its call no longer holds up the others.
    void remove(StatusNotifierItem* item);

    // A new watcher: its host has read nothing yet.
    void watcherChanged() { m_awaitReads = true; }
    // The host was there before the program, or let an item wait too long for its read: no item waits
    // for reads from now on.
    void readsSettled() { m_awaitReads = false; }
    bool awaitsReads() const { return m_awaitReads; }

  private:
    void next();

    QList<StatusNotifierItem*> m_waiting;
    StatusNotifierItem* m_sending = nullptr;
    bool m_awaitReads = true;
};

} // namespace zentrel
