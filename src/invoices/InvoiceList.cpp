#include "invoices/InvoiceList.h"

#include "common/code/BusinessNumber.h"
#include "common/data/AsLoaded.h"
#include "common/data/dbmdl.h"
#include "common/deal/InvoiceCover.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"

namespace invoices {

namespace {

// An invoice another user deleted since the list was read.
struct GoneInvoice {};

}  // namespace

InvoiceListPage InvoiceList::read(const QString& start, const QString& end) const {
    const bool tax = kind_ == InvoiceKind::Tax;
    const QString p = tax ? QStringLiteral("te_") : QStringLiteral("bi_");
    const db::Rows rows =
        db::rows(*dm_.List_Transaction1,
                 QStringLiteral("select h.*, %3 from %1 h where %2date between :startdate and "
                                ":enddate order by %2date, %2no")
                     .arg(tax ? QStringLiteral("tex") : QStringLiteral("bil"), p,
                          data::listedVersionColumn(QStringLiteral("h"))),
                 {{QStringLiteral("startdate"), start}, {QStringLiteral("enddate"), end}});
    InvoiceListPage page;
    page.rows.reserve(rows.size());
    for (const db::Row& r : rows) {
        auto t = [&](const char* column) { return r.text(QString(p + QLatin1String(column))); };
        auto n = [&](const char* column) { return r.number(QString(p + QLatin1String(column))); };
        InvoiceListRow row;
        row.key = int(r.integer(QString(p + QLatin1String("no"))));
        row.bun1 = t("bun1");
        row.bun2 = t("bun2");
        row.date = t("date");
        row.gubun = t("gubun");
        row.saup = code::businessNumberText(t("saup"));
        row.name = t("name");
        row.captain = t("captain");
        const QString yc = t("yc").trimmed();
        row.yc = yc == QStringLiteral("y")   ? QStringLiteral("영수")
                 : yc == QStringLiteral("c") ? QStringLiteral("청구")
                                             : QString();
        row.bigo = t("bigo");
        row.add1 = t("add1");
        row.add2 = t("add2");
        row.uptae = t("uptae");
        row.jongmok = t("jongmok");
        if (tax) {
            row.supply = n("salegum");
            row.vat = n("salevat");
        }
        row.total = n("salesum");
        row.money = n("money");
        row.moneyCheck = n("moneycheck");
        row.bill = n("bill");
        row.uncollect = n("uncollect");
        row.listed = r.text("listed");
        if (row.gubun == QStringLiteral("매출"))
            page.sales += money::Won::fromDouble(row.total);
        else if (row.gubun == QStringLiteral("매입"))
            page.purchases += money::Won::fromDouble(row.total);
        page.rows << row;
    }
    return page;
}

QList<InvoiceLineDraft> InvoiceList::lines(int key, QString* stamp) const {
    if (stamp) *stamp = stampNow(dm_, kind_, key);
    const bool tax = kind_ == InvoiceKind::Tax;
    const QString p = tax ? QStringLiteral("de_") : QStringLiteral("bd_");
    const db::Rows rows =
        db::rows(*dm_.List_Transaction1,
                 QStringLiteral("select * from %1 where %2dno = :dno order by %2no")
                     .arg(tax ? QStringLiteral("texdetail") : QStringLiteral("bildetail"), p),
                 {{QStringLiteral("dno"), key}});
    QList<InvoiceLineDraft> lines;
    for (const db::Row& r : rows) {
        auto t = [&](const char* column) { return r.text(QString(p + QLatin1String(column))); };
        auto n = [&](const char* column) { return r.number(QString(p + QLatin1String(column))); };
        InvoiceLineDraft l;
        l.wol = t("wol");
        l.il = t("il");
        l.product = t("product");
        l.gukuk = t("gukuk");
        l.bigo = t("bigo");
        l.su = money::Decimal3::fromDouble(n("su"));
        l.dan = money::Decimal3::fromDouble(n("dan"));
        l.supply = money::Won::fromDouble(tax ? n("salegum") : n("salesum"));
        if (tax) l.vat = money::Won::fromDouble(n("salevat"));
        lines << l;
    }
    return lines;
}

InvoiceDeleteResult InvoiceList::remove(int key, const QString& stamp) {
    const bool tax = kind_ == InvoiceKind::Tax;
    const QString lead = tax ? QStringLiteral("세금계산서를 삭제하지 못했습니다.")
                             : QStringLiteral("계산서를 삭제하지 못했습니다.");
    InvoiceDeleteResult r;
    try {
        // The lines go with the header (the header's delete trigger removes them); the deal
        // lines it covered are set free in the same transaction.
        dm_.retryingWrite([&] {
            deal::freeCover(dm_, tax ? deal::CoverOwner::tax(key) : deal::CoverOwner::exempt(key));
            claimForDelete(dm_, kind_, key, stamp);
            const int n = db::exec(*dm_.Work_Transaction1,
                                   tax ? QStringLiteral("delete from tex where te_no = :no")
                                       : QStringLiteral("delete from bil where bi_no = :no"),
                                   {{QStringLiteral("no"), key}});
            if (n == 0) throw GoneInvoice{};
        });
    } catch (const data::StaleDelete& e) {
        r.message = lead + u'\n' + e.message();
        r.stale = true;
        return r;
    } catch (const GoneInvoice&) {
        r.message = lead + u'\n' +
                    QStringLiteral("다른 사용자가 이 계산서를 삭제했습니다. 목록을 다시 읽으시오.");
        return r;
    } catch (const std::exception& e) {
        r.message = db::userText(lead, e);
        r.details = db::details(e);
        return r;
    }
    r.ok = true;
    return r;
}

QString InvoiceList::noChoiceMessage() const {
    return kind_ == InvoiceKind::Tax ? QStringLiteral("목록에서 세금계산서를 먼저 선택하십시오.")
                                     : QStringLiteral("목록에서 계산서를 먼저 선택하십시오.");
}

}  // namespace invoices
