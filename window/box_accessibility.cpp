#include "window/box_accessibility.h"

#include "window/control_table.h"
#include "window/input_box.h"
#include "window/option_button.h"
#include "window/output_box.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QValidator>

#include <algorithm>
#include <string_view>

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

// A period option as Qt's own button interface presents it, labelled by the
// heading of its group, from which Orca takes the group's name.
class OptionAccessible final : public QAccessibleWidget
{
public:
    explicit OptionAccessible(OptionButton* option)
        : QAccessibleWidget(option, QAccessible::RadioButton)
    {
        addControllingSignal(QStringLiteral("toggled(bool)"));
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text;
        if (kind == QAccessible::Name) {
            text = option()->accessibleName();
            if (text.isEmpty())
                text = option()->text();
        }
        return text.isEmpty() ? QAccessibleWidget::text(kind) : text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        if (option()->isChecked())
            state.checked = true;
        if (option()->isDown())
            state.pressed = true;
        return state;
    }

    QRect rect() const override
    {
        if (!option()->isVisible())
            return {};
        return option()->clickRect().translated(option()->mapToGlobal(QPoint(0, 0)));
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (option()->isEnabled())
            names << toggleAction();
        return names << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (!option()->isEnabled())
            return;
        if (action == toggleAction())
            option()->toggle();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto relations = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Label) && option()->groupLabel()) {
            if (QAccessibleInterface* label =
                    QAccessible::queryAccessibleInterface(option()->groupLabel()))
                relations.append({label, QAccessible::Label});
        }
        return relations;
    }

private:
    OptionButton* option() const { return static_cast<OptionButton*>(widget()); }
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    if (className == QLatin1String("InputBox"))
        return new InputBoxAccessible(static_cast<InputBox*>(object));
    if (className == QLatin1String("OutputBox"))
        return new OutputBoxAccessible(static_cast<OutputBox*>(object));
    if (className == QLatin1String("OptionButton"))
        return new OptionAccessible(static_cast<OptionButton*>(object));
    // A window of its own, not a pane inside one: Orca names it by its title.
    if (className == QLatin1String("CalculatorWindow"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

// Emptying a box moves its caret. When that box takes the focus next, as the
// yen box does after 全てクリア, Orca handles the caret move first, finds the
// box focused by then, makes it its focus silently and says nothing of the
// focus move. A caret that moves without the keyboard focus tells a screen
// reader nothing, so it is not told.
void sendUpdate(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::TextCaretMoved) {
        const auto* widget = qobject_cast<QWidget*>(event->object());
        if (widget && !widget->hasFocus())
            return;
    }
    // Qt hands an event to the platform only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(sendUpdate);
}

template <typename Widget> Widget* child(QWidget* window, const QString& name)
{
    return window->findChild<Widget*>(name, Qt::FindDirectChildrenOnly);
}

QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void installBoxAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        QAccessible::installUpdateHandler(sendUpdate);
        return true;
    }();
    Q_UNUSED(installed);
}

// Each box's unit is the caption of the unit label beside it. Orca leaves
// out a description that the name already holds, as 円 in 円建て元本: the
// word for unit makes sure the unit is heard. The options choose between the
// period boxes, and the heading over those names their group.
void describeControls(QWidget* window)
{
    QLabel* periodHeading = nullptr;
    for (const ControlRow& row : controlTable()) {
        if (row.role == LabelRole::Unit) {
            for (const BoxId box : row.beside)
                child<QWidget>(window, boxName(box).toString())
                    ->setAccessibleDescription(QStringLiteral("単位 ") + toQString(row.caption));
        } else if (row.role == LabelRole::Heading &&
                   std::ranges::find(row.beside, BoxId::txtMonth) != row.beside.end()) {
            periodHeading = child<QLabel>(window, controlName(row));
        }
    }
    for (const ControlRow& row : controlTable()) {
        if (row.command == Command::Months || row.command == Command::Years)
            child<OptionButton>(window, controlName(row))->setGroupLabel(periodHeading);
    }
}
