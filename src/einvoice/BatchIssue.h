#pragma once
// The issue run of a batch of electronic invoices, without its window: the eligible rows one
// after the other, each through the chosen service. Per row the number is claimed in the
// month of the row's date (as a single issue claims it, so that two users never send one
// number), in the write that claims the deal lines and 할인 listed with the row for it
// (deal::CoverClaim): a row whose lines another invoice covers, or whose deal was changed or
// deleted, since the list was read is not sent, and another clerk's invoice of them is refused
// while the row is in flight. The document is built from the row as the user left it and sent;
// a refusal drops the claim, gives the number back, writes "실패" into 번호1 and leaves the row
// eligible for the next run, and an acceptance confirms the claim and marks the headers in one
// write. 번호1 and 번호2 are written only once that write is committed; when the marks fail the
// invoice still stands at the service (its claim holds the lines), so the row shows its number
// and the user is warned.
//
// Every failure of a row is told to the user and the run goes on with the next row; the run
// stops only when asked (between rows) or when a row cannot even be read (an error the row
// check did not foresee).

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/deal/InvoiceCover.h"
#include "einvoice/BatchInvoice.h"
#include "einvoice/ElectronicIssue.h"

class Tdbmdl_f;

namespace einvoice {

enum class BatchService { SmileEdi, Hiworks };

struct BatchElectronicRow {
    BatchInvoice inv;
    int cuNo = 0;
    // What the listing gave the row to cover (its goods headers, deal lines and 할인 headers).
    deal::CoverRequest cover;
    bool chosen = true;
    QString add1, add2;    // 주소, 주소2 as the row shows them; inv.counter.address joins them
    QString mark1, mark2;  // 번호1 ("YYMM" or "실패"), 번호2 (the issue number once issued)

    bool issued() const { return !mark2.isEmpty(); }
    bool eligible() const { return chosen && !issued(); }
};

struct BatchSendResult {
    int issued = 0, refused = 0;
    bool stopped = false;  // 취소 came before every eligible row was reached
    QString failure;       // what ended the run before its end, if anything
};

class BatchElectronicRun {
  public:
    BatchElectronicRun(Tdbmdl_f& dm, BatchService service);

    SmileEdiIssuer issuer;   // SmileEDI sign-in of the session
    HiworksAccount account;  // Hiworks link settings
    // The libraries called; the program's own (smileEdi(), hiworksBill()) unless set.
    SmileEdiAgent* agent = nullptr;
    HiworksBillApi* api = nullptr;
    // The pause before each Hiworks call (300 ms); ElectronicIssue::defaultPause() unless set.
    std::function<void(int ms)> pause;

    enum class RowResult { Issued, Refused, Unchanged };
    // Issues one row; the messages of its failures are shown here.
    RowResult send(BatchElectronicRow& row);

    // Issues the eligible rows in order. `stop` is asked before each row, `rowDone` told of
    // every row sent (whatever came of it).
    BatchSendResult run(std::vector<BatchElectronicRow>& rows, const std::function<bool()>& stop,
                        const std::function<void(int)>& rowDone);

  private:
    bool claim(const BatchElectronicRow& row, QString& volume, QString& number, int& previous);
    // Drops the row's claim and gives its number back: the service did not issue it.
    void giveBack(const BatchElectronicRow& row, const QString& volume, const QString& number,
                  int previous);
    bool markDeals(const BatchElectronicRow& row, QString& failure);
    RowResult smileEdi(BatchElectronicRow& row, const QString& volume, const QString& number,
                       bool& numberSpent);
    RowResult hiworks(BatchElectronicRow& row, const QString& volume, const QString& number,
                      bool& numberSpent);

    Tdbmdl_f& dm_;
    BatchService service_;
};

}  // namespace einvoice
