/*
 * Saves, deletes and restores a grid's arrangement in one ini file. All three reach it through
 * layoutPath(), so they must be given the same name. Deleting leaves the open grids as they are.
 */
#include "common/grid/GridLayout.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "common/period/DateText.h"
#include "common/program/UserIni.h"
#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"
#include "platform/text/Particle.h"
#include "platform/ui/GridLayoutFile.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

namespace gridlayout {

QString layoutPath(const QString& name) {
    return userini::home() + QStringLiteral("/TableConf/") + name + QStringLiteral(".ini");
}

bool SettingSave(ui::GridView* view, const QString& name) {
    // The folder has to exist before the file can be written into it.
    datetext::MkDirMulti(userini::home() + QStringLiteral("/TableConf"));
    try {
        ui::saveGridLayout(view->data(), name, layoutPath(name));
    } catch (const text::UnencodableText& e) {
        ui::error(e.message());
        return false;
    } catch (const std::exception& e) {
        ui::error(db::userText(e), db::details(e));
        return false;
    }
    return true;
}

void SettingOriginal(const QString& name) {
    const QString path = layoutPath(name);
    // Without this exit a missing file would end in the error box below, since QFile::remove fails
    // on it.
    if (!QFile::exists(path)) return;
    if (!QFile::remove(path)) {
        ui::error(QStringLiteral("셋팅 파일 %1 지울 수 없습니다.")
                      .arg(text::withParticle(path, text::Particle::Object)));
        return;
    }
    ui::information(QStringLiteral(
        "셋팅을 완료 하였습니다. 열려있는 창을 닫았다 다시 열면 원래 화면이 적용됩니다."));
}

bool restoreAtShow(ui::GridView* view, const QString& name, const ui::CellStyle& editedGrid) {
    // The arrangement is applied and the indicator restyled for Restored alone; other outcomes
    // leave before that.
    if (ui::restoreGridLayout(view->data(), name, layoutPath(name)) != ui::LayoutRestore::Restored)
        return false;
    view->applyArrangement();
    view->setIndicatorStyle(editedGrid);
    return true;
}

}  // namespace gridlayout
