/*
 * Reads one settings column as text; without a connection, or when the read throws db::DbError,
 * the result is empty.
 */
#include "shell/SettingValue.h"

#include "platform/db/DbError.h"
#include "shell/SettingsRow.h"
#include "shell/dbmdl.h"

QString settingOrEmpty(const QString& column) {
    if (!dbmdl_f || !dbmdl_f->Sale_Database1->connected()) return {};
    try {
        return settingsrow::text(dbmdl_f, column);
    } catch (const db::DbError&) {
        return {};
    }
}
