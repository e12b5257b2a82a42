// Run by the build: the picture of the server setup program's third step, made from the main
// program's own sign-in dialog. The dialog is put at its second step, the choice of the data
// location, with the network choice taken and the list of servers open; four numbered red marks
// show what to do on another computer: 1 the network choice, 2 the list of servers, 3 this
// server's entry in it, 4 the button that stores the location. Written as a 500 x 200 PNG.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>

#include "app/PictureProgram.h"
#include "shell/signin/Login.h"

int main(int argc, char** argv) {
    PictureProgram program(argc, argv);
    const QString target = program.target("picture.png");
    if (target.isEmpty()) return 2;

    const QString server = QStringLiteral("SERVER-PC");
    TLogin_f dialog;
    dialog.setAttribute(Qt::WA_DontShowOnScreen);
    dialog.pnl_login->hide();
    dialog.pnl_database->show();
    dialog.pnl_enter->show();
    dialog.show();
    dialog.rdo_client->click();
    dialog.cmb_comname->addItems({QStringLiteral("192.168.0.20"), server});
    dialog.cmb_comname->setCurrentIndex(dialog.cmb_comname->count() - 1);
    QImage image = dialog.grab().toImage();

    // The open list, drawn under the box as the dialog shows it.
    QComboBox* combo = dialog.cmb_comname;
    combo->showPopup();
    QWidget* popup = combo->view()->window();
    const QImage list = popup->grab().toImage();
    const QPoint listAt = combo->mapTo(&dialog, QPoint(0, combo->height()));
    const QRect entry = combo->view()
                            ->visualRect(combo->model()->index(combo->count() - 1, 0))
                            .translated(combo->view()->mapTo(popup, QPoint(0, 0)) + listAt);
    combo->hidePopup();

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(listAt, list);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(QRect(listAt, list.size()).adjusted(0, 0, -1, -1));
    auto inDialog = [&](QWidget* w) { return QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size()); };
    markPlace(p, inDialog(dialog.rdo_client), 1, true);
    markPlace(p, QRect(listAt, list.size()), 2, false);
    markPlace(p, entry.adjusted(2, 2, -2, -2), 3, true);
    markPlace(p, inDialog(dialog.btn_datasav), 4, false);
    p.end();

    // The part of the dialog the marks are in, widened to the picture's proportions with more of
    // the dialog around it.
    const QSize size(500, 200);
    const QRect marked = inDialog(dialog.pnl_database)
                             .united(QRect(listAt, list.size()))
                             .united(inDialog(dialog.pnl_enter));
    QRect crop(marked.left(), marked.top() - 8, marked.width(),
               marked.width() * size.height() / size.width());
    if (crop.bottom() > image.rect().bottom()) crop.moveBottom(image.rect().bottom());
    if (crop.top() < 0) crop.moveTop(0);
    const QImage picture =
        image.copy(crop).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!picture.save(target, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
        return 1;
    }
    return 0;
}
