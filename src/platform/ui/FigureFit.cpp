#include "platform/ui/FigureFit.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace ui {

namespace {

// QLineEdit's own margin on each side of its text.
constexpr int kLineEditMargin = 2;
// The space QLineEdit leaves beside each button it carries (a quarter of a 16-pixel icon).
constexpr int kButtonMargin = 4;
// Below this a figure is no longer read at a glance; a wider one is cut as before.
constexpr int kSmallestPixelSize = 7;

int roomIn(const QLineEdit* box, const QRect& rect) {
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = rect;
    opt.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    opt.features = QStyleOptionFrame::None;
    QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box);
    r = r.marginsRemoved(box->textMargins());
    // The buttons a line edit carries (a clear button, an action) take their width and a
    // margin off its text.
    for (const QToolButton* b : box->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (b->isVisibleTo(box)) r.setWidth(r.width() - b->width() - kButtonMargin);
    return r.width() - 2 * kLineEditMargin;
}

int pixelSizeOf(const QFont& f, const QLineEdit* box) {
    if (f.pixelSize() > 0) return f.pixelSize();
    return qRound(f.pointSizeF() * box->logicalDpiY() / 72.0);
}

class FigureFitter : public QObject {
  public:
    explicit FigureFitter(QLineEdit* box) : QObject(box), box_(box) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this] { fit(); });
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Resize:
            case QEvent::Show:
                fit();
                break;
            case QEvent::FontChange:
                // A font the window gives the box is its font from now on.
                if (!fitting_) shrunk_ = false;
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void fit() {
        if (fitting_) return;
        fitting_ = true;
        if (shrunk_) {
            box_->setFont(own_);
            shrunk_ = false;
        }
        const QString t = box_->displayText();
        const int room = roomIn(box_, box_->rect());
        if (!t.isEmpty() && room > 0 && box_->fontMetrics().horizontalAdvance(t) > room) {
            own_ = box_->font();
            QFont f = own_;
            for (int px = pixelSizeOf(f, box_) - 1; px >= kSmallestPixelSize; --px) {
                f.setPixelSize(px);
                if (QFontMetrics(f).horizontalAdvance(t) <= room) break;
            }
            box_->setFont(f);
            shrunk_ = true;
        }
        fitting_ = false;
    }

    QLineEdit* box_;
    QFont own_;
    bool shrunk_ = false;
    bool fitting_ = false;
};

}  // namespace

bool isFigureText(const QString& text) {
    static const QRegularExpression figure(
        QStringLiteral("^[-+\\x{2212}0-9,.:/%~()_ ]*[0-9][-+\\x{2212}0-9,.:/%~()_ ]*$"));
    return figure.match(text).hasMatch();
}

bool namesCodes(const QString& componentName) {
    return componentName.contains(QStringLiteral("code"), Qt::CaseInsensitive);
}

int lineEditTextRoom(const QLineEdit* box) {
    return roomIn(box, box->rect());
}

void keepFigureWhole(QLineEdit* box, const QString& widest) {
    if (!widest.isEmpty()) {
        // The margins around the text, measured at an arbitrary width.
        const int probe = 400;
        const int margins = probe - roomIn(box, QRect(0, 0, probe, box->height()));
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(widest) + margins);
    }
    new FigureFitter(box);
}

}  // namespace ui
