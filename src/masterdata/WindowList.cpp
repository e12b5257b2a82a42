// The windows of master data that the menus and other windows open by class name.

#include "masterdata/WindowList.h"

#include "common/window/WindowRegistry.h"
#include "masterdata/AccountTitle.h"
#include "masterdata/Customer.h"
#include "masterdata/CustomerDeleteMSG.h"
#include "masterdata/CustomerNameEdit.h"
#include "masterdata/Dm.h"
#include "masterdata/Employee.h"
#include "masterdata/EmployeeDeleteMSG.h"
#include "masterdata/EmployeeMerge.h"
#include "masterdata/MasterImportWindow.h"
#include "masterdata/Product.h"
#include "masterdata/ProductDeleteMSG.h"
#include "masterdata/ProductGroup.h"
#include "masterdata/ProductGroupFind.h"
#include "masterdata/ProductMerge.h"
#include "masterdata/ProductNameEdit.h"
#include "masterdata/SmsCondition.h"

namespace masterdata {

// Enters each window class into the registry together with the global pointer of its window, such
// as sms_condition_f, which that dialog's constructor sets and its destructor clears. A new window
// of master data needs its header included above and a line here.
void registerWindows() {
    using windows::registerModal;
    static bool done = false;
    // The flag lasts as long as the process and is set before the first registration, so a later
    // or nested call returns without registering a class twice.
    if (done) return;
    done = true;
    registerModal<Tcustomer_f>(customer_f);
    registerModal<TCustomerDeleteMSG_f>(CustomerDeleteMSG_f);
    registerModal<TEmployee_f>(Employee_f);
    registerModal<TEmployeeDeleteMSG_f>(EmployeeDeleteMSG_f);
    registerModal<TEmployeeMerge_f>(EmployeeMerge_f);
    registerModal<TProduct_f>(Product_f);
    registerModal<TProductDeleteMSG_f>(ProductDeleteMSG_f);
    registerModal<TProductMerge_f>(ProductMerge_f);
    registerModal<TProductGroup_f>(ProductGroup_f);
    registerModal<TProductGroupFind_f>(ProductGroupFind_f);
    registerModal<Tcustomer_import_f>(customer_import_f);
    registerModal<Tproduct_import_f>(product_import_f);
    registerModal<TProductGroupImport_f>(ProductGroupImport_f);
    registerModal<TAccountTitleImport_f>(AccountTitleImport_f);
    registerModal<TAccountTitle_f>(AccountTitle_f);
    registerModal<TCustomerNameEdit_f>(CustomerNameEdit_f);
    registerModal<TProductNameEdit_f>(ProductNameEdit_f);
    registerModal<Tsms_condition_f>(sms_condition_f);
    // Tdm_f alone goes through registerMdi; the windows above it are all registered as modal.
    windows::registerMdi<Tdm_f>(dm_f);
}

}  // namespace masterdata
