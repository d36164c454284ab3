#include "window/calculator_window.h"

#include "core/break_even.h"
#include "window/box_accessibility.h"
#include "window/control_table.h"
#include "window/divider_line.h"
#include "window/fonts.h"
#include "window/input_box.h"
#include "window/option_button.h"
#include "window/output_box.h"
#include "window/platform_window.h"
#include "window/program_icon.h"
#include "window/system_colours.h"
#include "window/window_commands.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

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
    case ControlKind::CommandButton: {
        auto* button = new QPushButton(toQString(control.caption), parent);
        button->setAutoDefault(false); // Enter in a box presses nothing
        return button;
    }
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

// How far below its top a box sets the baseline of its text: where QLineEdit
// centres the line of the box's own font in the text area, whatever size a
// long result is shown in.
int figuresBaseline(const QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect text = box->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, box)
                           .marginsRemoved(box->textMargins());
    const QFontMetrics metrics(boxFont());
    return text.top() + (text.height() - metrics.height() + 1) / 2 + metrics.ascent();
}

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
    installBoxAccessibility();
    setObjectName(QStringLiteral("Zelmoran"));
    setWindowTitle(QStringLiteral("Zelmoran"));
    setFont(uiFont());
    setFixedSize(pixelClientSize());
    setWindowIcon(programIcon(IconSizes::UpTo48)); // the rest once shown: see showEvent()

    buildControls();
    describeControls(this);
    connect(optMonth_, &QAbstractButton::toggled, this, &CalculatorWindow::keepTabStopOnChoice);
    keepTabStopOnChoice();
    loadWindow(state_, view_);
    applyColours();
    view_.box(BoxId::txtEn)->setFocus(); // the first tab stop holds the focus when the window opens
    ownChange_ = false;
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
            static_cast<OptionButton*>(widget)->setChecked(true);

        if (control.command != Command::None)
            connectCommand(static_cast<QAbstractButton*>(widget), control.command);

        if (control.box) {
            const BoxId box = *control.box;
            view_.attach(box, static_cast<QLineEdit*>(widget));
            view_.setEnabled(box, control.start != StartState::DisabledShaded);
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

// Every colour the window sets itself, from the desktop's palette as it is
// now: its background, the outlines of the boxes and the options, and the
// boxes' backgrounds, with the period box of the unit not in use shaded.
void CalculatorWindow::applyColours()
{
    const QScopedValueRollback guard(ownChange_, true);
    const QPalette desktop = QApplication::palette();
    QPalette own;
    own.setColor(QPalette::Window, systemColour(SystemColour::Menu, desktop));
    setPalette(own);
    const BoxId unused = state_.blnMonthMode ? BoxId::txtYear : BoxId::txtMonth;
    for (int i = 0; i < kBoxCount; ++i) {
        const auto box = static_cast<BoxId>(i);
        view_.box(box)->setPalette(outlinedBoxPalette(desktop));
        view_.setBackColor(box,
                           box == unused ? SystemColour::ScrollBar : SystemColour::WindowInterior);
    }
    optMonth_->setPalette(outlinedOptionPalette(desktop));
    optYear_->setPalette(outlinedOptionPalette(desktop));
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
    switch (event->type()) {
    case QEvent::ApplicationPaletteChange:
    case QEvent::PaletteChange:
    case QEvent::ApplicationFontChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        if (!ownChange_)
            followDesktop();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Each caption is measured as its label lays it out, at a fraction of what
// the label's own size hint costs: where a fallback font draws some of its
// glyphs, that font's ascent and descent make the line, not the primary's.
void CalculatorWindow::fitLabels()
{
    for (const auto& [control, label] : labels_) {
        QTextLayout layout(toQString(control->caption), label->font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const CaptionLine caption{line.naturalTextWidth(), line.ascent(), line.descent()};
        const int figures = control->role == LabelRole::Unit
                                ? figuresBaseline(view_.box(control->beside.front()))
                                : 0;
        label->setGeometry(labelRect(*control, caption, figures));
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
