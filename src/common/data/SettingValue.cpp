/*
 * Turns failed reads into plain fallbacks: no connection or a DbError yields empty text, which
 * decimalsSetting() in turn maps to -1.
 */
#include "common/data/SettingValue.h"

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "platform/db/DbError.h"

QString settingOrEmpty(const QString& column) {
    if (!dbmdl_f || !dbmdl_f->Sale_Database1->connected()) return {};
    try {
        return settingsrow::text(dbmdl_f, column);
    } catch (const db::DbError&) {
        return {};
    }
}

int decimalsSetting(const QString& setting) {
    if (setting.size() == 1 && setting[0] >= u'0' && setting[0] <= u'3')
        return setting[0].unicode() - u'0';
    return -1;
}
