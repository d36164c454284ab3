#include "tests/support/recording_view.h"

namespace {

QString colourName(SystemColour colour)
{
    switch (colour) {
    case SystemColour::ScrollBar:
        return QStringLiteral("ScrollBar");
    case SystemColour::Menu:
        return QStringLiteral("Menu");
    case SystemColour::WindowInterior:
        return QStringLiteral("WindowInterior");
    }
    return QStringLiteral("unknown");
}

const QString kMessagePrefix = QStringLiteral("message ");

} // namespace

QString RecordingView::getText(BoxId box) const
{
    return texts_[index(box)];
}

void RecordingView::setText(BoxId box, const QString& text)
{
    texts_[index(box)] = text;
    log_ << QStringLiteral("setText %1 %2").arg(boxName(box), text);
}

void RecordingView::setFocus(BoxId box)
{
    log_ << QStringLiteral("setFocus %1").arg(boxName(box));
}

void RecordingView::showMessage(const QString& prompt, const QString& title)
{
    log_ << kMessagePrefix + title + QStringLiteral(": ") + prompt;
}

void RecordingView::setEnabled(BoxId box, bool enabled)
{
    log_ << QStringLiteral("setEnabled %1 %2").arg(boxName(box), enabled ? "true" : "false");
}

void RecordingView::setBackColor(BoxId box, SystemColour colour)
{
    log_ << QStringLiteral("setBackColor %1 %2").arg(boxName(box), colourName(colour));
}

void RecordingView::close()
{
    log_ << QStringLiteral("close");
}

QStringList RecordingView::messages() const
{
    QStringList found;
    for (const QString& line : log_) {
        if (line.startsWith(kMessagePrefix))
            found << line.mid(kMessagePrefix.size());
    }
    return found;
}
