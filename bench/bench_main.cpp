// The benchmark program: the first argument names the suite to run ("quorvan_bench journal
// --benchmark_filter=ReportCommon1"), the rest go to the suite and to Google Benchmark. Without a
// suite's name it runs the query suite, as this program always did. The suites are linked into
// one program so that the build links them once.

#include <cstdio>
#include <cstring>
#include <iterator>

#include "Suites.h"

namespace {

struct Suite {
    const char* name;
    int (*run)(int, char**);
};

constexpr Suite kSuites[] = {
    {"backup", &suites::backupBench},
    {"batch", &suites::batchBench},
    {"books", &suites::booksBench},
    {"bulk", &suites::bulkBench},
    {"clerks", &suites::clerksBench},
    {"cost", &suites::costBench},
    {"customer", &suites::customerBench},
    {"deal", &suites::dealBench},
    {"deal_import", &suites::dealImportBench},
    {"einvoice_batch", &suites::einvoiceBatchBench},
    {"einvoice", &suites::einvoiceBench},
    {"employee", &suites::employeeBench},
    {"erase", &suites::eraseBench},
    {"estimate", &suites::estimateBench},
    {"grid", &suites::gridBench},
    {"import", &suites::importBench},
    {"invoice", &suites::invoiceBench},
    {"invoice_list", &suites::invoiceListBench},
    {"invoice_report", &suites::invoiceReportBench},
    {"journal", &suites::journalBench},
    {"ledger", &suites::ledgerBench},
    {"ledger_statement", &suites::ledgerStatementBench},
    {"product", &suites::productBench},
    {"query", &suites::queryBench},
    {"report", &suites::reportBench},
    {"statement", &suites::statementBench},
    {"stock", &suites::stockBench},
    {"upgrade", &suites::upgradeBench},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && argv[1][0] != '-') {
        for (const Suite& s : kSuites)
            if (std::strcmp(argv[1], s.name) == 0) {
                // The suite sees the program's name and its own options, as when it was a program.
                argv[1] = argv[0];
                return s.run(argc - 1, argv + 1);
            }
        std::fprintf(stderr, "quorvan_bench: no suite %s; the suites are:", argv[1]);
        for (const Suite& s : kSuites) std::fprintf(stderr, " %s", s.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    return suites::queryBench(argc, argv);
}
