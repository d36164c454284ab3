#include "window/first_exposure.h"

#include <QEvent>
#include <QWindow>

namespace {

// Lives as a child of the window until the exposure, then goes.
class FirstExposure final : public QObject
{
public:
    FirstExposure(QWindow* window, std::function<void()> then)
        : QObject(window), then_(std::move(then))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            watched->removeEventFilter(this);
            deleteLater();
            then_();
        }
        return false; // drawn as ever
    }

private:
    std::function<void()> then_;
};

} // namespace

void onFirstExposure(QWindow* window, std::function<void()> then)
{
    new FirstExposure(window, std::move(then));
}
