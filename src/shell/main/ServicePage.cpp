/*
 * Supplies the parts from which a window showing a page beside a picture guide is put together.
 * Picture names go through a Qt search path that is set up on first use, the scroll box gets an
 * event filter that replaces its wheel handling, and the splitter and picture helpers work on
 * widgets the caller has already made.
 */
#include "shell/main/ServicePage.h"

#include <QDir>
#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QWheelEvent>

// Outside any namespace, as the resource's initialiser requires.
static void initGuides() {
    Q_INIT_RESOURCE(guides);
}

namespace servicepage {

namespace {

// Each wheel step scrolls the box three lines, down for a wheel turned towards the user.
class WheelLines : public QObject {
  public:
    // The scroll box is also the filter's parent, so the filter is deleted with it and needs no
    // owner of its own.
    explicit WheelLines(QScrollArea* box) : QObject(box), box_(box) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Only the sign of the turn counts: a delta of -120 gives three single steps down, +120
        // three up.
        const auto step = wheel->angleDelta().y() < 0 ? QAbstractSlider::SliderSingleStepAdd
                                                      : QAbstractSlider::SliderSingleStepSub;
        for (int i = 0; i < 3; ++i) box_->verticalScrollBar()->triggerAction(step);
        // Reporting the event as handled keeps the scroll area from scrolling a second time by its
        // own rule.
        return true;
    }

  private:
    QScrollArea* box_;
};

}  // namespace

QString picturePath(const QString& name) {
    // The static initialiser runs once, on the first call, so every path handed out already has
    // its resource and search folder registered.
    static const bool ready = [] {
        initGuides();
        if (QDir::searchPaths(QStringLiteral("image")).isEmpty())
            QDir::setSearchPaths(QStringLiteral("image"), {QStringLiteral(":/image")});
        return true;
    }();
    Q_UNUSED(ready);
    return QStringLiteral("image:") + name;
}

QScrollArea* guideBox(QWidget* parent) {
    auto* box = new QScrollArea(parent);
    box->setObjectName(QStringLiteral("ScrollBox1"));
    box->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                       "{ background: #c0c0c0; }"));
    box->setFocusPolicy(Qt::StrongFocus);
    box->viewport()->installEventFilter(new WheelLines(box));
    return box;
}

void placeGuide(QSplitter* splitter) {
    splitter->setChildrenCollapsible(false);
    // Both panes must be in the splitter before this call, since widget(0) is null in an empty
    // one.
    splitter->widget(0)->setMinimumWidth(240);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({kGuideWidth, kGuideWidth});
}

void maximise(QWidget* window) {
    // The whole screen also where no window manager acts on the state.
    if (QScreen* screen = window->screen()) window->resize(screen->availableGeometry().size());
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

bool showPicture(QLabel* label, const QString& name, QSize size, QString* why) {
    QImageReader reader(picturePath(name));
    const QImage image = reader.read();
    if (image.isNull()) {
        label->clear();
        if (why) *why = reader.errorString();
        return false;
    }
    label->setFixedSize(size);
    label->setAlignment(Qt::AlignCenter);
    // The proportions are kept: a 1000 x 1000 picture asked for at 660 x 2500 becomes 660 x 660,
    // and the label centres it in the remaining height.
    label->setPixmap(
        QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return true;
}

}  // namespace servicepage
