#pragma once

// Drives the real window as a user does: mouse clicks and key presses on its
// controls, with every message box answered and recorded.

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
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        messages = std::make_unique<MessageWatcher>();
    }

    void close()
    {
        messages.reset();
        window.reset();
    }

    QLineEdit* box(const char* name) const
    {
        return window->findChild<QLineEdit*>(QLatin1String(name));
    }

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

    void typeInto(const char* name, const QString& text)
    {
        QLineEdit* edit = box(name);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, text);
    }

    void click(const char* name, Qt::MouseButton mouseButton = Qt::LeftButton)
    {
        QTest::mouseClick(button(name), mouseButton);
    }

    std::unique_ptr<CalculatorWindow> window;
    std::unique_ptr<MessageWatcher> messages;
};
