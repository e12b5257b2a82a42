#pragma once
// The postal-code lookup: searches the two address databases beside the program (road-name and
// lot-number addresses) and writes the chosen postcode and first address line into the form that
// asked for it. The asking form is named by the caller tag ch; each such form implements
// PostalTarget and registers itself under its tag while it exists.

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Tdbmdl_f;

namespace ui {
class GridView;
}

namespace db {
class Database;
class Query;
class Transaction;
}  // namespace db

// A form with a postcode box and two address lines.
class PostalTarget {
  public:
    virtual ~PostalTarget() = default;
    // Puts the postcode and the first address line in and focuses the second address line.
    virtual void setPostalAddress(const QString& postcode, const QString& address1) = 0;
};

namespace postal {

// The forms by caller tag: "1" customer form, "3" settings editor, "5" customer ledger, "7"
// direct-mail list. A form registers itself while it exists; unregister only removes the same
// target, so a newer form of the tag is kept.
void registerTarget(const QString& ch, PostalTarget* target);
void unregisterTarget(const QString& ch, PostalTarget* target);
PostalTarget* target(const QString& ch);

// The two address databases, by file name below the installation folder.
QString lotDatabasePath();   // data/post.idb, table post
QString roadDatabasePath();  // data/sZipCode.idb, table zipcode

// The search statement of a tab and a field index (the items of cmb_find / cmb_Nfind); the
// search text is bound to :n1 with "%" on both sides.
QString lotSearchSql(int field);
QString roadSearchSql(int field);
// The width in code-page bytes of the column a search field looks in.
int lotSearchBytes(int field);
int roadSearchBytes(int field);

// The first address line of a lot-number row: province and city, then town, village and building
// where they are not blank. Fixed-width padding is trimmed.
QString lotAddress(const QString& zDo, const QString& zSi, const QString& zDong, const QString& zLi,
                   const QString& zBilding);
// The first address line of a road-name row: province, district and road.
QString roadAddress(const QString& sido, const QString& gu, const QString& doro);

}  // namespace postal

class Tpost_f : public QDialog {
    Q_OBJECT
  public:
    explicit Tpost_f(QWidget* parent = nullptr);
    ~Tpost_f() override;

    QTabWidget* PageControl1;
    QWidget* TabSheet1;  // "도로명 주소"
    QWidget* TabSheet2;  // "지번 주소"
    QComboBox* cmb_Nfind;
    QLineEdit* edt_Nfind;
    QPushButton* btn_Nfind;
    QPushButton* btn_Nchoo;
    QPushButton* btn_Next;
    // The found rows, shown through the grid's model: an empty search finds the whole table.
    ui::GridView* NGrid;
    QComboBox* cmb_find;
    QLineEdit* edt_find;
    QPushButton* btn_find;
    QPushButton* btn_choo;
    QPushButton* btn_ext;
    ui::GridView* Grid;

    void FormShow();
    void btn_NfindClick();
    void btn_findClick();
    void PickRoadAddress();
    void PickLotAddress();

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void search(db::Database* database, db::Query* query, const QString& sql, const QString& find,
                int columnBytes, ui::GridView* grid, const QStringList& columns,
                const QString& notConnected);
    void deliver(const QString& postcode, const QString& address1);
    void disconnectAll();

    Tdbmdl_f* dm_;
    bool shown_ = false;
};

extern Tpost_f* post_f;
