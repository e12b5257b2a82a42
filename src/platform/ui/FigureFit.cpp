#include "platform/ui/FigureFit.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVariant>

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

// Keeps one box's figure whole. A figure too wide for the box even at the smallest font needs
// more room: a box in a cell of a table widens its column; a box placed by hand grows over its
// left, as its figure is written from the right; a box in a layout asks the layout for the width
// once it is left, never while it is typed in (every box beside it would move at every key: the
// typed figure scrolls to the cursor meanwhile, as any line edit does). The room is given back as
// soon as the figure fits the box's own width again. A smaller font would be a smaller size hint,
// which a layout sharing its width by hints takes as the box's wish to narrow (a money box of the
// deal form's entry line went to 41 pixels at 13 digits, its nine neighbours wider): while its
// font is smaller, the box keeps the hints of its own font (heldSizeHint).
const char* const kHeldHint = "figureFitHeldHint";
const char* const kHeldMinimumHint = "figureFitHeldMinimumHint";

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
            case QEvent::Move:
                // Placed anew by the window while it stood grown over its neighbour: that is
                // its own place from now on.
                if (!fitting_ && grownOver_ && box_->geometry() != grown_) {
                    place_ = box_->geometry();
                    grownOver_ = false;
                }
                if (e->type() == QEvent::Resize) fit();
                break;
            case QEvent::Show:
            case QEvent::FocusOut:
                fit();
                break;
            case QEvent::FontChange:
                // A font the window gives the box is its font from now on, with its hints.
                if (!fitting_) {
                    shrunk_ = false;
                    releaseHints();
                }
                break;
            default:
                break;
        }
        return false;
    }

  private:
    bool inLayout() const {
        const QWidget* p = box_->parentWidget();
        return p && p->layout() && p->layout()->indexOf(box_) >= 0;
    }

    void fit() {
        if (fitting_) return;
        fitting_ = true;
        if (!shrunk_) own_ = box_->font();
        const QString t = box_->displayText();
        // The box's own place: where its layout or window put it, not where it grew.
        const QRect place = grownOver_ ? place_ : box_->geometry();
        const int room = roomIn(box_, QRect(QPoint(0, 0), place.size()));
        QFont f = own_;
        if (!t.isEmpty() && room > 0 && QFontMetrics(f).horizontalAdvance(t) > room) {
            for (int px = pixelSizeOf(f, box_) - 1; px >= kSmallestPixelSize; --px) {
                f.setPixelSize(px);
                if (QFontMetrics(f).horizontalAdvance(t) <= room) break;
            }
        }
        // The hints are held before the font changes, as its layout is asked anew then.
        if (f != own_) holdHints();
        // Set only when it changes: a new font is a new size hint, and its layout asked anew.
        if (box_->font() != f) box_->setFont(f);
        shrunk_ = f != own_;
        // The width the figure needs at the smallest font, and what it lacks in the font set.
        QFont smallest = own_;
        if (pixelSizeOf(own_, box_) > kSmallestPixelSize) smallest.setPixelSize(kSmallestPixelSize);
        const int needed = t.isEmpty() || room <= 0
                               ? 0
                               : QFontMetrics(smallest).horizontalAdvance(t) + place.width() - room;
        const int extra =
            t.isEmpty() || room <= 0 ? 0 : QFontMetrics(f).horizontalAdvance(t) - room;
        if (!widenColumn(extra)) {
            if (!inLayout())
                growOver(place, extra);
            else if (!box_->hasFocus())
                reserve(place, needed);
        }
        if (!shrunk_) releaseHints();
        fitting_ = false;
    }

    void holdHints() {
        if (held_) return;
        box_->setProperty(kHeldHint, box_->sizeHint());
        box_->setProperty(kHeldMinimumHint, box_->minimumSizeHint());
        held_ = true;
    }
    void releaseHints() {
        if (!held_) return;
        held_ = false;
        box_->setProperty(kHeldHint, QVariant());
        box_->setProperty(kHeldMinimumHint, QVariant());
        box_->updateGeometry();
    }

    // A box standing in a cell of a table or tree widens its column: the view places it. False
    // where the box stands in none.
    bool widenColumn(int extra) {
        QWidget* port = box_->parentWidget();
        auto* view = port ? qobject_cast<QAbstractItemView*>(port->parentWidget()) : nullptr;
        if (!view || view->viewport() != port) return false;
        const QModelIndex at = view->indexAt(box_->geometry().center());
        QHeaderView* header = nullptr;
        if (auto* table = qobject_cast<QTableView*>(view)) header = table->horizontalHeader();
        if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->header();
        if (!at.isValid() || !header) return false;
        if (extra > 0) {
            const int column = at.column();
            header->resizeSection(column, header->sectionSize(column) + extra);
            view->doItemsLayout();
        }
        return true;
    }

    // Grows a box placed by hand over its left by extra (none: back to its own place).
    void growOver(const QRect& place, int extra) {
        if (extra <= 0) {
            if (grownOver_) {
                grownOver_ = false;
                box_->setMaximumWidth(ownMax_);
                box_->setGeometry(place_);
            }
            return;
        }
        if (!grownOver_) {
            place_ = place;
            ownMax_ = box_->maximumWidth();
        }
        QRect r = place_;
        r.setLeft(std::max(0, place_.left() - extra));
        r.setWidth(std::max(r.width(), place_.width() + extra));
        grown_ = r;
        grownOver_ = true;
        // Wider than its maximum it would be cut back to it.
        box_->setMaximumWidth(std::max(ownMax_, r.width()));
        box_->setGeometry(r);
    }

    // Asks the layout for the width needed (none: gives back what it asked before).
    void reserve(const QRect& place, int needed) {
        if (!reserved_) {
            if (needed <= place.width()) return;
            ownMin_ = box_->minimumWidth();
            ownMax_ = box_->maximumWidth();
            ownWidth_ = place.width();
        }
        if (needed <= ownWidth_) {
            reserved_ = false;
            box_->setMinimumWidth(ownMin_);
            box_->setMaximumWidth(ownMax_);
            return;
        }
        reserved_ = true;
        box_->setMaximumWidth(std::max(ownMax_, needed));
        box_->setMinimumWidth(needed);
    }

    QLineEdit* box_;
    QFont own_;
    bool shrunk_ = false;
    bool held_ = false;  // the hints of its own font are held
    bool fitting_ = false;
    // Placed by hand and grown over its neighbour: its own place, and the place it grew to.
    bool grownOver_ = false;
    QRect place_, grown_;
    // Given more width by its layout.
    bool reserved_ = false;
    // What the box had before it grew or was given more.
    int ownMin_ = 0, ownMax_ = QWIDGETSIZE_MAX, ownWidth_ = 0;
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

QSize heldSizeHint(const QLineEdit* box) {
    return box->property(kHeldHint).toSize();
}

QSize heldMinimumSizeHint(const QLineEdit* box) {
    return box->property(kHeldMinimumHint).toSize();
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
