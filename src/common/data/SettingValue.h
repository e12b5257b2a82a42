#pragma once
#include <QString>

// A column of the settings row as text, or the empty text while no data file is open or the row
// cannot be read: for windows that show a value and go on without it.
QString settingOrEmpty(const QString& column);
