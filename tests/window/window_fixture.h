#pragma once

// Drives the real window as a user does: mouse clicks and key presses on its
// controls, with every message box answered and recorded. A message nobody
// took fails the test as the window closes.

#include "core/box_id.h"
#include "tests/support/enter.h"
#include "tests/support/message_watcher.h"
#include "window/calculator_window.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <memory>

class WindowFixture
{
public:
    // Opens a fresh window, active and focused as after start.
    void open()
    {
        window = std::make_unique<CalculatorWindow>();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        messages = std::make_unique<MessageWatcher>();
    }

    // For cleanup(): closes the window, then fails the test if a message box
    // came up that the test did not take.
    void close()
    {
        const QStringList unanswered = messages ? messages->takeMessages() : QStringList{};
        messages.reset();
        window.reset();
        QCOMPARE(unanswered, QStringList{});
    }

    QLineEdit* box(BoxId id) const { return window->findChild<QLineEdit*>(boxName(id).toString()); }

    QAbstractButton* button(const char* name) const
    {
        return window->findChild<QAbstractButton*>(QLatin1String(name));
    }

    // The window's own focus, which it keeps while a message box is up.
    QString focusName() const
    {
        const QWidget* focus = window->focusWidget();
        return focus ? focus->objectName() : QString();
    }

    void typeInto(BoxId id, const QString& text)
    {
        QLineEdit* edit = box(id);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, text);
    }

    void enter(const QStringList& inputs, Unit unit) { ::enter(*window, inputs, unit); }

    void click(const char* name, Qt::MouseButton mouseButton = Qt::LeftButton)
    {
        QTest::mouseClick(button(name), mouseButton);
    }

    std::unique_ptr<CalculatorWindow> window;
    std::unique_ptr<MessageWatcher> messages;
};
