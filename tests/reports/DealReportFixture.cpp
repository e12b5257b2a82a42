/*
 * Writes extra goods lines straight into the maechul table and reads back what a report window
 * shows, prints or refuses. A test adds its lines before the window searches, then compares a
 * column's values, a record's style or the first page's texts. Printing and refusals are observed
 * through the recorder, whose modal hook is set before an action is triggered and cleared
 * afterwards.
 */
#include "reports/DealReportFixture.h"

#include <QAction>

namespace reporttest {

void DealReportTest::addLine(const Line& l) {
    const QString cu = QString::fromLatin1(l.customer), pr = QString::fromLatin1(l.product);
    const QString da = QString::fromLatin1(l.employee);
    const double gum = l.quantity * l.price, vat = gum / 10;
    // Z1 is written from literals with number 0, so it needs no customer row; other codes look up
    // their number and name.
    const QString cuPart =
        cu == u"Z1"
            ? QStringLiteral("0, 'Z1', '폐업상사'")
            : QStringLiteral("%1, '%2', (select cu_nick from customer where cu_code = '%2')")
                  .arg(customerNo(l.customer))
                  .arg(cu);
    // Without a given name this is a column expression, left unquoted so the select copies the
    // product's own name. X9 ignores productName.
    const QString name = l.productName
                             ? QStringLiteral("'%1'").arg(QString::fromUtf8(l.productName))
                             : QStringLiteral("p.pr_pummyung");
    const QString prPart =
        pr == u"X9" ? QStringLiteral("0, 'X9', '단종품', '1kg', '봉'")
                    : QStringLiteral("p.pr_no, p.pr_code, %1, p.pr_gukuk, p.pr_danwi").arg(name);
    // The select yields a line only if the employee and product codes match rows. X9 therefore
    // joins P1's row, but takes none of its values. For 3 x 1,500 the amounts are 4500, 450 and
    // 4950; a negative quantity makes all three negative.
    exec({QStringLiteral(
              "insert into maechul (ch_date, ch_gbcode_first, ch_cu_no, ch_cucode, ch_cunick, "
              "ch_da_no, ch_dacode, ch_daname, ch_pr_no, ch_pr_code, ch_pr_pummyung, ch_pr_gukuk, "
              "ch_pr_danwi, ch_salesu, ch_saledan, ch_salegum, ch_salevat, ch_salesum) select "
              "'%1', '%2', %3, d.da_no, d.da_code, d.da_name, %4, %5, %6, %7, %8, %9 from damdang "
              "d, product p where d.da_code = '%10' and p.pr_code = '%11'")
              .arg(QString::fromLatin1(l.date), QString::fromLatin1(l.kind), cuPart, prPart)
              .arg(l.quantity)
              .arg(l.price)
              .arg(gum, 0, 'f', 0)
              .arg(vat, 0, 'f', 0)
              .arg(gum + vat, 0, 'f', 0)
              .arg(da, pr == u"X9" ? QStringLiteral("P1") : pr)});
}

// List positions follow the shown order and are not record numbers; recordOf gives those.
QStringList DealReportTest::texts(reports::ReportForm* w, const char* column) {
    QStringList out;
    for (int r : rows(w)) out << cell(w, r, column);
    return out;
}

std::vector<double> DealReportTest::numbers(reports::ReportForm* w, const char* column) {
    std::vector<double> out;
    for (int r : rows(w)) out.push_back(number(w, r, column));
    return out;
}

int DealReportTest::recordOf(reports::ReportForm* w, const char* column, const QString& text) {
    // Walks record numbers, not shown order; with duplicates the lowest number wins.
    for (int r = 0; r < w->grid().recordCount(); ++r)
        if (cell(w, r, column) == text) return r;
    return -1;
}

bool DealReportTest::zeroNo(reports::ReportForm* w, int row, const char* column) {
    const auto* s = w->grid().cellStyle(row, w->column(QString::fromLatin1(column)));
    // Compares addresses, so another style that merely looks alike does not count.
    return s == &main->ZeroNo;
}

QStringList DealReportTest::printedTexts(reports::ReportForm* w) {
    print::PrintedDocument doc;
    // The document is copied while the preview is still open.
    recorder.onModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<print::PreviewDialog*>(d)) doc = p->document();
        return int(QDialog::Rejected);
    };
    w->ac_print->trigger();
    // The hook refers to the local doc, so it must not outlive this call.
    recorder.onModal = nullptr;
    return doc.pages.empty() ? QStringList() : doc.pages[0].texts();
}

void DealReportTest::expectPrintAndExportRefused(reports::ReportForm* w) {
    programState().permission_report = QStringLiteral("N");
    int modals = 0;
    recorder.onModal = [&](QDialog*) {
        ++modals;
        return int(QDialog::Rejected);
    };
    for (QAction* a : {w->ac_print, w->ac_excel}) {
        // Cleared for each action, so that the count of one belongs to it alone.
        recorder.messages.clear();
        a->trigger();
        ASSERT_EQ(recorder.messages.size(), 1) << a->objectName().toStdString();
        EXPECT_EQ(recorder.last(), QStringLiteral("출력 권한이 없습니다."));
    }
    EXPECT_EQ(modals, 0);
    recorder.onModal = nullptr;
    // Gives the right back for the rest of the test.
    programState().permission_report = QStringLiteral("Y");
}

}  // namespace reporttest
