#include "statements/myungse.h"

#include <QCoreApplication>
#include <memory>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "platform/print/PreviewDialog.h"
#include "platform/ui/MessageBox.h"
#include "statements/StatementIssue.h"

namespace statements {

StatementForm::StatementForm(const StatementLayout& layout, StatementDocument doc)
    : layout_(layout), doc_(std::move(doc)) {}

QPageLayout StatementForm::page() const {
    return statementPageLayout(doc_);
}

print::PrintedDocument StatementForm::layout(const QPageLayout& page, print::Pass pass) const {
    return composeStatement(layout_, doc_, page, pass);
}

void StatementForm::Preview(QWidget* parent) {
    print::PreviewDialog dlg(print::PassLayout([this](const QPageLayout& p, print::Pass pass) {
                                 return layout(p, pass);
                             }),
                             page(), parent);
    dlg.setWindowTitle(QStringLiteral("거래명세서 미리보기"));
    dlg.setWindowState(Qt::WindowMaximized);
    ui::runModal(&dlg);
}

void StatementForm::Print() {
    print::printNow([this](const QPageLayout& p, print::Pass pass) { return layout(p, pass); },
                    page());
}

namespace {

// The setting names no statement form: the headers are marked issued all the same, and nothing
// is printed.
statement::StatementResult markWithoutForm(Tdbmdl_f* dm,
                                           const statement::StatementRequest& request) {
    using statement::StatementResult;
    try {
        markIssued(dm, request.mark);
    } catch (const std::exception& e) {
        return {StatementResult::Status::Unmarked, unmarkedMessage(request.mark), db::details(e)};
    }
    return {StatementResult::Status::None, QString(), QString()};
}

}  // namespace

statement::StatementResult StatementOutput::print(const statement::StatementRequest& request,
                                                  QWidget* parent) {
    using statement::StatementResult;
    Tdbmdl_f* dm = dm_ ? dm_ : dbmdl_f;
    try {
        const QString which = settingsrow::text(dm, QStringLiteral("ga_myunggubun"));
        std::unique_ptr<StatementForm> form;
        if (which == QLatin1String("1"))
            form = std::make_unique<Tmyungse5_f>(readStatement(dm, request));
        else if (which == QLatin1String("2"))
            form = std::make_unique<Tmyungse2_f>(readStatement(dm, request));
        else
            return markWithoutForm(dm, request);
        if (request.preview)
            form->Preview(parent);
        else
            form->Print();
        QCoreApplication::processEvents();
        form.reset();
        // Printed, or its preview closed: only now is a mark written, in a write of its own.
        try {
            markIssued(dm, request.mark);
        } catch (const std::exception& e) {
            return {StatementResult::Status::Unmarked, unmarkedMessage(request.mark),
                    db::details(e)};
        }
        return {StatementResult::Status::Done, QString(), QString()};
    } catch (const StatementError& e) {
        return {StatementResult::Status::Failed, e.message(), e.details()};
    } catch (const db::DbError& e) {
        return {StatementResult::Status::Failed, e.userText(), e.details()};
    } catch (const std::exception& e) {
        return {StatementResult::Status::Failed, QString::fromUtf8(e.what()), QString()};
    }
}

}  // namespace statements

Tmyungse5_f::Tmyungse5_f(statements::StatementDocument doc)
    : StatementForm(statements::twoCopyLayout(), std::move(doc)) {}

Tmyungse2_f::Tmyungse2_f(statements::StatementDocument doc)
    : StatementForm(statements::oneCopyLayout(), std::move(doc)) {}
