#include "common/entry/MasterFrame.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/PrintPreview.h"
#include "platform/ui/MessageBox.h"

namespace masterentry {

print::PrintedDocument listDocument(const ui::GridData& grid, TPrintStyle& style,
                                    const QString& title) {
    style.footerCenter = settingsrow::text(dbmdl_f, QStringLiteral("my_name"));
    return printpreview::gridDocument(grid, style, title, {}, style.page);
}

void printList(const ui::GridData& grid, TPrintStyle* style, const QString& title,
               QWidget* parent) {
    if (!reportright::mayReport(reportright::Tell::Information)) return;
    if (!style) return;
    printpreview::GridPrint(grid, *style, title,
                            settingsrow::text(dbmdl_f, QStringLiteral("my_name")), {}, parent);
}

void exportScreen(const ui::GridData& grid, const QString& title, reportright::Tell how) {
    if (!reportright::mayReport(how)) return;
    gridexport::GridExcelExport(grid, title);
}

void wireSearch(QLineEdit* box, QPushButton* find, QPushButton* all, QObject* context,
                const std::function<void()>& search, const std::function<void()>& listAll) {
    QObject::connect(find, &QPushButton::clicked, context, search);
    QObject::connect(all, &QPushButton::clicked, context, listAll);
    QObject::connect(box, &QLineEdit::returnPressed, context, search);
}

ListBinding* bindList(ui::GridView* grid, int keyColumn, const MasterEntry& entry,
                      ListBinding::Panel panel, QWidget* window,
                      const std::function<void()>& edit) {
    auto* rows = new ListBinding(grid, keyColumn, entry, std::move(panel), window);
    QObject::connect(grid->treeView(), &QTreeView::doubleClicked, window,
                     [grid, rows, edit](const QModelIndex&) {
                         rows->settle();
                         if (grid->currentRecord() >= 0) edit();
                     });
    return rows;
}

bool confirmDelete(const QString& name, const QString& nounWithParticle) {
    return ui::confirm(deleteQuestion(name, nounWithParticle));
}

void removeRow(ui::GridData& g, int record) {
    if (record < 0 || record >= g.recordCount()) return;
    // The rows after it are copied down one.
    g.beginUpdate();
    for (int i = record; i + 1 < g.recordCount(); ++i)
        for (int c = 0; c < g.columnCount(); ++c) g.setValue(i, c, g.value(i + 1, c));
    g.setRecordCount(g.recordCount() - 1);
    g.endUpdate();
}

}  // namespace masterentry
