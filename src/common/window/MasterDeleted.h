#pragma once
// The one notice that a master record (a customer, a product, an employee, a book, ...) was
// deleted. A window that lists such records, opened before the delete and left open (the
// 거래처별 거래장 beside the customer window), drops the record from its list, so that nobody
// chooses from it a record that is no longer stored. The window that deletes says so once its
// delete has committed.

#include <QObject>
#include <QString>
#include <functional>

namespace masternotice {

// table: the master table ("customer", "product", ...); no: the deleted record's key. The open
// listeners are told at once; a listener's failure never reaches the caller, whose delete stands.
void recordDeleted(const QString& table, int no);

// Listens for as long as it lives: a window makes one as its child.
class Listener : public QObject {
  public:
    Listener(QObject* owner, std::function<void(const QString& table, int no)> onDelete);
    ~Listener() override;
    void deleted(const QString& table, int no);

  private:
    std::function<void(const QString&, int)> onDelete_;
};

}  // namespace masternotice
