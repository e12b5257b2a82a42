/*
 * Keeps the menu tree as one flat list in which each entry names its parent, and works out which
 * names to disable or hide. Small builder functions fill the entries; entries() makes the list
 * once and find() searches it by name. The toolbar table points into the list by item name, and
 * rightsStates and providerStates return sets of the same names, which += merges. The links are
 * plain strings that the compiler does not check, so a renamed entry must be renamed in these
 * tables and rules as well.
 */
#include "shell/main/MenuTable.h"

namespace menutable {

namespace {

// The name is what child entries give as their parent, so it must be unique and not empty. The
// target stays null because a menu opens no window itself.
Entry menu(const char* name, const char* parent, const char* caption) {
    return Entry{.name = name, .parent = parent, .kind = Kind::Menu, .caption = caption};
}
// A separator needs a name only if something has to address it; most pass "". The visible flag is
// there for N36, the one separator made hidden.
Entry separator(const char* name, const char* parent, bool visible = true) {
    return Entry{.name = name, .parent = parent, .kind = Kind::Separator, .visible = visible};
}
// Kind is left at its default, Item, and neither target nor sitePage is set. The entry therefore
// says nothing about its effect, and the code handling the menu has to know the name, as with
// "MHelp" or "N12".
Entry item(const char* name, const char* parent, const char* caption) {
    return Entry{.name = name, .parent = parent, .caption = caption};
}
// Differs from modal() only in leaving the modal flag false, which marks the target as a tab.
Entry mdi(const char* name, const char* parent, const char* caption, const char* target) {
    return Entry{.name = name, .parent = parent, .caption = caption, .target = target};
}
// The tags let several items share one window: TSetting_f is listed three times, with opFrm3 "my",
// "ki" and "edi". To give opFrm3 alone, pass nullptr for frm, as those three do; otherwise the tag
// lands in the wrong field.
Entry modal(const char* name, const char* parent, const char* caption, const char* target,
            const char* frm = nullptr, const char* opFrm3 = nullptr) {
    // Designated initializers must keep the order in which Entry declares its fields. Fields left
    // out, here kind, sitePage and visible, keep their defaults.
    return Entry{.name = name,
                 .parent = parent,
                 .caption = caption,
                 .target = target,
                 .modal = true,
                 .frm = frm,
                 .opFrm3 = opFrm3};
}
// Sets a page code instead of a target, so target stays null and code that opens windows must not
// expect one here. N42, for example, carries only "MEMB_JOIN".
Entry site(const char* name, const char* parent, const char* caption, const char* page) {
    return Entry{.name = name, .parent = parent, .caption = caption, .sitePage = page};
}

// The position in the list decides the display order, and each menu stands before the entries that
// name it as parent, so one pass from the top can attach them all; keep this when adding entries.
// Mdm and tax1 are written out as Entry because mdi() and modal() have no parameter for visible.
QList<Entry> makeMenuEntries() {
    return {
        menu("MTopSetting", "", "기초관리"),
        modal("MEmployee", "MTopSetting", "사원 관리", "TEmployee_f"),
        modal("MBooks", "MTopSetting", "장부 관리", "TBooks_f"),
        modal("MCustomer", "MTopSetting", "거래처 관리", "Tcustomer_f"),
        menu("N54", "MTopSetting", "품목 관리"),
        modal("MProductGroup", "N54", "품목 분류 관리", "TProductGroup_f"),
        modal("MProduct", "N54", "품목 관리", "TProduct_f"),
        modal("MAccountTitle", "MTopSetting", "금전출납 항목 관리", "TAccountTitle_f"),
        modal("MMyInfo", "MTopSetting", "사업장 관리", "TSetting_f", nullptr, "my"),
        separator("N6", "MTopSetting"),
        modal("MExit", "MTopSetting", "종료", "Tclose_f"),

        menu("MTopManagement", "", "거래/작성"),
        mdi("MDealManagement", "MTopManagement", "거래처별 거래장", "TDealManagement_f"),
        mdi("MPeriodManagement", "MTopManagement", "기간별 거래장", "TPeriodManagement_f"),
        separator("", "MTopManagement"),
        mdi("MExpenseManagement", "MTopManagement", "금전 출납장", "TExpenseManagement_f"),
        separator("", "MTopManagement"),
        mdi("MInventoryManagement", "MTopManagement", "재고 조정", "TInventoryManagement_f"),
        separator("", "MTopManagement"),
        mdi("MTaxManagement", "MTopManagement", "세금계산서", "TTaxManagement_f"),
        mdi("MTaxEManagement", "MTopManagement", "계산서", "TTaxEManagement_f"),
        menu("MTaxEdi", "MTopManagement", "전자 세금계산서"),
        menu("MHiworks01", "MTaxEdi", "Hiworks와 연동"),
        item("MHiworks6", "MHiworks01", "[Hiworks] 가입방법 안내"),
        modal("MHiworks3", "MHiworks01", "[Hiworks] 회원 가입 및 서비스 신청",
              "Tauto_request_call_f"),
        modal("MHiworks1", "MHiworks01", "[Hiworks] 연동 설정", "Thiworks_setting_f"),
        separator("", "MHiworks01"),
        modal("MHiworks4", "MHiworks01", "[hiworks] 세금계산서 건별 발행", "THiworks_f", "main"),
        modal("MHiworks5", "MHiworks01", "[hiworks] 계산서 건별 발행", "THiworksE_f", "main"),
        item("MHiworks2", "MHiworks01", "[Hiworks] 전자세금계산서 관리"),
        menu("MSmileEDI01", "MTaxEdi", "SmileEDI와 연동"),
        item("N24", "MSmileEDI01", "[SmileEDI] 가입 방법 안내"),
        site("N42", "MSmileEDI01", "[SmileEDI] 회원 가입", "MEMB_JOIN"),
        modal("N46", "MSmileEDI01", "[SmileEDI] 사용 설정", "Tsmileedi_setting_f"),
        separator("", "MSmileEDI01"),
        item("N12", "MSmileEDI01", "[SmileEDI] 세금계산서 건별발행"),
        item("SmileEDI1", "MSmileEDI01", "[SmileEDI] 계산서 건별발행"),
        site("N44", "MSmileEDI01", "[SmileEDI] 이메일 재발행", "DTI_EMAIL_PUB"),
        separator("", "MSmileEDI01"),
        site("memu_S_SEARCH", "MSmileEDI01", "[SmileEDI] 매출 세금계산서 조회", "DTI_S_SEARCH"),
        site("N20", "MSmileEDI01", "[SmileEDI] 매입 세금계산서 조회", "DTI_R_SEARCH"),
        site("N40", "MSmileEDI01", "[SmileEDI] 세금계산서 합계표", "DTI_SUM_TAX"),
        separator("", "MSmileEDI01"),
        item("N22", "MSmileEDI01", "[SmileEDI] 모듈 수동업데이트"),
        menu("N32", "MSmileEDI01", "[SmileEDI] 세금계산서 과금"),
        site("N30", "N32", "[SmileEDI] 과금 내역", "CHARGEDETAIL"),
        site("N34", "N32", "[SmileEDI] 사용 요금 결제", "PAY"),
        site("N35", "N32", "[SmileEDI] 결제 내역", "PAYDETAIL"),
        site("N37", "N32", "[SmileEDI] 결제 방법 변경", "PAYINFO"),
        modal("MEdiNothing", "MTaxEdi",
              "이곳을 눌러 전자세금계산서 설정을 완료하시면 전자세금계산서를 사용하실 수있습니다.",
              "TSetting_f", nullptr, "edi"),
        separator("", "MTopManagement"),
        mdi("MEstimateManagement", "MTopManagement", "견적서", "TEstimateManagement_f"),
        mdi("MOrderManagement", "MTopManagement", "발주서", "TOrderManagement_f"),

        menu("MTopReport", "", "보고서"),
        menu("N100", "MTopReport", "일별 보고"),
        mdi("MDailyTrialBalance", "N100", "업무일보", "TDailyTrialBalance_f"),
        mdi("MReportCommon14", "N100", "일별 업무 집계", "TReportCommon14_f"),
        mdi("MReportCommon7", "N100", "일자별 거래 금액 집계", "TReportCommon7_f"),
        mdi("MReportCommon9", "N100", "일자별 입출금 금액 집계", "TReportCommon9_f"),
        menu("N3", "MTopReport", "월별 보고"),
        mdi("MReportProduct13", "N3", "월별 품목 거래 집계", "TReportProduct13_f"),
        mdi("MReportCustomer2", "N3", "월별 거래처 거래 집계", "TReportCustomer2_f"),
        menu("N85", "MTopReport", "거래 내역"),
        mdi("MReportProduct3", "N85", "전체 입출고 거래 내역", "TReportProduct3_f"),
        separator("", "N85"),
        mdi("MReportCommon1", "N85", "매출 내역", "TReportCommon1_f"),
        mdi("MReportCommon2", "N85", "매입 내역", "TReportCommon2_f"),
        separator("", "N85"),
        mdi("MReportCommon10", "N85", "반품 입고 내역", "TReportCommon10_f"),
        mdi("MReportCommon11", "N85", "반품 출고 내역", "TReportCommon11_f"),
        separator("", "N85"),
        mdi("MReportCommon3", "N85", "수금 내역", "TReportCommon3_f"),
        mdi("MReportCommon4", "N85", "지불 내역", "TReportCommon4_f"),
        separator("", "N85"),
        mdi("MReportCommon12", "N85", "수금 할인 내역", "TReportCommon12_f"),
        mdi("MReportCommon13", "N85", "지불 할인 내역", "TReportCommon13_f"),
        menu("N29", "MTopReport", "거래처"),
        mdi("MPresentBalance", "N29", "거래처별 잔액", "TPresentBalance_f"),
        separator("", "N29"),
        mdi("MReportProduct12", "N29", "거래처 품목별 입출고 내역", "TReportProduct12_f"),
        mdi("MReportCustomer3", "N29", "거래처 품목별 거래 구분 집계", "TReportCustomer3_f"),
        mdi("MReportCustomer1", "N29", "거래처 품목별 거래 집계", "TReportCustomer1_f"),
        separator("", "N29"),
        mdi("MReportCommon8", "N29", "거래처별 거래 금액 집계", "TReportCommon8_f"),
        menu("N47", "MTopReport", "품목"),
        mdi("MPresentInventory", "N47", "품목별 재고", "TPresentInventory_f"),
        mdi("MReportProduct8", "N47", "품목별 예상 발주량", "TReportProduct8_f"),
        mdi("MReportProduct7", "N47", "품목 재고 변동 내역", "TReportProduct7_f"),
        separator("", "N47"),
        mdi("MReportProduct18", "N47", "품목 일자별 입출고 내역", "TReportProduct18_f"),
        mdi("MReportProduct19", "N47", "품목 일자별 거래 구분 집계 ", "TReportProduct19_f"),
        mdi("MReportProduct20", "N47", "품목 일자별 거래 집계", "TReportProduct20_f"),
        separator("", "N47"),
        mdi("MReportProduct11", "N47", "품목 거래처별 입출고 내역", "TReportProduct11_f"),
        mdi("MReportProduct14", "N47", "품목 거래처별 거래 구분 집계 ", "TReportProduct14_f"),
        mdi("MReportProduct1", "N47", "품목 거래처별 거래 집계", "TReportProduct1_f"),
        separator("", "N47"),
        mdi("MReportEmployee5", "N47", "품목 사원별 입출고 내역", "TReportEmployee5_f"),
        mdi("MReportProduct15", "N47", "품목 사원별 거래 구분 집계 ", "TReportProduct15_f"),
        mdi("MReportEmployee4", "N47", "품목 사원별 거래 집계", "TReportEmployee4_f"),
        separator("", "N47"),
        mdi("MReportProduct16", "N47", "분류별 거래 집계", "TReportProduct16_f"),
        mdi("MReportProduct6", "N47", "품목별 거래 집계", "TReportProduct6_f"),
        menu("N95", "MTopReport", "사원"),
        mdi("MReportEmployee3", "N95", "사원 품목별 입출고 내역", "TReportEmployee3_f"),
        mdi("MReportEmployee1", "N95", "사원 품목별 거래 구분 집계", "TReportEmployee1_f"),
        mdi("MReportEmployee2", "N95", "사원 품목별 거래 집계", "TReportEmployee2_f"),
        separator("", "N95"),
        mdi("MReportEmployee7", "N95", "사원별 거래 금액 집계", "TReportEmployee7_f"),
        separator("", "N95"),
        mdi("MReportEmployee6", "N95", "사원 장부별 입출금 내역", "TReportEmployee6_f"),
        menu("N96", "MTopReport", "장부"),
        mdi("MBooksBalance", "N96", "장부별 잔액", "TBooksBalance_f"),
        menu("N4", "MTopReport", "금전출납"),
        mdi("MReportCommon15", "N4", "항목 장부별 입출금 내역", "TReportCommon15_f"),
        separator("", "N4"),
        mdi("MReportCommon5", "N4", "항목별 입출금 내역", "TReportCommon5_f"),
        mdi("MReportCommon16", "N4", "항목별 입출금 집계", "TReportCommon16_f"),
        menu("dldlr1", "MTopReport", "이익"),
        mdi("MReportCommon6", "dldlr1", "매출 이익", "TReportCommon6_f"),
        menu("N75", "MTopReport", "최근 단가"),
        mdi("MReportProduct9", "N75", "품목 거래처별 최근 단가", "TReportProduct9_f"),
        mdi("MReportProduct10", "N75", "거래처 품목별 최근 단가", "TReportProduct10_f"),
        menu("N74", "MTopReport", "단가 변동 내역"),
        mdi("MReportProduct17", "N74", "품목 단가 변동 내역", "TReportProduct17_f"),
        separator("", "N74"),
        mdi("MReportProduct4", "N74", "품목 거래처별 단가 변동 내역", "TReportProduct4_f"),
        mdi("MReportProduct5", "N74", "거래처 품목별 단가 변동 내역", "TReportProduct5_f"),
        menu("N82", "MTopReport", "[세금]계산서"),
        menu("N83", "N82", "세금계산서"),
        mdi("MReportTax1", "N83", "세금계산서 발행 현황", "TReportTax1_f"),
        mdi("MReportTax2", "N83", "세금계산서 합계표", "TReportTax2_f"),
        menu("N84", "N82", "계산서"),
        mdi("MReportTaxE1", "N84", "계산서 발행 현황", "TReportTaxE1_f"),
        mdi("MReportTaxE2", "N84", "계산서 합계표", "TReportTaxE2_f"),
        Entry{.name = "Mdm",
              .parent = "MTopReport",
              .caption = "우편 발송",
              .target = "Tdm_f",
              .visible = false},

        menu("MTopProgram", "", "P/G관리"),
        modal("MSetting", "MTopProgram", "[관리] 환경설정", "TSetting_f", nullptr, "ki"),
        modal("Mlog", "MTopProgram", "[보고] 사용자로그", "Tlog_list_f"),
        separator("N33", "MTopProgram"),
        modal("MDataInitialize", "MTopProgram", "[관리] 데이터 초기화", "TDataInitialize_f"),
        modal("MDataDelete", "MTopProgram", "[관리] 데이터 삭제", "TDataDelete_f"),
        separator("N36", "MTopProgram", false),
        modal("MBackup", "MTopProgram", "[관리] 데이터 백업", "Tback_f"),

        menu("MTopHelp", "", "도움말"),
        item("MRemotReqst", "MTopHelp", "원격 지원 요청"),
        modal("MRemotLink", "MTopHelp", "원격 지원 연결", "TRemortControl_f"),
        separator("N1", "MTopHelp"),
        item("MHelp", "MTopHelp", "Quorvan 도움말"),
        item("MHompage", "MTopHelp", "Quorvan 홈페이지"),
        separator("N18", "MTopHelp"),
        modal("MInfo", "MTopHelp", "Quorvan 정보", "Tinfo_f"),
        Entry{.name = "tax1",
              .parent = "MTopHelp",
              .caption = "tax",
              .target = "TDllTest_f",
              .modal = true,
              .visible = false},
    };
}

}  // namespace

// Built on the first call and kept until the program ends. The list is const, so references and
// pointers to its entries stay valid for callers that keep them.
const QList<Entry>& entries() {
    static const QList<Entry> all = makeMenuEntries();
    return all;
}

// Walks the list from the top and returns the first entry whose name matches exactly, including
// case. The pointer refers to the shared list, so the caller must not delete it.
const Entry* find(const QString& name) {
    // The plain separators all have the name "", so without this check an empty name would find
    // the first of them instead of nothing.
    if (name.isEmpty()) return nullptr;
    // Must stay a reference: with a copy, the address returned would point at a variable that is
    // gone after the loop.
    for (const Entry& e : entries())
        if (QLatin1String(e.name) == name) return &e;
    // Callers must expect null. Toolbar names such as "btnExit" also end here, since they are not
    // menu entries.
    return nullptr;
}

// The third column must be the name of an entry in the menu list. Button names are separate from
// item names: btnCustomer runs MCustomer, but disabling one does not name the other, which is why
// the rights rules list both.
const QList<ToolButton>& toolButtons() {
    static const QList<ToolButton> buttons = {
        {"btnCustomer", "거래처", "MCustomer"},
        {"btnProduct", "품목", "MProduct"},
        {"btnDealManagement", "거래처별거래장", "MDealManagement"},
        {"btnPeriodManagement", "기간별거래장", "MPeriodManagement"},
        {"btnExpenseManagement", "금전출납장", "MExpenseManagement"},
        {"btnTaxEdi", "전자세금계산서", "N12"},
        {"btnMTaxManagement", "세금계산서", "MTaxManagement"},
        {"btnPresentBalance", "거래처별잔액", "MPresentBalance"},
        {"btnBooksBalance", "장부별잔액", "MBooksBalance"},
        {"btnPresentInventory", "품목별재고", "MPresentInventory"},
        {"btnExit", "종료", "MExit"},
    };
    return buttons;
}

// Merging only adds names, so what either side disables stays disabled, and the order of merging
// does not matter. For instance, rights that disable MTaxEdi merged with providerStates("Hiworks")
// give MTaxEdi and MSmileEDI01 disabled and MEdiNothing hidden.
MenuStates& MenuStates::operator+=(const MenuStates& o) {
    disabled.unite(o.disabled);
    hidden.unite(o.hidden);
    return *this;
}

// Each column is tested on its own and adds its names to one set; nothing is hidden here. Only an
// exact "N" takes a right away, so an empty value or "Y" leaves the items enabled. A user with
// da_type "U" and da_deal and da_report both "N" gets 6 + 10 + 4 = 20 disabled names.
MenuStates rightsStates(const UserRights& r) {
    MenuStates s;
    // Captures s by reference so that the names land in the set that is returned.
    auto off = [&s](std::initializer_list<const char*> names) {
        for (const char* n : names) s.disabled.insert(QString::fromLatin1(n));
    };
    const QString no = QStringLiteral("N");
    // MTopSetting covers the customer and product windows beneath it, but their toolbar buttons
    // lie outside the menu and are named separately. From MTopProgram three items are named one by
    // one, which leaves the user log and the backup enabled.
    if (r.da_type == QLatin1String("U"))
        off({"MTopSetting", "MSetting", "MDataInitialize", "MDataDelete", "btnCustomer",
             "btnProduct"});
    // The parent menu MTopManagement is not named, because it also holds the cash book, estimates
    // and orders, which have columns of their own below. MTaxEdi takes both provider submenus with
    // it, including N12, the item that btnTaxEdi runs.
    if (r.da_deal == no)
        off({"MDealManagement", "MPeriodManagement", "MTaxManagement", "MTaxEManagement", "MTaxEdi",
             "MInventoryManagement", "btnDealManagement", "btnPeriodManagement", "btnTaxEdi",
             "btnMTaxManagement"});
    // The cash book has both a menu item and a toolbar button, so both names are needed.
    if (r.da_acount == no) off({"MExpenseManagement", "btnExpenseManagement"});
    // Estimates, and the orders in the next rule, have no toolbar button, so the item name is
    // enough.
    if (r.da_estimate == no) off({"MEstimateManagement"});
    // Despite its broad name, this column governs a single item, the order form 발주서.
    if (r.da_management == no) off({"MOrderManagement"});
    // The top menu takes all the reports with it. The three buttons open windows listed under that
    // menu but sit on the toolbar, so they have to be named too.
    if (r.da_report == no)
        off({"MTopReport", "btnPresentBalance", "btnBooksBalance", "btnPresentInventory"});
    return s;
}

// Leaves the submenu of the chosen provider enabled and disables the other. MEdiNothing, the item
// that asks the user to finish the setup, is hidden once a provider is chosen. The result holds
// only menu names and is meant to be added to the rights with +=.
MenuStates providerStates(const QString& kiConnected) {
    MenuStates s;
    // Both must match the submenu names in the menu list; disabling a submenu covers the items
    // under it, so those are not listed.
    const QString hiworks = QStringLiteral("MHiworks01"), smile = QStringLiteral("MSmileEDI01");
    // The comparison is exact, so a value such as "hiworks" in lower case counts as no provider
    // and falls to the last branch.
    if (kiConnected == QLatin1String("Hiworks")) {
        s.disabled.insert(smile);
        s.hidden.insert(QStringLiteral("MEdiNothing"));
    } else if (kiConnected == QLatin1String("SmileEDI")) {
        s.disabled.insert(hiworks);
        s.hidden.insert(QStringLiteral("MEdiNothing"));
    } else {
        // Empty and unknown values come here. Both submenus are disabled and nothing is hidden, so
        // MEdiNothing stays visible. It hangs directly under MTaxEdi, not in either submenu, and
        // so remains usable as the way to the settings window unless the rights disable MTaxEdi
        // itself.
        s.disabled.insert(hiworks);
        s.disabled.insert(smile);
    }
    return s;
}

}  // namespace menutable
