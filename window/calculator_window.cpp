#include "window/calculator_window.h"

#include "core/break_even.h"
#include "window/box_accessibility.h"
#include "window/control_table.h"
#include "window/divider_line.h"
#include "window/fonts.h"
#include "window/input_box.h"
#include "window/option_button.h"
#include "window/output_box.h"
#include "window/program_icon.h"
#include "window/system_colours.h"
#include "window/window_commands.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<BoxId> boxWithName(const QString& name)
{
    for (int i = 0; i < kBoxCount; ++i) {
        const auto box = static_cast<BoxId>(i);
        if (boxName(box) == name)
            return box;
    }
    return std::nullopt;
}

QLineEdit* makeBox(const ControlSpec& control, QWidget* parent)
{
    QLineEdit* edit = control.kind == ControlKind::OutputBox
                          ? static_cast<QLineEdit*>(new OutputBox(parent))
                          : new InputBox(parent);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFont(boxFont());
    edit->setPalette(outlinedBoxPalette(parent->palette()));
    if (control.kind == ControlKind::InputBox)
        edit->setMaxLength(kInputMaxLength);
    return edit;
}

QLabel* makeLabel(const ControlSpec& control, QWidget* parent)
{
    auto* label = new QLabel(toQString(control.caption), parent);
    label->setTextFormat(Qt::PlainText); // a caption is never markup
    label->setAlignment((control.start == StartState::Centred ? Qt::AlignHCenter : Qt::AlignLeft) |
                        Qt::AlignTop);
    return label;
}

QWidget* makeControl(const ControlSpec& control, QWidget* parent)
{
    switch (control.kind) {
    case ControlKind::InputBox:
    case ControlKind::OutputBox:
        return makeBox(control, parent);
    case ControlKind::CommandButton: {
        auto* button = new QPushButton(toQString(control.caption), parent);
        button->setAutoDefault(false); // Enter in a box presses nothing
        return button;
    }
    case ControlKind::OptionButton: {
        auto* option = new OptionButton(parent);
        option->setPalette(outlinedOptionPalette(parent->palette()));
        return option;
    }
    case ControlKind::Label:
        return makeLabel(control, parent);
    case ControlKind::Line:
        return new DividerLine(parent);
    }
    return nullptr;
}

// The line is a few pixels wide so that it can draw itself centred on its x.
// Labels start where they were drawn, and are measured in fitLabels().
QRect placement(const ControlSpec& control)
{
    QRect rect = pixelRect(control);
    if (control.kind == ControlKind::Line)
        rect.adjust(-1, 0, 2, 0);
    return rect;
}

} // namespace

CalculatorWindow::CalculatorWindow(QWidget* parent) : QWidget(parent), view_(this)
{
    installBoxAccessibility();
    setObjectName(QStringLiteral("Zelmoran"));
    setWindowTitle(QStringLiteral("Zelmoran"));
    setFont(uiFont());
    setFixedSize(pixelClientSize());
    setWindowIcon(programIcon(IconSizes::UpTo48)); // the rest once shown: see showEvent()
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, systemColour(SystemColour::Menu, palette));
    setPalette(palette);

    buildControls();
    describeControls(this);
    connectCommands();
    loadWindow(state_, view_);
    view_.box(BoxId::txtEn)->setFocus(); // the first tab stop holds the focus when the window opens
}

void CalculatorWindow::buildControls()
{
    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const ControlSpec& control : controlTable()) {
        QWidget* widget = makeControl(control, this);
        widget->setObjectName(toQString(control.name));
        widget->setGeometry(placement(control));
        if (control.kind == ControlKind::Label)
            labels_.emplace_back(&control, widget);
        if (!control.accessibleName.empty())
            widget->setAccessibleName(toQString(control.accessibleName));
        if (control.tabIndex >= 0)
            tabOrder.emplace_back(control.tabIndex, widget);
        if (control.start == StartState::Selected)
            static_cast<OptionButton*>(widget)->setChecked(true);

        if (control.kind == ControlKind::InputBox || control.kind == ControlKind::OutputBox) {
            const BoxId box = *boxWithName(widget->objectName());
            view_.attach(box, static_cast<QLineEdit*>(widget));
            const bool shaded = control.start == StartState::DisabledShaded;
            view_.setEnabled(box, !shaded);
            view_.setBackColor(box,
                               shaded ? SystemColour::ScrollBar : SystemColour::WindowInterior);
        }
    }

    std::ranges::sort(tabOrder, {}, &std::pair<int, QWidget*>::first);
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
}

void CalculatorWindow::connectCommands()
{
    const auto button = [this](const char* name) {
        return findChild<QAbstractButton*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    };
    connect(button("cndSum"), &QAbstractButton::clicked, this,
            [this] { calculate(state_, view_); });
    connect(button("Command1"), &QAbstractButton::clicked, this, [this] { clearAll(view_); });
    connect(button("cmdEnd"), &QAbstractButton::clicked, this, [this] { exitCalculator(view_); });
    // clicked() follows the user's choice of an option: a left click, also on
    // the option already selected, or Space. Other mouse buttons select
    // nothing and so switch nothing. Arrow keys go through eventFilter().
    optMonth_ = button("optMonth");
    optYear_ = button("optYear");
    connect(optMonth_, &QAbstractButton::clicked, this, [this] { switchToMonths(state_, view_); });
    connect(optYear_, &QAbstractButton::clicked, this, [this] { switchToYears(state_, view_); });
    optMonth_->installEventFilter(this);
    optYear_->installEventFilter(this);
    connect(optMonth_, &QAbstractButton::toggled, this, &CalculatorWindow::keepTabStopOnChoice);
    keepTabStopOnChoice();
}

// Tab reaches the options at the one that is selected, however it was
// chosen. Qt keeps the tab stop on whichever option last had the focus, and
// an arrow key chooses the other without giving it the focus.
void CalculatorWindow::keepTabStopOnChoice()
{
    for (QAbstractButton* option : {optMonth_, optYear_}) {
        const Qt::FocusPolicy policy = option->focusPolicy();
        option->setFocusPolicy(option->isChecked() ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                   : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

// Labels draw in the window's font; one set of metrics measures them all,
// at a fraction of what each label's own size hint costs.
void CalculatorWindow::fitLabels()
{
    const QFontMetricsF captions(font());
    for (const auto& [control, label] : labels_) {
        const QSize caption(qCeil(captions.horizontalAdvance(toQString(control->caption))),
                            qCeil(captions.height()));
        label->setGeometry(labelRect(*control, caption));
    }
    labelsFitted_ = true;
}

// Measuring the captions loads the font's glyphs, which the first drawing
// needs anyway, and handing the desktop the large icons takes a while: done
// once the window is on screen, they keep it appearing as quickly as Qt's own.
void CalculatorWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (labelsFitted_)
        return;
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    else
        finishFirstShow();
}

void CalculatorWindow::finishFirstShow()
{
    fitLabels();
    // The exposure draws the window; the icons follow that first frame.
    QTimer::singleShot(0, this, [this] { setWindowIcon(programIcon()); });
}

bool CalculatorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        watched->removeEventFilter(this);
        if (!labelsFitted_)
            finishFirstShow();
        return false; // drawn as ever, with the labels in place
    }
    // A press on the option not chosen gives it the focus, and Qt the tab stop,
    // even when the release lands elsewhere and chooses nothing.
    if (event->type() == QEvent::FocusOut && (watched == optMonth_ || watched == optYear_))
        keepTabStopOnChoice();
    // An arrow key on one option chooses the other. Qt would choose it too,
    // but then take the focus back to the option button, away from the period
    // box the switch has just put it in.
    if (event->type() == QEvent::KeyPress && (watched == optMonth_ || watched == optYear_)) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            (watched == optMonth_ ? optYear_ : optMonth_)->click();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CalculatorWindow::centreOnScreen()
{
    const QScreen* target = screen();
    if (!target)
        return;
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), target->availableGeometry()));
}
