#include "reports/DailySummary.h"

#include "common/code/CodeWords.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace reports::daily {

namespace {

QString trimmed(const db::Row& r, const char* field) {
    QString s = r.text(field);
    int n = int(s.size());
    while (n > 0 && s.at(n - 1) == u' ') --n;
    s.truncate(n);
    return s;
}

QChar letterOf(const db::Row& r, const char* field) {
    const QString s = codewords::trimmedChar(r.text(field));
    return s.size() == 1 ? s.at(0) : QChar();
}

// A number as the row holds it; a missing value reads 0.
qint64 numberOf(const db::Row& r, const char* field) {
    return r.isNull(field) ? 0 : r.integer(field);
}

}  // namespace

QString dealKindText(QChar letter) {
    switch (letter.unicode()) {
        case u'A':
            return QStringLiteral("01. [거래장] 매출");
        case u'B':
            return QStringLiteral("02. [거래장] 매입");
        case u'C':
            return QStringLiteral("03. [거래장] 반품출고");
        case u'D':
            return QStringLiteral("04. [거래장] 반품입고");
        default:
            return {};
    }
}

QString moneyKindText(QChar letter) {
    switch (letter.unicode()) {
        case u'E':
            return QStringLiteral("05. [거래장] 수금");
        case u'F':
            return QStringLiteral("06. [거래장] 지불");
        case u'G':
            return QStringLiteral("07. [거래장] 수금할인");
        case u'H':
            return QStringLiteral("08. [거래장] 지불할인");
        case u'I':
            return QStringLiteral("09. [금전출납장] 수입");
        case u'J':
            return QStringLiteral("10. [금전출납장] 지출");
        case u'K':
            return QStringLiteral("11. [금전출납장] 입금 이동");
        case u'L':
            return QStringLiteral("12. [금전출납장] 출금 이동");
        default:
            return {};
    }
}

QString invoiceKindText(bool exempt, const QString& side) {
    if (side == u"매출")
        return exempt ? QStringLiteral("15. [계산서] 매출")
                      : QStringLiteral("13. [세금계산서] 매출");
    if (side == u"매입")
        return exempt ? QStringLiteral("16. [계산서] 매입")
                      : QStringLiteral("14. [세금계산서] 매입");
    return {};
}

QString estimateKindText(const QString& word) {
    return QStringLiteral("17. ") + word;
}

std::vector<Row> read(db::Transaction& tr, const QString& date,
                      const std::function<void()>& sourceRead) {
    const db::Params at = {{QStringLiteral("date"), date}};
    const auto done = [&] {
        if (sourceRead) sourceRead();
    };
    std::vector<Row> out;
    // 1. Deal headers: sales and returns in under 매출, purchases and returns out under 매입.
    for (const db::Row& r :
         db::rows(tr,
                  QStringLiteral("select cs_cu_no, cs_cucode, cs_cunick, cs_da_no, cs_dacode, "
                                 "cs_daname, cs_salesum, cs_gbcode_first from maechul_sum where "
                                 "(cs_date = :date) and (cs_gbcode_first in ('A', 'B', 'C', 'D'))"),
                  at)) {
        Row row;
        const QChar k = letterOf(r, "cs_gbcode_first");
        row.kind = dealKindText(k);
        row.cu_no = numberOf(r, "cs_cu_no");
        row.cucode = trimmed(r, "cs_cucode");
        row.cunick = r.text("cs_cunick");
        row.da_no = numberOf(r, "cs_da_no");
        row.dacode = trimmed(r, "cs_dacode");
        row.daname = r.text("cs_daname");
        row.amounts[k == u'A' || k == u'D' ? Mc : Mi] = r.number("cs_salesum");
        out.push_back(std::move(row));
    }
    done();
    // 2. Money rows of deals and of the cash book, each with its cash-book item.
    for (const db::Row& r : db::rows(
             tr,
             QStringLiteral("select s.su_cu_no, s.su_cucode, s.su_cunick, s.su_da_no, "
                            "s.su_dacode, s.su_daname, s.su_bo_no, s.su_bocode, s.su_boname, "
                            "s.su_won, s.su_gbcode_first, a.ac_no, a.ac_gwamok from sugum s left "
                            "join acount a on (s.su_gmcode = a.ac_no) where (s.su_date = :date)"),
             at)) {
        Row row;
        const QChar k = letterOf(r, "su_gbcode_first");
        row.kind = moneyKindText(k);
        row.bo_no = numberOf(r, "su_bo_no");
        row.bocode = trimmed(r, "su_bocode");
        row.boname = r.text("su_boname");
        const double won = r.number("su_won");
        const bool cashBook = k == u'I' || k == u'J' || k == u'K' || k == u'L';
        if (cashBook) {
            // The item in the partner's place; no employee, so the pair is not greyed.
            row.cu_no = numberOf(r, "ac_no");
            row.cunick = r.text("ac_gwamok");
            row.da_no = 1;
        } else if (!row.kind.isEmpty()) {
            row.cu_no = numberOf(r, "su_cu_no");
            row.cucode = trimmed(r, "su_cucode");
            row.cunick = r.text("su_cunick");
            row.da_no = numberOf(r, "su_da_no");
            row.dacode = trimmed(r, "su_dacode");
            row.daname = r.text("su_daname");
        }
        switch (k.unicode()) {
            case u'E':
            case u'I':
            case u'K':
                row.amounts[Ig] = won;
                break;
            case u'F':
            case u'J':
            case u'L':
                row.amounts[Cg] = won;
                break;
            case u'G':
                row.amounts[Sh] = won;
                break;
            case u'H':
                row.amounts[Jh] = won;
                break;
            default:
                break;
        }
        out.push_back(std::move(row));
    }
    done();
    // 3, 4. Tax and exempt invoices: the counterpart's registration number in the code cell.
    for (const bool exempt : {false, true}) {
        const QString sql = exempt
                                ? QStringLiteral(
                                      "select bi_saup as saup, bi_name as name, bi_salesum as won, "
                                      "bi_gubun as side from bil where (bi_date = :date)")
                                : QStringLiteral(
                                      "select te_saup as saup, te_name as name, te_salesum as won, "
                                      "te_gubun as side from tex where (te_date = :date)");
        for (const db::Row& r : db::rows(tr, sql, at)) {
            Row row;
            const QString side = trimmed(r, "side");
            row.kind = invoiceKindText(exempt, side);
            row.cucode = trimmed(r, "saup");
            row.cunick = r.text("name");
            if (side == u"매출") row.amounts[Mc] = r.number("won");
            if (side == u"매입") row.amounts[Mi] = r.number("won");
            out.push_back(std::move(row));
        }
        done();
    }
    // 5. Estimates, one kind per kind word.
    for (const db::Row& r : db::rows(tr,
                                     QStringLiteral("select es_susin, es_damdang, es_gum, "
                                                    "es_kb_gubun from estimate where (es_date = "
                                                    ":date)"),
                                     at)) {
        Row row;
        row.kind = estimateKindText(trimmed(r, "es_kb_gubun"));
        row.cunick = r.text("es_susin");
        row.daname = r.text("es_damdang");
        row.amounts[Mc] = r.number("es_gum");
        out.push_back(std::move(row));
    }
    done();
    // 6. Purchase orders.
    for (const db::Row& r : db::rows(tr,
                                     QStringLiteral("select ba_susin, ba_damdang, ba_gum from "
                                                    "balju where (ba_date = :date)"),
                                     at)) {
        Row row;
        row.kind = QStringLiteral("18. 발주서");
        row.cunick = r.text("ba_susin");
        row.daname = r.text("ba_damdang");
        row.amounts[Mi] = r.number("ba_gum");
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<Row> readInSnapshot(db::Transaction& readTransaction, const QString& date,
                                const std::function<void()>& sourceRead) {
    return db::inOwnTransaction(*readTransaction.database(), db::Transaction::snapshotReadParams(),
                                [&](db::Transaction& tr) { return read(tr, date, sourceRead); });
}

}  // namespace reports::daily
