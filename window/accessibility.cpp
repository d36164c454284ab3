#include "window/accessibility.h"

#include "window/boxes/box_accessible.h"
#include "window/divider_line.h"
#include "window/keys/option_button.h"
#include "window/results_announcement.h"

#include <QAccessibleWidget>

namespace {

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
            names << toggleAction() << pressAction();
        return names << QAccessibleWidget::actionNames();
    }

    // Choosing an option through an assistive tool is a click, as with the
    // mouse or the keyboard, so that the period boxes follow the choice.
    void doAction(const QString& action) override
    {
        if (!option()->isEnabled())
            return;
        if (action == toggleAction() || action == pressAction())
            option()->click();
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

// The window's own class, which the window names when it installs this.
const QMetaObject* windowClass = nullptr;

// Qt asks for each class the object is of, its own first, so an exact match
// on the object's own class answers at once.
QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    if (QAccessibleInterface* box = accessibleBox(object))
        return box;
    const QMetaObject* kind = object->metaObject();
    if (kind == &OptionButton::staticMetaObject)
        return new OptionAccessible(static_cast<OptionButton*>(object));
    // A line, heard as a separator rather than as an unnamed frame.
    if (kind == &DividerLine::staticMetaObject)
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Separator);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (kind == &ResultsNotice::staticMetaObject)
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
#endif
    // A window of its own, not a pane inside one: Orca names it by its title.
    if (kind == windowClass)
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

} // namespace

void installAccessibility(const QMetaObject& window)
{
    static const bool installed = [&window] {
        windowClass = &window;
        QAccessible::installFactory(accessibleFor);
        QAccessible::installUpdateHandler(sendUpdate);
        return true;
    }();
    Q_UNUSED(installed);
}
