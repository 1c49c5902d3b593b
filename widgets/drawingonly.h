#pragma once

class QWidget;

namespace zentrel {

// Marks a control that is drawing, not content, such as the shadow under a caption: it stays a control of
// its page, drawn where it always was, but screen readers never meet it, so that they read the caption
// once, as a sighted user reads it. The control's parent must be a plain widget (a notebook page).
void markAsDrawingOnly(QWidget* control);

// Whether a control was marked so.
bool isDrawingOnly(const QWidget* control);

} // namespace zentrel
