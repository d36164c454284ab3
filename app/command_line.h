#pragma once

// --help and --version, answered before the window system is opened, so that
// they work where there is no display (over ssh, in a package build). Either
// prints its text and ends the program with exit code 0; on Windows, which
// gives the program no console, Qt shows the text in a message box. Every
// other argument is left to QApplication as before: Qt's own options such as
// -platform, and anything else, which is ignored.
void answerHelpOrVersion(int argc, char* argv[]);
