#pragma once
// The SQL of the employee table (damdang) and of what points at an employee: the list and its
// search, one employee's row, the new row and the edit, the retire toggle, the last-administrator
// rule, and the delete and the merge with their effects on deals, settlements, estimates, orders
// and customers. No widgets: the employee form and its dialogs call it.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Tdbmdl_f;

namespace data {
struct MasterTable;
struct RowAsLoaded;
}  // namespace data

namespace db {
class Transaction;
}

namespace masterdata {

// The rights panel: the type and the eight rights.
struct EmployeeRights {
    bool rightsUser = false;  // da_type "U"; otherwise "A"
    bool ins = true, edit = true, report = true;
    bool deal = true, acount = true, estimate = true, management = true;
    bool viewAll = true;  // da_view "Y"
    bool operator==(const EmployeeRights&) const = default;

    // The presets of the two type radios.
    static EmployeeRights administrator();
    static EmployeeRights rightsUserPreset();
};

struct EmployeeRow {
    int no = 0;
    QString code, name, tel, hand, email;
    QString inout, belong;  // trimmed letters
    QString type;           // da_type as stored, trimmed
    EmployeeRights rights;
    // The list's 프로그램권한 word.
    QString typeWord() const;
};

enum class EmployeeView { In, Out, All };  // 입사자, 퇴사자, 모두
enum class EmployeeSearch { Name, Code };  // 사원명으로, 코드로

// Column widths in code-page bytes.
inline constexpr int kCodeBytes = 20, kNameBytes = 30, kTelBytes = 30, kHandBytes = 30,
                     kEmailBytes = 40;

// The employee table as the employee window writes it, each column with its caption.
const data::MasterTable& employeeTable();

class EmployeeStore {
  public:
    explicit EmployeeStore(Tdbmdl_f* dm) : dm_(dm) {}

    // The list for a view in the order of ki_orderby ("코드순", "제품순", else as stored); with a
    // search text, the rows whose name or code contains it (case ignored).
    std::vector<EmployeeRow> list(EmployeeView view, const QString& orderBy,
                                  const std::optional<QString>& find = std::nullopt,
                                  EmployeeSearch field = EmployeeSearch::Name) const;
    // The active employees for the search dialog, optionally those whose name contains find.
    std::vector<EmployeeRow> active(const QString& orderBy,
                                    const std::optional<QString>& find = std::nullopt) const;
    std::optional<EmployeeRow> read(int no) const;

    // da_no of the last administrator: the only user account of type "A" (retired ones count);
    // 0 when there are none or several. Read on tr (the read transaction by default).
    int lastAdministrator(db::Transaction* tr = nullptr) const;
    // True when a deal header, goods line, settlement row, estimate or order names him.
    bool isNamedOnRows(int no) const;

    // Inside dbmdl_f->write(): the statements on the write transaction.
    // True when an employee has the code as it will be stored (cut to its width).
    bool codeTaken(const QString& code) const;
    // Inserts a record-only employee (belong "P", not approved, in service, the new-employee
    // password as its digest); the typed texts are cut to their widths. Returns the new da_no.
    int insert(const EmployeeRow& row) const;
    void update(const EmployeeRow& row) const;
    void setInout(int no, const QString& inout) const;
    void deleteRow(int no) const;
    // Deletes the employee and leaves every row that named him without an employee (0), the
    // text copies as they were; his customers go to nobody either.
    void deleteAlone(int no) const;
    // Merges `gone` into `kept`, each as the merge window read it: first claims both
    // (RowAsLoaded.h; `gone` by every written column, as its delete is, `kept` by
    // mergeKeptTable()), which throws data::StaleRecord when another user changed or deleted
    // either; then moves every row of gone to kept with kept's code and name as the database holds
    // them, moves his customers too, and deletes gone. Run it inside dbmdl_f->retryingWrite().
    // step() is called after each of the six steps.
    void merge(const data::RowAsLoaded& gone, const data::RowAsLoaded& kept,
               const std::function<void()>& step = {}) const;
    static constexpr int kMergeSteps = 6;
    // The columns the kept employee is compared by: those the merge window shows, which the
    // moved rows copy.
    static const data::MasterTable& mergeKeptTable();

  private:
    Tdbmdl_f* dm_;
};

}  // namespace masterdata
