// quorvan_generate --out <path> [--seed N] [--scale F]
// Makes a new main data file at <path> and fills it with ten years of a busy shop's trade and
// its cash book.
// quorvan_generate --out <path> --older <generated file>
// Writes the generated file's rows as a file of the older schema, for the upgrade.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "DataGenerator.h"
#include "OlderData.h"
#include "common/data/DataFile.h"
#include "common/data/IndexStatistics.h"
#include "common/data/dbmdl.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/ForcedWrites.h"

namespace {

void say(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Makes a large main data file for benchmarks."));
    cl.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The new data file."),
                                 QStringLiteral("path"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Random seed (default 1)."), QStringLiteral("N"),
                                  QStringLiteral("1"));
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Size, 1 for the full file (default 1)."),
                                   QStringLiteral("F"), QStringLiteral("1"));
    const QCommandLineOption older(
        QStringLiteral("older"),
        QStringLiteral("Write the rows of this generated file in the older schema instead."),
        QStringLiteral("path"));
    cl.addOptions({out, seed, scale, older});
    cl.process(app);
    if (cl.isSet(older)) {
        if (cl.value(out).isEmpty() || QFileInfo::exists(cl.value(out))) {
            std::fprintf(stderr, "--out must name a file that does not exist yet\n");
            return 2;
        }
        QElapsedTimer t;
        t.start();
        try {
            benchdata::makeOlderFile(QFileInfo(cl.value(older)).absoluteFilePath(),
                                     QFileInfo(cl.value(out)).absoluteFilePath(), say);
        } catch (const db::DbError& e) {
            say(e.userText() + u'\n' + e.details());
            return 1;
        }
        say(QStringLiteral("older-schema file written in %1 s").arg(double(t.elapsed()) / 1000.0));
        return 0;
    }

    benchdata::Options o;
    bool okSeed = false, okScale = false;
    o.seed = cl.value(seed).toULongLong(&okSeed);
    o.scale = cl.value(scale).toDouble(&okScale);
    const QString path = cl.value(out);
    if (path.isEmpty() || !okSeed || !okScale || o.scale <= 0) {
        std::fprintf(stderr, "%s", cl.helpText().toUtf8().constData());
        return 2;
    }
    if (QFileInfo::exists(path)) {
        say(QStringLiteral("%1 already exists; remove it first.").arg(path));
        return 1;
    }
    o.progress = say;
    o.cashBook = true;
    o.estimates = true;
    o.paperInvoices = true;

    QElapsedTimer total;
    total.start();
    db::Database database;
    try {
        datafile::createNew(path);
        const double schemaSeconds = double(total.elapsed()) / 1000.0;
        database.databaseName = QFileInfo(path).absoluteFilePath();
        database.userName = Tdbmdl_f::adminUser();
        database.password = Tdbmdl_f::adminPassword();
        // The fill writes the same index pages again and again: through the system's cache and
        // a large page cache of its own it takes minutes a year rather than an hour. The file
        // is thrown away if the fill fails, and forced writes go back on before it is used.
        db::setForcedWrites(database.databaseName, database.userName, database.password, false);
        database.pageBuffers = 131072;
        QElapsedTimer connecting;
        connecting.start();
        database.connect();
        const double connectSeconds = double(connecting.elapsed()) / 1000.0;
        QElapsedTimer filling;
        filling.start();
        const benchdata::Counts c = benchdata::fill(database, o);
        const double fillSeconds = double(filling.elapsed()) / 1000.0;
        // A shop's file of ten years has been backed up at many a quit, and every backup
        // recomputes the index statistics; a file filled from empty plans as if it were empty.
        datafile::recomputeIndexStatistics(database);
        QElapsedTimer closing;
        closing.start();
        database.close();
        db::setForcedWrites(QFileInfo(path).absoluteFilePath(), Tdbmdl_f::adminUser(),
                            Tdbmdl_f::adminPassword(), true);
        const double closeSeconds = double(closing.elapsed()) / 1000.0;

        say(QStringLiteral("\nseed %1, scale %2").arg(o.seed).arg(o.scale));
        const std::pair<const char*, qint64> rows[] = {
            {"damdang (employees)", c.employees},
            {"pr_bunryu (product groups)", c.productGroups},
            {"product", c.products},
            {"customer", c.customers},
            {"books", c.books},
            {"maechul_sum (headers)", c.headers},
            {"  of them goods (A-D)", c.goodsHeaders},
            {"  deals with a group key", c.groupKeys},
            {"maechul (goods lines)", c.goodsLines},
            {"sugum (settlement, discount)", c.moneyRows},
            {"product_edit (adjustments)", c.stockAdjustments},
            {"acount (cash-book items)", c.cashBookItems},
            {"cash-book entries", c.cashBookEntries},
            {"sugum (cash book, I-L)", c.cashBookRows},
            {"estimate", c.estimates},
            {"es_detail", c.estimateLines},
            {"balju", c.orders},
            {"ba_detail", c.orderLines},
            {"tex (paper tax invoices)", c.taxInvoices},
            {"texdetail", c.taxInvoiceLines},
            {"bil (paper exempt invoices)", c.exemptInvoices},
            {"bildetail", c.exemptInvoiceLines},
        };
        for (const auto& [name, n] : rows)
            say(QStringLiteral("  %1 %2").arg(QString::fromLatin1(name), -30).arg(n, 10));
        say(QStringLiteral("new file %1 s, connect %2 s, fill %3 s (%4 statements, %5 a second), "
                           "close %6 s, total %7 s")
                .arg(schemaSeconds, 0, 'f', 1)
                .arg(connectSeconds, 0, 'f', 1)
                .arg(fillSeconds, 0, 'f', 1)
                .arg(c.statements)
                .arg(qint64(double(c.statements) / std::max(fillSeconds, 0.001)))
                .arg(closeSeconds, 0, 'f', 1)
                .arg(double(total.elapsed()) / 1000.0, 0, 'f', 1));
    } catch (const std::exception& e) {
        // A half-filled file is no benchmark file.
        database.close();
        QFile::remove(path);
        const QString message = dynamic_cast<const db::DbError*>(&e)
                                    ? static_cast<const db::DbError&>(e).message()
                                    : QString::fromUtf8(e.what());
        std::fprintf(stderr, "quorvan_generate: %s\n", message.toUtf8().constData());
        return 1;
    }
    return 0;
}
