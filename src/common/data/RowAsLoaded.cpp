#include "common/data/RowAsLoaded.h"

#include <QMetaType>
#include <QVariant>

#include "common/data/NamedRows.h"
#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "platform/text/Particle.h"

namespace data {

namespace {

QString selectList(const MasterTable& t) {
    QStringList cols{t.key, t.nameColumn};
    if (!t.altNameColumn.isEmpty()) cols << t.altNameColumn;
    for (const MasterColumn& c : t.columns) cols << c.column;
    return cols.join(QStringLiteral(", "));
}

// The value as the form shows it: NULL, an empty text and a zero are one value, and a text's
// trailing blanks (a CHAR column's padding) are no part of it.
QString canonical(const QVariant& v) {
    if (v.isNull()) return QString();
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            return d == 0 ? QString() : QString::number(d, 'g', 17);
        }
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            const qint64 i = v.toLongLong();
            return i == 0 ? QString() : QString::number(i);
        }
        default:
            break;
    }
    QString s = v.toString();
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s;
}

RowAsLoaded fromRow(const db::Row& r, const MasterTable& t) {
    RowAsLoaded l;
    l.no = int(r.integer(t.key));
    l.name = r.text(t.nameColumn).trimmed();
    if (l.name.isEmpty() && !t.altNameColumn.isEmpty()) l.name = r.text(t.altNameColumn).trimmed();
    l.values.reserve(t.columns.size());
    for (const MasterColumn& c : t.columns) l.values << canonical(r.value(c.column));
    return l;
}

QString quoted(const MasterTable& t, const QString& name) {
    return t.noun + QStringLiteral(" '") + name + QStringLiteral("'");
}

// What a refused claim left undone, after the refusal's first line.
QString changedTail(Work work) {
    switch (work) {
        case Work::Save:
            break;
        case Work::Delete:
            return QStringLiteral(
                "삭제하지 않았습니다. 바뀐 내용을 확인하신 후 다시 삭제하십시오.");
        case Work::Approval:
            return QStringLiteral("처리하지 않았습니다. 목록을 다시 읽었습니다.");
        case Work::Merge:
            return QStringLiteral(
                "병합하지 않았습니다. 지금 저장된 내용을 다시 읽었으니 확인하신 후 다시 "
                "병합하십시오.");
        case Work::InOut:
            return QStringLiteral("처리하지 않았습니다. 바뀐 내용을 확인하신 후 다시 하십시오.");
    }
    return QStringLiteral("입력하신 내용은 저장하지 않았고 화면에 그대로 있습니다.");
}

QString deletedTail(Work work) {
    switch (work) {
        case Work::Save:
            break;
        case Work::Delete:
            return QStringLiteral("목록에서 지웠습니다.");
        case Work::Approval:
            return QStringLiteral("처리하지 않았습니다. 목록을 다시 읽었습니다.");
        case Work::Merge:
            return QStringLiteral("병합하지 않았습니다.");
        case Work::InOut:
            return QStringLiteral("처리하지 않았습니다. 목록에서 지웠습니다.");
    }
    return QStringLiteral("입력하신 내용은 저장하지 않았습니다.");
}

}  // namespace

MasterTable MasterTable::only(const QStringList& names) const {
    MasterTable t = *this;
    t.columns.clear();
    for (const MasterColumn& c : columns)
        if (names.contains(c.column)) t.columns << c;
    return t;
}

std::optional<RowAsLoaded> readAsLoaded(db::Transaction& tr, const MasterTable& t, int no) {
    const std::optional<db::Row> r = db::firstRow(
        tr, QStringLiteral("select %1 from %2 where %3 = :no").arg(selectList(t), t.table, t.key),
        {{QStringLiteral("no"), no}});
    if (!r) return std::nullopt;
    return fromRow(*r, t);
}

std::map<int, RowAsLoaded> readAllAsLoaded(db::Transaction& tr, const MasterTable& t,
                                           const QString& where) {
    QString sql = QStringLiteral("select %1 from %2").arg(selectList(t), t.table);
    if (!where.isEmpty()) sql += QStringLiteral(" where ") + where;
    std::map<int, RowAsLoaded> all;
    for (const db::Row& r : db::rows(tr, sql)) {
        RowAsLoaded l = fromRow(r, t);
        all.emplace(l.no, std::move(l));
    }
    return all;
}

StaleRecord::StaleRecord(const QString& message, bool deleted, int no)
    : std::runtime_error(message.toStdString()), message_(message), deleted_(deleted), no_(no) {}

void claimAsLoaded(Tdbmdl_f& dm, const MasterTable& t, const RowAsLoaded& loaded, Work work) {
    // Nothing was read when the form was filled (a read that failed): what the record held then
    // is unknown, and nobody is known to have deleted it.
    if (loaded.no == 0) throw StaleRecord(notLoadedMessage(t, work), false);
    // A delete lets go of the master records that name this one (a book's customers): their
    // locks come before this record's, as every save takes them.
    if (work == Work::Delete) lockNamersOf(dm, t.table, loaded.no);
    // A select with lock takes the row as an update would, without the triggers of an update.
    // In the write transaction (read committed) it returns the row as last committed, which the
    // lock now holds still until this save ends.
    const std::optional<db::Row> r =
        db::firstRow(*dm.Work_Transaction1,
                     QStringLiteral("select %1 from %2 where %3 = :no with lock")
                         .arg(selectList(t), t.table, t.key),
                     {{QStringLiteral("no"), loaded.no}});
    if (!r) throw StaleRecord(deletedMessage(t, loaded.name, work), true, loaded.no);
    const RowAsLoaded now = fromRow(*r, t);
    QStringList changed;
    for (int i = 0; i < t.columns.size() && i < loaded.values.size(); ++i)
        if (now.values[i] != loaded.values[i]) changed << t.columns[i].label;
    if (!changed.isEmpty())
        throw StaleRecord(changedMessage(t, loaded.name, changed, work), false, loaded.no);
}

QString changedMessage(const MasterTable& t, const QString& name, const QStringList& labels,
                       Work work) {
    const QString fields = labels.join(QStringLiteral(", "));
    const QString who = name.isEmpty() ? QStringLiteral("이 ") + t.noun : quoted(t, name);
    return QStringLiteral("다른 사용자가 ") + who + QStringLiteral("의 ") + fields +
           text::particle(labels.isEmpty() ? fields : labels.back(), text::Particle::Object) +
           QStringLiteral(" 바꾸었습니다.\n") + changedTail(work);
}

QString deletedMessage(const MasterTable& t, const QString& name, Work work) {
    if (name.isEmpty())
        return QStringLiteral("다른 사용자가 이 ") +
               text::withParticle(t.noun, text::Particle::Object) +
               QStringLiteral(" 삭제하였습니다.\n") + deletedTail(work);
    return QStringLiteral("다른 사용자가 ") + quoted(t, name) +
           text::particle(t.noun + name, text::Particle::Object) +
           QStringLiteral(" 삭제하였습니다.\n") + deletedTail(work);
}

QString notLoadedMessage(const MasterTable& t, Work work) {
    const QString undone = work == Work::Save     ? QStringLiteral("저장하지 않았습니다")
                           : work == Work::Delete ? QStringLiteral("삭제하지 않았습니다")
                           : work == Work::Merge  ? QStringLiteral("병합하지 않았습니다")
                                                  : QStringLiteral("처리하지 않았습니다");
    return QStringLiteral("이 ") + text::withParticle(t.noun, text::Particle::Object) +
           QStringLiteral(" 불러오지 못해 ") + undone + u'.' +
           (work == Work::Save ? QStringLiteral("\n입력하신 내용은 화면에 그대로 있습니다.")
                               : QString());
}

QString reloadQuestion(const QString& message) {
    return message + QStringLiteral(
                         "\n\n저장된 내용을 다시 불러오시겠습니까?\n(예: 입력하신 내용 대신 저장된 "
                         "내용을 봅니다. 아니오: 입력하신 내용을 그대로 둡니다.)");
}

void claimMergeAsLoaded(Tdbmdl_f& dm, const MasterTable& goneTable, const RowAsLoaded& gone,
                        const MasterTable& keptTable, const RowAsLoaded& kept) {
    // The merge moves the master records that name the one merged away (an employee's
    // customers) onto the kept one: theirs are the first locks, as every save takes them.
    lockNamersOf(dm, goneTable.table, gone.no);
    lockNamersOf(dm, keptTable.table, kept.no);
    if (gone.no < kept.no) {
        claimAsLoaded(dm, goneTable, gone, Work::Merge);
        claimAsLoaded(dm, keptTable, kept, Work::Merge);
    } else {
        claimAsLoaded(dm, keptTable, kept, Work::Merge);
        claimAsLoaded(dm, goneTable, gone, Work::Merge);
    }
}

}  // namespace data
