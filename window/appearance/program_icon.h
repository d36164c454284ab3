#pragma once

#include <QIcon>

// The program's icon, from the PNGs in data/icons/, which the program holds
// as a resource.
//
// The title bar and the window list at an ordinary scale need the first
// sizes, 16, 32 and 48 pixels; the larger ones, 64, 128 and 256, let a task
// switcher or a scale of 3 show a drawn image rather than a blown-up one.
// Handing those to the desktop costs a twentieth of the start-up, so the
// window adds them once it has been drawn.
enum class IconSizes
{
    UpTo48,
    All,
};

QIcon programIcon(IconSizes sizes = IconSizes::All);
