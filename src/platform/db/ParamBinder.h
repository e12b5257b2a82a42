#pragma once
// The values bound to a statement's parameters, and the input message built from them.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace Firebird {
class IAttachment;
class IMessageMetadata;
class ITransaction;
}  // namespace Firebird

namespace db {

class ParamBinder {
  public:
    ParamBinder() = default;
    ~ParamBinder() { release(); }
    ParamBinder(const ParamBinder&) = delete;
    ParamBinder& operator=(const ParamBinder&) = delete;

    // Values by upper-cased parameter name; a null QVariant is NULL.
    void set(const QString& key, const QVariant& value) { values_.insert(key, value); }
    bool has(const QString& key) const { return values_.contains(key); }
    void clearValues() { values_.clear(); }

    // Takes the statement's own description of its input (and the reference to it).
    void describe(Firebird::IMessageMetadata* declared);
    // Gives back the descriptions, when the statement goes.
    void release();
    int count() const { return int(declared_.size()); }

    // Builds the input message into buffer: the value of markers[i] for the i-th parameter.
    // BLOB values are written through the attachment and transaction first.
    void build(const QStringList& markers, std::vector<unsigned char>& buffer,
               Firebird::IAttachment* att, Firebird::ITransaction* tr);
    // The layout of the message build() made last.
    Firebird::IMessageMetadata* metadata() const { return sendMeta_; }

  private:
    struct Param {
        unsigned type;
        unsigned length;
        int scale;
        int subType;
        unsigned charset;
    };

    QHash<QString, QVariant> values_;
    Firebird::IMessageMetadata* inMeta_ = nullptr;    // as the statement describes its input
    Firebird::IMessageMetadata* sendMeta_ = nullptr;  // the input as we send it
    std::vector<Param> sendSig_;
    std::vector<Param> declared_;
};

}  // namespace db
