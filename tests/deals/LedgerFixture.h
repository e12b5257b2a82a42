#pragma once
// Customers and deal headers for the customer ledger's tests, each written in one committed
// write, with the database's triggers keeping the present balances as they do for every writer.

#include <QString>

#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "support/TestData.h"

namespace ledgertest {

class LedgerData : public testsupport::DataTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // An active customer; cu_won is its opening balance, cu_nowwon follows by the triggers.
    int customer(const QString& code, const QString& nick, const QString& gubun = "M",
                 double won = 0, int daNo = 0);
    int employee(const QString& code, const QString& name);
    // A deal header; returns its number.
    int header(int cuNo, const QString& date, const QString& kind, double salesum,
               const QString& maech = QString(), const QString& detail = QString());
    // A goods line of a header, and a money row (settlement or discount) of one.
    void goodsLine(int csNo, int cuNo, const QString& name, double su, double dan,
                   const QString& maech = QString(), int prNo = 0);
    void moneyRow(int csNo, int cuNo, const QString& kind, double won,
                  const QString& discountCode = QString(), const QString& maech = QString(),
                  const QString& bookName = QString());
    double nowwon(int cuNo);
    // Another clerk's statement, committed on an attachment of his own.
    void otherClerk(const QString& sql);

    int insertReturning(const QString& sql, const db::Params& params);
    QDateTime savedNow;
};

}  // namespace ledgertest
