#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {

// A table held in memory with no database behind it (pick lists of lookup columns). Opening or
// closing it empties it.
class MemTable : public QObject {
    Q_OBJECT
  public:
    struct FieldDef {
        QString name;
        QMetaType::Type type;
        int size;  // text width; 0 for numbers
    };

    explicit MemTable(QObject* parent = nullptr);

    void setFields(std::vector<FieldDef> defs) { defs_ = std::move(defs); }
    const std::vector<FieldDef>& fields() const { return defs_; }

    void open();
    void close();
    bool active() const { return active_; }

    void disableControls() { ++disabled_; }
    void enableControls() {
        if (disabled_ > 0) --disabled_;
    }
    bool controlsDisabled() const { return disabled_ > 0; }

    void append(const QVariantList& values);
    int recordCount() const { return int(rows_.size()); }
    QVariant value(int row, const QString& field) const;
    int fieldIndex(const QString& field) const;

  signals:
    void changed();

  private:
    std::vector<FieldDef> defs_;
    std::vector<QVariantList> rows_;
    bool active_ = false;
    int disabled_ = 0;
};

}  // namespace db
