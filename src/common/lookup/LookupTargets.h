#pragma once
// The windows a lookup dialog writes its choice into, by caller tag. A caller implements the
// dialog's target interface and registers itself under its tag while it exists; the dialog reads
// the tag from the program state, asks here for the target and hands it the whole pick. The tag
// only chooses the target: a tag nobody registered gets nothing written.

#include <QHash>
#include <QString>

namespace lookup {

template <class Target>
class Targets {
  public:
    static void add(const QString& tag, Target* t) { map()[tag] = t; }
    // Removes only the same target, so that a newer window of the tag is kept.
    static void remove(const QString& tag, Target* t) {
        auto it = map().find(tag);
        if (it != map().end() && it.value() == t) map().erase(it);
    }
    static Target* find(const QString& tag) { return map().value(tag, nullptr); }

  private:
    static QHash<QString, Target*>& map() {
        static QHash<QString, Target*> m;
        return m;
    }
};

// Registers a target under a tag for the lifetime of the guard.
template <class Target>
class TargetRegistration {
  public:
    TargetRegistration(const QString& tag, Target* t) : tag_(tag), t_(t) {
        Targets<Target>::add(tag_, t_);
    }
    ~TargetRegistration() { Targets<Target>::remove(tag_, t_); }
    TargetRegistration(const TargetRegistration&) = delete;
    TargetRegistration& operator=(const TargetRegistration&) = delete;

  private:
    QString tag_;
    Target* t_;
};

}  // namespace lookup
