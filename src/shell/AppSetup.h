#pragma once
#include <QString>

class QApplication;

namespace appsetup {

// The program's version, as a new User.ini records it.
QString version();

// Korean fonts and the program's display name; called once after the application object exists.
void configure(QApplication& app);

}  // namespace appsetup
