#pragma once
// The customer list in the customer import layout: 28 columns the import reads back, then the
// employee's and the book's names and the present balance for reading only.

#include <QString>
#include <QStringList>
#include <vector>

#include "common/lookup/CustomerQuery.h"

namespace masterdata {

QStringList importLayoutHeaders();  // the 31 headers of row 1
// Writes the listed rows; codes are texts (leading zeros kept), balances numbers. Throws
// std::runtime_error with a Korean message.
void exportImportLayout(const std::vector<customerlookup::Row>& rows, const QString& path);

}  // namespace masterdata
