#pragma once

// What a screen reader is told once a calculation has run to its end: every
// result written, with its heading and its unit, in the window's order, so
// that a saver who cannot see the boxes hears them where the focus is.

#include <QString>
#include <QWidget>
#include <QtGlobal>

class CalculatorView;

// "外貨建て元本 9090.91 ドル、課税後の外貨建て利息 72.73 ドル、…", from
// the result boxes that hold a figure, headed and united as the labels
// beside them are.
QString spokenResults(const CalculatorView& view);

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Before Qt 6.8 there is no announcement to send. Orca presents a
// notification when it starts to show, so one named with the results is
// shown for each: one pixel, drawing nothing, outside the window and so
// outside its picture and Orca's flat review, and never focused. Orca 43
// asks to interrupt for a notification, but its speech-dispatcher backend
// never cancels and speaks at message priority: it is said after what is
// being said, as politely as an announcement.
class ResultsNotice final : public QWidget
{
    Q_OBJECT

public:
    explicit ResultsNotice(QWidget* window);
};
#endif

class ResultsAnnouncer
{
public:
    explicit ResultsAnnouncer(QWidget* window) : window_(window) {}

    // Spoken once, politely: it does not cut off what is being read.
    void announce(const QString& text);

private:
    QWidget* window_;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    ResultsNotice* notice_ = nullptr;
#endif
};
