#pragma once
// How a window prints the transaction statement of a saved deal without knowing the statement
// forms: it fills a StatementRequest and calls printStatement, which sets op_frm2 to the
// caller's word followed by "_Preview" or "_Print" and hands the request to the StatementPrinter
// that the statement subsystem registers. The statement forms write nothing. The headers a
// request names in `mark` are marked issued (cs_myung "Y") after the statement was printed or
// its preview closed, in a short write of their own: no write waits open across a preview.

#include <QString>
#include <optional>
#include <vector>

#include "common/deal/CustomerBlock.h"

class QWidget;

namespace statement {

struct StatementRequest {
    int header = 0;  // cs_no of the header chosen (the caller's SelectNO)
    // The caller's word for op_frm2: "Deal", "DealManagement", "PeriodManagement",
    // "BatchInvioce".
    QString caller;
    bool preview = true;  // false: printed at once on the default printer
    // The customer block the caller shows (the deal form's edits); without it the statement
    // prints the customer row of the header.
    std::optional<deal::CustomerBlock> customer;
    // The headers to mark issued once the statement went out; empty marks nothing.
    std::vector<int> mark;
};

struct StatementResult {
    enum class Status {
        Done,      // previewed or printed
        None,      // ga_myunggubun names no statement form: nothing printed, `mark` marked
        Failed,    // nothing printed nor marked; message says why
        Unmarked,  // printed, but the headers of `mark` could not be marked; message says so
    };
    Status status = Status::Done;
    QString message;  // Korean, for the user
    QString details;  // the engine's own text, for the message's details
};

class StatementPrinter {
  public:
    virtual ~StatementPrinter() = default;
    virtual StatementResult print(const StatementRequest& request, QWidget* parent) = 0;
};

// The statement subsystem registers its printer here; null while none is registered.
void setPrinter(StatementPrinter* printer);
StatementPrinter* printer();

// ga_preview "바로인쇄" prints at once; any other value previews.
bool previewSetting(const QString& gaPreview);
// The data file's ga_preview: whether a statement opens in the preview.
bool previewPreferred();

// Sets op_frm2 and prints through the registered printer. Without one, Failed with the message
// that the statement window is not available yet.
StatementResult printStatement(const StatementRequest& request, QWidget* parent);

}  // namespace statement
