#pragma once

// Answers every modal message box the moment it opens, as a user pressing OK
// would, and remembers what it said. A test that triggers a message reads it
// back with takeMessages(); a message nobody expected shows up there too, so
// no test ever blocks on a dialog.

#include <QObject>
#include <QStringList>
#include <QTimer>

class MessageWatcher : public QObject
{
    Q_OBJECT

public:
    explicit MessageWatcher(QObject* parent = nullptr);

    // Each as "title: prompt"; other modal windows as "unexpected: ClassName".
    QStringList takeMessages();

private:
    void answerOpenMessage();

    QTimer timer_;
    QStringList messages_;
};
