/*
 * Lets the user find the one product, customer, employee or cash item a report is about, and shows
 * the matches as a row of cards. A row of a fixed table supplies the select lines, card rows,
 * search items and order columns for each kind of subject. Either button, or Enter in the search
 * box, leads to FillSubjectCards, which builds the statement with finderSql, reads it and hands
 * texts and keys to the card model together. The list's current index is the only record of the
 * chosen subject, so key and text are worked out from it on demand. A change of card or a
 * completed read emits cardChanged.
 */
#include "reports/ReportSubjectFinder.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

#include "common/data/dbmdl.h"
#include "common/lookup/SearchBox.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "reports/EnterKey.h"
#include "reports/ReportTexts.h"

namespace reports {

namespace {

// Card rows and the key field name result columns, so they are written bare (pr_code). Search
// items go into the where line, so they carry the table alias where the statement has one
// (p.pr_code), and may test joined columns that are not selected, such as da_name for customers.
// The first row doubles as the fallback of finderKind, so its position matters.
const FinderKind kKinds[] = {
    {Subject::Product,
     "품목",
     {QStringLiteral("select p.pr_no, p.pr_code, p.pr_pummyung, p.pr_gukuk, p.pr_danwi, "
                     "pb.pb_code, pb.pb_name"),
      QStringLiteral("from product p left join pr_bunryu pb on (p.pr_pb_no = pb.pb_no)")},
     "pr_no",
     {{"cxGrid2TV1code", "코드", "pr_code"},
      {"cxGrid2TV1pummyung", "품명", "pr_pummyung"},
      {"cxGrid2TV1gukuk", "규격", "pr_gukuk"},
      {"cxGrid2TV1danwi", "단위", "pr_danwi"}},
     {{"품목", {"p.pr_pummyung", "p.pr_gukuk", "p.pr_danwi"}, lookup::kNameBytes},
      {"코드", {"p.pr_code", "pb.pb_code"}, lookup::kCodeBytes},
      {"품목분류", {"pb.pb_name", "pb.pb_code"}, lookup::kCodeBytes}},
     "p.pr_code",
     "p.pr_pummyung, p.pr_gukuk",
     "ki_pr_language",
     "조회할 품목이 선택되어있지 않습니다. 먼저 품목을 찾아 선택하시오."},
    {Subject::Customer,
     "거래처",
     {QStringLiteral("select cu_no, cu_code, cu_nick"),
      QStringLiteral("from customer c left join damdang d on (c.cu_da_no = d.da_no)")},
     "cu_no",
     {{"cxGrid2TV1code", "코드", "cu_code"}, {"cxGrid2TV1nick", "거래처명", "cu_nick"}},
     {{"거래처명으로", {"cu_nick", "cu_name"}, lookup::kLongNameBytes},
      {"이름으로", {"cu_daepyo", "cu_cudamdang", "cu_cudamdang2", "da_name"}, lookup::kNameBytes},
      {"전화번호로",
       {"cu_tel1", "cu_tel2", "cu_fax", "cu_handphon", "cu_handphon2"},
       lookup::kNameBytes},
      {"주소로", {"cu_cadd1", "cu_cadd2", "cu_hadd1", "cu_hadd2"}, lookup::kAddressBytes},
      {"코드로", {"cu_code"}, lookup::kCodeBytes}},
     "cu_code",
     "cu_nick",
     "ki_cu_language",
     "조회할 거래처가 선택되어있지 않습니다. 먼저 거래처를 찾아 선택하시오."},
    {Subject::Employee,
     "사원",
     {QStringLiteral("select da_no, da_code, da_name from damdang")},
     "da_no",
     {{"cxGrid2TV1code", "코드", "da_code"}, {"cxGrid2TV1name", "사원명", "da_name"}},
     {{"사원명", {"da_name"}, lookup::kNameBytes}, {"코드", {"da_code"}, lookup::kCodeBytes}},
     "da_code",
     "da_name",
     "ki_cu_language",
     "조회할 담당사원이 선택되어있지 않습니다. 먼저 담당사원을 찾아 선택하시오."},
    {Subject::CashItem,
     "항목",
     {QStringLiteral("select ac_no, ac_code, ac_gwamok from acount")},
     "ac_no",
     {{"cxGrid2TV1code", "코드", "ac_code"}, {"cxGrid2TV1gwamok", "항목", "ac_gwamok"}},
     {{"항목으로", {"ac_gwamok"}, lookup::kCodeBytes}, {"코드로", {"ac_code"}, lookup::kCodeBytes}},
     "ac_code",
     "ac_gwamok",
     "",
     "조회할 항목이 선택되어있지 않습니다. 먼저 항목을 찾아 선택하시오."},
};

constexpr int kCardWidth = 170;
constexpr int kCardRowHeight = 16;

// A card: its rows as "caption  text" lines in a framed box.
class CardDelegate : public QStyledItemDelegate {
  public:
    CardDelegate(const SubjectCards* cards, QObject* parent)
        : QStyledItemDelegate(parent), cards_(cards) {}

    // The height follows the number of captions: a product card with 4 rows is 4 * 16 + 8 = 72
    // pixels high, a customer card with 2 rows is 40.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {kCardWidth, int(cards_->captions.size()) * kCardRowHeight + 8};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        p->save();
        // These margins make the gap between neighbouring cards, because the view's own spacing is
        // 0.
        const QRect box = option.rect.adjusted(3, 2, -4, -3);
        // Selected counts as well as focused, so the chosen card stays highlighted while the
        // keyboard focus is in another control.
        const bool current =
            option.state & QStyle::State_HasFocus || option.state & QStyle::State_Selected;
        p->fillRect(box, current ? QColor(224, 235, 248) : option.palette.color(QPalette::Base));
        p->setPen(current ? QColor(30, 60, 140) : QColor(160, 160, 160));
        p->drawRect(box);
        const QStringList& texts = cards_->texts(index.row());
        const int captionWidth = 52;
        for (int r = 0; r < int(cards_->captions.size()); ++r) {
            const QRect line(box.left() + 4, box.top() + 2 + r * kCardRowHeight, box.width() - 8,
                             kCardRowHeight);
            p->setPen(QColor(90, 90, 90));
            // Moving the right edge in by the line width less 52 leaves exactly the caption
            // column.
            p->drawText(line.adjusted(0, 0, -(line.width() - captionWidth), 0),
                        Qt::AlignLeft | Qt::AlignVCenter, cards_->captions[r]);
            p->setPen(option.palette.color(QPalette::Text));
            // value(r) gives an empty text when a card has fewer texts than there are captions,
            // and a text too long for its column ends in an ellipsis.
            p->drawText(line.adjusted(captionWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        option.fontMetrics.elidedText(texts.value(r), Qt::ElideRight,
                                                      line.width() - captionWidth));
        }
        p->restore();
    }

  private:
    const SubjectCards* cards_;
};

}  // namespace

// A subject without a row in the table, such as Subject::None, gets the product row, so the
// reference returned is valid for any input.
const FinderKind& finderKind(Subject subject) {
    for (const FinderKind& k : kKinds)
        if (k.subject == subject) return k;
    return kKinds[0];
}

// An item outside the list, such as -1, leaves out the where line and so lists every subject.
// Otherwise the item's fields are joined with "or" and share the one :find bind: item 1 of the
// product kind gives "where (p.pr_code containing :find) or (pb.pb_code containing :find)". The
// caller must bind find in exactly that case.
QString finderSql(const FinderKind& kind, int item, const QString& orderby) {
    QStringList lines = kind.selectLines;
    if (item >= 0 && item < int(kind.items.size())) {
        QStringList tests;
        for (const QString& f : kind.items[item].fields)
            tests << QStringLiteral("(%1 containing :find)").arg(f);
        lines << QStringLiteral("where ") + tests.join(QStringLiteral(" or "));
    }
    const QString order = orderLine(orderby, QString::fromUtf8(kind.orderByCode),
                                    QString::fromUtf8(kind.orderByName));
    if (!order.isEmpty()) lines << order;
    return lines.join(u'\n');
}

// Both vectors must have the same length, since a row number indexes each of them. The reset makes
// attached views drop their current index, so the caller has to choose a card again afterwards.
void SubjectCards::setCards(std::vector<QStringList> texts, std::vector<qint64> keys) {
    beginResetModel();
    texts_ = std::move(texts);
    keys_ = std::move(keys);
    endResetModel();
}

// The model is a flat list: a card has no children, so a valid parent has no rows.
int SubjectCards::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(texts_.size());
}

// The delegate paints from texts() directly; the joined text here serves the tooltip and whatever
// else asks for the display role.
QVariant SubjectCards::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(texts_.size())) return {};
    if (role == KeyRole) return keys_[index.row()];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return texts_[index.row()].join(QStringLiteral(" "));
    return {};
}

// The group box and the card list become children of the parent widget, not of the finder, so the
// window can lay them out separately.
ReportSubjectFinder::ReportSubjectFinder(Subject subject, QWidget* parentWidget)
    : QObject(parentWidget), kind_(&finderKind(subject)) {
    setObjectName(QStringLiteral("ReportSubjectFinder"));
    cxGroupBox4 = new QGroupBox(QString::fromUtf8(kind_->word), parentWidget);
    cxGroupBox4->setObjectName(QStringLiteral("cxGroupBox4"));
    auto* row = new QHBoxLayout(cxGroupBox4);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(2);
    edt_find = new QLineEdit(cxGroupBox4);
    edt_find->setObjectName(QStringLiteral("edt_find"));
    edt_find->setFixedWidth(130);
    cmb_find = new QComboBox(cxGroupBox4);
    cmb_find->setObjectName(QStringLiteral("cmb_find"));
    // The entries keep the order of the kind's items, because btn_findClick passes the combo index
    // on as the item number.
    for (const FinderSearchItem& i : kind_->items) cmb_find->addItem(QString::fromUtf8(i.caption));
    btn_find = new QToolButton(cxGroupBox4);
    btn_find->setObjectName(QStringLiteral("btn_find"));
    btn_find->setText(QStringLiteral("찾기"));
    btn_all = new QToolButton(cxGroupBox4);
    btn_all->setObjectName(QStringLiteral("btn_all"));
    btn_all->setText(QStringLiteral("모두"));
    row->addWidget(edt_find);
    row->addWidget(cmb_find);
    row->addWidget(btn_find);
    row->addWidget(btn_all);
    connect(btn_find, &QToolButton::clicked, this, &ReportSubjectFinder::btn_findClick);
    connect(btn_all, &QToolButton::clicked, this, &ReportSubjectFinder::btn_allClick);

    cxGrid2TV1 = new SubjectCards(this);
    cxGrid2TV1->setObjectName(QStringLiteral("cxGrid2TV1"));
    // The captions are in place before the view gets the model: their number sets the card height,
    // and with uniform item sizes the view may measure one card and use that size for all.
    for (const FinderCardRow& r : kind_->rows) cxGrid2TV1->captions << QString::fromUtf8(r.caption);
    cxGrid2 = new QListView(parentWidget);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setModel(cxGrid2TV1);
    cxGrid2->setItemDelegate(new CardDelegate(cxGrid2TV1, cxGrid2));
    cxGrid2->setFlow(QListView::LeftToRight);
    cxGrid2->setWrapping(false);
    cxGrid2->setUniformItemSizes(true);
    cxGrid2->setSpacing(0);
    cxGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid2->setDragEnabled(false);
    cxGrid2->setMovement(QListView::Static);
    cxGrid2->setFixedHeight(103);
    // Tab passes the cards by; a click or Enter in the search box reaches them.
    cxGrid2->setFocusPolicy(Qt::ClickFocus);
    // This covers a card chosen by mouse, by keyboard or through setFocusedCard; a refill silences
    // it and emits the signal itself.
    connect(cxGrid2->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { emit cardChanged(); });

    edt_find->installEventFilter(this);
    cxGrid2->installEventFilter(this);
}

// The kind table is shared by all finders, so the change is made in this finder's own copy, and
// kind_ points there from then on. A further call starts from that copy and keeps earlier changes.
// An item out of range is ignored.
void ReportSubjectFinder::setItemFields(int item, QStringList fields) {
    if (item < 0 || item >= int(kind_->items.size())) return;
    own_ = *kind_;
    own_.items[size_t(item)].fields = std::move(fields);
    kind_ = &own_;
}

// This only hints to the input method which keyboard state to use; it does not filter the text in
// the box. Blanks around the setting do not matter.
void ReportSubjectFinder::setLanguage(const QString& setting) {
    edt_find->setInputMethodHints(setting.trimmed() == u"영어" ? Qt::ImhLatinOnly : Qt::ImhNone);
}

int ReportSubjectFinder::cardCount() const {
    return cxGrid2TV1->rowCount();
}

int ReportSubjectFinder::focusedCard() const {
    const QModelIndex i = cxGrid2->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// A number outside the list gives an invalid index, which leaves no card current, and subjectKey
// then returns 0.
void ReportSubjectFinder::setFocusedCard(int card) {
    cxGrid2->setCurrentIndex(cxGrid2TV1->index(card));
}

// 0 stands for no subject: it is returned when no card is current, and also stored for cards whose
// statement lacks the key column.
qint64 ReportSubjectFinder::subjectKey() const {
    const int c = focusedCard();
    return c < 0 ? 0 : cxGrid2TV1->key(c);
}

// The first card row goes in brackets and the others follow, joined by blanks: A01, Bolt, M6 and
// EA become "[A01]Bolt M6 EA".
QString ReportSubjectFinder::subjectText() const {
    const int c = focusedCard();
    if (c < 0) return {};
    const QStringList& t = cxGrid2TV1->texts(c);
    return QStringLiteral("[") + t.value(0) + QStringLiteral("]") + t.mid(1).join(u' ');
}

void ReportSubjectFinder::btn_allClick() {
    // Every subject is listed: a search text left in the box would claim otherwise.
    edt_find->clear();
    FillSubjectCards(-1);
}

void ReportSubjectFinder::btn_findClick() {
    FillSubjectCards(cmb_find->currentIndex());
}

// Returns true once the cards were replaced, even by an empty result. On false the earlier cards
// and the focused one stay as they were, and cardChanged is not emitted.
bool ReportSubjectFinder::FillSubjectCards(int item) {
    const bool search = item >= 0 && item < int(kind_->items.size());
    QString typed;
    if (search) {
        QString bad;
        // The text is checked against the byte limit of the chosen item before the database is
        // touched; characters reported in bad end the search with a message.
        typed = lookup::searchText(edt_find->text(), kind_->items[item].findBytes, &bad);
        if (!bad.isEmpty()) {
            ui::error(lookup::unsearchableMessage(bad));
            return false;
        }
    }
    // The rows are collected here and reach the model only after the whole read succeeded, so a
    // read that fails halfway cannot leave a partly filled list.
    std::vector<QStringList> texts;
    std::vector<qint64> keys;
    const bool read = lookup::guarded([&] {
        db::Params params;
        if (search) params.append({QStringLiteral("find"), typed});
        const db::Rows all =
            db::rows(*dbmdl_f->List_Transaction1, finderSql(*kind_, item, orderby_), params);
        // Finds a result column by name whatever its case, since a database may report unquoted
        // names in capitals. -1 means the column is absent: its card row then stays empty instead
        // of failing the read.
        const auto columnOf = [&all](const char* name) {
            for (int i = 0; i < all.columnCount(); ++i)
                if (all.columnName(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    return i;
            return -1;
        };
        std::vector<int> fields;
        // The positions are looked up once before the loop, so the names are not compared again
        // for each row.
        for (const FinderCardRow& r : kind_->rows) fields.push_back(columnOf(r.field));
        const int key = columnOf(kind_->keyField);
        texts.reserve(all.size());
        keys.reserve(all.size());
        for (const db::Row& row : all) {
            QStringList card;
            for (int f : fields) card << (f >= 0 ? row.field(f).asString() : QString());
            texts.push_back(std::move(card));
            keys.push_back(key >= 0 ? row.field(key).asInt64() : 0);
        }
    });
    if (!read) return false;
    {
        // Choosing the first card would emit cardChanged by way of the selection model. With that
        // blocked, listeners hear of a refill once, from the emit below, which also covers a
        // search that found nothing.
        const QSignalBlocker quiet(cxGrid2->selectionModel());
        cxGrid2TV1->setCards(std::move(texts), std::move(keys));
        if (cardCount() > 0) cxGrid2->setCurrentIndex(cxGrid2TV1->index(0));
    }
    // The report's rows belong to the subject before the search: they go, whatever is focused.
    emit cardChanged();
    return true;
}

// Enter works in two steps: in the search box it searches and moves the focus to the cards if
// there are any, and in the cards it emits enterInCards for the window to act on. Returning true
// keeps the key from the watched widget and from further handling.
bool ReportSubjectFinder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edt_find && isEnter(event)) {
        btn_findClick();
        if (cardCount() > 0) cxGrid2->setFocus();
        return true;
    }
    if (watched == cxGrid2 && isEnter(event)) {
        emit enterInCards();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace reports
