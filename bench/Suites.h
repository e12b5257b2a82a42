#pragma once
// The benchmark suites of the one benchmark program: each was a program of its own and keeps its
// own main(), named here, which sets up its data, registers its benchmarks and runs them.

namespace suites {

// The backup program: a set written and restored on the large file, beside a plain cp of it, and
// the paints of the progress window during a backup (on copies).
int backupBench(int argc, char** argv);

// Saving a batch of 500 collections, a header and a money row each, on a copy.
int batchBench(int argc, char** argv);

// The cash book of the busiest book over the last and the first year, logic and window.
int booksBench(int argc, char** argv);

// The bulk-edit grids (open, save all ticked on a copy), the nine customer extractions and the
// label preview of every customer.
int bulkBench(int argc, char** argv);

// Two and four clerks saving sales of one date to customers of their own at once, each on an
// attachment of his own to a private server as the shop's account: saves refused, conflicts met,
// the 90th percentile of the saves' times.
int clerksBench(int argc, char** argv);

// The stock-cost and cash item reports' reads on a copy of the large file.
int costBench(int argc, char** argv);

// The customer window and search on every customer, and the busiest customer's delete and
// hand-over on a copy.
int customerBench(int argc, char** argv);

// Saving a deal of 50 lines (embedded, and through a server when one is named), looking a save
// up after a lost commit reply, and opening a three-part deal in the deal form, on copies.
int dealBench(int argc, char** argv);

// The deal and settlement imports of 10,000 rows: reading the sheet and writing on copies, timed
// apart.
int dealImportBench(int argc, char** argv);

// The electronic batch: 2,000 rows sent through the SmileEDI stand-in without pause, with and
// without the per-row commits, on copies.
int einvoiceBatchBench(int argc, char** argv);

// The electronic invoice: opening a form from a 50-line deal, building both documents, and one
// issue through the Hiworks stand-in with its recording, on a copy.
int einvoiceBench(int argc, char** argv);

// Merging the busiest employee on a copy, and the next product code.
int employeeBench(int argc, char** argv);

// Deleting the first five years of the large file, on a copy.
int eraseBench(int argc, char** argv);

// Estimates: the list of a year, a document's lines, saving 100 lines and the print preview.
int estimateBench(int argc, char** argv);

// The grid: a million records with their footer, and a hundred thousand rows to a workbook.
int gridBench(int argc, char** argv);

// The product and book imports of 10,000 rows (on copies) and the product export in the import
// layout.
int importBench(int argc, char** argv);

// Opening the paper tax invoice form from a 50-line deal and saving an invoice, on copies.
int invoiceBench(int argc, char** argv);

// The invoice lists of a year, a chosen invoice's lines and the deal-line picker (on a copy).
int invoiceListBench(int argc, char** argv);

// The four paper invoice reports over the busiest year, on a kept copy with the generated
// invoices.
int invoiceReportBench(int argc, char** argv);

// The journals, amount totals, invoice, cash item and daily summary reports and the import-layout
// export on the large file.
int journalBench(int argc, char** argv);

// The customer ledger of the busiest customer over every year and a month, the customer list and
// search, a header's detail and the 상세 workbooks of both ledgers, on an indexed copy.
int ledgerBench(int argc, char** argv);

// Statements from the ledgers: the batch list and issue of the busiest month, the selection
// window's reads and the single statement of a group, on a copy.
int ledgerStatementBench(int argc, char** argv);

// The product list and search, the previous price and history, and merge and delete on a copy.
int productBench(int argc, char** argv);

// The query benchmarks on the large data file.
int queryBench(int argc, char** argv);

// The deal line reports: a year's 조회 per window and the subject finder, on the large file.
int reportBench(int argc, char** argv);

// A statement of 200 lines (document, sheets, first preview page) and the balance before the
// busiest customer's oldest deal, on a copy.
int statementBench(int argc, char** argv);

// The stock and balance windows and the daily work report on a copy of the large file.
int stockBench(int argc, char** argv);

// Upgrading the ten-year file written in the older schema (made once beside it), copy and
// verification included, on a fresh copy each time.
int upgradeBench(int argc, char** argv);

}  // namespace suites
