#pragma once
// The customer extraction of the mailing list: nine conditions over customers, deal headers and
// goods lines, each one statement with its dates and keys bound, and the rows it finds.
//
// Every condition lists a customer at most once, however many of its deals match: one label per
// customer. The "no deal since" conditions ask with not exists, so that a header without a
// customer number cannot hide every customer.

#include <QString>
#include <vector>

#include "platform/db/Rows.h"

class Tdbmdl_f;

namespace mailextraction {

enum class Option {
    All = 1,          // 전체 거래처
    Customer,         // 거래처명이 .. 인 거래처
    SalesBetween,     // .. 부터 .. 사이 매출이 발생한 거래처
    CollectBetween,   // .. 사이 수금이 발생한 거래처
    ProductBetween,   // .. 사이 .. 제품이 거래된 거래처
    NoSalesSince,     // .. 이후 매출이 없는 거래처
    NoCollectSince,   // .. 이후 수금이 없는 거래처
    NoDealSince,      // .. 이후 거래가 없는 거래처
    PositiveBalance,  // 잔액이 0원 이상인 거래처 (balance greater than 0)
};

// The inputs of the dialog; dates as the date boxes give them, "yyyy-mm-dd".
struct Inputs {
    int cu_no = 0;                   // option 2; 0 when none is chosen
    int pr_no = 0;                   // option 5; 0 when none is chosen
    QString salesFrom, salesTo;      // option 3
    QString collectFrom, collectTo;  // option 4
    QString productFrom, productTo;  // option 5
    QString noSalesSince;            // option 6
    QString noCollectSince;          // option 7
    QString noDealSince;             // option 8
};

struct Statement {
    QString sql;
    db::Params params;
};

// The statement of an option; orderBy is ki_orderby ("코드순" by code, "제품순" by name).
Statement statement(Option option, const Inputs& in, const QString& orderBy);

struct Found {
    QString cu_code, cu_nick, cu_tel1, cu_cpost, cu_cadd1, cu_cadd2, cu_daepyo, cu_cudamdang;
};

// Runs the option's statement on the read transaction.
std::vector<Found> find(Tdbmdl_f* dm, Option option, const Inputs& in, const QString& orderBy);

// "불러온 데이터 : n 건"
QString countText(int n);

}  // namespace mailextraction
