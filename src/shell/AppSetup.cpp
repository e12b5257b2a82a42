#include "shell/AppSetup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace appsetup {

QString version() { return QStringLiteral("7.0"); }

void configure(QApplication& app) {
    app.setApplicationName(QStringLiteral("Quorvan"));
    // Nanum Gothic (Debian fonts-nanum) stands where the Windows Korean fonts were.
    const QStringList families = QFontDatabase::families();
    for (const char* f : {"NanumGothic", "NanumBarunGothic", "Nanum Gothic"}) {
        if (families.contains(QString::fromLatin1(f))) {
            QFont font(QString::fromLatin1(f), 9);
            app.setFont(font);
            break;
        }
    }
}

}  // namespace appsetup
