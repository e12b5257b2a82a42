#pragma once
// An entry grid for the editing tests: a text, a number, a read-only price, an amount, a VAT kind
// list, and an employee looked up by code or name from a pick list laid out as the data module's
// PersonData1 (two employees share a name), with the employee number hidden.

#include <memory>

#include "platform/db/MemTable.h"
#include "platform/ui/GridData.h"

namespace testsupport {

struct GridEditSample {
    enum Col { Name, Qty, Price, Amount, Vat, DaCode, DaName, DaNo };

    std::unique_ptr<db::MemTable> people = std::make_unique<db::MemTable>();

    GridEditSample() {
        people->setObjectName(QStringLiteral("PersonData1"));
        people->setFields({{QStringLiteral("m_dano"), QMetaType::Int, 0},
                           {QStringLiteral("m_dacode"), QMetaType::QString, 20},
                           {QStringLiteral("m_daname"), QMetaType::QString, 30}});
        people->open();
        people->append({1, QStringLiteral("A01"), QStringLiteral("김영업")});
        people->append({2, QStringLiteral("A02"), QStringLiteral("이관리")});
        people->append({3, QStringLiteral("B01"), QStringLiteral("김영업")});
    }

    void design(ui::GridData& d) const {
        auto add = [&](const char* name, const char* caption, ui::CellEditor editor,
                       int decimals = -1, int width = 80) {
            ui::GridColumn c;
            c.name = QString::fromLatin1(name);
            c.caption = QString::fromUtf8(caption);
            c.editor = editor;
            c.width = width;
            if (decimals >= 0) {
                c.numeric = true;
                c.alignment = Qt::AlignRight | Qt::AlignVCenter;
                c.format = ui::NumberFormat::fixed({}, decimals);
            }
            return d.addColumn(c);
        };
        add("cxGrid1TV1name", "품명", ui::CellEditor::Text, -1, 150);
        d.column(Name).maxLength = 10;
        add("cxGrid1TV1qty", "수량", ui::CellEditor::Number, 2);
        add("cxGrid1TV1price", "단가", ui::CellEditor::None, 0);
        add("cxGrid1TV1amount", "금액", ui::CellEditor::Money, 0);
        add("cxGrid1TV1vat", "과세구분", ui::CellEditor::List);
        // The letters are this test's own; the grid knows nothing of VAT.
        d.column(Vat).listItems = {{QStringLiteral("과세"), QStringLiteral("I")},
                                   {QStringLiteral("영세"), QStringLiteral("Z")},
                                   {QStringLiteral("면세"), QStringLiteral("E")}};
        add("cxGrid1TV1dacode", "담당코드", ui::CellEditor::None);
        add("cxGrid1TV1daname", "담당자", ui::CellEditor::None, -1, 100);
        ui::GridColumn no{QStringLiteral("cxGrid1TV1dano"), QStringLiteral("dano"), true};
        no.visible = no.customisable = false;
        d.addColumn(no);
        d.addLookup({people.get(), QStringLiteral("m_dano"), QStringLiteral("m_dacode"),
                     QStringLiteral("m_daname"), DaNo, DaCode, DaName});
        d.setFooterSummaries({{Qty, ui::SummaryKind::Sum}, {Amount, ui::SummaryKind::Sum}});
        d.setGroupSummaries({{Amount, ui::SummaryKind::Sum}});
    }

    // Row i: name "품목 i", quantity i % 10 + 1, price 1000, amount quantity x 1000, VAT kind
    // I or E, employee A01.
    static void fill(ui::GridData& d, int n) {
        d.beginUpdate();
        d.setRecordCount(0);
        for (int i = 0; i < n; ++i) {
            const int r = d.appendRecord();
            d.setText(r, Name, QStringLiteral("품목 %1").arg(i));
            d.setNumber(r, Qty, i % 10 + 1);
            d.setNumber(r, Price, 1000);
            d.setNumber(r, Amount, (i % 10 + 1) * 1000);
            d.setText(r, Vat, i % 3 ? QStringLiteral("I") : QStringLiteral("E"));
            d.setNumber(r, DaNo, 1);
            d.setText(r, DaCode, QStringLiteral("A01"));
            d.setText(r, DaName, QStringLiteral("김영업"));
        }
        d.endUpdate();
    }
};

}  // namespace testsupport
