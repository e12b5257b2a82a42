// What the statutory paper forms print, cell by cell, from the entry form, a stored invoice of the
// lists and a row of the batch issue: both copies alike, the digit boxes, the item lines and their
// number formats, the mark after the last line, the circles, the settings that blank the number,
// the dates and the memo, and the masking by paper type.

#include <gtest/gtest.h>

#include "invoices/InvoicePrintModel.h"

namespace {

using invoices::BatchPrintRow;
using invoices::InvoiceDraft;
using invoices::InvoiceKind;
using invoices::InvoiceLineDraft;
using invoices::InvoicePrintModel;
using invoices::InvoicePrintRequest;
using invoices::PrintChoices;
using invoices::PrintSupplier;
using money::Decimal3;
using money::Won;
using BelowEmpty = InvoicePrintModel::BelowEmpty;

// Seven values filled by position, and none may be empty: the paper type test expects text in each
// supplier cell. The header test finds the first value in QRLabelNo1 and the last in QRLabelIem21.
PrintSupplier supplier() {
    return {QStringLiteral("123-45-67890"), QStringLiteral("쿼반상사"), QStringLiteral("김대표"),
            QStringLiteral("서울시 중구"),  QStringLiteral("1층"),      QStringLiteral("도소매"),
            QStringLiteral("문구")};
}

// The month and day are fixed at 03 and 07 for every line, apart from the invoice's own date.
// Quantity and unit price become Decimal3, while supply and VAT are whole won, so a line is never
// worked out from su times dan; the caller gives all four.
InvoiceLineDraft printLine(const QString& product, double su = 0, double dan = 0, qint64 supply = 0,
                           qint64 vat = 0, const QString& bigo = QString()) {
    InvoiceLineDraft l;
    l.wol = QStringLiteral("03");
    l.il = QStringLiteral("07");
    l.product = product;
    l.gukuk = QStringLiteral("A4");
    l.bigo = bigo;
    l.su = Decimal3::fromDouble(su);
    l.dan = Decimal3::fromDouble(dan);
    l.supply = Won(supply);
    l.vat = Won(vat);
    return l;
}

// The header totals and the item lines are independent: each line is 2 x 500 = 1,000 plus 100 VAT
// whatever supply and vat say, so a test can ask for large totals with one line, or for no line at
// all.
InvoiceDraft stored(InvoiceKind kind, double supply, double vat, int lines = 1) {
    InvoiceDraft d;
    d.kind = kind;
    d.editNo = 7;
    d.date = QStringLiteral("2024-03-15");
    d.bun1 = QStringLiteral("2403");
    d.bun2 = QStringLiteral("0012");
    d.yc = QStringLiteral("y");
    d.saup = QStringLiteral("214-86-12345");
    d.name = QStringLiteral("가나상회");
    d.captain = QStringLiteral("이사장");
    d.add1 = QStringLiteral("부산시");
    d.add2 = QStringLiteral("2층");
    d.uptae = QStringLiteral("제조");
    d.jongmok = QStringLiteral("종이");
    d.bigo = QStringLiteral("월말 결제");
    d.supply = supply;
    d.vat = vat;
    // Equal to the total, so the hap and money cells both read 1,100 when the test asks for 1000
    // and 100.
    d.money = supply + vat;
    // Products are numbered from 1, so the third line is 품목3. Each line also carries a remark,
    // which lets the item line test show that a stored invoice leaves its remark cells empty.
    for (int n = 0; n < lines; ++n)
        d.lines << printLine(QStringLiteral("품목%1").arg(n + 1), 2, 500, 1000, 100,
                             QStringLiteral("메모"));
    return d;
}

BatchPrintRow batchRow(double supply, double vat) {
    BatchPrintRow r;
    r.mark1 = QStringLiteral("2405");
    r.mark2 = QStringLiteral("0003");
    r.businessCode = QStringLiteral("청구");
    r.compCode = QStringLiteral("214-86-12345");
    r.compName = QStringLiteral("가나상회");
    r.date = QStringLiteral("2024-05-31");
    r.summary = QStringLiteral("종이 외3");
    r.supply = supply;
    r.vat = vat;
    r.total = supply + vat;
    r.money = r.total;
    r.remark = QStringLiteral("적요");
    return r;
}

// The boxes of a family from the left, "_" for an empty one, with the twin copy checked alike.
QString printedBoxes(const InvoicePrintModel& m, const QString& family, int first, int last) {
    // Returns the text of copy 2 and only compares copy 1 with it, so a difference is reported
    // without ending the loop. The underscore keeps positions visible: 1234000 in ten boxes reads
    // ___1234000. A cell may hold more than one character, so a range of one box returns a whole
    // product name.
    QString s;
    for (int k = first; k <= last; ++k) {
        // Family, copy and box number join into a name such as QRLabelPrice2_0.
        const QString above = m.text(QStringLiteral("%1%2_%3").arg(family).arg(2).arg(k));
        EXPECT_EQ(above, m.text(QStringLiteral("%1%2_%3").arg(family).arg(1).arg(k)))
            << family.toStdString() << k;
        s += above.isEmpty() ? QStringLiteral("_") : above;
    }
    return s;
}

TEST(InvoicePrintModel, EveryCellOfTheSupplierCopyHasItsTwinBelowWithTheSameText) {
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        const InvoicePrintModel m =
            InvoicePrintModel::fromStored(stored(kind, 1234000, 123400, 3), {}, supplier());
        // Counts the pairs found, so that a loop which skipped too many names can't pass
        // unnoticed. The tax form gives 95; the exempt form lacks the nine tax digit boxes and the
        // four line VAT cells, 95 - 13 = 82.
        int above = 0;
        for (const QString& name : m.names()) {
            // The copy digit is the first digit after "QRLabel"; the remark, line VAT and memo
            // cells are numbered otherwise.
            QString twin;
            if (name == QLatin1String("QRMemo1"))
                twin = QStringLiteral("QRMemo2");
            else if (name.startsWith(QLatin1String("QRLabelMemo"))) {
                // The prefix QRLabelMemo is 11 characters long, so the rest is the cell number.
                // Subtracting 4 pairs cell 7 with 3, 8 with 4 and so on.
                const int n = name.mid(11).toInt();
                if (n < 7) continue;  // a recipient's remark cell
                twin = QStringLiteral("QRLabelMemo%1").arg(n - 4);
            } else if (name.startsWith(QLatin1String("QRLabelTax4_")))
                twin = QStringLiteral("QRLabelTax3_") + name.mid(12);
            else {
                // The scan starts behind the seven characters of QRLabel and stops at the first
                // digit. QRLabelDate2_Year gives QRLabelDate1_Year, while QRLabelCompany1_2 is
                // skipped, since its first digit is 1. QRMemo2 is exactly seven characters long,
                // so the scan ends at once and it is skipped too. The line VAT cells need their
                // own branch above because their first digit is 4.
                qsizetype at = 7;
                while (at < name.size() && !name.at(at).isDigit()) ++at;
                if (at >= name.size() || name.at(at) != QLatin1Char('2')) continue;
                twin = name.left(at) + QLatin1Char('1') + name.mid(at + 1);
            }
            ++above;
            // Fatal, unlike the comparison after it: without the twin there is no text to compare.
            ASSERT_TRUE(m.has(twin)) << name.toStdString();
            EXPECT_EQ(m.text(name), m.text(twin)) << name.toStdString();
        }
        // Supplier 7, serial 6, recipient 16, date 3, blank 1, digits 10 (+9), memo 1, lines
        // 4 x 8 (+4 VAT), totals 5, mark 1.
        EXPECT_EQ(above, kind == InvoiceKind::Tax ? 95 : 82);
        // The exempt form has no tax boxes at all, which is different from having empty ones.
        EXPECT_EQ(m.has(QStringLiteral("QRLabelTax2_0")), kind == InvoiceKind::Tax);
    }
}

// Both sources get the same amounts and must fill the boxes alike. There are ten boxes for the
// supply and nine for the tax, filled from the right, and the blank cell holds the number of empty
// supply boxes: 1234000 has seven digits, so 10 - 7 = 3. A minus sign counts as a character, so
// -50000 leaves 4. A number too long for its boxes leaves them all empty and the blank count as
// well.
TEST(InvoicePrintModel, DigitBoxesOfTheListsAndTheBatchIssue) {
    const struct {
        const char* what;
        InvoiceKind kind;
        double supply, vat;
        QString price, blank, tax;
    } cases[] = {
        {"tax", InvoiceKind::Tax, 1234000, 123400, "___1234000", "3", "___123400"},
        {"zero: the units box shows 0", InvoiceKind::Tax, 0, 0, "_________0", "9", "________0"},
        {"negative: the sign takes a box", InvoiceKind::Tax, -50000, -5000, "____-50000", "4",
         "____-5000"},
        {"halves to the even neighbour", InvoiceKind::Tax, 2.5, 3.5, "_________2", "9",
         "________4"},
        {"eleven digits fill no box", InvoiceKind::Tax, 12345678901.0, 1234567890.0, "__________",
         "", "_________"},
        {"exempt: the total in the boxes", InvoiceKind::Exempt, 2750800, 0, "___2750800", "3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const InvoicePrintModel list =
            InvoicePrintModel::fromStored(stored(c.kind, c.supply, c.vat), {}, supplier());
        const InvoicePrintModel batch =
            InvoicePrintModel::fromBatchRow(c.kind, batchRow(c.supply, c.vat), {}, supplier());
        // Pointers, so the list holds no copies of the two models.
        for (const InvoicePrintModel* m : {&list, &batch}) {
            EXPECT_EQ(printedBoxes(*m, QStringLiteral("QRLabelPrice"), 0, 9), c.price);
            EXPECT_EQ(m->text(QStringLiteral("QRLabelEmpty2")), c.blank);
            EXPECT_EQ(m->text(QStringLiteral("QRLabelEmpty1")), c.blank);
            // The exempt form has no tax boxes, so the empty tax text of that case is not
            // compared.
            if (c.kind == InvoiceKind::Tax)
                EXPECT_EQ(printedBoxes(*m, QStringLiteral("QRLabelTax"), 0, 8), c.tax);
        }
    }
}

// The serial joins the last two digits of the first part with the whole second part: 2403 and 0012
// give 030012. The business number loses its dashes to fill ten boxes, and the year is cut to two
// digits.
TEST(InvoicePrintModel, HeaderCellsFromEachSource) {
    InvoicePrintRequest request;
    request.invoice = stored(InvoiceKind::Tax, 1000, 100);
    request.invoice.yc = QStringLiteral("c");
    // An entry request carries its digit cells itself, so they are computed here from the same
    // supply and VAT as its invoice.
    request.cells = invoices::digitCells(1000, 100);
    const struct {
        const char* what;
        InvoicePrintModel m;
        QString serial, saup, year, month, day, name, hap, money, memo;
    } cases[] = {
        {"entry", InvoicePrintModel::fromEntry(request, supplier()), "030012", "2148612345", "24",
         "03", "15", "가나상회", "1,100", "1,100", "월말 결제"},
        {"list", InvoicePrintModel::fromStored(stored(InvoiceKind::Tax, 1000, 100), {}, supplier()),
         "030012", "2148612345", "24", "03", "15", "가나상회", "1,100", "1,100", "월말 결제"},
        {"batch",
         InvoicePrintModel::fromBatchRow(InvoiceKind::Tax, batchRow(20000, 2000), {}, supplier()),
         "050003", "2148612345", "24", "05", "31", "가나상회", "22,000", "22,000", "적요"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Serial and business number boxes count from 1, while the amount boxes count from 0.
        EXPECT_EQ(printedBoxes(c.m, QStringLiteral("QRLabelBun"), 1, 6), c.serial);
        EXPECT_EQ(printedBoxes(c.m, QStringLiteral("QRLabelNum"), 1, 10), c.saup);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelDate1_Year")), c.year);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelDate2_Month")), c.month);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelDate1_Day")), c.day);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelCompany1_2")), c.name);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabel_hap2")), c.hap);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabel_money1")), c.money);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabel_bill2")), QString());  // zero writes nothing
        EXPECT_EQ(c.m.text(QStringLiteral("QRMemo1")), c.memo);
        EXPECT_EQ(c.m.text(QStringLiteral("QRMemo2")), c.memo);
        // The supplier block comes from the settings row in every mode.
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelNo1")), QStringLiteral("123-45-67890"));
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelIem21")), QStringLiteral("문구"));
    }
}

TEST(InvoicePrintModel, ItemLinesAndTheMarkAfterTheLast) {
    InvoicePrintRequest one;
    // No generated lines, because the next statement sets all four by hand.
    one.invoice = stored(InvoiceKind::Tax, 0, 0, 0);
    one.invoice.lines = {printLine("종이", 1.5, 1200, 1800, 180, "비고1"), printLine(""),
                         printLine("펜", 0, 0, 0, 0), printLine("")};
    InvoicePrintRequest four = one;
    four.invoice.lines[3].product = QStringLiteral("넷째");
    InvoicePrintRequest none = one;
    for (InvoiceLineDraft& l : none.invoice.lines) l.product.clear();

    const struct {
        const char* what;
        InvoicePrintModel m;
        BelowEmpty mark;
        QString good1, count1, dan1, amount1, vat1, memo1, good3, count3, amount3;
    } cases[] = {
        {"entry: items on lines 1 and 3", InvoicePrintModel::fromEntry(one, supplier()),
         BelowEmpty::AfterLine3, "종이", "1.5", "1,200", "1,800", "180", "비고1", "펜", "", ""},
        {"entry: an item on line 4", InvoicePrintModel::fromEntry(four, supplier()),
         BelowEmpty::Hidden, "종이", "1.5", "1,200", "1,800", "180", "비고1", "펜", "", ""},
        {"entry: no item", InvoicePrintModel::fromEntry(none, supplier()), BelowEmpty::Designed, "",
         "1.5", "1,200", "1,800", "180", "비고1", "", "", ""},
        {"list: two lines, no remark",
         InvoicePrintModel::fromStored(stored(InvoiceKind::Tax, 2000, 200, 2), {}, supplier()),
         BelowEmpty::AfterLine2, "품목1", "2", "500", "1,000", "100", "", "", "", ""},
        {"list: five lines print four",
         InvoicePrintModel::fromStored(stored(InvoiceKind::Tax, 5000, 500, 5), {}, supplier()),
         BelowEmpty::Hidden, "품목1", "2", "500", "1,000", "100", "", "품목3", "2", "1,000"},
        {"list: no line",
         InvoicePrintModel::fromStored(stored(InvoiceKind::Tax, 0, 0, 0), {}, supplier()),
         BelowEmpty::Designed, "", "", "", "", "", "", "", "", ""},
        {"batch: one line of the summary",
         InvoicePrintModel::fromBatchRow(InvoiceKind::Tax, batchRow(20000, 2000), {}, supplier()),
         BelowEmpty::AfterLine1, "종이 외3", "", "", "20,000", "2,000", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.m.belowEmpty, c.mark);
        // A range of one box serves here to compare the product name in both copies; an empty name
        // comes back as an underscore, so the expected text is changed to match.
        EXPECT_EQ(printedBoxes(c.m, QStringLiteral("QRLabelGood"), 1, 1),
                  c.good1.isEmpty() ? QStringLiteral("_") : c.good1);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelCount1_1")), c.count1);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelOne_Price2_1")), c.dan1);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelAmount1_1")), c.amount1);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelTax4_1")), c.vat1);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelTax3_1")), c.vat1);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelMemo7")), c.memo1);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelMemo3")), c.memo1);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelGood2_3")), c.good3);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelCount2_3")), c.count3);
        EXPECT_EQ(c.m.text(QStringLiteral("QRLabelAmount1_3")), c.amount3);
        // The form ends at four lines, so a cell for a fifth must not exist even when the invoice
        // has five.
        EXPECT_FALSE(c.m.has(QStringLiteral("QRLabelGood2_5")));
    }
    // The batch line carries the invoice's month and day and nothing of 규격.
    const InvoicePrintModel batch =
        InvoicePrintModel::fromBatchRow(InvoiceKind::Tax, batchRow(1, 0), {}, supplier());
    EXPECT_EQ(batch.text(QStringLiteral("QRLabelMonth1_1")), QStringLiteral("05"));
    EXPECT_EQ(batch.text(QStringLiteral("QRLabelDay2_1")), QStringLiteral("31"));
    EXPECT_EQ(batch.text(QStringLiteral("QRLabelType2_1")), QString());
}

// Zero prints as nothing here, whereas the digit boxes show 0 in the units box. decimalText groups
// thousands and drops trailing zeros, so 1.5 is not 1.500. wonText rounds before it tests for
// zero: 1.5 becomes 2, but 0.25 becomes 0 and prints nothing.
TEST(InvoicePrintModel, NumberFormats) {
    const struct {
        double value;
        QString decimal, won;
    } cases[] = {
        {0, "", ""},
        {1.5, "1.5", "2"},
        {1200, "1,200", "1,200"},
        {1234.125, "1,234.125", "1,234"},
        {-50000, "-50,000", "-50,000"},
        {0.25, "0.25", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(InvoicePrintModel::decimalText(Decimal3::fromDouble(c.value)), c.decimal);
        EXPECT_EQ(InvoicePrintModel::wonText(c.value), c.won);
    }
}

// Each row pairs the stored letter with the batch word of the same meaning. An empty or unknown
// code circles both receipt and claim, not neither.
TEST(InvoicePrintModel, CirclesByReceiptOrClaim) {
    const struct {
        QString stored, batch;
        bool receipt, claim;
    } cases[] = {
        {"y", "영수", true, false},
        {"c", "청구", false, true},
        {"", "", true, true},
        {"x", "기타", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch.toStdString());
        InvoiceDraft d = stored(InvoiceKind::Exempt, 1000, 0);
        d.yc = c.stored;
        BatchPrintRow r = batchRow(1000, 0);
        r.businessCode = c.batch;
        for (const InvoicePrintModel& m :
             {InvoicePrintModel::fromStored(d, {}, supplier()),
              InvoicePrintModel::fromBatchRow(InvoiceKind::Exempt, r, {}, supplier())}) {
            EXPECT_EQ(m.receiptCircled, c.receipt);
            EXPECT_EQ(m.claimCircled, c.claim);
        }
    }
}

// The other tests pass {} as their choices and expect serial, dates and memo to be printed, so the
// default is to print everything. Here each of the three is switched off for all three sources.
TEST(InvoicePrintModel, SettingsBlankNumberDatesAndMemo) {
    const PrintChoices none = PrintChoices::fromSettings("인쇄안함", "인쇄안함", "인쇄안함");
    EXPECT_FALSE(none.number || none.date || none.memo);
    const PrintChoices all = PrintChoices::fromSettings("인쇄함", "인쇄함", "인쇄함");
    EXPECT_TRUE(all.number && all.date && all.memo);

    InvoicePrintRequest request;
    request.invoice = stored(InvoiceKind::Tax, 1000, 100, 4);
    // The entry request has three flags of its own, where the other two sources take a
    // PrintChoices.
    request.printNumber = request.printDate = request.printMemo = false;
    for (const InvoicePrintModel& m :
         {InvoicePrintModel::fromEntry(request, supplier()),
          InvoicePrintModel::fromStored(stored(InvoiceKind::Tax, 1000, 100, 4), none, supplier()),
          InvoicePrintModel::fromBatchRow(InvoiceKind::Tax, batchRow(1000, 100), none,
                                          supplier())}) {
        EXPECT_EQ(printedBoxes(m, QStringLiteral("QRLabelBun"), 1, 6), QStringLiteral("______"));
        for (const char* cell :
             {"Date2_Year", "Date1_Month", "Date2_Day", "Month2_1", "Day1_1", "Month1_4", "Day2_4"})
            EXPECT_EQ(m.text(QStringLiteral("QRLabel") + QLatin1String(cell)), QString()) << cell;
        EXPECT_EQ(m.text(QStringLiteral("QRMemo1")), QString());
        // The rest of the line stays.
        EXPECT_FALSE(m.text(QStringLiteral("QRLabelGood2_1")).isEmpty());
    }
}

// 가용지 shows the layout, and so does an empty or unknown type. 나용지 hides it and keeps all text
// black; 다용지 hides it and also turns the supplier cells white.
TEST(InvoicePrintModel, PaperTypeMasksThePrintedPass) {
    const struct {
        QString paper;
        bool layout, supplierWhite;
    } cases[] = {
        {"가용지", true, false}, {"나용지", false, false}, {"다용지", false, true},
        {"", true, false},       {"A4", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper.toStdString());
        InvoicePrintModel m =
            InvoicePrintModel::fromStored(stored(InvoiceKind::Tax, 1000, 100), {}, supplier());
        // Changes the model in place, so it must run before the layout flag and the colours are
        // read.
        m.applyPaperType(c.paper);
        EXPECT_EQ(m.layoutShown, c.layout);
        // Seven supplier values in two copies.
        EXPECT_EQ(InvoicePrintModel::supplierCells().size(), 14);
        for (const QString& name : InvoicePrintModel::supplierCells()) {
            // Compares two truth values, so a cell that is white on the wrong paper fails as
            // surely as one that stays black on 다용지. The text must remain, since masking works by
            // colour alone.
            EXPECT_EQ(m.cell(name).colour == Qt::white, c.supplierWhite) << name.toStdString();
            EXPECT_FALSE(m.text(name).isEmpty());
        }
        // The counterpart, the serial number and the amounts print black on every paper.
        for (const char* name : {"QRLabelCompany2_2", "QRLabelBun1_1", "QRLabelPrice2_9"})
            EXPECT_EQ(m.cell(QString::fromLatin1(name)).colour, QColor(Qt::black)) << name;
    }
}

// Margins must be whole numbers: spaces around them are accepted and so is 0, but 10.5, an empty
// text and a word are refused. The error names the side at fault, 위쪽 for the top or 왼쪽 for the
// left.
TEST(InvoicePrintModel, MarginsAndSealSizeFromTheSettings) {
    const struct {
        QString top, left;
        bool ok;
        int t, l;
        const char* named;
    } margins[] = {
        {"10", "25", true, 10, 25, ""},      {" 7 ", "0", true, 7, 0, ""},
        {"10.5", "25", false, 0, 0, "위쪽"}, {"10", "", false, 0, 0, "왼쪽"},
        {"열", "10", false, 0, 0, "위쪽"},
    };
    for (const auto& c : margins) {
        SCOPED_TRACE((c.top + "/" + c.left).toStdString());
        // Declared inside the loop, so a message from a refused case can't reach the next one,
        // where success must leave it empty.
        QString error;
        const std::optional<invoices::PrintMargins> m =
            invoices::printMargins(c.top, c.left, &error);
        // Fatal, because the lines below read through the optional, which is undefined when it
        // holds no value.
        ASSERT_EQ(m.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(m->top, c.t);
            EXPECT_EQ(m->left, c.l);
            EXPECT_TRUE(error.isEmpty());
        } else {
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.named))) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("전용 용지 여백"))) << error.toStdString();
        }
    }
    // A seal size may have decimals, unlike a margin, but both sides must be above zero: 0, -3, an
    // empty text or letters give no size.
    const struct {
        QString w, h;
        bool ok;
    } seals[] = {{"15.1", "15.1", true}, {"20", "18.5", true}, {"", "15", false},
                 {"abc", "15", false},   {"15", "0", false},   {"-3", "15", false}};
    for (const auto& c : seals) {
        SCOPED_TRACE((c.w + "x" + c.h).toStdString());
        EXPECT_EQ(invoices::sealSize(c.w, c.h).has_value(), c.ok);
    }
}

}  // namespace
