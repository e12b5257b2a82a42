/*
 * Recognises a data file of an earlier format by which columns Firebird's system table lists, and
 * supplies the fixed Korean texts that explain it and the way to upgrade.
 */
#include "shell/signin/OlderFile.h"

#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"

namespace signin {

// Reads through List_Transaction1, which must already exist because it is dereferenced unchecked.
bool olderSchema(Tdbmdl_f* dm) {
    db::Transaction& tr = *dm->List_Transaction1;
    // Firebird keeps unquoted names in upper case and this comparison is exact, so "da_code" would
    // find nothing.
    const auto has = [&tr](const char* table, const char* column) {
        return db::firstRow(tr,
                            QStringLiteral("select 1 from rdb$relation_fields where "
                                           "rdb$relation_name = :t and rdb$field_name = :c"),
                            {{QStringLiteral("t"), QString::fromLatin1(table)},
                             {QStringLiteral("c"), QString::fromLatin1(column)}})
            .has_value();
    };
    // A file without the employee table at all is no file of this program's: the sign-in's own
    // read says so.
    return has("DAMDANG", "DA_CODE") && !has("DAMDANG", "DA_PERMISSION");
}

QString olderSchemaCause() {
    return QStringLiteral(
        "데이터 파일이 이전 판 프로그램의 형식이라 이 프로그램으로 열 수 없습니다. 데이터 파일 "
        "업그레이드(QuorvanUpgrade)를 실행하여 데이터 파일을 이 판의 형식으로 바꾼 뒤 다시 "
        "로그인하십시오.");
}

// One entry per displayed line, the empty one parting the heading from the steps. Their order
// matters: the program is closed on every computer before the file is converted.
QStringList olderSchemaChecks() {
    return {
        QStringLiteral("데이터 파일을 이 판의 형식으로 바꾸는 순서입니다."),
        QString(),
        QStringLiteral("  1. 이 데이터 파일을 쓰는 모든 컴퓨터에서 쿼르반을 종료하십시오."),
        QStringLiteral("  2. 데이터 파일이 있는 컴퓨터(데이터 서버를 쓰면 서버 컴퓨터)에서 데이터 "
                       "파일 업그레이드(QuorvanUpgrade)를 실행하십시오. 업그레이드는 원래 데이터 "
                       "파일을 보관한 뒤 바꿉니다."),
        QStringLiteral("  3. 업그레이드를 마친 뒤 이 컴퓨터에서 다시 로그인하십시오."),
    };
}

}  // namespace signin
