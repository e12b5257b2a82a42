#pragma once
// What the two bulk-edit windows share: the heading, the editable banded grid with its
// changed-row tick column and layout file, "취소닫기" and "완료닫기", and the finish: check the
// ticked rows, write them in one go, refresh the list that opened the window and close. A check
// that fails focuses the row; a write that fails says so and keeps the window with its edits.
// Closed any other way with edited rows, it asks first.

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "masterdata/BulkEdit.h"
#include "platform/ui/CellStyle.h"
#include "platform/ui/NumberFormat.h"

class QLabel;
class QPushButton;

namespace ui {
class GridView;
class GridData;
}  // namespace ui

class BulkEditWindow : public QDialog {
    Q_OBJECT
  public:
    QLabel* lab_title;
    QPushButton *ac_close, *ac_ext;

    // Refreshes the list window that opened this one; set to that window's refresh when the
    // opener is known, replaceable (tests count the calls).
    std::function<void()> refreshOpener;

    // "완료닫기": check, write, refresh the opener, close.
    void ac_extExecute();
    // Esc, the title bar's X and 취소닫기: edited rows not yet written go only when the user
    // says so.
    void reject() override;
    // The file name of the grid's layout ("CustomerNameEdit1").
    const QString& layoutName() const { return layoutName_; }

  protected:
    BulkEditWindow(QWidget* parent, const QString& heading, const QString& layoutName,
                   const QString& extCaption);

    ui::GridView* view() const { return grid_; }
    ui::GridData& data() const;
    void setGrid(ui::GridView* grid);

    // Column builders. Every column goes into the band given (-1: no band, hidden).
    int band(const char* name, const QString& caption);
    int flagColumn(const QString& prefix);
    int keyColumn(const QString& name);
    // The key column of the rows' own records (a customer's cu_no).
    int rowKeyColumn(const QString& name);
    int textColumn(const QString& name, const QString& caption, int band, int width,
                   bool editable = true);
    int listColumn(const QString& name, const QString& caption, int band, int width,
                   const QStringList& captions, const QStringList& letters);
    int numberColumn(const QString& name, const QString& caption, int band, int width,
                     const ui::NumberFormat& format);
    // A number cell read for the write: a cleared cell is 0.
    double numberOf(int record, int column) const;
    const QString& textOf(int record, int column) const;

    // The window's rules for the ticked records, in record order.
    virtual std::optional<bulkedit::Problem> check(const std::vector<int>& records) const = 0;
    virtual void save(const std::vector<int>& records) = 0;

    // At show: the layout file, then the rows.
    void showEvent(QShowEvent* e) override;
    virtual void fill() = 0;

    // The written columns of the loaded rows as stored: a save writes a row only while they
    // stand so.
    bulkedit::AsLoaded asLoaded_;

  private:
    void focusRecordEvenIfFiltered(int record);

    // A ticked row another user deleted since the grid was read: its tick goes, so that the
    // other rows can be saved; the user is told.
    void dropDeletedRow(const data::StaleRecord& stale);

    QString layoutName_;
    ui::GridView* grid_ = nullptr;
    int rowKey_ = -1;
    ui::CellStyle checkedStyle_;
    bool shown_ = false;
};

namespace bulkedit {
// The number format of a decimals preference ("0" to "3"; anything else whole numbers).
ui::NumberFormat decimalsFormat(const QString& decimals);
}  // namespace bulkedit
