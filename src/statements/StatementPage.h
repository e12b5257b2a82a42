#pragma once
// The printed statement page. Each form is one table of elements placed in layout pixels
// (96 to the inch, 1 px = 25.4/96 mm) from the top-left corner of the printable area, and a
// sheet is composed directly as one print::PrintedPage: a page header, its rows and a footer as
// tall as these (161 + 15x16 + 647 px, 198 + 45x16 + 132 px) would not fit the bands of the
// banded engine between the margins, which would push the footer onto a sheet of its own.
//
// Roles tell what pre-printed paper already carries: on "나용지" the printer pass leaves out the
// frame and the captions, on "다용지" the business's own data as well (turned white); the
// preview always shows the whole form.

#include <QColor>
#include <QPageLayout>
#include <QString>
#include <vector>

#include "platform/print/PrintOut.h"
#include "statements/StatementPaginator.h"

namespace statements {

constexpr double kMmPerPx = 25.4 / 96.0;

enum class Role {
    Frame,     // boxes and lines
    Caption,   // fixed texts: titles, copy names, block and column captions
    Business,  // the business's data (the left block, the right one on the purchase side)
    Customer,  // the customer's data
    Data,      // everything else the statement fills in
    Stamp,
};

enum class Field {
    None,
    Date,
    DaName,
    Saup,
    Name,
    Daepyo,
    Add1,
    Add2,
    Uptae,
    Jongmok,
    Tel,
    Message1,
    Message2,
    Message3,
    Ip,
    Hap,
    Misu,
    Hyun,
    PageSum,
    PageVat,
    PageNumber,
    PageCount,
    RowNo,
    RowName,
    RowSu,
    RowDan,
    RowAmount,
    RowVat,
};

struct Element {
    Role role = Role::Caption;
    enum class Kind { Text, Box, Line, DottedLine, Picture } kind = Kind::Text;
    double x = 0, y = 0, w = 0, h = 0;  // layout pixels; a line runs from (x, y) to (x+w, y+h)
    QString text;                       // a fixed text
    Field field = Field::None;
    int row = 0;  // the row of a row field, 0-based on the page
    double pt = 9;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color = Qt::black;
    double penPx = 1;
    double swapX = 0;  // a customer field: where it moves on the purchase side
    int copy = 0;      // 0 the first copy on the sheet, 1 the second
};

struct StatementLayout {
    QString formName;  // "Tmyungse5_f", "Tmyungse2_f"
    int perPage = 15;
    double heightPx = 0;  // from the top margin to the end of the footer
    std::vector<Element> elements;
};

// The two-copy form (supplier's copy in red above, receiver's copy in navy below, 15 rows) and
// the one-copy form (receiver's copy, 45 rows).
const StatementLayout& twoCopyLayout();
const StatementLayout& oneCopyLayout();

// The sheet: A4 portrait with the statement's margins (right 10 mm).
QPageLayout statementPageLayout(const StatementDocument& doc);

// One sheet of a statement.
print::PrintedPage composePage(const StatementLayout& layout, const StatementDocument& doc,
                               const StatementPageRows& rows, int pageNumber,
                               const QString& pageCount, print::Pass pass, const QPageLayout& page);

// Every sheet of a statement, for a page (its margins give the origin) and a pass.
print::PrintedDocument composeStatement(const StatementLayout& layout, const StatementDocument& doc,
                                        const QPageLayout& page, print::Pass pass);

}  // namespace statements
