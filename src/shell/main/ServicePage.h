#pragma once
// What the two windows that show a service's page beside an illustrated guide share: the guide's
// grey scroll box, which one wheel notch moves three lines, and the guide pictures the program
// carries.

#include <QSize>
#include <QString>

class QLabel;
class QScrollArea;
class QSplitter;
class QWidget;

namespace servicepage {

// The width of the guide's box.
inline constexpr int kGuideWidth = 680;

// The path of a picture in the program's image folder ("image:<name>"). The build draws the
// guides into the program; a folder set for "image" before the first call is used instead.
QString picturePath(const QString& name);

// The grey scroll box of a guide: one wheel notch moves it three lines.
QScrollArea* guideBox(QWidget* parent);

// The splitter holds the page and then the guide: the guide starts kGuideWidth wide and the page
// takes the rest of the window as it grows or shrinks; the user moves the splitter as he likes.
void placeGuide(QSplitter* splitter);

// Fills the screen with the window.
void maximise(QWidget* window);

// Shows the picture in label at size, the picture drawn centred in it. False when it cannot be
// read: label is left empty and why is the reader's own text.
bool showPicture(QLabel* label, const QString& name, QSize size, QString* why);

}  // namespace servicepage
