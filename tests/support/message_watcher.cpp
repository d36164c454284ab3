#include "tests/support/message_watcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <utility>

MessageWatcher::MessageWatcher(QObject* parent) : QObject(parent)
{
    timer_.setInterval(2);
    connect(&timer_, &QTimer::timeout, this, &MessageWatcher::answerOpenMessage);
    timer_.start();
}

QStringList MessageWatcher::takeMessages()
{
    return std::exchange(messages_, {});
}

void MessageWatcher::answerOpenMessage()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    auto* message = qobject_cast<QMessageBox*>(modal);
    if (!message) {
        messages_ << QStringLiteral("unexpected: ") + modal->metaObject()->className();
        modal->close();
        return;
    }
    messages_ << message->windowTitle() + QStringLiteral(": ") + message->text();
    QAbstractButton* ok = message->button(QMessageBox::Ok);
    if (ok)
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        message->reject();
}
