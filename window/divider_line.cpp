#include "window/divider_line.h"

#include <QAccessibleWidget>

namespace {

class DividerLineAccessible final : public QAccessibleWidget
{
public:
    explicit DividerLineAccessible(QWidget* line) : QAccessibleWidget(line, QAccessible::Separator)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = false;
        return state;
    }
};

QAccessibleInterface* dividerLineAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("DividerLine"))
        return new DividerLineAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

DividerLine::DividerLine(QWidget* parent) : QFrame(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(dividerLineAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setFrameShape(QFrame::VLine);
    setFrameShadow(QFrame::Sunken);
}
