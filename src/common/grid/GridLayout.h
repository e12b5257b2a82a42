#pragma once
// The layout files of the grids: "셋팅저장" keeps a grid's arrangement in TableConf under the
// installation folder, the window's show restores it, "원래대로" removes it. One file per grid,
// shared by every user of the installation.

#include <QString>

#include "platform/ui/CellStyle.h"

namespace ui {
class GridView;
}

namespace gridlayout {

// <installation folder>/TableConf/<name>.ini
QString layoutPath(const QString& name);

// "셋팅저장": writes the grid's arrangement anew. A file that cannot be written is reported in the
// error box and nothing is saved. True when saved.
bool SettingSave(ui::GridView* view, const QString& name);

// "원래대로": deletes the layout file and says so; without a file nothing happens.
void SettingOriginal(const QString& name);

// At show: restores the layout file when there is a sound one for this grid, and then gives the
// row indicator the style EditedGrid. A damaged file or one of another grid is left alone and the
// design layout stays. True when restored.
bool restoreAtShow(ui::GridView* view, const QString& name, const ui::CellStyle& editedGrid);

}  // namespace gridlayout
