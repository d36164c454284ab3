#include "window/boxes/box_accessible.h"

#include "window/boxes/input_box.h"
#include "window/boxes/output_box.h"

#include <QAccessibleWidget>
#include <QValidator>

namespace {

// A box's text as assistive tools read it: Qt's line edit interface with the
// attribute runs and the geometry mended. The box has no text attributes,
// so one run spans its whole text.
template <typename Box> class BoxText : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit BoxText(Box* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && box()->hasSelectedText()) {
            *start = box()->selectionStart();
            *end = box()->selectionEnd();
        }
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            box()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            box()->setSelection(start, end - start);
    }

    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    QString text(int start, int end) const override
    {
        if (start > end || box()->echoMode() != QLineEdit::Normal)
            return {};
        return box()->text().mid(start, end - start);
    }
    // -2 asks at the cursor, as Qt's own line edit interface takes it.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override
    {
        if (hidesText(start, end))
            return {};
        return QAccessibleTextInterface::textBeforeOffset(atCursor(offset), boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override
    {
        if (hidesText(start, end))
            return {};
        return QAccessibleTextInterface::textAfterOffset(atCursor(offset), boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override
    {
        if (hidesText(start, end))
            return {};
        return QAccessibleTextInterface::textAtOffset(atCursor(offset), boundary, start, end);
    }
    int characterCount() const override { return static_cast<int>(box()->text().size()); }

    QRect characterRect(int offset) const override
    {
        const QRect rect = box()->shownText().characterRect(offset);
        return rect.isEmpty() ? QRect() : rect.translated(box()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return static_cast<int>(box()->shownText().characterAt(box()->mapFromGlobal(point)));
    }

    QString attributes(int offset, int* start, int* end) const override
    {
        const int count = characterCount();
        if (offset >= 0 && offset < count) {
            *start = 0;
            *end = count;
        } else {
            *start = *end = offset;
        }
        return {};
    }

protected:
    Box* box() const { return static_cast<Box*>(widget()); }

private:
    bool hidesText(int* start, int* end) const
    {
        if (box()->echoMode() == QLineEdit::Normal)
            return false;
        *start = *end = -1;
        return true;
    }
    int atCursor(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

// What the saver types into: editable through assistive tools as through
// Qt's own interface, which it replaces.
class InputBoxAccessible final : public BoxText<InputBox>, public QAccessibleEditableTextInterface
{
public:
    explicit InputBoxAccessible(InputBox* box) : BoxText(box)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return BoxText::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text;
        if (kind == QAccessible::Value) {
            if (box()->echoMode() == QLineEdit::Normal)
                text = box()->text();
            else if (box()->echoMode() != QLineEdit::NoEcho)
                text = QString(box()->text().size(), QLatin1Char('*'));
        }
        if (text.isEmpty())
            text = QAccessibleWidget::text(kind);
        if (text.isEmpty() && kind == QAccessible::Description)
            text = box()->placeholderText();
        return text;
    }
    using BoxText::text;

    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind != QAccessible::Value) {
            QAccessibleWidget::setText(kind, text);
            return;
        }
        QString accepted = text;
        int position = 0;
        if (box()->validator() &&
            box()->validator()->validate(accepted, position) != QValidator::Acceptable)
            return;
        box()->setText(accepted);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        if (box()->isReadOnly())
            state.readOnly = true;
        if (box()->echoMode() != QLineEdit::Normal)
            state.passwordEdit = true;
        state.selectableText = true;
        return state;
    }

    void scrollToSubstring(int start, int end) override
    {
        box()->setCursorPosition(end);
        box()->setCursorPosition(start);
    }

    void deleteText(int start, int end) override
    {
        box()->setText(box()->text().remove(start, end - start));
    }
    void insertText(int offset, const QString& text) override
    {
        box()->setText(box()->text().insert(offset, text));
    }
    void replaceText(int start, int end, const QString& text) override
    {
        box()->setText(box()->text().replace(start, end - start, text));
    }
};

// A result: text that can be read, selected and navigated, and nothing to
// edit. Qt's own interface would announce it as editable and apply an
// assistive tool's edits even to a read-only box.
class OutputBoxAccessible final : public BoxText<OutputBox>
{
public:
    using BoxText::BoxText;

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? box()->text() : QAccessibleWidget::text(kind);
    }
    using BoxText::text;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        state.selectableText = true;
        return state;
    }

    // A result always shows whole or behind its ellipsis: nothing to scroll.
    void scrollToSubstring(int, int) override {}
};

} // namespace

QAccessibleInterface* accessibleBox(QObject* object)
{
    if (object->metaObject() == &InputBox::staticMetaObject)
        return new InputBoxAccessible(static_cast<InputBox*>(object));
    if (object->metaObject() == &OutputBox::staticMetaObject)
        return new OutputBoxAccessible(static_cast<OutputBox*>(object));
    return nullptr;
}
