#include "common/progress/gauge.h"

#include <QApplication>
#include <QEventLoop>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <exception>
#include <memory>
#include <thread>

#include "common/window/WindowRegistry.h"

Tgauge_f* gauge_f = nullptr;

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Gauge1"));
}

void TGauge::setMaxValue(int max) {
    max_ = std::max(0, max);
    setProgress(progress_);
}

void TGauge::setProgress(int progress) {
    const int p = std::clamp(progress, 0, max_);
    if (p == progress_) return;
    progress_ = p;
    update();
}

int TGauge::PercentDone() const {
    if (max_ <= 0) return 0;
    return static_cast<int>(100LL * progress_ / max_);
}

void TGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const QRectF pie = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(192, 192, 192));  // silver
    const int span = max_ > 0 ? static_cast<int>(360.0 * 16 * progress_ / max_) : 0;
    if (span >= 360 * 16)
        p.drawEllipse(pie);
    else if (span > 0)
        p.drawPie(pie, 90 * 16, -span);
    p.setPen(Qt::black);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, QString::number(PercentDone()) + QStringLiteral("%"));
}

Tgauge_f::Tgauge_f(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), owner_(owner) {
    setObjectName(QStringLiteral("gauge_f"));
    setWindowTitle(QApplication::applicationDisplayName());
    setFixedSize(120, 120);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont f(QStringLiteral("NanumGothic"));
    f.setPixelSize(12);
    setFont(f);
    Gauge1 = new TGauge(this);
    Gauge1->setGeometry(0, 0, 120, 120);
    Gauge1->setProgress(0);
    // A circle one pixel wider than the gauge on every side.
    rgn = QRegion(-1, -1, 123, 123, QRegion::Ellipse);
    setMask(rgn);
}

QPoint Tgauge_f::placement(const QRect& area, const QRect& avoid, const QSize& size,
                           const QRect& screen) {
    const QPoint centred = area.center() - QPoint(size.width() / 2, size.height() / 2);
    if (avoid.isEmpty() || !QRect(centred, size).intersects(avoid)) return centred;
    const int gap = 8;
    const int x = avoid.center().x() - size.width() / 2;
    const int y = avoid.center().y() - size.height() / 2;
    const QPoint tries[] = {{x, avoid.bottom() + 1 + gap},
                            {x, avoid.top() - gap - size.height()},
                            {avoid.right() + 1 + gap, y},
                            {avoid.left() - gap - size.width(), y}};
    for (const QPoint& p : tries)
        if (screen.isEmpty() || screen.contains(QRect(p, size))) return p;
    return centred;
}

void Tgauge_f::showEvent(QShowEvent* event) {
    const QRect area = owner_ ? owner_->window()->frameGeometry() : screen()->availableGeometry();
    // The exit and backup dialogs stay up during the copy; their text stays readable.
    const QWidget* modal = QApplication::activeModalWidget();
    const QRect avoid =
        modal && modal != this && modal->isVisible() ? modal->frameGeometry() : QRect();
    move(placement(area, avoid, size(), screen()->availableGeometry()));
    QWidget::showEvent(event);
}

namespace {

// Lets the progress window and the windows under it paint, without taking the user's clicks and
// keys while the operation holds the data.
void letWindowsPaint() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// While an operation runs, the windows cannot be closed under it (a click on a window's close
// box arrives as a close event, not as user input).
class HoldCloses : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Close; }
};

// While an operation that can be stopped runs, only its stop button takes clicks and only its
// window takes keys; the rest of the input is dropped rather than kept for later, where it would
// start a second operation the moment the first one ends.
class OnlyStopButton : public QObject {
  public:
    explicit OnlyStopButton(QWidget* button) : button_(button) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // The window system's windows pass input on to their widgets: judged there.
        if (!o->isWidgetType()) return false;
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return o != button_;
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
                return static_cast<QWidget*>(o)->window() != button_->window();
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
                return true;
            default:
                return false;
        }
    }

  private:
    QWidget* button_;
};

}  // namespace

TGaugeScope::TGaugeScope(int maxSteps) {
    delete gauge_f;
    gauge_f = new Tgauge_f(windows::mainWindow());
    gauge_f->Gauge1->setMaxValue(maxSteps);
    gauge_f->Gauge1->setProgress(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    gauge_f->show();
    gauge_f->raise();
    // A window is drawn only once the event loop has seen it mapped; without this the window
    // of the question just answered stays on the screen and the gauge never appears.
    letWindowsPaint();
    gauge_f->repaint();
}

TGaugeScope::~TGaugeScope() {
    QApplication::restoreOverrideCursor();
    if (!gauge_f) return;
    gauge_f->close();
    delete gauge_f;
    gauge_f = nullptr;
}

void TGaugeScope::step() {
    if (QThread::currentThread() != qApp->thread()) {
        // From the operation's own thread: the gauge moves in the window's thread. The global is
        // read there, since the scope may be gone by the time the step arrives.
        QMetaObject::invokeMethod(
            qApp,
            [] {
                if (gauge_f) gauge_f->Gauge1->AddProgress(1);
            },
            Qt::QueuedConnection);
        return;
    }
    if (!gauge_f) return;
    gauge_f->Gauge1->AddProgress(1);
    gauge_f->Gauge1->repaint();
    letWindowsPaint();
}

void TGaugeScope::setSteps(int maxSteps) {
    if (QThread::currentThread() != qApp->thread()) {
        QMetaObject::invokeMethod(
            qApp,
            [maxSteps] {
                if (gauge_f) gauge_f->Gauge1->setMaxValue(maxSteps);
            },
            Qt::QueuedConnection);
        return;
    }
    if (!gauge_f) return;
    gauge_f->Gauge1->setMaxValue(maxSteps);
    gauge_f->Gauge1->repaint();
}

void TGaugeScope::runInBackground(const std::function<void()>& work, QWidget* stopButton) {
    runKeepingWindowsPainted(work, stopButton);
}

void runKeepingWindowsPainted(const std::function<void()>& work, QWidget* stopButton) {
    if (!qApp || QThread::currentThread() != qApp->thread()) {
        work();
        return;
    }
    std::exception_ptr failure;
    QEventLoop loop;
    HoldCloses holdCloses;
    qApp->installEventFilter(&holdCloses);
    std::unique_ptr<OnlyStopButton> onlyStop;
    if (stopButton) {
        onlyStop = std::make_unique<OnlyStopButton>(stopButton);
        qApp->installEventFilter(onlyStop.get());
    }
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued after every step the work posted, so the gauge shows them all before the end.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(stopButton ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    worker.join();
    qApp->removeEventFilter(&holdCloses);
    if (onlyStop) qApp->removeEventFilter(onlyStop.get());
    if (failure) std::rethrow_exception(failure);
}
