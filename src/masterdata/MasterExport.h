#pragma once
// The master lists in the layout the spreadsheet imports read back (products, product groups,
// cash-book items), and the import templates: a header row over the layout's columns, made in
// the installation's exceldata folder when it is missing there.

#include <QString>
#include <QStringList>
#include <vector>

#include "masterdata/AccountTitleStore.h"
#include "masterdata/MasterImport.h"
#include "masterdata/ProductGroupStore.h"
#include "masterdata/ProductStore.h"
#include "platform/sheet/CellSheet.h"

namespace masterdata {

// <installation>/exceldata, where the templates lie and the open-file dialog starts.
QString exceldataFolder();
// The template of a profile, written (header row only) when it does not exist yet, or when the
// file there holds its header row alone (nothing was typed into it: an earlier version's
// template is replaced); a template with rows is the shop's and is kept. Its text columns are
// formatted as text, so that the codes, numbers, postcodes and phones typed into them keep
// their leading zeros. A template kept with rows whose text columns hold no text cell (one an
// earlier version made, typed into under it) sets keptNote: its name, and that the file, renamed
// or moved away, is written anew with text columns.
QString ensureTemplate(const masterimport::Profile& profile, QString* keptNote = nullptr);
// Whether a column of a profile holds text in its template: every text column but the date,
// and the codes that link another table.
bool isTextColumn(const masterimport::Profile& profile, int column);
// The header row of a template: the layout's captions, numeric ones with their rule.
QStringList templateHeaders(const masterimport::Profile& profile);

// Products: 19 columns, the first 17 the import layout; priceCaptions are the six grade
// captions of the settings row (ki_price_a .. ki_price_f).
std::vector<sheet::CellRow> productSheet(const std::vector<ProductRow>& rows,
                                         const QStringList& priceCaptions);
std::vector<sheet::CellRow> productGroupSheet(const std::vector<ProductGroupRow>& rows);
std::vector<sheet::CellRow> accountTitleSheet(const std::vector<AccountTitleRow>& rows);

// The command 가져오기용 of a list window: refused without the report right ("출력 권한이
// 없습니다."), else the rows handed to the user as a new workbook titled with the window's title.
// A failure is shown in Korean. True when the workbook was handed over.
bool exportForImport(const QString& title, const std::vector<sheet::CellRow>& rows);

}  // namespace masterdata
