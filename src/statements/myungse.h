#pragma once
// The transaction statement forms: Tmyungse5_f prints two copies a page (15 rows), Tmyungse2_f
// one copy (45 rows). A form is made for one statement with its document, previewed or printed
// once, and dropped; it writes nothing. StatementOutput is the statement printer the other
// windows reach through common/deal/StatementPrinter: it picks the form by ga_myunggubun.

#include <QPageLayout>
#include <QString>

#include "common/deal/StatementPrinter.h"
#include "platform/print/PrintOut.h"
#include "statements/StatementDocument.h"
#include "statements/StatementPage.h"

class QWidget;
class Tdbmdl_f;

namespace statements {

class StatementForm {
  public:
    StatementForm(const StatementLayout& layout, StatementDocument doc);
    virtual ~StatementForm() = default;

    const StatementDocument& document() const { return doc_; }
    QString formName() const { return layout_.formName; }
    QPageLayout page() const;
    print::PrintedDocument layout(const QPageLayout& page, print::Pass pass) const;

    // The maximised preview, modal; its print button prints the printer pass.
    void Preview(QWidget* parent);
    // At once on the default printer, one copy.
    void Print();

  private:
    const StatementLayout& layout_;
    StatementDocument doc_;
};

}  // namespace statements

class Tmyungse5_f : public statements::StatementForm {
  public:
    explicit Tmyungse5_f(statements::StatementDocument doc);
};

class Tmyungse2_f : public statements::StatementForm {
  public:
    explicit Tmyungse2_f(statements::StatementDocument doc);
};

namespace statements {

class StatementOutput : public statement::StatementPrinter {
  public:
    explicit StatementOutput(Tdbmdl_f* dm = nullptr) : dm_(dm) {}
    statement::StatementResult print(const statement::StatementRequest& request,
                                     QWidget* parent) override;

  private:
    Tdbmdl_f* dm_;
};

}  // namespace statements
