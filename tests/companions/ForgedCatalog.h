#pragma once
// What no statement can write into a catalog but a backup file can carry: a trigger flagged as
// the engine's, or the engine's own trigger of a key with another body. Made as a shop's file
// could come to hold them: the stock gbak backs the file up, the backup is changed where the
// trigger's record says so, and the stock gbak restores it in the file's place.
//
// A trigger's record in a backup is a run of attributes: one byte naming it and one its length,
// then the value; the compiled body and other blobs (attributes 2, 10, 11 and 14) give their
// length in the four bytes that follow instead.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include "companions/StockTools.h"

namespace forgedcatalog {

namespace detail {

constexpr char kName = 4;
constexpr char kBody = 2;
constexpr char kFlag = 8;

inline bool isBlob(char attribute) {
    return attribute == 2 || attribute == 10 || attribute == 11 || attribute == 14;
}

// The place in backup of the attribute `wanted` of the trigger named name, -1 where it has no
// record there.
inline qsizetype attributeOf(const QByteArray& backup, const QString& name, char wanted) {
    const QByteArray n = name.toLatin1();
    const QByteArray head = QByteArray(1, kName) + char(n.size()) + n;
    for (qsizetype at = backup.indexOf(head); at >= 0; at = backup.indexOf(head, at + 1)) {
        qsizetype i = at;
        for (int k = 0; k < 24 && i + 6 <= backup.size(); ++k) {
            const char a = backup[i];
            if (a == 0) break;  // the record's end
            if (a == wanted && (a != kBody || backup[i + 1] == 4)) return i;
            if (isBlob(a) && backup[i + 1] == 4)
                i += 6 + qFromLittleEndian<quint32>(backup.constData() + i + 2);
            else
                i += 2 + quint8(backup[i + 1]);
        }
    }
    return -1;
}

inline QByteArray bodyAt(const QByteArray& backup, qsizetype at) {
    return backup.mid(at + 6, qFromLittleEndian<quint32>(backup.constData() + at + 2));
}

inline QByteArray backedUp(const QString& file) {
    const QString fbk = file + QStringLiteral(".forged.fbk");
    QFile::remove(fbk);
    stocktools::gbakAs(QStringLiteral("SYSDBA"), {QStringLiteral("-b"), file, fbk});
    QFile f(fbk);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    f.close();
    QFile::remove(fbk);
    return bytes;
}

inline void restoredFrom(const QString& file, const QByteArray& backup) {
    const QString fbk = file + QStringLiteral(".forged.fbk");
    QFile f(fbk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(backup);
    f.close();
    const QFile::Permissions mode = QFile::permissions(file);
    QFile::remove(file);
    ASSERT_NO_FATAL_FAILURE(
        stocktools::gbakAs(QStringLiteral("SYSDBA"), {QStringLiteral("-c"), fbk, file}));
    QFile::setPermissions(file, mode);
    QFile::remove(fbk);
}

}  // namespace detail

// The trigger named trigger of file flagged flag, as the engine flags its own.
inline void flagTrigger(const QString& file, const QString& trigger, int flag) {
    QByteArray backup = detail::backedUp(file);
    const qsizetype at = detail::attributeOf(backup, trigger, detail::kFlag);
    ASSERT_GE(at, 0) << "no flag of " << trigger.toStdString() << " in the backup";
    ASSERT_EQ(backup[at + 1], 4);
    qToLittleEndian<qint32>(flag, backup.data() + at + 2);
    ASSERT_NO_FATAL_FAILURE(detail::restoredFrom(file, backup));
}

// The trigger named trigger of file (one the engine made) given the compiled body of the
// trigger named donor, which is dropped: the catalog still ties trigger to its constraint.
inline void giveBody(const QString& file, const QString& trigger, const QString& donor) {
    const QByteArray withDonor = detail::backedUp(file);
    const qsizetype from = detail::attributeOf(withDonor, donor, detail::kBody);
    ASSERT_GE(from, 0) << "no body of " << donor.toStdString() << " in the backup";
    const QByteArray body = detail::bodyAt(withDonor, from);
    ASSERT_NO_FATAL_FAILURE(stocktools::isqlAs(QStringLiteral("SYSDBA"), file,
                                               QStringLiteral("drop trigger %1^").arg(donor)));
    QByteArray backup = detail::backedUp(file);
    const qsizetype at = detail::attributeOf(backup, trigger, detail::kBody);
    ASSERT_GE(at, 0) << "no body of " << trigger.toStdString() << " in the backup";
    QByteArray replaced(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), replaced.data());
    backup.replace(at + 2, 4 + detail::bodyAt(backup, at).size(), replaced + body);
    ASSERT_NO_FATAL_FAILURE(detail::restoredFrom(file, backup));
}

}  // namespace forgedcatalog
