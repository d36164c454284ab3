#include "window/calculator_window.h"

#include "core/break_even.h"
#include "core/qt_text.h"
#include "window/accessibility.h"
#include "window/appearance/fonts.h"
#include "window/appearance/label_fit.h"
#include "window/appearance/program_icon.h"
#include "window/appearance/system_colours.h"
#include "window/boxes/input_box.h"
#include "window/boxes/output_box.h"
#include "window/control_table.h"
#include "window/divider_line.h"
#include "window/first_exposure.h"
#include "window/keys/command_button.h"
#include "window/keys/option_button.h"
#include "window/keys/results_pane.h"
#include "window/platform/platform_window.h"
#include "window/window_commands.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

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
    QLineEdit* edit = control.kind == ControlKind::OutputBox
                          ? static_cast<QLineEdit*>(new OutputBox(parent))
                          : new InputBox(parent);
    edit->setAlignment(across(control.alignment) | Qt::AlignVCenter);
    edit->setFont(boxFont());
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
    case ControlKind::CommandButton:
        return new CommandButton(toQString(control.caption), parent);
    case ControlKind::OptionButton:
        return new OptionButton(parent);
    case ControlKind::Label:
        return makeLabel(control, parent);
    case ControlKind::Line:
        return new DividerLine(parent);
    }
    return nullptr;
}

// The window cannot grow, so its frame offers to minimise and to close it,
// and nothing to maximise it (nor, where the platform draws the frame, a
// border to resize it by: platformFixedFrame()).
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

CalculatorWindow::CalculatorWindow(QWidget* parent)
    : QWidget(parent, kFrameButtons | platformFixedFrame()), view_(this)
{
    installAccessibility(staticMetaObject);
    setObjectName(programTitle());
    setWindowTitle(programTitle());
    setFont(uiFont());
    setFixedSize(pixelClientSize());
    setWindowIcon(programIcon(IconSizes::UpTo48)); // the rest once shown: see showEvent()

    buildControls();
    loadWindow(state_, view_);
    chooseUnitInUse();
    applyColours();
    view_.box(BoxId::txtEn)->setFocus(); // the first tab stop holds the focus when the window opens
    ownChange_ = false;
}

void CalculatorWindow::buildControls()
{
    std::vector<std::pair<int, QWidget*>> tabOrder;
    std::vector<std::pair<const ControlRow*, QWidget*>> made;
    for (const ControlRow& control : controlTable()) {
        QWidget* widget = makeControl(control, this);
        made.emplace_back(&control, widget);
        widget->setObjectName(controlName(control));
        widget->setGeometry(placement(control));
        if (!control.accessibleName.empty())
            widget->setAccessibleName(toQString(control.accessibleName));
        if (control.tabIndex >= 0)
            tabOrder.emplace_back(control.tabIndex, widget);

        switch (control.kind) {
        case ControlKind::Label:
            labels_.emplace_back(&control, static_cast<QLabel*>(widget));
            break;
        case ControlKind::OptionButton:
            options_.push_back(static_cast<OptionButton*>(widget));
            break;
        default:
            break;
        }
        if (control.command != Command::None)
            connectCommand(static_cast<QAbstractButton*>(widget), control.command);
        if (control.box)
            view_.attach(*control.box, static_cast<QLineEdit*>(widget));
    }
    OptionButton::pair(options_.at(0), options_.at(1));

    std::vector<QLineEdit*> results;
    for (const BoxId box : kResultBoxes)
        results.push_back(view_.box(box));
    new ResultsPane(this, std::move(results), view_.box(BoxId::txtEn));

    // Each box's unit is the caption of the unit label beside it. Orca leaves
    // out a description that the name already holds, as 円 in 円建て元本: the
    // word for unit makes sure the unit is heard. The options choose between
    // the period boxes, and the heading over those names their group.
    for (const auto& [control, label] : labels_) {
        if (control->role == LabelRole::Unit) {
            for (const BoxId box : control->beside)
                view_.box(box)->setAccessibleDescription(QStringLiteral("単位 ") +
                                                         toQString(control->caption));
        } else if (control->role == LabelRole::Heading &&
                   std::ranges::find(control->beside, BoxId::txtMonth) != control->beside.end()) {
            for (OptionButton* option : options_)
                option->setGroupLabel(label);
        }
    }

    std::ranges::sort(tabOrder, {}, &std::pair<int, QWidget*>::first);
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
}

// The option of the unit loadWindow() put in use starts chosen.
void CalculatorWindow::chooseUnitInUse()
{
    const Command inUse = state_.blnMonthMode ? Command::Months : Command::Years;
    for (const ControlRow& control : controlTable()) {
        if (control.kind == ControlKind::OptionButton)
            findChild<OptionButton*>(controlName(control))->setChecked(control.command == inUse);
    }
}

// clicked() follows the user's choice of an option: a left click, also on the
// option already selected, Space, or an arrow key on the other option. Other
// mouse buttons select nothing and so switch nothing.
void CalculatorWindow::connectCommand(QAbstractButton* button, Command command)
{
    const auto onClick = [this, button](auto run) {
        connect(button, &QAbstractButton::clicked, this, run);
    };
    switch (command) {
    case Command::None:
        break;
    case Command::Calculate:
        onClick([this] {
            if (calculate(state_, view_))
                announcer_.announce(spokenResults(view_));
        });
        break;
    case Command::ClearAll:
        onClick([this] { clearAll(view_); });
        break;
    case Command::Exit:
        onClick([this] { exitCalculator(view_); });
        break;
    case Command::Months:
        onClick([this] { switchToMonths(state_, view_); });
        break;
    case Command::Years:
        onClick([this] { switchToYears(state_, view_); });
        break;
    }
}

// Every colour the window sets itself, from the desktop's palette as it is
// now: its background, the outlines of the boxes and the options, and each
// box's background in the system colour it was given.
void CalculatorWindow::applyColours()
{
    const QScopedValueRollback guard(ownChange_, true);
    const QPalette desktop = QApplication::palette();
    QPalette own;
    own.setColor(QPalette::Window, systemColour(SystemColour::Menu, desktop));
    setPalette(own);
    view_.followPalette(desktop);
    for (OptionButton* option : options_)
        option->setPalette(outlinedOptionPalette(desktop));
}

// A desktop that changes its scheme, its fonts or its style tells every
// widget, one after another; qt6ct then sets its palette on each of them,
// over the ones set here. The window answers once that pass is over, as if
// it had started in the new settings.
void CalculatorWindow::followDesktop()
{
    if (desktopChangePending_)
        return;
    desktopChangePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            desktopChangePending_ = false;
            applyColours();
            if (labelsFitted_)
                fitLabels();
        },
        Qt::QueuedConnection);
}

bool CalculatorWindow::event(QEvent* event)
{
    // What the desktop sends as its scheme, its fonts or its style change.
    static constexpr std::array desktopChanges = {
        QEvent::ApplicationPaletteChange, QEvent::PaletteChange, QEvent::ApplicationFontChange,
        QEvent::FontChange, QEvent::StyleChange};
    if (!ownChange_ && std::ranges::find(desktopChanges, event->type()) != desktopChanges.end())
        followDesktop();
    return QWidget::event(event);
}

void CalculatorWindow::fitLabels()
{
    for (const auto& [control, label] : labels_) {
        const QLineEdit* box =
            control->role == LabelRole::Unit ? view_.box(control->beside.front()) : nullptr;
        label->setGeometry(fittedLabelRect(*control, label, box));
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
    if (QWindow* window = windowHandle()) {
        // Drawn as ever, with the labels in place.
        onFirstExposure(window, [this] {
            if (!labelsFitted_)
                finishFirstShow();
        });
    } else {
        finishFirstShow();
    }
}

void CalculatorWindow::finishFirstShow()
{
    if (centred_)
        centreOnScreen();
    fitLabels();
    // The exposure draws the window; the icons follow that first frame.
    QTimer::singleShot(0, this, [this] { setWindowIcon(programIcon()); });
}

// The window, frame and title bar included, in the middle of the part of the
// screen that panels and docks leave free; where it does not fit, its frame
// starts at that part's top-left corner, so that the title bar, by which the
// window is moved, is on the screen. Where the frame is not known before
// the window is shown (a window manager frames it once it is mapped), it
// counts as none, and the window is placed again when first drawn.
void CalculatorWindow::centreOnScreen()
{
    centred_ = true;
    knowFrameBeforeShowing(this);
    const QScreen* target = screen();
    if (!target)
        return;
    const QRect area = target->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect outer =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size().grownBy(frame), area);
    move(std::max(outer.left(), area.left()), std::max(outer.top(), area.top()));
}
