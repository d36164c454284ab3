#include "window/calculator_window.h"

#include "core/break_even.h"
#include "window/control_table.h"
#include "window/divider_line.h"
#include "window/fonts.h"
#include "window/output_box.h"
#include "window/program_icon.h"
#include "window/system_colours.h"
#include "window/window_commands.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::Alignment across(Alignment alignment)
{
    switch (alignment) {
    case Alignment::None:
        break;
    case Alignment::Left:
        return Qt::AlignLeft;
    case Alignment::Centre:
        return Qt::AlignHCenter;
    case Alignment::Right:
        return Qt::AlignRight;
    }
    return {};
}

QLineEdit* makeBox(const ControlRow& control, QWidget* parent)
{
    QLineEdit* edit =
        control.kind == ControlKind::OutputBox ? new OutputBox(parent) : new QLineEdit(parent);
    edit->setAlignment(across(control.alignment) | Qt::AlignVCenter);
    edit->setFont(boxFont());
    edit->setPalette(outlinedBoxPalette(parent->palette()));
    if (control.kind == ControlKind::InputBox)
        edit->setMaxLength(kInputMaxLength);
    return edit;
}

QLabel* makeLabel(const ControlRow& control, QWidget* parent)
{
    auto* label = new QLabel(toQString(control.caption), parent);
    label->setTextFormat(Qt::PlainText); // a caption is never markup
    label->setAlignment(across(control.alignment) | Qt::AlignTop);
    return label;
}

QWidget* makeControl(const ControlRow& control, QWidget* parent)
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
        auto* option = new QRadioButton(parent);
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

// The window cannot grow, so its frame offers to minimise and to close it,
// and nothing to maximise it.
constexpr Qt::WindowFlags kFrameButtons = Qt::Window | Qt::CustomizeWindowHint |
                                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// The line is a few pixels wide so that it can draw itself centred on its x.
// Labels start where they were drawn, and are measured in fitLabels().
QRect placement(const ControlRow& control)
{
    QRect rect = pixelRect(control);
    if (control.kind == ControlKind::Line)
        rect.adjust(-1, 0, 2, 0);
    return rect;
}

} // namespace

CalculatorWindow::CalculatorWindow(QWidget* parent) : QWidget(parent, kFrameButtons), view_(this)
{
    setObjectName(QStringLiteral("Zelmoran"));
    setWindowTitle(QStringLiteral("Zelmoran"));
    setFont(uiFont());
    setFixedSize(pixelClientSize());
    setWindowIcon(programIcon(IconSizes::UpTo48)); // the rest once shown: see showEvent()
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, systemColour(SystemColour::Menu, palette));
    setPalette(palette);

    buildControls();
    loadWindow(state_, view_);
    view_.box(BoxId::txtEn)->setFocus(); // the first tab stop holds the focus when the window opens
}

void CalculatorWindow::buildControls()
{
    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const ControlRow& control : controlTable()) {
        QWidget* widget = makeControl(control, this);
        widget->setObjectName(controlName(control));
        widget->setGeometry(placement(control));
        if (control.kind == ControlKind::Label)
            labels_.emplace_back(&control, widget);
        if (!control.accessibleName.empty())
            widget->setAccessibleName(toQString(control.accessibleName));
        if (control.tabIndex >= 0)
            tabOrder.emplace_back(control.tabIndex, widget);
        if (control.start == StartState::Selected)
            static_cast<QRadioButton*>(widget)->setChecked(true);

        if (control.command != Command::None)
            connectCommand(static_cast<QAbstractButton*>(widget), control.command);

        if (control.box) {
            const BoxId box = *control.box;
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

void CalculatorWindow::connectCommand(QAbstractButton* button, Command command)
{
    const auto onClick = [this, button](auto run) {
        connect(button, &QAbstractButton::clicked, this, run);
    };
    switch (command) {
    case Command::None:
        return;
    case Command::Calculate:
        onClick([this] { calculate(state_, view_); });
        return;
    case Command::ClearAll:
        onClick([this] { clearAll(view_); });
        return;
    case Command::Exit:
        onClick([this] { exitCalculator(view_); });
        return;
    // clicked() follows the user's choice of an option: a left click, also on
    // the option already selected, or Space. Other mouse buttons select
    // nothing and so switch nothing. Arrow keys go through eventFilter().
    case Command::Months:
        optMonth_ = button;
        onClick([this] { switchToMonths(state_, view_); });
        break;
    case Command::Years:
        optYear_ = button;
        onClick([this] { switchToYears(state_, view_); });
        break;
    }
    button->installEventFilter(this);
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
