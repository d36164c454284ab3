#pragma once

#include <QIcon>

// The program's icon at 16, 32, 48, 64, 128 and 256 pixels, so that title
// bars and task switchers at any scale pick a drawn size instead of blowing
// up a small one. Built from pixels kept in the program: decoding image
// files would load every image-format plugin at start-up.
QIcon programIcon();
