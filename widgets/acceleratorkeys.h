#pragma once

class QKeyEvent;
class QWidget;

namespace zentrel {

// Whether a key press is a keyboard accelerator of the window (Alt with a letter, as the "C" of "&Close")
// rather than text. Ctrl with Alt is not one: that is AltGr on Windows, which types the third character
// of a key.
bool isAcceleratorKey(const QKeyEvent& event);

// Keeps a text control from typing the letter of an accelerator that nothing in view answers, as Alt+C
// on the Setup page, where the "&Close" of the Stop page is out of view: the press goes on to the
// control's parents, as the masked edit's own do, and the text stays as it was.
void refuseAcceleratorText(QWidget* control);

} // namespace zentrel
