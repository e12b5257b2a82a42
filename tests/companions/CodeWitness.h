#pragma once
// A database of its own that code planted in a data file writes a row into each time it runs,
// so that a run that lost the copy it ran in, or ran on a server, still shows.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "platform/db/Database.h"
#include "support/TestData.h"

namespace codewitness {

class Witness {
  public:
    explicit Witness(const QString& path) : path_(path) {
        QFile::remove(path);
        QProcess p;
        p.start(QStandardPaths::findExecutable(QStringLiteral("isql-fb")), {QStringLiteral("-q")});
        p.waitForStarted();
        p.write(QStringLiteral("create database '%1' user SYSDBA;\ncreate table seen (who "
                               "varchar(31));\ncommit;\n")
                    .arg(path)
                    .toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(60000);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    // The statement that writes the row, as PSQL; the password lets a server's engine write it
    // too.
    QString write() const {
        return QStringLiteral(
                   "execute statement ('insert into seen values (current_user)') on "
                   "external '%1' as user 'SYSDBA' password 'bluegrass'")
            .arg(path_);
    }
    int rows() const {
        db::Database d;
        d.databaseName = path_;
        d.userName = QStringLiteral("SYSDBA");
        d.connect();
        const int n =
            testsupport::firstRow(&d, QStringLiteral("select count(*) from seen")).value(0).toInt();
        d.close();
        return n;
    }

  private:
    QString path_;
};

}  // namespace codewitness
