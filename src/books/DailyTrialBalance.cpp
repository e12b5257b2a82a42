/*
 * Builds the report window in code and shows the figures that books::dailyFigures reads. Each
 * figure sits in a read-only field that makeField registers in fields_ under its name; showFigures
 * later composes the same names to fill them, so the numbering in the constructor and in
 * showFigures must stay in step. A view request reads the chosen period into figures_ and then
 * refreshes the fields, and printing hands on figures_ with the names of the book slots. Opening
 * the window only sets the period to today and queries nothing.
 */
#include "books/DailyTrialBalance.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "books/DailyTrialBalance_p.h"
#include "common/data/dbmdl.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/period/Today.h"
#include "common/progress/gauge.h"
#include "common/window/CloseWindow.h"
#include "common/window/TitleStrip.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

// Points to the window constructed last; the destructor clears it, so it is null once that window
// is gone.
TDailyTrialBalance_f* DailyTrialBalance_f = nullptr;

namespace {

// The text form of the dates, both as query bounds and for the print.
const QString kDailyDateFormat = QStringLiteral("yyyy-MM-dd");

// The deal kinds in the order of their lines and the numbers of their fields.
struct DealLine {
    char kind;
    // Completes the field names of the line: 9 gives edt_c9 for the count and ced_9 for the
    // amount.
    int no;
    const char* word;
};
// The order here sets only the grid row. D stands before C, and the numbers do not follow the
// letters, so values must be fetched by kind and fields by number, not by position in this table.
constexpr DealLine kDealLines[] = {
    {'A', 9, "매출"},  {'B', 11, "매입"}, {'D', 10, "반품입고"}, {'C', 12, "반품출고"},
    {'E', 13, "수금"}, {'F', 15, "지불"}, {'G', 14, "수금할인"}, {'H', 16, "지불할인"}};

}  // namespace

QString dailyNumberText(double v) {
    // Rounds halves away from zero, so 2.5 becomes 3. This matters for balances, which can arrive
    // with fractions; the period figures were already rounded to whole numbers, halves to even. A
    // value such as -0.4 becomes 0 and shows no minus.
    const qint64 n = std::llround(v);
    QString digits = QString::number(n < 0 ? -n : n);
    // Works from the right so that an inserted comma does not shift the places still to come:
    // 1234567 gets commas at 4 and then 1, giving 1,234,567. Stopping above 0 keeps 123 from
    // getting a leading comma.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, u',');
    // The sign is added after the grouping; had it been among the digits, -123 would have come out
    // as "-,123".
    return n < 0 ? u'-' + digits : digits;
}

TDailyTrialBalance_f::TDailyTrialBalance_f(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DailyTrialBalance_f"));
    DailyTrialBalance_f = this;
    // Closing the window deletes it, which runs the destructor and so resets the global pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font(QStringLiteral("굴림"));
    font.setPointSize(9);
    setFont(font);
    resize(1014, 660);

    ac_view = new QAction(QStringLiteral("조회"), this);
    ac_view->setObjectName(QStringLiteral("ac_view"));
    ac_print = new QAction(QStringLiteral("출력"), this);
    ac_print->setObjectName(QStringLiteral("ac_print"));
    ac_ext = new QAction(QStringLiteral("닫기"), this);
    ac_ext->setObjectName(QStringLiteral("ac_ext"));
    connect(ac_view, &QAction::triggered, this, &TDailyTrialBalance_f::ac_viewExecute);
    connect(ac_print, &QAction::triggered, this, &TDailyTrialBalance_f::ac_printExecute);
    connect(ac_ext, &QAction::triggered, this, [this] { closeWindow(this); });

    auto* v = new QVBoxLayout(this);
    auto* title = new QHBoxLayout;
    title->addWidget(titlestrip::titleLabel(QStringLiteral("업무일보"), this));
    title->addStretch(1);
    title->addWidget(titlestrip::actionButton(this, ac_print, "btn_prt"));
    title->addWidget(titlestrip::actionButton(this, ac_ext, "btn_ext"));
    v->addLayout(title);

    auto* bar = new QHBoxLayout;
    auto* note = new QLabel(QStringLiteral("- 전자 세금계산서와 전자 계산서 발행건은 집계에서 "
                                           "제외됩니다."),
                            this);
    note->setStyleSheet(QStringLiteral("color: navy"));
    bar->addWidget(note);
    bar->addStretch(1);
    period = new PeriodShortcutPanel(this);
    // Both date fields belong to the period panel; these members are shortcuts to the same
    // widgets, so a period set through the panel is what a view request reads.
    startdate = period->startdate;
    enddate = period->enddate;
    bar->addWidget(period);
    bar->addWidget(titlestrip::actionButton(this, ac_view, "btn_view"));
    v->addLayout(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    auto* bv = new QVBoxLayout(body);
    scroll->setWidget(body);
    v->addWidget(scroll, 1);

    // Creates a captioned box with its grid but places it nowhere: each caller fills the grid and
    // then adds the box to a row or to the body's layout.
    auto section = [&](const QString& caption) {
        auto* g = new QGroupBox(caption, body);
        auto* grid = new QGridLayout(g);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(2);
        return std::make_pair(g, grid);
    };
    auto label = [&](QWidget* parent, const QString& text) { return new QLabel(text, parent); };

    auto* row1 = new QHBoxLayout;
    {
        auto [g, grid] = section(QStringLiteral("거래처 채권/채무액"));
        const std::pair<const char*, const char*> lines[] = {
            {"채권금액", "edt_bond"}, {"채무금액", "edt_debt"}, {"합계", "edt_sum1"}};
        int r = 0;
        for (const auto& [word, name] : lines) {
            grid->addWidget(label(g, QString::fromUtf8(word)), r, 0);
            // The row advances only here, after the label has used it, so label and field share a
            // line.
            grid->addWidget(makeField(g, QString::fromLatin1(name)), r++, 1);
        }
        row1->addWidget(g);
    }
    {
        auto [g, grid] = section(QStringLiteral("장부별 잔액"));
        lab_bookSection = label(g, QString());
        auto* inner = new QScrollArea(g);
        inner->setWidgetResizable(true);
        inner->setMinimumHeight(130);
        bookBox_ = new QWidget(inner);
        bookGrid_ = new QGridLayout(bookBox_);
        bookGrid_->setVerticalSpacing(2);
        inner->setWidget(bookBox_);
        grid->addWidget(inner, 0, 0, 1, 2);
        // Starts with fourteen slots, filling three columns with 5, 5 and 4. showFigures adds more
        // when there are more books. The box and its grid must exist before this loop, since
        // addBookSlot places its widgets in them.
        for (int i = 0; i < 14; ++i) addBookSlot();
        grid->addWidget(label(g, QStringLiteral("합계")), 1, 0, Qt::AlignRight);
        grid->addWidget(makeField(g, QStringLiteral("ced_banksum")), 1, 1);
        row1->addWidget(g, 1);
    }
    bv->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    {
        auto [g, grid] = section(QStringLiteral("거래"));
        int r = 0;
        for (const DealLine& d : kDealLines) {
            grid->addWidget(label(g, QString::fromUtf8(d.word)), r, 0);
            grid->addWidget(makeField(g, QStringLiteral("edt_c%1").arg(d.no)), r, 1);
            grid->addWidget(makeField(g, QStringLiteral("ced_%1").arg(d.no)), r, 2);
            ++r;
        }
        const std::pair<const char*, const char*> diffs[] = {{"매출-매입", "ced_maesum"},
                                                             {"매출-반품입고", "ced_maechul_banip"},
                                                             {"매입-반품출고", "ced_maeip_banchul"},
                                                             {"수금-지불", "ced_susum"},
                                                             {"수금-수금할인", "ced_sugum_suhal"},
                                                             {"지불-지불할인", "ced_jibul_jihal"}};
        // Rows start again at 0 because the six differences stand in columns 3 and 4, beside the
        // first six of the eight deal lines.
        r = 0;
        for (const auto& [word, name] : diffs) {
            grid->addWidget(label(g, QString::fromUtf8(word)), r, 3);
            grid->addWidget(makeField(g, QString::fromLatin1(name)), r++, 4);
        }
        row2->addWidget(g);
    }
    {
        auto [g, grid] = section(QStringLiteral("금전출납"));
        grid->addWidget(label(g, QStringLiteral("수입")), 0, 0);
        grid->addWidget(makeField(g, QStringLiteral("edt_c17")), 0, 1);
        grid->addWidget(makeField(g, QStringLiteral("ced_17")), 0, 2);
        grid->addWidget(label(g, QStringLiteral("지출")), 1, 0);
        grid->addWidget(makeField(g, QStringLiteral("edt_c18")), 1, 1);
        grid->addWidget(makeField(g, QStringLiteral("ced_18")), 1, 2);
        grid->addWidget(label(g, QStringLiteral("수입-지출")), 2, 0);
        // A difference has no count, so column 1 stays empty and the field lines up under the
        // amounts in column 2.
        grid->addWidget(makeField(g, QStringLiteral("ced_suip_jichul")), 2, 2);
        // The empty row below takes the spare height, which keeps the three lines together at the
        // top when the neighbouring box is taller.
        grid->setRowStretch(3, 1);
        row2->addWidget(g);
    }
    bv->addLayout(row2);

    {
        auto [g, grid] = section(QStringLiteral("입/출금"));
        const char* heads[] = {"수금(거래장)", "수입(금전출납장)", "수금+수입",
                               "지불(거래장)", "지출(금전출납장)", "지불+지출"};
        // Each heading over a count and an amount spans two columns, and the two sums take one
        // each. That puts the headings at 1, 3, 5, 6, 8 and 10, with column 0 left for the row
        // captions.
        const int headCols[] = {1, 3, 5, 6, 8, 10};
        for (int i = 0; i < 6; ++i)
            grid->addWidget(label(g, QString::fromUtf8(heads[i])), 0, headCols[i], 1,
                            i == 2 || i == 5 ? 1 : 2, Qt::AlignCenter);
        for (int row = 0; row < 4; ++row) {
            const int r = row + 1;
            grid->addWidget(label(g, QString::fromUtf8(books::kTypeRows[row])), r, 0);
            // Four blocks of four numbers: collections 19 to 22, payments 23 to 26, income 27 to
            // 30 and expenses 31 to 34. The first row thus uses 19, 27, 23 and 31, and its sums
            // are edt_19_27 and edt_23_31. showFigures repeats this arithmetic.
            const int e = 19 + row, i = 27 + row, f = 23 + row, j = 31 + row;
            grid->addWidget(makeField(g, QStringLiteral("edt_c%1").arg(e)), r, 1);
            grid->addWidget(makeField(g, QStringLiteral("ced_%1").arg(e)), r, 2);
            grid->addWidget(makeField(g, QStringLiteral("edt_c%1").arg(i)), r, 3);
            grid->addWidget(makeField(g, QStringLiteral("ced_%1").arg(i)), r, 4);
            grid->addWidget(makeField(g, QStringLiteral("edt_%1_%2").arg(e).arg(i)), r, 5);
            grid->addWidget(makeField(g, QStringLiteral("edt_c%1").arg(f)), r, 6);
            grid->addWidget(makeField(g, QStringLiteral("ced_%1").arg(f)), r, 7);
            grid->addWidget(makeField(g, QStringLiteral("edt_c%1").arg(j)), r, 8);
            grid->addWidget(makeField(g, QStringLiteral("ced_%1").arg(j)), r, 9);
            grid->addWidget(makeField(g, QStringLiteral("edt_%1_%2").arg(f).arg(j)), r, 10);
        }
        bv->addWidget(g);
    }

    auto* row4 = new QHBoxLayout;
    // Each box holds two lines, and the numbers 35 to 40 are matched to their figures by the table
    // at the end of showFigures.
    const std::tuple<const char*, const char*, int, const char*, int> bottom[] = {
        {"세금계산서(종이발행건)", "매출", 35, "매입", 36},
        {"계산서(종이발행건)", "매출", 37, "매입", 38},
        {"견적서", "견적서", 39, "발주서", 40}};
    for (const auto& [caption, w1, n1, w2, n2] : bottom) {
        auto [g, grid] = section(QString::fromUtf8(caption));
        grid->addWidget(label(g, QString::fromUtf8(w1)), 0, 0);
        grid->addWidget(makeField(g, QStringLiteral("edt_c%1").arg(n1)), 0, 1);
        grid->addWidget(makeField(g, QStringLiteral("ced_%1").arg(n1)), 0, 2);
        grid->addWidget(label(g, QString::fromUtf8(w2)), 1, 0);
        grid->addWidget(makeField(g, QStringLiteral("edt_c%1").arg(n2)), 1, 1);
        grid->addWidget(makeField(g, QStringLiteral("ced_%1").arg(n2)), 1, 2);
        row4->addWidget(g);
    }
    bv->addLayout(row4);
    bv->addStretch(1);
}

TDailyTrialBalance_f::~TDailyTrialBalance_f() {
    // The test matters when a second window was constructed in the meantime: the pointer then
    // belongs to that one and must survive the end of this one.
    if (DailyTrialBalance_f == this) DailyTrialBalance_f = nullptr;
}

// Names must be unique. A second field of the same name would replace the first in fields_, and
// the first would then stay at its initial 0. The parent widget owns the field; the hash only
// refers to it.
QLineEdit* TDailyTrialBalance_f::makeField(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFrame(false);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Counts, named edt_c and a number, get the narrow width. Names such as edt_bond or edt_19_27
    // lack that prefix and get the width for amounts.
    e->setMinimumWidth(name.startsWith(u"edt_c") ? 40 : 90);
    e->setText(QStringLiteral("0"));
    fields_.insert(name, e);
    return e;
}

void TDailyTrialBalance_f::addBookSlot() {
    const int i = int(bookNames_.size());  // 0-based
    // The slot number is a placeholder until showFigures puts in the book's name.
    auto* name = new QLabel(QString::number(i + 1), bookBox_);
    name->setObjectName(QStringLiteral("b_name%1").arg(i + 1));
    name->setMinimumWidth(80);
    // Five slots a column, as many columns as the books need.
    bookGrid_->addWidget(name, i % 5, (i / 5) * 2);
    // Name and field take a pair of grid columns: slot 7 has index 6 and goes to row 1, columns 2
    // and 3.
    bookGrid_->addWidget(makeField(bookBox_, QStringLiteral("ced_bank%1").arg(i + 1)), i % 5,
                         (i / 5) * 2 + 1);
    // Added last, because the size of this list gives the next slot its number; label and field of
    // a slot therefore carry the same one.
    bookNames_.push_back(name);
}

// Slots count from 1 as in the object names, so 0 and numbers past the last slot give nullptr.
QLabel* TDailyTrialBalance_f::bookName(int i) const {
    return i >= 1 && i <= int(bookNames_.size()) ? bookNames_[i - 1] : nullptr;
}

void TDailyTrialBalance_f::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Qt sends a show event each time the window is shown again. The flag limits FormShow to the
    // first, so a period the user has chosen is not put back to today.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TDailyTrialBalance_f::FormShow() {
    setWindowTitle(QStringLiteral("업무일보"));
    // The window has a member called period as well, but a name before :: is looked up only among
    // namespaces and types, so this reaches the namespace.
    const QDate today = period::now().date();
    period->setPeriod(today, today);
}

void TDailyTrialBalance_f::setMoney(const QString& name, double v) {
    // The hash returns nullptr for an unknown name and the value is dropped silently; a mistyped
    // name shows up only as a field that stays at 0.
    if (QLineEdit* e = fields_.value(name)) e->setText(dailyNumberText(v));
}

void TDailyTrialBalance_f::ac_viewExecute() {
    const QString start = startdate->date().toString(kDailyDateFormat);
    const QString end = enddate->date().toString(kDailyDateFormat);
    {
        // Nine steps, one for each time dailyFigures calls back. The inner block ends the gauge
        // before the fields are refreshed after a complete read.
        TGaugeScope gauge(9);
        try {
            // The figures are read straight into the member, so what was read before an error is
            // still there for the handler to show.
            books::dailyFigures(*dbmdl_f->List_Transaction1, start, end, figures_,
                                [&] { gauge.step(); });
        } catch (const db::DbError& e) {
            // The stages done so far stay on screen, as they were read.
            showFigures();
            // Reported after the refresh, so the partial figures are already in the fields behind
            // the message.
            ui::error(e.userText(), e.details());
            return;
        }
    }
    showFigures();
}

void TDailyTrialBalance_f::showFigures() {
    const books::DailyFigures& f = figures_;
    setMoney(QStringLiteral("edt_bond"), f.bond);
    setMoney(QStringLiteral("edt_debt"), f.debt);
    setMoney(QStringLiteral("edt_sum1"), f.sum1());
    while (bookSlots() < int(f.books.size())) addBookSlot();
    // A slot per book (one, empty, when there is none): the slots beyond are emptied, so that
    // nothing stays from an earlier 조회, and hidden, so that neither the window nor its print
    // shows unnamed zeros.
    const int shown = std::max(1, int(f.books.size()));
    // Slots are added but not removed, so after a view with fewer books the loop must also visit
    // the surplus ones: with 3 books and 14 slots, slots 4 to 14 are emptied and hidden.
    for (int i = 0; i < bookSlots(); ++i) {
        // Differs from the shown test only when there are no books: slot 1 then stays visible with
        // an empty name and 0.
        const bool used = i < int(f.books.size());
        bookNames_[i]->setText(used ? f.books[i].name : QString());
        const QString field = QStringLiteral("ced_bank%1").arg(i + 1);
        setMoney(field, used ? f.books[i].balance : 0);
        // Set both ways on purpose: a slot hidden by an earlier view must come back when it is
        // needed, and Qt creates a child of an already visible widget hidden.
        bookNames_[i]->setHidden(i >= shown);
        if (QLineEdit* e = fields_.value(field)) e->setHidden(i >= shown);
    }
    setMoney(QStringLiteral("ced_banksum"), f.bankSum);
    for (const DealLine& d : kDealLines) {
        setMoney(QStringLiteral("edt_c%1").arg(d.no), f.deal(d.kind).count);
        setMoney(QStringLiteral("ced_%1").arg(d.no), f.deal(d.kind).amount);
    }
    // The differences are calculated from the stored amounts at each call, so they cannot drift
    // from the figures beside them.
    setMoney(QStringLiteral("ced_maesum"), f.maesum());
    setMoney(QStringLiteral("ced_maechul_banip"), f.maechulBanip());
    setMoney(QStringLiteral("ced_maeip_banchul"), f.maeipBanchul());
    setMoney(QStringLiteral("ced_susum"), f.susum());
    setMoney(QStringLiteral("ced_sugum_suhal"), f.sugumSuhal());
    setMoney(QStringLiteral("ced_jibul_jihal"), f.jibulJihal());
    setMoney(QStringLiteral("edt_c17"), f.income.count);
    setMoney(QStringLiteral("ced_17"), f.income.amount);
    setMoney(QStringLiteral("edt_c18"), f.expense.count);
    setMoney(QStringLiteral("ced_18"), f.expense.amount);
    setMoney(QStringLiteral("ced_suip_jichul"), f.suipJichul());
    for (int row = 0; row < 4; ++row) {
        // The same numbering as in the constructor; fp stands in for its f, which here names the
        // figures.
        const int e = 19 + row, i = 27 + row, fp = 23 + row, j = 31 + row;
        setMoney(QStringLiteral("edt_c%1").arg(e), f.collection[row].count);
        setMoney(QStringLiteral("ced_%1").arg(e), f.collection[row].amount);
        setMoney(QStringLiteral("edt_c%1").arg(i), f.incomeByType[row].count);
        setMoney(QStringLiteral("ced_%1").arg(i), f.incomeByType[row].amount);
        // Only the amounts of the two sources are added; their counts stay separate.
        setMoney(QStringLiteral("edt_%1_%2").arg(e).arg(i), f.inSum(row));
        setMoney(QStringLiteral("edt_c%1").arg(fp), f.payment[row].count);
        setMoney(QStringLiteral("ced_%1").arg(fp), f.payment[row].amount);
        setMoney(QStringLiteral("edt_c%1").arg(j), f.expenseByType[row].count);
        setMoney(QStringLiteral("ced_%1").arg(j), f.expenseByType[row].amount);
        setMoney(QStringLiteral("edt_%1_%2").arg(fp).arg(j), f.outSum(row));
    }
    // Holds pointers into figures_ rather than copies, valid for the length of this method. The
    // numbers follow the three boxes at the bottom of the window.
    const std::pair<int, const books::CountAmount*> bottom[] = {
        {35, &f.taxSale}, {36, &f.taxBuy},    {37, &f.billSale},
        {38, &f.billBuy}, {39, &f.estimates}, {40, &f.orders}};
    for (const auto& [no, ca] : bottom) {
        setMoney(QStringLiteral("edt_c%1").arg(no), ca->count);
        setMoney(QStringLiteral("ced_%1").arg(no), ca->amount);
    }
}

void TDailyTrialBalance_f::ac_printExecute() {
    // The print takes the figures as the fields show them; it queries nothing.
    QStringList names;
    // isHidden reports the slot's own hidden flag, not whether it can be seen, so a slot merely
    // scrolled out of view still passes its name on. The names keep slot order, which after a view
    // is the order of figures_.books.
    for (QLabel* l : bookNames_)
        if (!l->isHidden()) names << l->text();
    const TDailyTrialBalance_p_f form(figures_, names, startdate->date().toString(kDailyDateFormat),
                                      enddate->date().toString(kDailyDateFormat));
    form.preview(this);
}
