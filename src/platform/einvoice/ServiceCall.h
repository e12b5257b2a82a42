#pragma once
// What a stand-in of an outside service library records of each call, and the replies it is
// told to give.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace einvoice {

struct ServiceCall {
    QString function;
    QList<QByteArray> args;
};

class CallLog {
  public:
    QList<ServiceCall> calls;
    // Replies by function name: a bool, an int or a QByteArray. A function without one answers
    // false, 0 or fallbackText.
    QHash<QString, QVariant> replies;
    QByteArray fallbackText;

    QStringList functions() const;
    void clear() { calls.clear(); }

  protected:
    void record(const char* function, QList<QByteArray> args = {});
    bool boolReply(const char* function) const;
    int intReply(const char* function) const;
    QByteArray textReply(const char* function) const;
    // replies[function], else fallback.
    QByteArray textReply(const char* function, const QByteArray& fallback) const;
};

// The library the program calls: the one put in place, else the program's own stand-in, made
// at its first use.
template <class Api, class StandIn>
class ServiceSlot {
  public:
    static Api& get() {
        if (current_) return *current_;
        static StandIn own;
        return own;
    }
    // nullptr: the program's own stand-in again.
    static void set(Api* api) { current_ = api; }
    // True when a library was put in place: the program's own stand-in means the service's
    // module is not installed on this computer.
    static bool isSet() { return current_ != nullptr; }

  private:
    static inline Api* current_ = nullptr;
};

}  // namespace einvoice
