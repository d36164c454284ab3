#include "window/results_announcement.h"

#include "core/calculator_view.h"
#include "core/qt_text.h"
#include "window/control_table.h"

#include <QAccessible>

#include <algorithm>

namespace {

// The caption of the label that has this role beside the box.
QString captionBeside(BoxId box, LabelRole role)
{
    for (const ControlRow& control : controlTable()) {
        if (control.role == role && std::ranges::find(control.beside, box) != control.beside.end())
            return toQString(control.caption);
    }
    return {};
}

} // namespace

QString spokenResults(const CalculatorView& view)
{
    QStringList results;
    for (const BoxId box : kResultBoxes) {
        const QString figure = view.getText(box);
        if (figure.isEmpty())
            continue;
        QStringList words = {captionBeside(box, LabelRole::Heading), figure,
                             captionBeside(box, LabelRole::Unit)};
        words.removeAll(QString());
        results << words.join(u' ');
    }
    return results.join(u'、');
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)

// Far enough up and left that no frame, at any scale, reaches it.
constexpr int kOutsideTheFrame = -10000;

ResultsNotice::ResultsNotice(QWidget* window) : QWidget(window)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(kOutsideTheFrame, kOutsideTheFrame, 1, 1);
    hide();
}

void ResultsAnnouncer::announce(const QString& text)
{
    // Made at the first announcement, so that until then the window holds
    // nothing but its controls.
    if (!notice_)
        notice_ = new ResultsNotice(window_);
    notice_->hide();
    notice_->setAccessibleName(text);
    notice_->show();
}

#else

void ResultsAnnouncer::announce(const QString& text)
{
    QAccessibleAnnouncementEvent event(window_, text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
}

#endif
