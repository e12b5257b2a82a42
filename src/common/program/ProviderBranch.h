#pragma once
// The electronic invoice by the provider chosen in the settings (ki_connected): with its
// sign-in values the provider's invoice form opens; without them, or without a provider, a box
// with a single Yes button offers the window where they are set. The main menu, the deal form
// and the ledgers share this branch, each with its own texts.

#include <QString>
#include <functional>

class Tdbmdl_f;

namespace provider {

struct Texts {
    QString smileMissing;    // SmileEDI chosen, its identifier or password empty
    QString hiworksMissing;  // Hiworks chosen, its domain, identifier or link key empty
    QString none;            // no provider chosen
};

// The texts for a tax invoice and for an exempt invoice. The main menu shows the tax texts for
// both kinds.
Texts taxTexts();
Texts exemptTexts();

struct Openers {
    // Opens the provider's invoice form of the class name (the caller sets frm first).
    std::function<void(const QString& className)> invoice;
    // Opens a settings window of the class name: Tsmileedi_setting_f, Thiworks_setting_f, or
    // TSetting_f (op_frm3 "edi" is set before).
    std::function<void(const QString& className)> settings;
};

enum class Outcome { FormOpened, SettingsOffered };

// Runs the branch for a tax invoice or an exempt invoice. ki_connected "SmileEDI" and
// "Hiworks" choose the provider; any other value, empty included, counts as none.
Outcome issueElectronic(Tdbmdl_f* dm, bool exempt, const Texts& texts, const Openers& open);

}  // namespace provider
