#include "platform/ui/FigureFit.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

namespace ui {

namespace {

// QLineEdit's own margin on each side of its text.
constexpr int kLineEditMargin = 2;
// The space QLineEdit leaves beside each button it carries (a quarter of a 16-pixel icon).
constexpr int kButtonMargin = 4;
// Below this a figure is no longer read at a glance: a wider one widens its box.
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
            // Still wider at the smallest size: the box (or the cell it stands in) widens.
            if (const int advance = QFontMetrics(f).horizontalAdvance(t); advance > room)
                widen(box_->width() + advance - room);
        }
        fitting_ = false;
    }

    void widen(int width) {
        // A box standing in a cell of a table or tree widens its column: the view places it.
        QWidget* port = box_->parentWidget();
        auto* view = port ? qobject_cast<QAbstractItemView*>(port->parentWidget()) : nullptr;
        if (view && view->viewport() == port) {
            const QModelIndex at = view->indexAt(box_->geometry().center());
            QHeaderView* header = nullptr;
            if (auto* table = qobject_cast<QTableView*>(view)) header = table->horizontalHeader();
            if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->header();
            if (at.isValid() && header) {
                const int column = at.column();
                header->resizeSection(column, header->sectionSize(column) + width - box_->width());
                view->doItemsLayout();
                return;
            }
        }
        // Elsewhere the box asks its layout for the width; a box placed by hand grows to the
        // left, as its figure is written from the right.
        const QRect before = box_->geometry();
        box_->setMaximumWidth(std::max(box_->maximumWidth(), width));
        box_->setMinimumWidth(width);
        if (!box_->parentWidget() || !box_->parentWidget()->layout()) {
            QRect r = before;
            r.setLeft(std::max(0, before.right() + 1 - width));
            r.setWidth(std::max(r.width(), width));
            box_->setGeometry(r);
        }
    }

    QLineEdit* box_;
    QFont own_;
    bool shrunk_ = false;
    bool fitting_ = false;
};

}  // namespace

bool isFigureText(const QString& text) {
    // Digits with their signs, separators and units, and at least one digit: a plain scan, as
    // every cell of a long list may be asked.
    bool digit = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= u'0' && c <= u'9') {
            digit = true;
            continue;
        }
        switch (c) {
            case u'-':
            case u'+':
            case u'\u2212':
            case u',':
            case u'.':
            case u':':
            case u'/':
            case u'%':
            case u'~':
            case u'(':
            case u')':
            case u'_':
            case u' ':
                continue;
            default:
                return false;
        }
    }
    return digit;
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
