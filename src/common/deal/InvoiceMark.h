#pragma once
// The mark an invoice leaves on the deal headers it covers (cs_tax = "Y"), written by the paper
// invoice save and by the single and batch electronic issues alike. A deal form that handed its
// deal to the invoice listens (data::HandBack) and follows the stamps the mark moved.

#include <QList>

#include "common/data/AsLoaded.h"

class Tdbmdl_f;

namespace deal {

// The tables of a saved deal header: maechul_sum with its goods lines and money rows.
const data::DocumentTables& headerTables();

// Inside a write of dm: marks the headers, each once, in ascending number (the order of every
// save). A number of no header marks nothing. While a deal form listens, each header's lock is
// taken first and its stamps before and after the mark are handed back; otherwise a few dozen
// headers go in one statement, for a server's sake.
void markInvoiced(Tdbmdl_f& dm, QList<int> headers);

}  // namespace deal
