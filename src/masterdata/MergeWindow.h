#pragma once
// The frame of the merge dialogs (employees, products): the head with 닫기; the record merged away
// on the left and the one that remains on the right, each picked through the window's search
// (Enter in its search box, or the box's ... button); 병합 between them. Typing over a picked
// side's search box lets go of its record.
//
// A picked side is read as stored, and its boxes show what was read: 병합 compares each record,
// under its lock and in the merge's own write, with the record as read here (RowAsLoaded.h), so
// that a merge never folds away or into a record another user changed or deleted meanwhile. A
// refused merge reads both sides again.

#include <QDialog>
#include <QString>
#include <vector>

#include "common/data/RowAsLoaded.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

class MergeWindow : public QDialog {
    Q_OBJECT
  public:
    QPushButton *ac_right = nullptr, *ac_ext = nullptr;
    int NoDelete = 0;
    int NoRemain = 0;

    virtual void ac_rightExecute() = 0;
    // Both sides empty, nothing picked.
    void Clear();

    // The records as the sides were picked (the record merged away, the one that remains).
    const data::RowAsLoaded& loadedDelete() const { return sides_[0].loaded; }
    const data::RowAsLoaded& loadedRemain() const { return sides_[1].loaded; }

  protected:
    struct Box {
        QLineEdit*& into;  // the window's own pointer, set here
        const char* name;
        QString caption;
        int maxLength;
        const char* column;  // the column of the sides' tables the box shows
    };
    struct Side {
        QString caption;
        QString tag;  // the caller tag the side's search answers to
        std::vector<Box> boxes;
    };
    // searchWindow: the class of the search window that picks a side. merged, remaining: the
    // columns each side's record is compared by (every written column of the record merged
    // away, as its delete compares; those of the remaining record the merge shows and copies).
    MergeWindow(QWidget* parent, const QString& head, const QString& searchWindow,
                const data::MasterTable& merged, const data::MasterTable& remaining);
    // Adds the sides, 병합 between them; the box at `search` on each side opens the search.
    void addSides(const Side& merged, const Side& remaining, int search);
    // Opens the search for the side of `tag` ("...D" or "...R"), with the text typed.
    void find(const QString& tag, const QString& text);
    bool eventFilter(QObject* o, QEvent* e) override;

    // A side picked through the search (0: the record merged away, 1: the one that remains):
    // record `no` read as stored into its boxes. One another user deleted since the search
    // listed it is told (named `name`) and leaves the side empty.
    void pick(int side, int no, const QString& name);
    // Before 병합: a side whose number was set without a pick is read now. False when a side's
    // record is gone (told, the side emptied) or could not be read (told).
    bool loadSides();
    // After 병합 was refused: both sides read again as now stored; a side whose record is gone
    // is emptied.
    void reloadSides();

    QVBoxLayout* column_;

  private:
    struct SearchBox {
        QLineEdit* box;
        QString tag;
    };
    struct Picked {
        const data::MasterTable* table;
        std::vector<std::pair<QLineEdit*, QString>> boxes;  // a box and the column it shows
        data::RowAsLoaded loaded;
    };
    QWidget* side(const Side& s, int search, Picked& into);
    int& number(int side) { return side == 0 ? NoDelete : NoRemain; }
    // Reads record `no` into side `side`; false when it is not stored. May throw.
    bool read(int side, int no);
    void empty(int side);
    std::vector<SearchBox> searchBoxes_;
    Picked sides_[2];
    QString searchWindow_;
    bool merging_ = false;
};
