#pragma once
// What the programs the build runs to picture the real windows share: their start, and the
// numbered red marks they put on a picture.

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

#include "common/program/AppSetup.h"

// The application, offscreen unless told otherwise, in an empty installation folder of its own
// (the windows read its settings file), with the program's fonts.
class PictureProgram {
  public:
    PictureProgram(int& argc, char** argv) : ready_(prepare()), app_(argc, argv) {
        appsetup::configure(app_);
    }

    // The one argument, what to write; empty, with the usage said, without it.
    QString target(const char* what) const {
        const QStringList args = QCoreApplication::arguments();
        if (args.size() == 2) return args[1];
        std::fprintf(stderr, "usage: %s <%s>\n", qPrintable(args.value(0)), what);
        return {};
    }

  private:
    bool prepare() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QUORVAN_HOME", home_.path().toLocal8Bit());
        return true;
    }

    QTemporaryDir home_;
    bool ready_;
    QApplication app_;
};

inline const QColor kPictureMark(0xe0, 0x2a, 0x2a);

// A red frame round r with its number in a dot beside it, at the right or the left.
inline void markPlace(QPainter& p, const QRect& r, int number, bool right) {
    p.setPen(QPen(kPictureMark, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(-3, -3, 3, 3), 4, 4);
    const QRect dot(right ? r.right() + 6 : r.left() - 6 - 22, r.center().y() - 11, 22, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(kPictureMark);
    p.drawEllipse(dot);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(14);
    p.setFont(f);
    p.drawText(dot, Qt::AlignCenter, QString::number(number));
}
