#pragma once

namespace zentrel {

// On a Wayland session with XWayland the program runs through X11, where its windows keep the places it
// gives them (the popup at 535, 396); Wayland lets no program place its windows. A platform the user
// chose with QT_QPA_PLATFORM stays. Called before the application object exists.
void preferX11OnWayland();

} // namespace zentrel
