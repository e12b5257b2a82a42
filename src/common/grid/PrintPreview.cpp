/*
 * Builds a printable document from a grid and shows it in a modal preview. GridPrint() makes its
 * checks first, then hands showPreview() a function instead of a finished document, so that
 * gridDocument() can lay the grid out for whatever page the dialog passes.
 */
#include "common/grid/PrintPreview.h"

#include "common/program/ProgramState.h"
#include "common/program/ReportRight.h"
#include "platform/print/GridPrint.h"
#include "platform/print/PreviewDialog.h"
#include "platform/ui/GridData.h"
#include "platform/ui/MessageBox.h"

namespace printpreview {

namespace {
QFont gulim9() {
    QFont f(QStringLiteral("굴림"));
    f.setPointSizeF(9);
    return f;
}
}  // namespace

print::PageStyle pageStyle(const TPrintStyle& style, const QString& headerCenter) {
    print::PageStyle s;
    s.page = style.page;
    // Converts the margins to millimetres, the unit of the header and footer heights set next.
    s.page.setUnits(QPageLayout::Millimeter);
    s.headerMm = style.headerMm;
    s.footerMm = style.footerMm;
    s.headerCenter = headerCenter;
    s.footerLeft = style.footerLeft;
    s.footerCenter = style.footerCenter;
    s.footerRight = style.footerRight;
    s.headerFont = style.pageHeaderFont;
    s.footerFont = gulim9();
    return s;
}

void showPreview(const std::function<print::PrintedDocument(const QPageLayout&)>& layout,
                 const QPageLayout& page, QWidget* parent) {
    print::PreviewDialog dlg(layout, page, parent);
    dlg.setWindowTitle(QStringLiteral("미리보기"));
    ui::runModal(&dlg);
}

print::PrintedDocument gridDocument(const ui::GridData& grid, const TPrintStyle& style,
                                    const QString& title, const QStringList& titleLines,
                                    const QPageLayout& page) {
    print::PageStyle s = pageStyle(style, title);
    // Replaces the page pageStyle() has just copied from the style; without this the page asked
    // for would be ignored.
    s.page = page;
    print::GridPrintOptions o;
    o.titleLines = titleLines;
    o.titleFont = gulim9();
    o.font = gulim9();
    return print::printGrid(grid, s, o);
}

bool GridPrint(const ui::GridData& grid, TPrintStyle& style, const QString& title,
               const QString& businessName, const QStringList& titleLines, QWidget* parent) {
    if (!reportright::mayReport(reportright::Tell::Error)) return false;
    if (grid.isCutShort()) {
        ui::error(ui::GridData::cutShortText());
        return false;
    }
    // Written before the copy below is taken, so the caller's style and this preview both carry
    // the name.
    style.footerCenter = businessName;
    const TPrintStyle s = style;
    // The grid is captured by reference, which holds because showPreview() returns only after the
    // modal dialog has closed. The style and the texts are copies.
    showPreview(
        [&grid, s, title, titleLines](const QPageLayout& page) {
            return gridDocument(grid, s, title, titleLines, page);
        },
        style.page, parent);
    return true;
}

}  // namespace printpreview
