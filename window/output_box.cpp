#include "window/output_box.h"

#include <QAccessibleWidget>

namespace {

// Text that can be read, selected and navigated, and nothing to edit.
class OutputBoxAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit OutputBoxAccessible(OutputBox* box) : QAccessibleWidget(box, QAccessible::EditableText)
    {}

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? box()->text() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        state.selectableText = true;
        return state;
    }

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
    void removeSelection(int) override { box()->deselect(); }
    void setSelection(int, int start, int end) override { box()->setSelection(start, end - start); }

    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    QString text(int start, int end) const override
    {
        return box()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(box()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    OutputBox* box() const { return static_cast<OutputBox*>(widget()); }
};

QAccessibleInterface* outputBoxAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("OutputBox"))
        return new OutputBoxAccessible(static_cast<OutputBox*>(object));
    return nullptr;
}

} // namespace

OutputBox::OutputBox(QWidget* parent) : QLineEdit(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(outputBoxAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setReadOnly(true);
    // Out of the tab chain, yet a click still lets the user select and copy.
    setFocusPolicy(Qt::ClickFocus);
}
