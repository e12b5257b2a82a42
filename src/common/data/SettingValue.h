#pragma once
#include <QString>

// A column of the settings row as text, or the empty text while no data file is open or the row
// cannot be read: for windows that show a value and go on without it.
QString settingOrEmpty(const QString& column);

// The places of ki_sosu_su (quantities) or ki_sosu_dan (unit prices): "0" .. "3" give 0 .. 3;
// any other value gives -1, which the windows show as whole numbers.
int decimalsSetting(const QString& setting);
