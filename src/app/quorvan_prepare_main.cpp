// Run by the build: makes the prepared files (the empty main data file and the two address
// databases) from the scripts the program carries, into the folder given, so that the program's
// first start copies them instead of running the scripts.

#include <QCoreApplication>
#include <cstdio>

#include "common/data/DataFile.h"
#include "platform/db/DbError.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: quorvan_prepare <folder>\n");
        return 2;
    }
    try {
        datafile::makePreparedFiles(args[1]);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "quorvan_prepare: %s\n%s\n", e.userText().toUtf8().constData(),
                     e.details().toUtf8().constData());
        return 1;
    }
    return 0;
}
