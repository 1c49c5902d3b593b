#include "widgets/maskedit.h"

#include "widgets/handlerguard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTextLayout>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace zentrel {

namespace {

// The last word on every change of the text, whichever way it came: a change that would break the mask's
// shape is undone by the line edit itself. A text set from outside is kept even when it does not fit.
class MaskShape final : public QValidator {
  public:
    MaskShape(const EditMask& mask, QObject* parent) : QValidator(parent), m_mask(mask) {}

    State validate(QString& input, int&) const override {
        if (!m_mask.fits(input))
            return Invalid;
        return m_mask.isComplete(input) ? Acceptable : Intermediate;
    }

  private:
    const EditMask& m_mask;
};

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

// What a screen reader learns of the field, and of the windows' plain line edits. Qt's account of a line
// edit gives every stretch of its text as a run of text attributes no character long, and a reader that
// reads a line run by run (Orca) then loses its last character: "20/12/2". Here the whole text is one run;
// the rest is what a line edit tells.
class AccessibleLineEdit final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit AccessibleLineEdit(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? edit()->text() : QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    QString text(int start, int end) const override { return edit()->text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *start = edit()->selectionStart();
            *end = *start + static_cast<int>(edit()->selectionLength());
        }
    }
    void setSelection(int, int start, int end) override { edit()->setSelection(start, end - start); }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { edit()->deselect(); }
    QRect characterRect(int offset) const override {
        // Where the line edit writes its text: from the left of its contents, after its own margin of 2.
        QStyleOptionFrame panel;
        panel.initFrom(edit());
        const QRect contents = edit()->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit());
        const QFontMetrics metrics = edit()->fontMetrics();
        const QString value = edit()->text();
        const int x = contents.x() + 2 + metrics.horizontalAdvance(value.left(offset));
        const int top = contents.y() + (contents.height() - metrics.height() + 1) / 2;
        const QRect local(x, top, metrics.horizontalAdvance(value.mid(offset, 1)), metrics.height());
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}

  private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* lineEditAccessible(const QString& className, QObject* object) {
    const bool lineEdit =
        className == QLatin1String("zentrel::TMaskEdit") || className == QLatin1String("QLineEdit");
    if (lineEdit && object && object->isWidgetType())
        return new AccessibleLineEdit(static_cast<QLineEdit*>(object));
    return nullptr;
}

} // namespace

TMaskEdit::TMaskEdit(const QString& mask, QWidget* parent) : QLineEdit(parent), m_mask(mask) {
    // Qt keeps a factory once however often it is installed.
    QAccessible::installFactory(lineEditAccessible);
    setValidator(new MaskShape(m_mask, this));
    QLineEdit::setText(m_mask.emptyText());
    connect(this, &QLineEdit::textEdited, this, [this] { m_edited = true; });
}

EditMask::Edit TMaskEdit::startEdit(int stepEnd) const {
    return m_mask.start(text(), cursorPosition(), stepEnd);
}

void TMaskEdit::apply(const EditMask::Edit& edit) {
    const QString old = text();
    if (edit.text != old) {
        // Only the characters that change are replaced, as one step that undo takes back.
        int first = 0;
        while (first < old.size() && first < edit.text.size() && old.at(first) == edit.text.at(first))
            ++first;
        auto oldEnd = old.size();
        auto newEnd = edit.text.size();
        while (oldEnd > first && newEnd > first && old.at(oldEnd - 1) == edit.text.at(newEnd - 1)) {
            --oldEnd;
            --newEnd;
        }
        setSelection(first, static_cast<int>(oldEnd - first));
        insert(edit.text.mid(first, newEnd - first));
    }
    setCursorPosition(edit.cursor);
    m_stepEnd = edit.stepEnd;
}

bool TMaskEdit::typeText(const QString& chars, int stepEnd) {
    const std::optional<EditMask::Edit> edit =
        hasSelectedText() ? m_mask.type(startEdit(stepEnd), chars, selectionStart(), selectionEnd())
                          : m_mask.type(startEdit(stepEnd), chars);
    if (!edit)
        return false;
    apply(*edit);
    return true;
}

void TMaskEdit::blankSelection() {
    if (hasSelectedText())
        apply(m_mask.blank(startEdit(), selectionStart(), selectionEnd(), selectionStart()));
}

void TMaskEdit::cutSelection() {
    if (!hasSelectedText())
        return;
    copy();
    blankSelection();
}

void TMaskEdit::pasteClipboard() {
    typeText(QGuiApplication::clipboard()->text(), -1);
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
    if (isModifierKey(event->key())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const int stepEnd = std::exchange(m_stepEnd, -1);
    const bool selected = hasSelectedText();
    event->accept();
    if (event->key() == Qt::Key_Escape) {
        if (m_edited) {
            QLineEdit::setText(m_beforeEdit);
            m_edited = false;
            selectAll();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event == QKeySequence::Paste) {
        pasteClipboard();
        return;
    }
    if (event == QKeySequence::Cut) {
        cutSelection();
        return;
    }
    // Emptying keys blank positions and never shift the rest of the text.
    if (selected && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
                     event == QKeySequence::DeleteStartOfWord || event == QKeySequence::DeleteEndOfWord ||
                     event == QKeySequence::DeleteEndOfLine || event == QKeySequence::DeleteCompleteLine)) {
        blankSelection();
        return;
    }
    const EditMask::Edit from = startEdit();
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier)) {
        apply(m_mask.backspace(from));
        return;
    }
    if (event->key() == Qt::Key_Delete && !(event->modifiers() & Qt::ControlModifier)) {
        apply(m_mask.deleteForward(from));
        return;
    }
    if (event == QKeySequence::DeleteStartOfWord) {
        apply(m_mask.deleteGroupBefore(from));
        return;
    }
    if (event == QKeySequence::DeleteEndOfWord) {
        apply(m_mask.deleteGroupAfter(from));
        return;
    }
    if (event == QKeySequence::DeleteEndOfLine) {
        apply(m_mask.deleteToEnd(from));
        return;
    }
    if (event == QKeySequence::DeleteCompleteLine) {
        apply(m_mask.deleteAll(from));
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.front().isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typeText(typed, stepEnd);
        return;
    }
    // Cursor movement, selection, copy, undo and redo (which bring back a text the mask took before), and
    // the keys the window uses (Tab, Enter) work as in any line edit; anything else that would change the
    // text is refused by the mask's shape.
    QLineEdit::keyPressEvent(event);
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent* event) {
    typeText(event->commitString(), -1);
    event->accept();
}

void TMaskEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The line edit's own menu, with the entries that change the text going through the mask.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool showKeys = QGuiApplication::styleHints()->showShortcutsInContextMenus();
    const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QString caption = text;
        if (showKeys && key != QKeySequence::UnknownKey)
            caption += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(caption);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    const bool editable = !isReadOnly();
    add(QLineEdit::tr("&Undo"), QKeySequence::Undo, editable && isUndoAvailable(), &QLineEdit::undo);
    add(QLineEdit::tr("&Redo"), QKeySequence::Redo, editable && isRedoAvailable(), &QLineEdit::redo);
    menu->addSeparator();
    add(QLineEdit::tr("Cu&t"), QKeySequence::Cut, editable && hasSelectedText(), &TMaskEdit::cutSelection);
    add(QLineEdit::tr("&Copy"), QKeySequence::Copy, hasSelectedText(), &QLineEdit::copy);
    add(QLineEdit::tr("&Paste"), QKeySequence::Paste,
        editable && !QGuiApplication::clipboard()->text().isEmpty(), &TMaskEdit::pasteClipboard);
    add(QLineEdit::tr("Delete"), QKeySequence::UnknownKey, editable && hasSelectedText(),
        &TMaskEdit::blankSelection);
    menu->addSeparator();
    add(QLineEdit::tr("Select All"), QKeySequence::SelectAll, true, &QLineEdit::selectAll);
    menu->popup(event->globalPos());
}

void TMaskEdit::dropEvent(QDropEvent* event) {
    const QString dropped = event->mimeData()->text();
    // The line edit has shown a drop cursor while the drag moved over it.
    QDragLeaveEvent leave;
    QLineEdit::dragLeaveEvent(&leave);
    if (dropped.isEmpty() || isReadOnly()) {
        event->ignore();
        return;
    }
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    if (typeText(dropped, -1))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the X11 selection where the press put the cursor.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
        !isReadOnly()) {
        deselect();
        typeText(QGuiApplication::clipboard()->text(QClipboard::Selection), -1);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TMaskEdit::paintEvent(QPaintEvent* event) {
    const QString value = text();
    if (!hasFocus() || !m_mask.fits(value) || !value.contains(u' ')) {
        QLineEdit::paintEvent(event);
        return;
    }
    // While the field is being edited its empty positions show the mask's blank, as wide as a digit. The
    // line edit cannot show one text and hold another, so the field draws itself here the way the line
    // edit does: its panel, the text centred in the contents, the selection, and a steady cursor.
    const QString shown = m_mask.shown(value);
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    painter.setClipRect(contents);

    QTextLayout layout(shown, font());
    QTextOption option = layout.textOption();
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();

    constexpr int margin = 2; // the line edit's own margin between its contents and its text
    const QFontMetrics metrics = fontMetrics();
    const int cursor = std::min(cursorPosition(), m_mask.size());
    const int width = contents.width() - 2 * margin;
    const int cursorX = qRound(line.cursorToX(cursor));
    const int scroll = qRound(line.naturalTextWidth()) + 1 <= width ? 0 : std::max(0, cursorX - width + 1);
    const int top = contents.y() + (contents.height() - metrics.height() + 1) / 2;
    const QPointF origin(contents.x() + margin - scroll, top - (qRound(line.ascent()) - metrics.ascent()));

    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        QTextLayout::FormatRange selected;
        selected.start = selectionStart();
        selected.length = selectionLength();
        selected.format.setBackground(palette().brush(QPalette::Highlight));
        selected.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selected);
    }
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, origin, selections, contents);
    if (!hasSelectedText())
        layout.drawCursor(&painter, origin, cursor, style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel));
}

void TMaskEdit::focusInEvent(QFocusEvent* event) {
    // An edit begins when the focus comes from another control; coming back after a refusal, or with the
    // window's activation, it goes on, and Escape still restores the text from before it.
    const bool fromWindowChange =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!m_keepingFocus && !fromWindowChange) {
        m_beforeEdit = text();
        m_edited = false;
    }
    m_keepingFocus = false;
    // While the field holds the focus it sees every press of the mouse first.
    qApp->installEventFilter(this);
    QLineEdit::focusInEvent(event);
    // Reached by the keyboard, the whole field is selected, so that typing replaces it from its start.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::ShortcutFocusReason)
        selectAll();
}

bool TMaskEdit::refusesToBeLeft() const {
    return m_edited && m_mask.fits(text()) && !isComplete();
}

bool TMaskEdit::eventFilter(QObject* watched, QEvent* event) {
    // A press that would take the user elsewhere in the window (another tab, a button, another control)
    // is refused as leaving by Tab is, and does not change the page or press the button: the page and the
    // focus stay where they are. The press has already moved the focus when it goes to a control that
    // takes it; the field has then refused already, and only the press itself is left to stop.
    if (!watched->isWidgetType() || watched == this)
        return false;
    if (event->type() == QEvent::MouseButtonRelease && watched == m_refusedPress) {
        m_refusedPress = nullptr;
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress || !refusesToBeLeft())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    const bool leads = qobject_cast<QTabBar*>(target) || qobject_cast<QAbstractButton*>(target) ||
                       (target->focusPolicy() & Qt::ClickFocus);
    if (!leads || target->window() != window())
        return false;
    m_refusedPress = target;
    if (!m_keepingFocus && m_guard)
        m_guard->run([this] { validate(); });
    return true;
}

void TMaskEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const bool toAnotherControl =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::MouseFocusReason || event->reason() == Qt::OtherFocusReason;
    if (toAnotherControl && !refusesToBeLeft())
        qApp->removeEventFilter(this);
    if (toAnotherControl && refusesToBeLeft()) {
        // The field keeps the focus until its required positions are filled or Escape abandons the edit.
        m_keepingFocus = true;
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        if (m_guard)
            m_guard->run([this] { validate(); });
        // The refusal is shown, and answered, while Qt is still giving the focus to the control the user
        // left for; Qt tells screen readers of that control last, after the focus has come back here. Once
        // Qt is done, they are told again where the focus is.
        QTimer::singleShot(0, this, [this] {
            if (hasFocus()) {
                QAccessibleEvent focused(this, QAccessible::Focus);
                QAccessible::updateAccessibility(&focused);
            }
        });
    }
}

void TMaskEdit::validate() {
    throw MaskEditError();
}

} // namespace zentrel
