#pragma once
// The batch statement issue without its window: the goods headers of a period as the list shows
// them, the chosen count and sum texts, the confirmation, and the issue loop that prints or
// previews one statement per chosen header, each marked right after it went out.
//
// The loop walks the rows in the order they were loaded (date, then number), whatever order the
// user sorted the view in, and reads each row's choice when it reaches it: a choice changed
// meanwhile counts. Between two headers it asks whether to stop; a statement under way is
// finished and marked.

#include <QChar>
#include <QString>
#include <functional>
#include <vector>

class QWidget;
class Tdbmdl_f;
struct TProgramState;

namespace statements {

struct BatchRow {
    int cs_no = 0;
    QString date;
    QChar kind;  // A, B, C, D
    QString cucode, cunick, dacode, daname;
    QString detail, memo;
    double salesum = 0;
    bool chosen = true;
};

// The kind filter, in the order of the drop-down.
enum class BatchKinds { All = 0, SaleSide = 1, PurchaseSide = 2 };

// "매출", "매입", "반출", "반입" for A, B, C, D; empty for anything else.
QString batchKindText(QChar kind);

class BatchStatementIssue {
  public:
    explicit BatchStatementIssue(Tdbmdl_f* dm) : dm_(dm) {}

    // The goods headers dated start..end (both "yyyy-mm-dd", included) of the kinds chosen, in
    // (date, number) order, every row chosen. With permission_view "N" only the headers whose
    // employee is the signed-in one. A start after the end gives no row.
    std::vector<BatchRow> load(const QString& start, const QString& end, BatchKinds kinds,
                               const TProgramState& st) const;

    // "chosen/rows" and the sum of 거래액 of the chosen rows, both "#,##0".
    static int chosenCount(const std::vector<BatchRow>& rows);
    static QString countText(const std::vector<BatchRow>& rows);
    static QString sumText(const std::vector<BatchRow>& rows);
    // The question asked before the loop.
    static QString confirmation(int count, bool preview);

    struct HeaderResult {
        int cs_no = 0;
        enum class Outcome {
            Marked,    // printed (or previewed) and marked issued
            Unmarked,  // printed, the mark failed
            Failed,    // not printed, not marked; the loop ended here
        } outcome = Outcome::Marked;
        QString message, details;
    };
    struct Run {
        bool refused = false;  // no statement form set: nothing printed nor marked
        bool stopped = false;  // the stop came before every chosen header was reached
        QString message;       // the refusal, or the failure that ended the loop
        QString details;
        std::vector<HeaderResult> results;  // one per header reached, in the loop's order
        std::vector<int> unmarked() const;
    };

    // Prints or previews the chosen rows one after the other. `stop` is asked before every
    // chosen header (the window lets events through there); `current` is
    // told the header under way (the window's SelectNO). The form is taken from ga_myunggubun.
    Run issue(const std::vector<BatchRow>& rows, bool preview, const std::function<bool()>& stop,
              const std::function<void(int)>& current, QWidget* parent) const;

  private:
    Tdbmdl_f* dm_;
};

}  // namespace statements
