/*
 * Saves a service form's choice and fields and decides when the form may close. keep() must come
 * first, once the controls are filled: it stores them and takes the snapshot. ac_extExecute() then
 * copies the texts out for saveService() and renews the snapshot on success, and reject() compares
 * the controls with that snapshot.
 */
#include "einvoice/ServiceSettingsForm.h"

#include <QCheckBox>
#include <QLineEdit>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/program/ProgramEnd.h"
#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"

namespace {

// Writes the service choice and its values. The choice is the service when ticked and NULL (no
// service) when not. True when saved.
bool saveService(const QString& service, bool ticked,
                 const QList<QPair<QString, QString>>& fields) {
    settingsrow::Assignments values{
        {QStringLiteral("ki_connected"), ticked ? QVariant(service) : QVariant()}};
    // Columns pair with fields by position, so each form must pass keep() this number of fields in
    // this order; for Hiworks, fields[1] goes to hiworks_id.
    const QStringList columns =
        service == u"SmileEDI"
            ? QStringList{QStringLiteral("smile_id"), QStringLiteral("smile_pw")}
            : QStringList{QStringLiteral("hiworks_domain"), QStringLiteral("hiworks_id"),
                          QStringLiteral("hiworks_no")};
    for (int i = 0; i < fields.size(); ++i) {
        // One refused field returns before the update, so nothing is written, not even the service
        // choice.
        const QString bad = text::firstUnencodable(fields[i].second);
        if (!bad.isEmpty()) {
            ui::information(QStringLiteral("%1에 저장할 수 없는 문자(%2)가 있습니다. 고친 뒤 다시 "
                                           "저장하시오.")
                                .arg(fields[i].first, bad));
            return false;
        }
        // Fifty bytes hold 25 Hangul syllables at two bytes each.
        values << qMakePair(columns[i], QVariant(text::ansiCut(fields[i].second, 50)));
    }
    // AfterCommitError goes on to the question below as a success. Another exception returns
    // false, and the caller then leaves the snapshot as it was.
    try {
        settingsrow::update(dbmdl_f, values);
    } catch (const db::AfterCommitError&) {
        // Saved; the row is read again at the next action that needs it.
    } catch (const std::exception& e) {
        ui::information(QStringLiteral("예기치 않은 오류!!\n변경 내용을 저장하지 못했습니다.\n"
                                       "입력하신 정보를 다시 한 번 확인후  저장하십시오."),
                        db::details(e));
        return false;
    }
    if (ui::confirm(QStringLiteral("저장 완료 하였습니다.\n변경된 내용을 적용하시려면 프로그램을 "
                                   "종료후 다시 시작하여야 합니다.\n\n지금 프로그램을 종료 "
                                   "하시겠습니까?")))
        programend::endProgram();
    return true;
}

}  // namespace

void ServiceSettingsForm::keep(const QString& service, QCheckBox* use,
                               const QList<QPair<QString, QLineEdit*>>& fields) {
    service_ = service;
    use_ = use;
    fields_ = fields;
    snapshot_.take(controls());
}

QList<QWidget*> ServiceSettingsForm::controls() const {
    QList<QWidget*> all{use_};
    for (const auto& f : fields_) all << f.second;
    return all;
}

void ServiceSettingsForm::ac_extExecute() {
    ui::runCompletion(this, saving_, [this] {
        QList<QPair<QString, QString>> values;
        for (const auto& f : fields_) values << qMakePair(f.first, f.second->text());
        if (!saveService(service_, use_->isChecked(), values)) return false;
        // What is on screen now counts as saved, so closing afterwards asks nothing.
        snapshot_.take(controls());
        if (programend::endRequested()) accept();
        return true;
    });
}

void ServiceSettingsForm::reject() {
    // accept() does not pass through here.
    if (!ui::mayDiscard(snapshot_.differs(controls()))) return;
    QDialog::reject();
}
