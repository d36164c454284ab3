// The floor of the start-up benchmark: the calculator's controls, of the same
// kinds, with the same captions and places, in a fixed-size window, but with
// none of the program's own choices: default fonts, default palette, no
// alignment, state, tab order or commands. What is left is what Qt costs.

#include "core/qt_text.h"
#include "window/control_table.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace {

QWidget* makeControl(const ControlRow& control, QWidget* parent)
{
    switch (control.kind) {
    case ControlKind::InputBox:
    case ControlKind::OutputBox:
        return new QLineEdit(parent);
    case ControlKind::CommandButton:
        return new QPushButton(toQString(control.caption), parent);
    case ControlKind::OptionButton:
        return new QRadioButton(parent);
    case ControlKind::Label:
        return new QLabel(toQString(control.caption), parent);
    case ControlKind::Line: {
        auto* line = new QFrame(parent);
        line->setFrameShape(QFrame::VLine);
        return line;
    }
    }
    return nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(pixelClientSize());
    for (const ControlRow& control : controlTable())
        makeControl(control, &window)->setGeometry(pixelRect(control));
    window.show();
    return QApplication::exec();
}
