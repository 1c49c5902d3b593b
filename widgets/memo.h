#pragma once

#include <QTextEdit>

namespace zentrel {

// A text box of several lines. It edits as a text edit does; what differs is what a screen reader learns
// of its lines. Qt's account of a text edit ends each line before its line break, so a blank line is a
// line no character long, with no place on the screen, and the offset of a line's end still lies in that
// line. A reader that looks for the first line in view by halving the text (Orca 48's review) takes a
// blank line for one above the view and starts after it, in the middle of the text, and a reader that
// goes on from a line's end reads that line twice. Here a line runs from its first character to the first
// of the next one, its line break included, as AT-SPI counts lines: a blank line is its line break, with
// the place of an empty line on the screen.
class TMemo : public QTextEdit {
  public:
    explicit TMemo(QWidget* parent = nullptr);
};

} // namespace zentrel
