#include "window/divider_line.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* dividerLineAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("DividerLine"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Separator);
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
