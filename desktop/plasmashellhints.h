#pragma once

class QWidget;

namespace zentrel {

// Keeps a top-level window out of the task manager and the window switcher of Plasma's Wayland session,
// through Plasma's shell protocol (org_kde_plasma_surface), whenever the compositor offers it. The hint
// belongs to the window's Wayland surface, which Qt makes anew at every show: it is put on each new
// surface before its first picture, so that the window never appears in the task manager. Elsewhere it
// does nothing.
void keepOffPlasmaTaskbar(QWidget* window);

} // namespace zentrel
