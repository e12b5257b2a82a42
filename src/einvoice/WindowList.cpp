/*
 * Enters the module's forms in the modal window registry in one call, the batch forms and the
 * notices beside the invoice and settings forms. A further form that is to be opened by its class
 * name needs a line here as well.
 */
#include "einvoice/WindowList.h"

#include "common/window/WindowRegistry.h"
#include "einvoice/BatchTax.h"
#include "einvoice/DllTest.h"
#include "einvoice/ElectronicForm.h"
#include "einvoice/ServiceSettings.h"
#include "einvoice/SmileediOk.h"

namespace einvoice {

void registerWindows() {
    windows::registerModal(Smileedi_f);
    windows::registerModal(SmileediE_f);
    windows::registerModal(Hiworks_f);
    windows::registerModal(HiworksE_f);
    windows::registerModal(smileedi_setting_f);
    windows::registerModal(hiworks_setting_f);
    windows::registerModal(hiwork_ok_f);
    windows::registerModal(SmileediOk_f);
    // The ledgers' 일괄 발급 entries open these by class name.
    windows::registerModal(BatchTax_f);
    windows::registerModal(BatchTaxE_f);
    windows::registerModal(DllTest_f);
}

}  // namespace einvoice
