#pragma once

#include <QString>

class QLineEdit;

// Changes the text of a line edit the way a user does, by the path named: "keys" (typed), "Ctrl+V" and
// "Shift+Insert" (the clipboard, which first gets the text), "menu <entry>" (an entry of the field's
// context menu, such as "menu &Paste"; for a paste the clipboard first gets the text), "drop" (the text
// dropped at the cursor) and "input method" (the text committed by an input method).
void editByPath(QLineEdit* edit, const QString& path, const QString& text);
