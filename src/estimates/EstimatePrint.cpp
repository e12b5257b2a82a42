/*
 * Lays out a printed estimate or purchase order as bands of ruled boxes and text, and opens it in
 * the print preview. The path starts at estimatePrinting(), whose preview reads the settings row,
 * and previewEstimate then turns the draft and those settings into a print model. estimatePrint
 * draws that model: a title band, then the rows and a footer for each page of the model, with the
 * column captions as the repeated band. Positions are millimetres within a band, and the document
 * kind selects the column table, the receiver lines and the form name.
 */
#include "estimates/EstimatePrint.h"

#include <QFont>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/grid/PrintPreview.h"
#include "common/printband/Band.h"
#include "platform/ui/MessageBox.h"

namespace estimates {

namespace {

// Type sizes of the form are pixel heights at 96 dpi.
QFont batang(double px, bool bold = false) {
    // At 96 dpi a pixel is 72/96 of a point, so the usual 13 becomes 9.75 pt and the title's 35
    // becomes 26.25 pt.
    QFont f(QStringLiteral("NanumMyeongjo"));
    f.setPointSizeF(px * 72.0 / 96.0);
    f.setBold(bold);
    return f;
}

using printband::Band;

// A band whose texts too wide for their boxes (a long 결제조건, 수신처, 참조 or message) narrow to
// the readable size and then take another line, rather than being cut: "견적일로부터 15일" cut to
// "견적일로부터 15" says another thing.
print::PrintBand readable(const Band& b) {
    // Works on a copy of the band's elements and sets the floor on text only; boxes, lines and
    // pictures pass through unchanged. A band added without this step would lack the floor.
    print::PrintBand out = b.band();
    for (print::PrintElement& e : out.elements)
        if (e.kind == print::PrintElement::Kind::Text) e.floorPt = print::kReadablePt;
    return out;
}

// Left edge and width of a column's text, not of its ruled box, which cells() derives. The
// alignment also decides whether a value may spread over the whole box.
struct Column {
    double x, w;
    Qt::Alignment a;
};

// The table's eight columns: No, 품명, 규격, 수량, 단가, 공급가액, 세액, 비고.
std::array<Column, 8> columns(DocKind kind) {
    // Entries must run left to right, because cells() puts each rule midway between neighbours.
    // Besides the offsets, 규격 is centred on an estimate and left-aligned on an order.
    if (kind == DocKind::Estimate)
        return {{{0.8, 5.5, Qt::AlignRight},
                 {7.7, 45.8, Qt::AlignLeft},
                 {55.3, 29.9, Qt::AlignHCenter},
                 {86.8, 14.0, Qt::AlignRight},
                 {102.7, 19.3, Qt::AlignRight},
                 {123.8, 24.6, Qt::AlignRight},
                 {150.3, 21.7, Qt::AlignRight},
                 {174.1, 14.6, Qt::AlignLeft}}};
    return {{{0.8, 6.3, Qt::AlignRight},
             {9.0, 45.8, Qt::AlignLeft},
             {56.6, 29.9, Qt::AlignLeft},
             {88.1, 14.0, Qt::AlignRight},
             {104.0, 19.3, Qt::AlignRight},
             {125.1, 24.6, Qt::AlignRight},
             {151.3, 21.7, Qt::AlignRight},
             {174.9, 13.8, Qt::AlignLeft}}};
}

// Every cell of a table line is a ruled box, so blank rows print as empty ruled rows. A caption
// stands centred in its whole box: the No column's values are narrower than its bold caption.
// A text of words (품명, 규격, 비고) takes its whole box too, the room a long one needs for its
// lines; the figures keep their columns.
enum class Line { Captions, Values };
// Draws one line of the table, h high, from texts given in column order. A list shorter than eight
// leaves the remaining boxes empty, since value() returns an empty string past the end.
void cells(Band& b, const std::array<Column, 8>& cols, double h, const QStringList& texts,
           const QFont& f, Line line = Line::Values) {
    for (int i = 0; i < 8; ++i) {
        // Neighbouring boxes share an edge halfway across the gap between their texts. On an
        // estimate, No ends at 6.3 and 품명 starts at 7.7, so both boxes meet at 7.0. The outermost
        // edges are fixed at 0.5 and 189.7, which also keeps the index inside the array.
        const double left = i == 0 ? 0.5 : (cols[i - 1].x + cols[i - 1].w + cols[i].x) / 2;
        const double right = i == 7 ? 189.7 : (cols[i].x + cols[i].w + cols[i + 1].x) / 2;
        b.box(left, 0, right - left, h);
        // On an estimate a 품명 value gets the box from 7.0 to 54.4, 47.4 wide instead of its
        // column's 45.8, while a right-aligned 단가 keeps its 19.3.
        if (line == Line::Captions || (i > 0 && !(cols[i].a & Qt::AlignRight)))
            b.text(left, 0, right - left, h, texts.value(i), f,
                   line == Line::Captions ? Qt::AlignHCenter : cols[i].a);
        else
            b.text(cols[i].x, 0, cols[i].w, h, texts.value(i), f, cols[i].a);
    }
}

Band titleBand(const EstimatePrintModel& m) {
    Band b(EstimatePrintModel::kTitleMm, print::PrintBand::Kind::Title);
    const QFont plain = batang(13), bold = batang(13, true);
    b.box(0.5, 7.9, 189.2, 79.9);
    b.text(60.3, 16.4, 70.6, 10, m.title, batang(35, true), Qt::AlignHCenter);
    b.line(60.3, 27.3, 130.9, 27.3, 0.4);
    b.line(60.3, 29.1, 130.9, 29.1, 0.6);
    const bool estimate = m.kind == DocKind::Estimate;
    const QStringList receiver =
        estimate ? QStringList{m.date, m.susin, m.reference, m.condition, m.enddate}
                 : QStringList{m.date, m.susin, m.reference};
    // One top for each receiver line, indexed together below, so a line added to either list needs
    // its partner in the other.
    const std::vector<double> tops = estimate ? std::vector<double>{41.0, 48.2, 55.3, 62.7, 69.8}
                                              : std::vector<double>{45.0, 52.1, 59.3};
    for (int i = 0; i < receiver.size(); ++i) {
        b.text(2.1, tops[i], 89.2, 5.5, receiver[i], i == 1 ? bold : plain);
        b.line(2.1, tops[i] + 5.8, 91.3, tops[i] + 5.8, 0.1);
    }
    b.text(3.7, 78.8, 150.0, 6, m.sentence, batang(15, true));
    // The supplier box: captions on the left, values beside them.
    b.box(94.7, 39.4, 95.0, 34.9);
    // The first and last rules fall on the supplier box's own edges: 39.4 + 34.9 = 74.3.
    const double rows[] = {39.4, 48.8, 56.0, 67.3, 74.3};
    for (double y : rows) b.line(94.7, y, 189.7, y, 0.1);
    b.line(105.9, 39.4, 105.9, 74.3, 0.1);
    b.text(95.2, 39.9, 10, 4, QStringLiteral("등록"), plain, Qt::AlignHCenter);
    b.text(95.2, 43.9, 10, 4, QStringLiteral("번호"), plain, Qt::AlignHCenter);
    b.text(95.2, 49.8, 10, 5, QStringLiteral("상호"), plain, Qt::AlignHCenter);
    b.text(147.0, 49.8, 12, 5, QStringLiteral("대표"), plain, Qt::AlignHCenter);
    b.line(146.5, 48.8, 146.5, 56.0, 0.1);
    b.line(159.5, 48.8, 159.5, 56.0, 0.1);
    b.text(95.2, 59.5, 10, 5, QStringLiteral("주소"), plain, Qt::AlignHCenter);
    b.text(95.2, 68.3, 10, 5, QStringLiteral("전화"), plain, Qt::AlignHCenter);
    b.text(143.0, 68.3, 10, 5, QStringLiteral("Fax"), plain, Qt::AlignHCenter);
    b.text(106.9, 41.3, 81.5, 6, m.saup, batang(19, true), Qt::AlignHCenter);
    b.text(106.9, 50.8, 39.2, 4.5, m.name, bold);
    b.text(160.3, 50.8, 28.0, 4.5, m.daepyo, plain);
    b.text(106.9, 57.7, 81.5, 4.5, m.add1, plain);
    b.text(106.9, 62.4, 81.5, 4.5, m.add2, plain);
    b.text(106.9, 69.1, 36, 4.5, m.tel, plain);
    b.text(154.8, 69.1, 34, 4.5, m.fax, plain);
    if (!m.stamp.isNull()) {
        // Centred over the representative's cell at the size the settings give.
        const double cx = 173.0 + 15.1 / 2, cy = 45.2 + 15.1 / 2;
        // The centre is (180.55, 52.75), so a 20 by 20 mm stamp is placed with its corner at
        // (170.55, 42.75) and grows evenly on all sides.
        b.picture(cx - m.stampMm.width() / 2, cy - m.stampMm.height() / 2, m.stampMm.width(),
                  m.stampMm.height(), m.stamp);
    }
    b.box(0.5, 87.0, 189.2, 9.3);
    b.text(2.4, 88.2, 185, 6.5, m.amount, batang(15, true));
    return b;
}

Band footerBand(const EstimatePrintModel& m) {
    Band b(EstimatePrintModel::kFooterMm);
    const QFont plain = batang(13);
    b.box(0.5, 1.0, 19.1, 22.8, QColor(220, 220, 220));
    b.text(0.5, 1.0, 19.1, 22.8, QStringLiteral("Message"), plain, Qt::AlignHCenter);
    b.box(19.6, 1.0, 170.1, 22.8);
    // Tops step by 5.3 for texts 5 high, so the fourth message ends at 22.5, inside the box that
    // ends at 23.8.
    const double tops[] = {1.6, 6.9, 12.2, 17.5};
    for (int i = 0; i < 4; ++i) b.text(20.6, tops[i], 168, 5, m.msg[i], plain);
    b.box(0.5, 25.0, 189.2, 7.1);
    b.text(2.0, 25.0, 21, 7.1, QStringLiteral("담당자 :"), plain);
    b.text(23.8, 25.0, 165.4, 7.1, m.person, plain);
    return b;
}

}  // namespace

print::PrintedDocument estimatePrint(const EstimatePrintModel& m) {
    print::PageStyle style;
    style.page = m.page;
    print::PrintEngine engine(style);
    const auto cols = columns(m.kind);
    const QFont cell = batang(13);
    Band header(EstimatePrintModel::kHeaderMm, print::PrintBand::Kind::ColumnHeader);
    cells(header, cols, EstimatePrintModel::kHeaderMm,
          {QStringLiteral("No"), QStringLiteral("품    명"), QStringLiteral("규   격"),
           QStringLiteral("수   량"), QStringLiteral("단   가"), QStringLiteral("공급가액"),
           QStringLiteral("세액"), QStringLiteral("비   고")},
          batang(13, true), Line::Captions);
    engine.setRepeatedBand(readable(header));
    engine.addBand(readable(titleBand(m)));
    const print::PrintBand footer = readable(footerBand(m));
    // The split into pages is taken from the model as it stands. An entry without rows still gets
    // its footer, and a model with no entries yields only the title.
    for (const auto& rows : m.pages) {
        for (const EstimatePrintRow& r : rows) {
            Band b(EstimatePrintModel::kRowMm);
            cells(b, cols, EstimatePrintModel::kRowMm,
                  {r.no, r.pummyung, r.gukuk, r.su, r.dan, r.gum, r.vat, r.bigo}, cell);
            engine.addBand(readable(b));
        }
        engine.addBand(footer);
    }
    print::PrintedDocument doc = engine.finish();
    doc.formName = m.kind == DocKind::Estimate ? QStringLiteral("TEstimate_p_f")
                                               : QStringLiteral("TOrder_p_f");
    return doc;
}

EstimatePrintSettings readEstimatePrintSettings(Tdbmdl_f* dm) {
    auto t = [&](const char* column) { return settingsrow::text(dm, QString::fromLatin1(column)); };
    EstimatePrintSettings s;
    s.saup = t("my_saup");
    s.name = t("my_name");
    s.daepyo = t("my_daepyo");
    s.add1 = t("my_add1");
    s.add2 = t("my_add2");
    s.tel = t("my_tel");
    s.fax = t("my_fax");
    s.top = t("ki_top");
    s.left = t("ki_left");
    s.sosuSu = t("ki_sosu_su");
    s.sosuDan = t("ki_sosu_dan");
    s.stampUse = t("do_est_yes_no");
    s.stampWidth = t("do_est_width");
    s.stampHeight = t("do_est_height");
    // The picture is fetched only when the setting, trimmed, equals 사용함; otherwise the stamp
    // member keeps its default.
    if (s.stampUse.trimmed() == u"사용함")
        s.stamp = settingsrow::picture(dm, QStringLiteral("do_est_stamp"));
    return s;
}

void previewEstimate(const EstimateDraft& doc, const EstimatePrintSettings& s, QWidget* parent) {
    const QPageLayout page = estimatePage(s);
    // This first model is built only to learn whether the stamp can be read, so the notice appears
    // once, before the preview, and not on every layout.
    if (estimatePrintModel(doc, s, page).stampUnreadable)
        ui::information(QStringLiteral("도장 그림을 읽을 수 없어 도장 없이 인쇄합니다."));
    // The callback rebuilds the model for whichever page layout it is handed, so the page split
    // follows that layout. It holds copies of the draft and settings and does not depend on the
    // caller's objects staying alive.
    printpreview::showPreview(
        [doc, s](const QPageLayout& p) { return estimatePrint(estimatePrintModel(doc, s, p)); },
        page, parent);
}

namespace {

class SettingsRowPrinting : public EstimatePrinting {
  public:
    // Settings are read again on each call, through the data module that dbmdl_f points to at that
    // moment.
    void preview(const EstimateDraft& doc, QWidget* parent) override {
        previewEstimate(doc, readEstimatePrintSettings(dbmdl_f), parent);
    }
};

}  // namespace

EstimatePrinting& estimatePrinting() {
    // Created on the first call and shared by all later ones; callers get a reference and must not
    // delete it.
    static SettingsRowPrinting printing;
    return printing;
}

}  // namespace estimates
