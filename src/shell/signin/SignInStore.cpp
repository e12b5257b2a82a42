/*
 * Reads and writes the damdang rows that signing in depends on. Reads go through
 * List_Transaction1, while each change runs inside dm->write on Work_Transaction1. A password is
 * turned into its digest before a write begins, and ensurePasswordRoom has to have returned true
 * before a digest goes into an older, narrower column. Database errors reach the caller as
 * exceptions, except in ensurePasswordRoom, which turns them into false.
 */
#include "shell/signin/SignInStore.h"

#include "common/data/dbmdl.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/os/PasswordHash.h"

namespace signin {

// Keeps duplicates rather than stopping at the first match, so the caller can tell no row, one row
// and several apart by the size of the list. da_code and da_bimil are handed over as read; the
// other text columns are trimmed.
QList<UserRow> usersWithCode(Tdbmdl_f* dm, const QString& code) {
    QList<UserRow> out;
    for (const db::Row& r :
         db::rows(*dm->List_Transaction1,
                  QStringLiteral("select * from damdang where da_code = :dacode"),
                  {{QStringLiteral("dacode"), code}})) {
        // The letters are CHAR columns: blank-padded as read.
        auto letter = [&r](const char* n) { return r.text(n).trimmed(); };
        UserRow u;
        u.da_no = int(r.integer("da_no"));
        u.da_code = r.text("da_code");
        u.da_name = letter("da_name");
        u.da_bimil = r.text("da_bimil");
        u.da_type = letter("da_type");
        u.da_permission = letter("da_permission");
        u.da_deal = letter("da_deal");
        u.da_acount = letter("da_acount");
        u.da_estimate = letter("da_estimate");
        u.da_management = letter("da_management");
        u.da_report = letter("da_report");
        u.da_edit = letter("da_edit");
        u.da_ins = letter("da_ins");
        u.da_view = letter("da_view");
        out << u;
    }
    return out;
}

bool noUserYet(Tdbmdl_f* dm) {
    // Asks for a constant from at most one row, so the answer does not need a count of the whole
    // table.
    return !db::firstRow(*dm->List_Transaction1, QStringLiteral("select first 1 1 from damdang"));
}

void insertUser(Tdbmdl_f* dm, const QString& code, const QString& password, bool administrator) {
    const QString y = QStringLiteral("Y"), n = QStringLiteral("N");
    // The slow digest before the write, so that no transaction waits on it.
    const QString stored = os::hashPassword(password);
    // With administrator false the row gets type U, N for report, edit, view and da_permission,
    // and Y for the other rights. Together with da_inout 'I' and da_belong 'H' that is exactly the
    // state useradmin::waitingUsers looks for, so the new user turns up in the approval list.
    dm->write([&] {
        db::exec(
            *dm->Work_Transaction1,
            QStringLiteral(
                "insert into damdang (da_code, da_name, da_bimil, da_tel, da_hand, da_email, "
                "da_inout, da_type, da_deal, da_acount, da_estimate, da_management, "
                "da_report, da_edit, da_ins, da_view, da_belong, da_permission) "
                "values (:dacode, '', :dabimil, '', '', '', 'I', :datype, 'Y', 'Y', 'Y', "
                "'Y', :granted, :granted, 'Y', :granted, 'H', :granted)"),
            {{QStringLiteral("dacode"), code},
             {QStringLiteral("dabimil"), stored},
             {QStringLiteral("datype"), administrator ? QStringLiteral("A") : QStringLiteral("U")},
             {QStringLiteral("granted"), administrator ? y : n}});
    });
}

bool ensurePasswordRoom(Tdbmdl_f* dm) {
    try {
        // Firebird stores unquoted names in capitals, hence DAMDANG and DA_BIMIL here. The length
        // is in characters, the unit varchar is declared in.
        const auto width = db::scalar<qint64>(
            *dm->List_Transaction1,
            QStringLiteral("select f.rdb$character_length from rdb$relation_fields rf join "
                           "rdb$fields f on f.rdb$field_name = rf.rdb$field_source where "
                           "rf.rdb$relation_name = 'DAMDANG' and rf.rdb$field_name = 'DA_BIMIL'"));
        // A width of 30 is below 128 and goes on to the alter; once the column has 128 the call
        // returns here and changes nothing.
        if (width && *width >= kPasswordColumnChars) return true;
        dm->write([&] {
            db::exec(*dm->Work_Transaction1,
                     QStringLiteral("alter table damdang alter da_bimil type varchar(%1)")
                         .arg(kPasswordColumnChars));
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void setPassword(Tdbmdl_f* dm, int daNo, const QString& password) {
    const QString stored = os::hashPassword(password);
    dm->write([&] {
        // da_no must hit exactly one row. A count of 0 means the user is gone, and the throw keeps
        // the caller from taking that for a changed password.
        if (db::exec(*dm->Work_Transaction1,
                     QStringLiteral("update damdang set da_bimil = :dabimil where da_no = :dano"),
                     {{QStringLiteral("dabimil"), stored}, {QStringLiteral("dano"), daNo}}) != 1)
            throw db::DbError(QStringLiteral("사용자가 데이터 파일에 없습니다."));
    });
}

}  // namespace signin
