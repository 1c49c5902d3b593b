/*
 * Gives the turn to one waiting item at a time, first come first served; m_sending holds it until
 * done or remove frees it.
 */
#include "tray/registrationqueue.h"

#include "tray/statusnotifieritem.h"

namespace zentrel {

void RegistrationQueue::add(StatusNotifierItem* item) {
    if (!m_waiting.contains(item))
        m_waiting.append(item);
    next();
}

void RegistrationQueue::done(StatusNotifierItem* item) {
    if (m_sending != item)
        return;
    m_sending = nullptr;
    next();
}

void RegistrationQueue::remove(StatusNotifierItem* item) {
    m_waiting.removeAll(item);
    done(item);
}

void RegistrationQueue::next() {
    while (!m_sending && !m_waiting.isEmpty()) {
        StatusNotifierItem* item = m_waiting.takeFirst();
        // False means no call went out and no done will follow, so the loop goes on.
        if (item->sendRegistration())
            m_sending = item;
    }
}

} // namespace zentrel
