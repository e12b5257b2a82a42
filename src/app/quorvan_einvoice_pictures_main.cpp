// Run by the build: the pictures under the buttons of the SmileEDI settings form and of the
// notice after a Hiworks issue, made from the main program's own main window. Each shows the
// way through its menus to where the service is used afterwards, with numbered red marks:
// 거래/작성, 전자 세금계산서, the service's submenu, then its items. For SmileEDI: the two issue
// items and the sales-invoice search; for Hiworks: the management page the notice opens, which
// its menu item opens again at any time. Written as PNGs into the folder given.

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <algorithm>
#include <cstdio>

#include "app/PictureProgram.h"
#include "shell/main/main.h"

namespace {

const QColor kInk(0x22, 0x2b, 0x38);

struct Picture {
    const char* file;
    const char* submenu;       // the service's submenu under 전자 세금계산서
    QList<QStringList> items;  // each mark: the items one frame holds
    QString caption;           // the line under the menus
};

// The main window's menus opened along the way, drawn where the window shows them.
QImage draw(Tmain_f& w, const Picture& pic) {
    QMenuBar* bar = w.menuBar();
    auto* top = w.findChild<QMenu*>(QStringLiteral("MTopManagement"));
    auto* taxEdi = w.findChild<QMenu*>(QStringLiteral("MTaxEdi"));
    auto* service = w.findChild<QMenu*>(QString::fromLatin1(pic.submenu));
    QImage image = w.grab().toImage();
    const QPoint barAt = bar->mapTo(&w, QPoint(0, 0));

    struct Opened {
        QMenu* menu;
        QPoint at;
    };
    QList<Opened> opened;
    auto open = [&](QMenu* menu, QAction* highlighted, const QPoint& at) {
        menu->popup(at);
        if (highlighted) menu->setActiveAction(highlighted);
        QApplication::processEvents();
        opened.push_back({menu, at});
    };
    const QRect title = bar->actionGeometry(top->menuAction()).translated(barAt);
    open(top, taxEdi->menuAction(), title.bottomLeft() + QPoint(0, 1));
    const QRect taxItem = top->actionGeometry(taxEdi->menuAction()).translated(opened[0].at);
    open(taxEdi, service->menuAction(), QPoint(opened[0].at.x() + top->width(), taxItem.top()));
    const QRect serviceItem =
        taxEdi->actionGeometry(service->menuAction()).translated(opened[1].at);
    open(service, nullptr, QPoint(opened[1].at.x() + taxEdi->width(), serviceItem.top()));

    // Room at the right for the last marks' numbers and below for the caption.
    QRect all = title;
    for (const Opened& o : opened) all |= QRect(o.at, o.menu->size());
    QImage canvas(std::max(image.width(), all.right() + 40),
                  std::max(image.height(), all.bottom() + 60), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, 0, image);
    for (const Opened& o : opened) {
        p.drawImage(o.at, o.menu->grab().toImage());
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(QRect(o.at, o.menu->size()).adjusted(0, 0, -1, -1));
    }
    int number = 1;
    markPlace(p, title, number++, true);
    markPlace(p, taxItem.adjusted(2, 1, -24, -1), number++, true);
    markPlace(p, serviceItem.adjusted(2, 1, -24, -1), number++, true);
    for (const QStringList& frame : pic.items) {
        QRect r;
        for (QAction* a : service->actions())
            if (frame.contains(a->objectName()))
                r |= service->actionGeometry(a).translated(opened[2].at);
        if (!r.isNull()) markPlace(p, r.adjusted(2, 1, -24, -1), number++, true);
    }
    for (const Opened& o : opened) o.menu->hide();

    // From a little left of the first menu: the rest of the window says nothing here.
    const int left = std::max(0, title.left() - 12);
    const QRect shown(left, title.top(), all.right() + 40 - left, all.bottom() - title.top() + 48);
    QFont f = w.font();
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(kInk);
    const QRect line(left + 8, all.bottom() + 10, shown.width() - 16, 36);
    p.fillRect(line.adjusted(-8, -6, 8, 6), Qt::white);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, pic.caption);
    p.end();
    return canvas.copy(shown);
}

}  // namespace

int main(int argc, char** argv) {
    PictureProgram program(argc, argv);
    const QString folder = program.target("folder");
    if (folder.isEmpty()) return 2;
    QDir().mkpath(folder);

    Tmain_f w;
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.show();
    QApplication::processEvents();

    const Picture pictures[] = {
        {"smileedi_setting.png",
         "MSmileEDI01",
         {{QStringLiteral("N12"), QStringLiteral("SmileEDI1")}, {QStringLiteral("memu_S_SEARCH")}},
         QStringLiteral(
             "설정을 저장하고 프로그램을 다시 시작한 뒤, [거래/작성] - [전자 세금계산서] - "
             "[SmileEDI와 연동] 메뉴에서 ④ 건별 발행을 하고 ⑤ 발행한 세금계산서를 "
             "조회합니다.")},
        {"hiwork_ok.png",
         "MHiworks01",
         {{QStringLiteral("MHiworks2")}},
         QStringLiteral(
             "이 창을 닫은 뒤에도 [거래/작성] - [전자 세금계산서] - [Hiworks와 연동] - "
             "④ [Hiworks] 전자세금계산서 관리 메뉴에서 국세청 전송을 마칠 수 있습니다.")},
    };
    for (const Picture& pic : pictures) {
        const QString path = folder + u'/' + QString::fromLatin1(pic.file);
        if (!draw(w, pic).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
