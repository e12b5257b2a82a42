/*
 * Serves the myinfo row through two queries of the data module. Info_Query1 stays open as the
 * shared copy that text() and picture() take fields from, and Edt_Query1 carries the update. A
 * read opens Info_Query1 only when it is not active, so a stored change stays unseen until
 * reopen(); update() queues that for after its commit.
 */
#include "common/data/SettingsRow.h"

#include <QHash>
#include <QStringList>

#include "common/data/dbmdl.h"
#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"

namespace settingsrow {

int width(const QString& column) {
    static const QHash<QString, int> widths = [] {
        QHash<QString, int> w;
        auto set = [&w](std::initializer_list<const char*> cols, int n) {
            for (const char* c : cols) w.insert(QString::fromLatin1(c), n);
        };
        set({"my_name", "my_uptae", "my_jongmok"}, 40);
        set({"my_saup"}, 15);
        set({"my_subcode"}, 4);
        set({"my_daepyo", "my_damdang", "my_tel", "my_fax"}, 30);
        set({"my_post"}, 7);
        set({"my_add1", "my_add2", "my_email", "ga_gerae_message", "ga_gerae_message2"}, 70);
        set({"ki_sosu_su", "ki_sosu_dan", "ga_myunggubun"}, 1);
        set({"ki_top", "ki_price_a", "ki_price_b", "ki_price_c", "ki_price_d", "ki_price_e",
             "ki_price_f"},
            20);
        set({"ki_left", "ga_top1", "ga_left1", "se_top2", "se_left2", "do_myung_width",
             "do_myung_height", "do_tax_width", "do_tax_height", "do_est_width", "do_est_height"},
            10);
        set({"ku_condition", "ku_enddate", "ku_msg1", "ku_msg2", "ku_msg3", "ku_msg4"}, 120);
        set({"smile_id", "smile_pw", "hiworks_domain", "hiworks_id", "hiworks_no"}, 50);
        return w;
    }();
    // The keys above are lower case, so any spelling of a column finds its width. An unlisted
    // column gives 0, which update() takes as "bind uncut".
    return widths.value(column.toLower(), 0);
}

void reopen(Tdbmdl_f* dm) {
    dm->Info_Query1->close();
    dm->Info_Query1->open();
}

QString text(Tdbmdl_f* dm, const QString& column) {
    db::Query* q = dm->Info_Query1;
    if (!q->active()) reopen(dm);
    if (q->isEmpty()) return {};
    // The query is shared, so its cursor may stand elsewhere; each read goes back to the first
    // row.
    q->first();
    return q->fieldByName(column).asString();
}

QByteArray picture(Tdbmdl_f* dm, const QString& column) {
    db::Query* q = dm->Info_Query1;
    if (!q->active()) reopen(dm);
    if (q->isEmpty()) return {};
    q->first();
    return q->fieldByName(column).asBytes();
}

void update(Tdbmdl_f* dm, const Assignments& values) {
    if (values.isEmpty()) return;
    QStringList sets;
    // The name serves as both column and parameter: my_tel becomes "my_tel = :my_tel", which
    // bind() below fills by the same name. It goes into the statement as it stands, so it must be
    // a column of myinfo.
    for (const auto& [col, v] : values) sets << col + QStringLiteral(" = :") + col;
    db::Query* q = dm->Edt_Query1;
    dm->write([&] {
        q->close();
        q->clearSql();
        q->addSql(QStringLiteral("update myinfo"));
        q->addSql(QStringLiteral("set ") + sets.join(QStringLiteral(", ")));
        for (const auto& [col, v] : values) {
            const int w = width(col);
            // Only values held as QString are cut; a number or a byte array is bound unchanged
            // even where the column has a width.
            if (w > 0 && v.typeId() == QMetaType::QString)
                q->bind(col, text::ansiCut(v.toString(), w));
            else
                q->bind(col, v);
        }
        q->execSql();
        // Every window reads the row from Info_Query1: read again once the change is committed.
        dm->afterCommit([dm] { reopen(dm); });
    });
}

bool hasProvider(Tdbmdl_f* dm) {
    return !text(dm, QStringLiteral("ki_connected")).isEmpty();
}

}  // namespace settingsrow
