#pragma once
// A shown column of whole won in a books list: right-aligned in the program's 0-place format.

#include <QString>

namespace ui {
class GridData;
}

namespace books {

int wonColumn(ui::GridData& g, const char* name, const QString& caption, int width = 100);

}  // namespace books
