/*
 * Builds the rows the journal tests read and drives the report windows over them. SetUp adds three
 * books and one cash-book item on top of the base fixture's data. The two add methods then compose
 * insert statements as text, turning short codes into row numbers and copied names by looking them
 * up, so a customer, employee or book must already be stored when a row names it. An empty
 * employee or book code, or customer Z1, gives number 0 instead. The remaining helpers set a
 * period, press the search button and read back group captions and menu entries.
 */
#include "reports/JournalFixture.h"

#include <QDateEdit>
#include <QMenu>
#include <QToolButton>

namespace reporttest {

namespace {

// Gives three SQL values in one string, for the number, code and name columns in that order. Z1
// ignores the number passed in and carries a fixed name; for other codes the name is copied from
// the customer table when the row is inserted.
QString customerPart(const char* code, qint64 no) {
    const QString c = QString::fromLatin1(code);
    if (c == u"Z1") return QStringLiteral("0, 'Z1', '폐업상사'");
    return QStringLiteral("%1, '%2', (select cu_nick from customer where cu_code = '%2')")
        .arg(no)
        .arg(c);
}

}  // namespace

void JournalTest::SetUp() {
    DealReportTest::SetUp();
    exec(
        {"insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) values "
         "('B01', '시재금', '1', 0, 0)",
         "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) values "
         "('B02', '국민 통장', '2', 0, 0)",
         "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) values "
         "('B03', '옛 장부', '9', 0, 0)",
         "insert into acount (ac_code, ac_gwamok, ac_won) values ('A1', '임대료', 0)"});
    // The insert leaves ac_no to the database, so the number is read back by code.
    itemNo = scalar(QStringLiteral("select ac_no from acount where ac_code = 'A1'")).toLongLong();
}

qint64 JournalTest::bookNo(const char* code) {
    return scalar(QStringLiteral("select bo_no from books where bo_code = '%1'")
                      .arg(QLatin1String(code)))
        .toLongLong();
}

// The customer, employee and book parts each fill three columns, so the nine placeholders of the
// insert cover its fifteen columns. A part must keep its three values even when empty, or the
// later values would shift.
void JournalTest::addMoney(const Money& m) {
    const QString da = QString::fromLatin1(m.employee), bo = QString::fromLatin1(m.book);
    const QString daPart =
        da.isEmpty()
            ? QStringLiteral("0, '', ''")
            : QStringLiteral("%1, '%2', (select da_name from damdang where da_code = '%2')")
                  .arg(employeeNo(m.employee))
                  .arg(da);
    const QString boPart =
        bo.isEmpty() ? QStringLiteral("0, '', ''")
                     : QStringLiteral("%1, '%2', (select bo_name from books where bo_code = '%2')")
                           .arg(bookNo(m.book))
                           .arg(bo);
    const qint64 cu = QLatin1String(m.customer) == QLatin1String("Z1") ? 0 : customerNo(m.customer);
    // The amount is written in fixed notation without decimals; the default format would turn
    // 1234567 into 1.23457e+06.
    exec({QStringLiteral(
              "insert into sugum (su_date, su_gbcode_first, su_gbcode_last, su_cu_no, su_cucode, "
              "su_cunick, su_da_no, su_dacode, su_daname, su_bo_no, su_bocode, su_boname, su_won, "
              "su_dno, su_gmcode) values ('%1', '%2', '%3', %4, %5, %6, %7, %8, %9)")
              .arg(QLatin1String(m.date), QLatin1String(m.kind), QLatin1String(m.last),
                   customerPart(m.customer, cu), daPart, boPart)
              .arg(m.won, 0, 'f', 0)
              .arg(m.dno)
              .arg(m.item)});
}

// Unlike addMoney, the customer's name comes from the caller and not from the customer table, so a
// test can store headers of one customer under different names. The employee's name is still
// looked up.
qint64 JournalTest::addHeader(const Header& h) {
    const QString da = QString::fromLatin1(h.employee);
    const qint64 cu = QLatin1String(h.customer) == QLatin1String("Z1") ? 0 : customerNo(h.customer);
    const QString daPart = da.isEmpty() ? QStringLiteral("0, '', ''")
                                        : QStringLiteral(
                                              "%1, '%2', (select da_name from damdang "
                                              "where da_code = '%2')")
                                              .arg(employeeNo(h.employee))
                                              .arg(da);
    exec({QStringLiteral("insert into maechul_sum (cs_date, cs_gbcode_first, cs_cu_no, cs_cucode, "
                         "cs_cunick, cs_da_no, cs_dacode, cs_daname, cs_salesum, cs_memo) values "
                         "('%1', '%2', %3, '%4', '%5', %6, %7, '%8')")
              .arg(QLatin1String(h.date), QLatin1String(h.kind))
              .arg(cu)
              .arg(QLatin1String(h.customer), QString::fromUtf8(h.nick))
              .arg(daPart)
              .arg(h.total, 0, 'f', 0)
              .arg(QString::fromUtf8(h.memo))});
    // The highest number is the new header's as long as numbers rise with each insert.
    return scalar(QStringLiteral("select max(cs_no) from maechul_sum")).toLongLong();
}

// The dates go in before the click because changing a date empties the grid; only the button fills
// it again.
void JournalTest::search(reports::ReportForm* w, const QDate& from, const QDate& to) {
    w->startdate->setDate(from);
    w->enddate->setDate(to);
    w->btn_view->click();
}

// Reads the outermost level only: grouped by year and then month, it gives the years.
QStringList JournalTest::groupCaptions(reports::ReportForm* w) {
    QStringList out;
    for (int n : w->grid().topGroups()) out << w->grid().groupCaption(n);
    return out;
}

// Separators come back as "-", so an expected list checks where they stand too.
QStringList JournalTest::popup(reports::ReportForm* w) {
    QStringList out;
    for (QAction* a : w->Popup_grid1->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

}  // namespace reporttest
