#pragma once
// The SQL of the customer table and of what points at a customer: the new row and the edit with
// every text cut to its column, the duplicate-code check, the active/closed switch, the delete
// with its three choices and the hand-over of a customer's deals to another employee. No
// widgets: the customer window and its delete dialog call it. The write statements run inside
// dbmdl_f->write().

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "common/entry/MasterEntry.h"
#include "common/lookup/CustomerQuery.h"

class Tdbmdl_f;

namespace masterdata {

// The width of cu_code in code-page bytes.
inline constexpr int kCustomerCodeBytes = 20;

// What the entry panel holds.
struct CustomerEntry {
    QString code, nick, name, daepyo, saupcode, subcode, uptae, jongmok;
    QString cpost, cadd1, cadd2, tel1, tel2, fax;
    QString cudamdang, handphon, email, cudamdang2, handphon2, email2;
    QString clas = QStringLiteral("A"), tax = QStringLiteral("I"), gubun = QStringLiteral("O");
    double won = 0, safewon = 0;
    QString date;  // "yyyy-mm-dd"
    QString memo;
    int da_no = 0, bo_no = 0;
    QString daname, boname;  // as shown, for a refusal that names one deleted meanwhile

    // The typed texts, for the code-page check before a save.
    QStringList texts() const;
    // The same entry with every text cut to its column's width in code-page bytes.
    CustomerEntry cut() const;
};

// What a customer is named on, counted before a delete.
struct CustomerLinks {
    int deals = 0, estimates = 0, orders = 0;
    bool any() const { return deals + estimates + orders > 0; }
};

class CustomerStore {
  public:
    explicit CustomerStore(Tdbmdl_f* dm) : dm_(dm) {}

    // The list of the window: state x search field x order, the employee filter of the user.
    std::vector<customerlookup::Row> list(const customerlookup::Query& q) const;
    std::optional<customerlookup::Row> read(int no) const;

    // Inside write(): on the write transaction. True when a customer has the code as it will be
    // stored (cut to its width).
    bool codeTaken(const QString& code) const;
    // Stores a new active customer; its present balance starts at its opening balance. Returns
    // the new cu_no.
    int insert(const CustomerEntry& e) const;
    // Writes the panel's columns; never cu_nowwon or cu_inout (the database moves the present
    // balance by the change of the opening balance).
    void update(int no, const CustomerEntry& e) const;
    void setInout(int no, const QString& inout) const;
    CustomerLinks links(int no) const;
    // Deletes the customer alone.
    void deleteRow(int no) const;
    // "모두": the customer with its deal, estimate and order headers; the database takes their
    // lines, settlement rows and stock and book movements with them.
    void deleteWithHistory(int no) const;
    // "거래처만": every row that names the customer keeps its text copies and gets number 0.
    void deleteKeepHistory(int no) const;
    // Gives every deal header and goods line of the customer the employee daNo with his code and
    // name as stored (0 and empty texts when he does not exist).
    void reassignDeals(int no, int daNo) const;

  private:
    Tdbmdl_f* dm_;
};

// The save of the entry panel as the entry controller runs it: required fields, rights, the
// code page, then in one write transaction the duplicate check (only for a new customer or a
// changed code), the write, and when the employee changed the question whether his deals go with
// him. newNo receives the key of a new customer, read back by the insert itself.
struct CustomerSaveInput {
    CustomerEntry entry;
    bool isNew = true;
    int no = 0;            // the customer being changed
    QString originalCode;  // its code when it was selected
    int daOldNo = 0;       // its employee as stored
};
// The customer table as the customer window writes it, each column with its caption, for the
// comparison of an edit with the record as it was loaded.
const data::MasterTable& customerTable();

masterentry::SaveSteps customerSaveSteps(const CustomerStore& store, const CustomerSaveInput& in,
                                         int* newNo);
QString duplicateMessage();
QString reassignQuestion(const QString& nick);

}  // namespace masterdata
