#pragma once
#include <QHash>
// 견적/수주서 관리 and its twin 발주서 관리: the documents of a period with the lines of the
// focused one, their entry and deletion, the grid's export and print, and the conversion of
// ticked lines into a sale or purchase. Every command acts on the document focused in the upper
// grid, whose lines the lower grid shows; a reload or delete leaves none chosen.

#include <QString>
#include <QWidget>

#include "common/deal/DealContracts.h"
#include "common/window/RefreshableList.h"
#include "estimates/EstimateDraft.h"

class PeriodShortcutPanel;
class QLabel;
class QPushButton;

namespace ui {
class GridView;
}

class EstimateList : public QWidget,
                     public deal::DealOpener,
                     public deal::DealSourceLines,
                     public RefreshableList {
    Q_OBJECT
  public:
    EstimateList(estimates::DocKind kind, QWidget* parent);
    ~EstimateList() override;

    QLabel* Label18;
    QPushButton *btn_mae, *btn_prt, *btn_excel, *btn_ext;
    QPushButton *btn_ins, *btn_edt, *btn_del, *btn_help;
    PeriodShortcutPanel* period;
    QPushButton* btn_view;
    ui::GridView *Grid1, *Grid2;
    QPushButton *btn_selectall, *btn_selectno;

    // The document whose lines the lower grid shows: "yes" once one is chosen.
    QString cl = QStringLiteral("no");
    int SelLine = -1;
    int SelectNO = 0;
    QString shownStamp_;  // the chosen document as its lines were shown, which a delete claims
    QHash<int, QString> listed_;  // each listed document's header version, by number
    int cu_no = 0;

    estimates::DocKind kind() const { return kind_; }

    void db_refresh();
    void chooseRow(int record);
    void ac_newExecute();
    void ac_edtExecute();
    void ac_delExecute();
    void ac_maeExecute();
    void ac_excelExecute();
    void ac_printExecute();
    void selectAll(bool ticked);

    // The deal form's hooks: re-read after its save, and the ticked lines to take over.
    void WriteContentsToGrid() override { db_refresh(); }
    QList<deal::DealSourceLine> tickedLines() override;
    void refreshList() override { db_refresh(); }

  private:
    QString tag() const;
    QString word() const;  // 견적서 or 발주서
    void clearChoice();
    void buildGrids();
    void openForm(bool edit);
    estimates::DocKind kind_;
};

class TEstimateManagement_f : public EstimateList {
    Q_OBJECT
  public:
    explicit TEstimateManagement_f(QWidget* parent = nullptr);
    ~TEstimateManagement_f() override;
};

class TOrderManagement_f : public EstimateList {
    Q_OBJECT
  public:
    explicit TOrderManagement_f(QWidget* parent = nullptr);
    ~TOrderManagement_f() override;
};

extern TEstimateManagement_f* EstimateManagement_f;
extern TOrderManagement_f* OrderManagement_f;

namespace estimates {
// The state word the lists show: "N" 안함, "M" 일부, "Y" 매출 (a purchase order: 매입).
QString stateWord(const QString& state, DocKind kind);
}  // namespace estimates
