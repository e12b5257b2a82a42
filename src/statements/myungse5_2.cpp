#include "statements/myungse5_2.h"

#include <QCoreApplication>

#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "statements/StatementIssue.h"

namespace statements {

StatementDocument selectionStatement(Tdbmdl_f* dm, const SelectionDocument& s) {
    StatementDocument d;
    d.caller = QStringLiteral("InvoiceSelect");
    readStatementSettings(dm, d);
    d.side = s.side;
    d.gubun = s.side == Side::Purchase ? QChar(u'B') : QChar(u'A');
    d.date = s.date;
    const deal::CustomerBlock& c = s.customer;
    d.customer = {c.saupcode, c.name, c.daepyo, c.add1, c.add2, c.uptae, c.jongmok};
    d.customer.name = rules::printedName(d.customer.name, &d.nameSmall);
    d.telLine = rules::telLine(c.name, c.tel1, c.tel2);
    d.telLineOneCopy = d.telLine;
    for (const SelectionDocument::Line& l : s.lines) {
        StatementLine x = l.line;
        x.monthDay = l.month + u'/' + l.day;
        d.lines.push_back(std::move(x));
    }
    // The rows are goods lines only: no settlement note and no discount row.
    d.noMae = d.lines.empty() ? 0 : 1;
    d.wonMae = double(s.goods.value());
    const StatementOptions& o = d.options;
    d.hap = o.prGum ? s.goods.toText() : QString();
    d.ip = o.dang ? s.settlements.toText() + u'*' : QString();
    d.misu = o.misu ? s.previous.toText() : QString();
    d.hyun = o.hyun ? s.balance.toText() + u'*' : QString();
    d.message3 = s.memo;
    return d;
}

statement::StatementResult issueSelection(Tdbmdl_f* dm, const SelectionDocument& selection,
                                          const std::vector<int>& headers, bool preview,
                                          QWidget* parent) {
    using statement::StatementResult;
    programState().op_frm2 =
        preview ? QStringLiteral("InvoiceSelect_Preview") : QStringLiteral("InvoiceSelect_Print");
    try {
        if (selection.lines.empty()) throw StatementError(noGoodsChosenMessage());
        Tmyungse5_2_f form(selectionStatement(dm, selection), selection.monthDay);
        if (preview)
            form.Preview(parent);
        else
            form.Print();
        QCoreApplication::processEvents();
    } catch (const StatementError& e) {
        return {StatementResult::Status::Failed, e.message(), e.details()};
    } catch (const std::exception& e) {
        return {StatementResult::Status::Failed, db::userText(e), db::details(e)};
    }
    try {
        markIssued(dm, headers);
    } catch (const std::exception& e) {
        return {StatementResult::Status::Unmarked, unmarkedMessage(headers), db::details(e)};
    }
    return {StatementResult::Status::Done, QString(), QString()};
}

}  // namespace statements

Tmyungse5_2_f::Tmyungse5_2_f(statements::StatementDocument doc, bool monthDay)
    : StatementForm(statements::selectionLayout(monthDay), std::move(doc)) {}
