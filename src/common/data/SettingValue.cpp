#include "common/data/SettingValue.h"

#include "platform/db/DbError.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"

QString settingOrEmpty(const QString& column) {
    if (!dbmdl_f || !dbmdl_f->Sale_Database1->connected()) return {};
    try {
        return settingsrow::text(dbmdl_f, column);
    } catch (const db::DbError&) {
        return {};
    }
}
