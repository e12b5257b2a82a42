/*
 * Composes the paper invoice as a list of line, text and ellipse operations in millimetres. The
 * blank form is described once, in the coordinates of the upper copy; Builder maps each element
 * for the lower one, and the finished drawing is kept per invoice kind. Composing a page shifts
 * that form by the page margins, then appends the data from composeInvoiceData and last the
 * circles at 영수 and 청구. Whether the form itself is drawn follows layoutShown, read after the paper
 * type has been applied on a printer pass.
 */
#include "invoices/InvoicePrintDrawing.h"

#include <initializer_list>

namespace invoices {

namespace {

const QColor kRed(200, 0, 0);
const QColor kNavy(0, 0, 128);

// The supplier's copy between these rows; the recipient's copy between 153.7 and 264.9. Its
// elements are mapped from the supplier's copy by the stretch between the two frames, which
// keeps each one 143.6 to 143.9 mm below its twin.
constexpr double kTop = 10.1, kBottom = 121.0, kLowerTop = 153.7, kLowerBottom = 264.9;
constexpr double kLeft = 9.8, kRight = 160.3;
constexpr double kCutY = 137.3;

// The frame edges map onto each other: 10.1 gives 153.7 and 121.0 gives 264.9, while 25.3 gives
// about 168.94. Values outside the frame continue the same line, so the note at 5.6, above the
// frame, lands at about 149.19.
double lowerY(double y) {
    return kLowerTop + (y - kTop) * (kLowerBottom - kLowerTop) / (kBottom - kTop);
}

// The rows of a copy (supplier's y).
constexpr double kBookY = 17.7;                   // book number above, serial number below
constexpr double kTitleY = 25.3;                  // end of the title block
// Each value is the upper edge of the next row: 등록번호 runs from kTitleY to 33.3, 상호 to 41.4, 주소 to
// 49.6, and 업태 from there to kPartyEnd.
constexpr double kPartyY[] = {33.3, 41.4, 49.6};  // 등록번호 | 상호 | 주소 | 업태
constexpr double kPartyEnd = 57.4;                // end of the two parties' blocks
constexpr double kAmountHead = 61.8, kAmountPlaces = 66.6, kAmountEnd = 75.4;
constexpr double kItemHead = 80.9;
constexpr double kItemRows[] = {88.4, 95.8, 103.2};
constexpr double kItemEnd = 110.6;
constexpr double kTotalsHead = 115.3;

// Columns.
constexpr double kTitleSplit = 101.0, kBookCaption = 117.6;
// Six rules make seven cells between kBookCaption and kRight. The third holds 권 in the upper row
// and the dash in the lower one, with two cells before it; 호 stands in the last.
constexpr double kSerialCells[] = {123.8, 129.9, 135.9, 141.9, 148.0, 154.1};
constexpr double kSupplierDown = 14.3, kSupplierCaption = 29.5, kPartySplit = 84.0;
// Twelve cells of 4.65 starting at 104.5 end at 160.3, which is kRight. Changing
// kRecipientCaption, kSaupCell or kRight alone breaks that fit.
constexpr double kRecipientDown = 88.8, kRecipientCaption = 104.5, kSaupCell = 4.65;
constexpr double kYear = 16.4, kMonth = 23.45, kBlank = 30.45, kSupplyStart = 38.1;
// Only the inner rules are listed: nine of them make ten places, the last closed by kVatStart. In
// the same way the eight of kVatCells make nine places closed by kMemoStart.
constexpr double kSupplyCells[] = {43.5, 48.55, 53.55, 58.3, 63.2, 68.35, 73.4, 78.3, 83.3};
constexpr double kVatStart = 88.4;
constexpr double kVatCells[] = {93.25, 98.15, 103.05, 107.9, 112.8, 117.7, 122.6, 127.5};
constexpr double kMemoStart = 132.3;
constexpr double kItemCols[] = {14.7, 19.75, 55.3, 68.3, 80.2, 99.8, 128.6};
constexpr double kItemVat = 149.2;
constexpr double kTotalCols[] = {42.2, 63.1, 84.0, 104.9, 125.0};

// Appends rules and texts to the drawing it refers to, for one copy. Callers always pass the upper
// copy's coordinates; the mapping happens here, so a y that has already been through lowerY would
// be shifted twice. The x values are the same in both copies.
struct Builder {
    InvoiceFormDrawing& out;
    int copy;
    double y(double v) const { return copy == 2 ? v : lowerY(v); }
    void h(double x0, double x1, double at) {
        out.rules << FormRule{QLineF(x0, y(at), x1, y(at)), copy};
    }
    void v(double at, double y0, double y1) {
        out.rules << FormRule{QLineF(at, y(y0), at, y(y1)), copy};
    }
    // A text in the cell x0..x1, y0..y1.
    void text(const QString& t, double x0, double y0, double x1, double y1, double pt = 9,
              bool bold = true, Qt::Alignment align = Qt::AlignCenter) {
        // Both edges are mapped before the height is taken, so a lower cell is stretched along
        // with its rules and text stays centred between them.
        const double top = y(y0), bottom = y(y1);
        out.texts << FormText{t, QRectF(x0, top, x1 - x0, bottom - top), pt, bold, align, copy};
    }
};

// Adds the ruling and captions of one copy, 2 for the supplier's and 1 for the recipient's. The
// exempt form shares the layout but has no 세액 columns; their space goes to the 비고 column beside
// them.
void addCopy(InvoiceFormDrawing& out, InvoiceKind kind, int copy) {
    const bool tax = kind == InvoiceKind::Tax;
    Builder b{out, copy};

    // Ruling. The frame and the title block.
    b.h(kLeft, kRight, kTop);
    b.h(kTitleSplit, kRight, kBookY);
    b.h(kLeft, kRight, kTitleY);
    b.v(kLeft, kTop, kBottom);
    b.v(kRight, kTop, kBottom);
    b.v(kTitleSplit, kTop, kTitleY);
    b.v(kBookCaption, kTop, kTitleY);
    for (double x : kSerialCells) b.v(x, kTop, kTitleY);

    // The two parties: a column written downwards, the field names, the data; 성명 and 종목 have
    // a caption cell of their own within the row.
    for (double at : kPartyY) {
        // The row rules start to the right of each party's downward column, which keeps that
        // column one undivided cell for its vertical caption.
        b.h(kSupplierDown, kPartySplit, at);
        b.h(kRecipientDown, kRight, at);
    }
    b.h(kLeft, kRight, kPartyEnd);
    b.v(kSupplierDown, kTitleY, kPartyEnd);
    b.v(kSupplierCaption, kTitleY, kPartyEnd);
    // These literal positions are repeated as the nameX and itemX arguments of the two fields
    // calls below; the rules and the captions between them have to move together.
    b.v(56.5, kPartyY[0], kPartyY[1]);
    b.v(62.5, kPartyY[0], kPartyY[1]);
    b.v(51.3, kPartyY[2], kPartyEnd);
    b.v(57.3, kPartyY[2], kPartyEnd);
    b.v(kPartySplit, kTitleY, kPartyEnd);
    b.v(kRecipientDown, kTitleY, kPartyEnd);
    b.v(kRecipientCaption, kTitleY, kPartyEnd);
    // The recipient's registration number: ten digit cells and two cells of a printed "-".
    for (int k = 1; k <= 11; ++k) {
        b.v(kRecipientCaption + k * kSaupCell, kTitleY, kPartyY[0]);
        // back() is the rule that v has just appended, so nothing may be added in between. The
        // flag lets composeInvoicePage drop these rules when the number is printed whole.
        out.rules.back().saupCells = true;
    }
    b.v(131.9, kPartyY[0], kPartyY[1]);
    b.v(137.9, kPartyY[0], kPartyY[1]);
    b.v(126.3, kPartyY[2], kPartyEnd);
    b.v(132.8, kPartyY[2], kPartyEnd);

    // The amount row: 작성 (년 월 일), 공란수 standing over both caption rows, 공급가액 in ten
    // places, 세액 in nine, 비고 one box.
    const double placesEnd = tax ? kMemoStart : kVatStart;
    b.h(kLeft, kBlank, kAmountHead);
    b.h(kSupplyStart, kRight, kAmountHead);
    // The rule under the place captions stops at 132.3 on the tax form and at 88.4 on the exempt
    // one, so that 비고 stays a single open box.
    b.h(kLeft, placesEnd, kAmountPlaces);
    b.h(kLeft, kRight, kAmountEnd);
    b.v(kBlank, kPartyEnd, kAmountEnd);
    b.v(kSupplyStart, kPartyEnd, kAmountEnd);
    b.v(kVatStart, kPartyEnd, kAmountEnd);
    if (tax) b.v(kMemoStart, kPartyEnd, kAmountEnd);
    b.v(kYear, kAmountHead, kAmountEnd);
    b.v(kMonth, kAmountHead, kAmountEnd);
    for (double x : kSupplyCells) b.v(x, kAmountHead, kAmountEnd);
    if (tax)
        for (double x : kVatCells) b.v(x, kAmountHead, kAmountEnd);

    // The item lines.
    b.h(kLeft, kRight, kItemHead);
    // Three inner rules between kItemHead and kItemEnd give the four item lines.
    for (double at : kItemRows) b.h(kLeft, kRight, at);
    b.h(kLeft, kRight, kItemEnd);
    for (double x : kItemCols) b.v(x, kAmountEnd, kItemEnd);
    if (tax) b.v(kItemVat, kAmountEnd, kItemEnd);

    // The totals: one caption cell over one amount cell each, then "이 금액을 영수/청구 함."
    double from = kLeft;
    for (double x : kTotalCols) {
        // The pieces join into one rule from 9.8 to 125.0. It stops there because the block with
        // 영수 and 청구 has no caption row.
        b.h(from, x, kTotalsHead);
        from = x;
    }
    for (double x : kTotalCols) b.v(x, kItemEnd, kBottom);
    b.h(kLeft, kRight, kBottom);

    // Fixed texts.
    b.text(QStringLiteral("(별지 제11호 서식)"), kLeft, 5.6, kLeft + 50, 9.6, 6.75, !tax,
           Qt::AlignLeft | Qt::AlignVCenter);
    if (tax)
        b.text(QStringLiteral("세금계산서"), 27.0, 13.5, 67.0, 21.9, 21.75);
    else
        b.text(QStringLiteral("계산서"), 30.2, 14.8, 54.3, 23.2, 21.75);
    b.text(copy == 2 ? QStringLiteral("(공급자 보관용)") : QStringLiteral("(공급받는자 보관용)"),
           68.0, 15.6, 100.4, 19.8, 9, true, Qt::AlignLeft | Qt::AlignVCenter);
    b.text(QStringLiteral("책 번 호"), kTitleSplit, kTop, kBookCaption, kBookY);
    b.text(QStringLiteral("권"), kSerialCells[1], kTop, kSerialCells[2], kBookY);
    b.text(QStringLiteral("호"), kSerialCells[5], kTop, kRight, kBookY);
    b.text(QStringLiteral("일련번호"), kTitleSplit, kBookY, kBookCaption, kTitleY);
    b.text(QStringLiteral("-"), kSerialCells[1], kBookY, kSerialCells[2], kTitleY);

    const QString down[] = {QStringLiteral("공"), QStringLiteral("급"), QStringLiteral("자")};
    // Three boxes 5 mm high, 9.8 mm apart: 28.3 to 33.3, 38.1 to 43.1 and 47.9 to 52.9.
    for (int k = 0; k < 3; ++k)
        b.text(down[k], kLeft, 28.3 + k * 9.8, kSupplierDown, 33.3 + k * 9.8);
    b.text(QStringLiteral("공\n급\n받\n는\n자"), kPartySplit, 27.0, kRecipientDown, 55.7);
    // The dashes take the fourth and seventh of the twelve cells, which leaves groups of three,
    // two and five for the ten digits.
    b.text(QStringLiteral("-"), kRecipientCaption + 3 * kSaupCell, kTitleY,
           kRecipientCaption + 4 * kSaupCell, kPartyY[0]);
    // Marks the dash just added, so that it disappears together with the cell rules.
    out.texts.back().saupCells = true;
    b.text(QStringLiteral("-"), kRecipientCaption + 6 * kSaupCell, kTitleY,
           kRecipientCaption + 7 * kSaupCell, kPartyY[0]);
    out.texts.back().saupCells = true;
    // The field names of a party's block: caption column c0..c1, 성명 at nameX, 종목 at itemX.
    auto fields = [&](double c0, double c1, double nameX, double itemX) {
        b.text(QStringLiteral("등록번호"), c0, kTitleY, c1, kPartyY[0]);
        b.text(QStringLiteral("상    호"), c0, kPartyY[0] + 0.1, c1, kPartyY[0] + 4.1);
        b.text(QStringLiteral("(법인명)"), c0, kPartyY[0] + 4.0, c1, kPartyY[1] - 0.1);
        b.text(QStringLiteral("성"), nameX, kPartyY[0] + 0.1, nameX + 6.0, kPartyY[0] + 4.1);
        b.text(QStringLiteral("명"), nameX, kPartyY[0] + 4.0, nameX + 6.0, kPartyY[1] - 0.1);
        b.text(QStringLiteral("사 업 장"), c0, kPartyY[1] + 0.1, c1, kPartyY[1] + 4.1);
        b.text(QStringLiteral("주    소"), c0, kPartyY[1] + 4.1, c1, kPartyY[2] - 0.1);
        b.text(QStringLiteral("업    태"), c0, kPartyY[2], c1, kPartyEnd);
        b.text(QStringLiteral("종"), itemX, kPartyY[2] + 0.1, itemX + 6.0, kPartyY[2] + 3.9);
        b.text(QStringLiteral("목"), itemX, kPartyY[2] + 3.9, itemX + 6.0, kPartyEnd - 0.1);
    };
    fields(kSupplierDown, kSupplierCaption, 56.5, 51.3);
    fields(kRecipientDown, kRecipientCaption, 131.9, 126.3);

    b.text(QStringLiteral("작  성"), kLeft, kPartyEnd, kBlank, kAmountHead);
    b.text(QStringLiteral("년"), kLeft, kAmountHead, kYear, kAmountPlaces);
    b.text(QStringLiteral("월"), kYear, kAmountHead, kMonth, kAmountPlaces);
    b.text(QStringLiteral("일"), kMonth, kAmountHead, kBlank, kAmountPlaces);
    b.text(QStringLiteral("공란수"), kBlank, kPartyEnd, kSupplyStart, kAmountPlaces, 6.75);
    b.text(QStringLiteral("공  급  가  액"), kSupplyStart, kPartyEnd, kVatStart, kAmountHead);
    // The places run from 십억 down to 일, so the row holds at most 9,999,999,999; the nine places of
    // 세액 hold 999,999,999. These plain literals are read by QString as UTF-8, so the file has to
    // stay in that encoding.
    const QString supplyPlaces[] = {"십", "억", "천", "백", "십", "만", "천", "백", "십", "일"};
    double x0 = kSupplyStart;
    for (int k = 0; k < 10; ++k) {
        // The last place has no entry in kSupplyCells; its right edge is the start of the next
        // column.
        const double x1 = k < 9 ? kSupplyCells[k] : kVatStart;
        b.text(supplyPlaces[k], x0, kAmountHead, x1, kAmountPlaces);
        x0 = x1;
    }
    if (tax) {
        b.text(QStringLiteral("세    액"), kVatStart, kPartyEnd, kMemoStart, kAmountHead);
        const QString vatPlaces[] = {"억", "천", "백", "십", "만", "천", "백", "십", "일"};
        x0 = kVatStart;
        for (int k = 0; k < 9; ++k) {
            const double x1 = k < 8 ? kVatCells[k] : kMemoStart;
            b.text(vatPlaces[k], x0, kAmountHead, x1, kAmountPlaces);
            x0 = x1;
        }
    }
    b.text(QStringLiteral("비    고"), tax ? kMemoStart : kVatStart, kPartyEnd, kRight,
           kAmountHead);

    const QString heads[] = {QStringLiteral("월"),
                             QStringLiteral("일"),
                             QStringLiteral("품      목"),
                             QStringLiteral("규 격"),
                             QStringLiteral("수 량"),
                             QStringLiteral("단  가"),
                             QStringLiteral("공  급  가  액")};
    // x0 carries the left edge onward past the loop, where it is 128.6. On the tax form 세액 then
    // takes 128.6 to 149.2 and 비고 the rest; on the exempt form 비고 runs from 128.6 to the frame.
    x0 = kLeft;
    for (int k = 0; k < 7; ++k) {
        b.text(heads[k], x0, kAmountEnd, kItemCols[k], kItemHead);
        x0 = kItemCols[k];
    }
    if (tax) {
        b.text(QStringLiteral("세  액"), x0, kAmountEnd, kItemVat, kItemHead);
        x0 = kItemVat;
    }
    b.text(QStringLiteral("비 고"), x0, kAmountEnd, kRight, kItemHead);

    const QString totals[] = {QStringLiteral("합  계  금  액"), QStringLiteral("현    금"),
                              QStringLiteral("수    표"), QStringLiteral("어    음"),
                              QStringLiteral("외상미수금")};
    x0 = kLeft;
    // Five captions for the five entries of kTotalCols; the two arrays must keep the same length
    // and order.
    for (int k = 0; k < 5; ++k) {
        b.text(totals[k], x0, kItemEnd, kTotalCols[k], kTotalsHead);
        x0 = kTotalCols[k];
    }
    b.text(QStringLiteral("이 금액을"), kTotalCols[4], 113.0, 141.3, 117.7);
    // The circles of composeInvoicePage get their boxes from receiptCircleBox and claimCircleBox,
    // not from these numbers. Moving 영수 or 청구 here does not move its circle.
    b.text(QStringLiteral("영수"), 141.8, 110.9, 151.1, 115.1);
    b.text(QStringLiteral("청구"), 141.8, 115.4, 151.1, 119.6);
    b.text(QStringLiteral("함."), 151.1, 113.0, kRight, 117.7);
    b.text(QStringLiteral("22226-28132 일 96.2.27개정"), 100.3, 121.4, kRight, 124.4, 6, !tax,
           Qt::AlignRight | Qt::AlignVCenter);
}

InvoiceFormDrawing buildDrawing(InvoiceKind kind) {
    InvoiceFormDrawing d;
    addCopy(d, kind, 2);
    addCopy(d, kind, 1);
    // The cut line belongs to neither copy, so it is kept apart from the rules, which carry a copy
    // number for their colour. At 137.3 it lies between the upper frame's end at 121.0 and the
    // lower one's start at 153.7.
    d.cutLine = QLineF(0, kCutY, invoiceDrawingSize(kind).width(), kCutY);
    return d;
}

}  // namespace

const InvoiceFormDrawing& invoiceFormDrawing(InvoiceKind kind) {
    // Both drawings are built on the first call, whichever kind is asked for, and live until the
    // program ends, so the returned reference may be kept. Initialisation of local statics is
    // thread-safe.
    static const InvoiceFormDrawing tax = buildDrawing(InvoiceKind::Tax);
    static const InvoiceFormDrawing exempt = buildDrawing(InvoiceKind::Exempt);
    return kind == InvoiceKind::Tax ? tax : exempt;
}

QColor copyColour(int copy) {
    return copy == 2 ? kRed : kNavy;
}

QString invoiceFormName(InvoiceKind kind) {
    return kind == InvoiceKind::Tax ? QStringLiteral("TTax_p_f") : QStringLiteral("TTaxE_p_f");
}

print::PrintedPage composeInvoicePage(const InvoicePrintModel& source, const QPageLayout& page,
                                      print::Pass pass, const QString& texpaper,
                                      const InvoiceSeal& seal) {
    InvoicePrintModel masked = source;
    // Outside a printer pass the paper type does not touch this copy. The caller's model is never
    // altered.
    if (pass == print::Pass::Printer) masked.applyPaperType(texpaper);
    const QMarginsF m = page.margins(QPageLayout::Millimeter);
    // Drawing coordinates start at the margin corner, not at the paper's edge: with a left margin
    // of 5 mm, x = 9.8 is placed at 14.8.
    auto onPage = [&](const QRectF& r) { return r.translated(m.left(), m.top()); };
    auto lineOp = [&](const QLineF& l, const QColor& colour, bool dotted) {
        print::DrawOp op;
        op.kind = print::DrawOp::Kind::Line;
        // The rectangle only carries the two end points. For a level or upright line its height or
        // width is 0, so QRectF::isEmpty is true and must not be used to skip it.
        op.rect = onPage(QRectF(l.p1(), l.p2()));
        op.color = colour;
        op.penMm = kFormPenMm;
        op.dotted = dotted;
        return op;
    };

    print::PrintedPage out;
    if (masked.layoutShown) {
        const InvoiceFormDrawing& form = invoiceFormDrawing(source.kind);
        // A number printed whole takes its row as one cell.
        const bool openRow = !masked.saupWhole.isEmpty();
        for (const FormRule& r : form.rules)
            if (!(openRow && r.saupCells))
                out.ops.push_back(lineOp(r.mm, copyColour(r.copy), false));
        for (const FormText& t : form.texts) {
            if (openRow && t.saupCells) continue;
            // Sized to its cell like the data: a label written downwards by its widest line.
            QString widest;
            for (const QString& line : t.text.split(QLatin1Char('\n')))
                if (line.size() > widest.size()) widest = line;
            const CellGeometry cell{t.box, t.pt, t.bold, t.align};
            print::DrawOp op;
            op.kind = print::DrawOp::Kind::Text;
            // The rectangle is widened by the padding on the left and right only, while the font
            // is fitted to the unpadded box.
            op.rect = onPage(t.box.adjusted(-print::kTextPaddingMm, 0, print::kTextPaddingMm, 0));
            op.text = t.text;
            op.font = fittedCellFont(cell, widest);
            op.alignment = t.align;
            op.color = copyColour(t.copy);
            op.multiline = t.text.contains(QLatin1Char('\n'));
            op.caption = true;
            out.ops.push_back(op);
        }
        // The cut line is black whatever the copies' colours.
        out.ops.push_back(lineOp(form.cutLine, Qt::black, true));
    }
    // The data gets the unmasked source along with pass and texpaper; the masked copy governs only
    // the form and the circles added here. It is also appended when the form is not drawn.
    const print::PrintedPage data = composeInvoiceData(source, page, pass, texpaper, seal);
    // Operations stand in the order form, data, circles, so drawing them in sequence puts the
    // entries over the ruling.
    out.ops.insert(out.ops.end(), data.ops.begin(), data.ops.end());
    // The circles print on every paper; the one not meant is not drawn at all.
    for (int copy : {2, 1}) {
        for (const auto& [shown, box] : {std::pair{masked.receiptCircled, receiptCircleBox(copy)},
                                         std::pair{masked.claimCircled, claimCircleBox(copy)}}) {
            // The two flags are tested separately: with both set, both words are circled, and with
            // neither, none. Each copy gets the same choice.
            if (!shown) continue;
            print::DrawOp op;
            op.kind = print::DrawOp::Kind::Ellipse;
            op.rect = onPage(box);
            op.color = Qt::black;
            op.penMm = kFormPenMm;
            out.ops.push_back(op);
        }
    }
    return out;
}

print::PrintedDocument composeInvoiceDocument(const InvoicePrintModel& model,
                                              const QPageLayout& page, print::Pass pass,
                                              const QString& texpaper, const InvoiceSeal& seal) {
    print::PrintedDocument doc;
    doc.formName = invoiceFormName(model.kind);
    doc.page = page;
    doc.page.setUnits(QPageLayout::Millimeter);
    // Both copies share this one page. It is composed with doc.page, so the margins used for the
    // shift are those the document carries.
    doc.pages.push_back(composeInvoicePage(model, doc.page, pass, texpaper, seal));
    return doc;
}

}  // namespace invoices
