#include "estimates/EstimatePrintModel.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>

#include "deals/LedgerPrint.h"
#include "estimates/KoreanAmount.h"
#include "estimates/NumberColumns.h"

namespace estimates {

namespace {

// Whole rows of kRowMm in a height, a hair of rounding allowed.
int rowsIn(double mm) {
    return std::max(1, int(std::floor((mm + 1e-6) / EstimatePrintModel::kRowMm)));
}

}  // namespace

QPageLayout estimatePage(const EstimatePrintSettings& s) {
    deals::LedgerPrintSettings l;
    l.top = s.top;
    l.left = s.left;
    return deals::ledgerPageLayout(QPageLayout::Portrait, l);
}

EstimatePrintModel estimatePrintModel(const EstimateDraft& doc, const EstimatePrintSettings& s,
                                      const QPageLayout& page) {
    EstimatePrintModel m;
    m.kind = doc.kind;
    m.page = page;
    const EstimateHeader& h = doc.header;
    if (doc.kind == DocKind::Estimate) {
        m.title = h.kbGubun;
        m.sentence = QStringLiteral("귀사의 거래에 감사드리며 아래와 같이 ") +
                     QString(h.kbGubun).remove(QChar(u'서')) + QStringLiteral("합니다.");
        m.condition = QStringLiteral("결제조건 : ") + h.condition;
        m.enddate = QStringLiteral("유효기간 : ") + h.enddate;
    } else {
        m.title = QStringLiteral("발 주 서");
        m.sentence = QStringLiteral("귀사의 거래에 감사드리며 아래와 같이 발주 합니다.");
    }
    m.date = QStringLiteral("작성일자 : ") + h.date;
    m.susin = QStringLiteral("수신       : ") + h.susin;
    m.reference = QStringLiteral("참조       : ") + h.reference;
    m.saup = s.saup;
    m.name = s.name;
    m.daepyo = s.daepyo;
    m.add1 = s.add1;
    m.add2 = s.add2;
    m.tel = s.tel;
    m.fax = s.fax;
    m.amount = amountCaption(doc.total());
    m.msg = h.msg;
    m.person = h.damdang;
    if (!h.handphon.isEmpty()) m.person += QStringLiteral("    휴대폰 : ") + h.handphon;
    if (!h.mail.isEmpty()) m.person += QStringLiteral("    메일 : ") + h.mail;

    if (s.stampUse.trimmed() == u"사용함" && !s.stamp.isEmpty()) {
        QBuffer buffer;
        buffer.setData(s.stamp);
        QImageReader reader(&buffer);
        m.stamp = reader.read();
        m.stampUnreadable = m.stamp.isNull();
        // A size that is no number keeps the design size; a width that fails keeps both.
        bool okW = false, okH = false;
        const double w = s.stampWidth.trimmed().toDouble(&okW);
        const double ht = s.stampHeight.trimmed().toDouble(&okH);
        if (okW && w > 0) {
            m.stampMm.setWidth(w);
            if (okH && ht > 0) m.stampMm.setHeight(ht);
        }
    }

    // The table rows a page holds: what is left of the page's body under the title block (first
    // page only), the column header and the footer.
    const double body = page.paintRect(QPageLayout::Millimeter).height();
    m.firstRows = rowsIn(body - EstimatePrintModel::kTitleMm - EstimatePrintModel::kHeaderMm -
                         EstimatePrintModel::kFooterMm);
    m.nextRows = rowsIn(body - EstimatePrintModel::kHeaderMm - EstimatePrintModel::kFooterMm);

    const int su = decimalsOf(s.sosuSu), dan = decimalsOf(s.sosuDan);
    std::vector<EstimatePrintRow> rows;
    for (const EstimateLine& l : doc.lines) {
        EstimatePrintRow r;
        r.no = QString::number(rows.size() + 1);
        r.pummyung = l.pummyung;
        r.gukuk = l.gukuk;
        r.su = l.su.toText(su);
        r.dan = l.dan.toText(dan);
        r.gum = l.gum.toText();
        r.vat = l.vat.toText();
        r.bigo = l.message;
        rows.push_back(r);
    }
    // The table runs to the foot of its last page: blank ruled rows fill it.
    size_t at = 0;
    do {
        const size_t take = m.pages.empty() ? size_t(m.firstRows) : size_t(m.nextRows);
        std::vector<EstimatePrintRow> p;
        for (size_t i = 0; i < take; ++i)
            p.push_back(at + i < rows.size() ? rows[at + i] : EstimatePrintRow());
        at += take;
        m.pages.push_back(std::move(p));
    } while (at < rows.size());
    return m;
}

}  // namespace estimates
