#include "window/divider_line.h"

DividerLine::DividerLine(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::VLine);
    setFrameShadow(QFrame::Sunken);
}
