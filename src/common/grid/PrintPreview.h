#pragma once
// The print preview every grid print opens, and the print of a report window's grid: the right
// check, the landscape page style with the window title above and the business name below, the
// title lines, and the preview shown modally.

#include <QPageLayout>
#include <QStringList>
#include <functional>

#include "common/grid/PrintStyles.h"
#include "platform/print/PrintEngine.h"

class QWidget;

namespace ui {
class GridData;
}

namespace printpreview {

// The page style of the engine for a shared print style, with the window title at the centre of
// the page header.
print::PageStyle pageStyle(const TPrintStyle& style, const QString& headerCenter = QString());

// Shows the preview modally (through ui::runModal); layout lays the document out for a page.
void showPreview(const std::function<print::PrintedDocument(const QPageLayout&)>& layout,
                 const QPageLayout& page, QWidget* parent = nullptr);

// The print of a report grid. Refuses with "출력 권한이 없습니다." without the right. The style's
// footer centre takes the business name (and keeps it until the next print). False when refused.
bool GridPrint(const ui::GridData& grid, TPrintStyle& style, const QString& title,
               const QString& businessName, const QStringList& titleLines,
               QWidget* parent = nullptr);

// The document GridPrint previews, for a page.
print::PrintedDocument gridDocument(const ui::GridData& grid, const TPrintStyle& style,
                                    const QString& title, const QStringList& titleLines,
                                    const QPageLayout& page);

}  // namespace printpreview
