/*
 * Gives a report test its data and its window, then takes both away. SetUp inserts employees, a
 * product group, customers and products, reads back the numbers the database gave them, and writes
 * deal lines that carry those numbers beside copies of the codes and names. The main window comes
 * after the data, and the tests open report windows through it. The other helpers look up numbers
 * by code, focus a card by its number, and read cells and footers by component name. TearDown
 * closes the windows first and lets the data go last.
 */
#include "reports/ReportFixture.h"

#include <QApplication>
#include <QListView>

#include "common/data/SettingsRow.h"

namespace reporttest {

void ReportTest::SetUp() {
    DataTest::SetUp();
    shell::registerWindows();
    reports::registerWindows();
    now = std::make_unique<period::ScopedNow>(QDateTime(QDate(2026, 12, 31), QTime(23, 10)));
    // The order matters for P1: its insert selects the group number from pr_bunryu, so without the
    // G1 row already there it would add no product and raise no error. P2 and P3 have no group.
    // The names of C3 and P3 hold a quote and P3's size a percent sign, which the search tests
    // look for.
    exec({
        "insert into damdang (da_code, da_name) values ('E1', '김철수')",
        "insert into damdang (da_code, da_name) values ('E2', '이영희')",
        "insert into pr_bunryu (pb_code, pb_name) values ('G1', '음료')",
        "insert into customer (cu_code, cu_name, cu_nick, cu_tel1, cu_cadd1, cu_daepyo, cu_gubun, "
        "cu_class, cu_won, cu_nowwon, cu_inout) values ('C1', '가나상사', '가나상사', "
        "'02-123-4567', '서울 종로구', '홍길동', '1', '1', 0, 0, 'I')",
        "insert into customer (cu_code, cu_name, cu_nick, cu_tel1, cu_cadd1, cu_daepyo, cu_gubun, "
        "cu_class, cu_won, cu_nowwon, cu_inout) values ('C2', '다라유통', '다라유통', "
        "'031-777-8888', '수원시 팔달구', '임꺽정', '1', '1', 0, 0, 'I')",
        "insert into customer (cu_code, cu_name, cu_nick, cu_gubun, cu_class, cu_won, cu_nowwon, "
        "cu_inout) values ('C3', 'O''Neil Trading', 'O''Neil Trading', '1', '1', 0, 0, 'I')",
        "insert into product (pr_code, pr_pummyung, pr_gukuk, pr_danwi, pr_pb_no) select 'P1', "
        "'콜라', '500ml', '병', pb_no from pr_bunryu where pb_code = 'G1'",
        "insert into product (pr_code, pr_pummyung, pr_gukuk, pr_danwi) values ('P2', '사이다', "
        "'1.5L', '병')",
        "insert into product (pr_code, pr_pummyung, pr_gukuk, pr_danwi) values ('P3', 'O''Neil "
        "주스', '100% 착즙', '팩')",
    });
    const QString p1 = QString::number(productNo("P1"));
    const QString c1 = QString::number(customerNo("C1")), c2 = QString::number(customerNo("C2"));
    const QString e1 = QString::number(employeeNo("E1")), e2 = QString::number(employeeNo("E2"));
    // date, kind, customer no, code, name, employee no, product no, code, name, size, unit,
    // quantity, price, supply, vat, total
    auto line = [&](const QString& date, const QString& kind, const QString& cu,
                    const QString& cucode, const QString& cunick, const QString& da,
                    const QString& dacode, const QString& daname, const QString& pr,
                    const QString& prcode, const QString& prname, const QString& gukuk,
                    const QString& danwi, double su, double dan) {
        // Tax is a tenth of the supply amount. A return has a negative quantity and carries the
        // sign through: -2 at 1000 gives -2000, -200 and -2200.
        const double gum = su * dan, vat = gum / 10;
        return QStringLiteral(
                   "insert into maechul (ch_date, ch_gbcode_first, ch_cu_no, ch_cucode, "
                   "ch_cunick, ch_da_no, ch_dacode, ch_daname, ch_pr_no, ch_pr_code, "
                   "ch_pr_pummyung, ch_pr_gukuk, ch_pr_danwi, ch_salesu, ch_saledan, ch_salegum, "
                   "ch_salevat, ch_salesum) values ('%1', '%2', %3, '%4', '%5', %6, '%7', '%8', "
                   "%9, '%10', '%11', '%12', '%13', %14, %15, %16, %17, %18)")
            .arg(date, kind, cu, cucode, cunick, da, dacode, daname, pr)
            .arg(prcode, prname, gukuk, danwi)
            .arg(su)
            .arg(dan)
            .arg(gum)
            .arg(vat)
            .arg(gum + vat);
    };
    const QString E1[] = {e1, QStringLiteral("E1"), QStringLiteral("김철수")};
    const QString P1[] = {p1, QStringLiteral("P1"), QStringLiteral("콜라"), QStringLiteral("500ml"),
                          QStringLiteral("병")};
    const QString C1[] = {c1, QStringLiteral("C1"), QStringLiteral("가나상사")};
    const QString C2[] = {c2, QStringLiteral("C2"), QStringLiteral("다라유통")};
    // The arrays are read by position: number, code, name, and for a product also size and unit. A
    // product array therefore needs five entries, the others three.
    auto l = [&](const char* date, const char* kind, const QString* cu, const QString* da,
                 const QString* pr, double su, double dan) {
        return line(QString::fromLatin1(date), QString::fromLatin1(kind), cu[0], cu[1], cu[2],
                    da[0], da[1], da[2], pr[0], pr[1], pr[2], pr[3], pr[4], su, dan);
    };
    // Number 0 with a code that no product row has stands for a removed product: the line's own
    // copy of code and name is what is left to show.
    const QString Gone[] = {QStringLiteral("0"), QStringLiteral("X9"), QStringLiteral("단종품"),
                            QStringLiteral("1kg"), QStringLiteral("봉")};
    const QString Closed[] = {QStringLiteral("0"), QStringLiteral("Z1"),
                              QStringLiteral("폐업상사")};
    const QString E2[] = {e2, QStringLiteral("E2"), QStringLiteral("이영희")};
    // The sales of 1 and 31 December lie on the ends of the period and those of 30 November and 1
    // January just outside, so a bound that is off by a day changes the row counts.
    exec({
        l("2026-12-01", "A", C1, E1, P1, 10, 1000),
        l("2026-12-01", "A", C2, E2, P1, 5, 1000),
        l("2026-12-02", "D", C1, E1, P1, -2, 1000),
        l("2026-12-03", "B", C2, E1, P1, 20, 500),
        l("2026-12-04", "C", C2, E1, P1, -3, 500),
        l("2026-12-05", "A", C1, E1, Gone, 1, 300),
        l("2026-12-06", "A", Closed, E1, P1, 1, 1000),
        l("2026-12-31", "A", C1, E1, P1, 1, 1000),
        l("2027-01-01", "A", C1, E1, P1, 7, 1000),
        l("2026-11-30", "A", C1, E1, P1, 9, 1000),
    });
    setSetting("my_name", QStringLiteral("(주)똠방각하"));
    main = new Tmain_f;
    main->nowdate = QDateTime(QDate(2026, 12, 12), QTime(9, 0));
    main->show();
    programState().permission_report = QStringLiteral("Y");
}

// closeAll goes through main, so it comes before the delete; the clock and the data go after the
// windows.
void ReportTest::TearDown() {
    closeAll();
    delete main;
    main = nullptr;
    now.reset();
    DataTest::TearDown();
}

qint64 ReportTest::productNo(const char* code) {
    return scalar(QStringLiteral("select pr_no from product where pr_code = '%1'")
                      .arg(QLatin1String(code)))
        .toLongLong();
}
qint64 ReportTest::customerNo(const char* code) {
    return scalar(QStringLiteral("select cu_no from customer where cu_code = '%1'")
                      .arg(QLatin1String(code)))
        .toLongLong();
}
qint64 ReportTest::employeeNo(const char* code) {
    return scalar(QStringLiteral("select da_no from damdang where da_code = '%1'")
                      .arg(QLatin1String(code)))
        .toLongLong();
}

void ReportTest::setSetting(const char* column, const QString& value) {
    settingsrow::update(dm, {{QString::fromLatin1(column), value}});
}

// Cards are matched by database number, not by code. If none matches, the focus stays where it
// was, without a failure.
void ReportTest::focusCard(reports::ReportForm* w, qint64 key) {
    for (int i = 0; i < w->finder->cardCount(); ++i)
        if (w->finder->cxGrid2TV1->key(i) == key) w->finder->setFocusedCard(i);
}

// The row is a record number, not a place on the screen, and the text is the formatted one:
// number() can give 1.5 where this gives "2".
QString ReportTest::cell(reports::ReportForm* w, int row, const char* column) {
    return w->grid().displayText(row, w->column(QString::fromLatin1(column)));
}

double ReportTest::number(reports::ReportForm* w, int row, const char* column) {
    return w->grid().number(row, w->column(QString::fromLatin1(column)));
}

std::vector<int> ReportTest::rows(reports::ReportForm* w) {
    return w->grid().shownRows();
}

QString ReportTest::footer(reports::ReportForm* w, const char* column) {
    const ui::GridData& d = w->grid();
    const int c = w->column(QString::fromLatin1(column));
    for (int i = 0; i < int(d.footerSummaries().size()); ++i)
        if (d.footerSummaries()[i].column == c) return d.footerText(i);
    return QStringLiteral("<none>");
}

}  // namespace reporttest
