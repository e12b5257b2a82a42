/*
 * Runs call sequences of the SmileEDI agent from a dialog's buttons and shows the replies in a log
 * or a message box. The invoice calls go through frame, which signs in, prepares the agent, runs
 * the steps handed to it and closes the exchange, so sendTax, states, keyed and search hold only
 * their own calls. These steps must read the agent's texts, counts and indexed values before they
 * return, since frame closes the exchange right after them. The sample documents and the key
 * documents carry the same two serials and company numbers, which ties the state, mail and cancel
 * calls to the invoices that sendTax hands over.
 */
#include "einvoice/DllTest.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"

TDllTest_f* DllTest_f = nullptr;

using einvoice::SmileEdiAgent;

namespace {

// The longer rule ends a state block and marks a gap in the search listing; the shorter one stands
// between the two invoices of a cancel.
const QString kLine40 = QString(40, u'-');
const QString kLine35 = QString(35, u'-');

QString fromAnsi(const QByteArray& b) {
    return text::fromAnsi(b);
}

// UnencodableText brings its own QString message, which is used unchanged. For other exceptions
// the pointer cast gives null, and the bytes of what() are read in the local 8-bit encoding.
// Handlers can therefore catch std::exception alone and still show the fuller text.
QString exceptionMessage(const std::exception& e) {
    if (auto* u = dynamic_cast<const text::UnencodableText*>(&e)) return u->message();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

// The document is put together as Unicode text and converted to ANSI once, at the return. Both
// samples use the same element order; `a` only switches single values and the closing group of
// elements.
QByteArray TDllTest_f::sampleDocument(bool a) {
    QString t = QStringLiteral("<TaxInvoice>\r\n");
    // An empty value still writes its opening and closing tag, so the agent gets the element with
    // nothing in it. add("Tax", "1200") gives <TaxInvoice.Tax>1200</TaxInvoice.Tax>. Only Pubtype
    // and Doctype end with a line break; the other elements follow one another on one line.
    const auto add = [&t](const QString& name, const QString& value) {
        t += QStringLiteral("<TaxInvoice.") + name + u'>' + value +
             QStringLiteral("</TaxInvoice.") + name + u'>';
        if (name == u"Pubtype" || name == u"Doctype") t += QStringLiteral("\r\n");
    };
    const QString own = QString::fromLatin1(kOwn), user = QString::fromLatin1(kUser);
    add("Pubtype", "N");
    add("Doctype", "0101");
    add("AmendmentStatusCode", {});
    add("Serialnum", QString::fromLatin1(a ? kSerialA : kSerialB));
    add("Publicdate", a ? "20091205" : "20091201");
    add("S_compname", QStringLiteral("공급자명"));
    add("S_compnum", own);
    add("S_code", {});
    add("S_type", QStringLiteral("서비스"));
    add("S_classification", QStringLiteral("소프트웨어"));
    add("S_ceo", QStringLiteral("대표자"));
    add("S_address", QStringLiteral("서울시 중구 견본로 1"));
    add("S_a_name", QStringLiteral("담당자"));
    add("S_a_id", user);
    add("S_a_email", QStringLiteral("supplier@example.com"));
    add("S_a_phone", QStringLiteral("연락처"));
    add("R_compname", a ? QStringLiteral("공급받는자명") : QStringLiteral("공급받는자명2"));
    add("R_compnum", QString::fromLatin1(kRecipient));
    add("BusinessTypeCode", "01");
    // The sub-business number after the representative, where the agent takes it in a sale.
    add("R_type", QStringLiteral("도매"));
    add("R_classification", QStringLiteral("건축자재"));
    add("R_ceo", QStringLiteral("받는대표"));
    add("R_code", {});
    add("R_address", QStringLiteral("부산시 견본로 2"));
    add("R_a_name", QStringLiteral("받는담당"));
    add("R_a_email", QStringLiteral("recipient@example.com"));
    add("R_a_phone", QStringLiteral("받는연락처"));
    add("R_a_name2", QStringLiteral("받는담당2"));
    add("R_a_email2", QStringLiteral("recipient2@example.com"));
    add("R_a_phone2", QStringLiteral("받는연락처2"));
    add("Description", QStringLiteral("비고비고비고비고"));
    add("Businesstype", a ? "02" : "01");
    // The totals must agree with the items below: 10000 + 2000 = 12000 supply, 1000 + 200 = 1200
    // tax, and 12000 + 1200 = 13200, all of it entered as cash. A change to an item amount has to
    // be carried into these.
    add("Price", "12000");
    add("Tax", "1200");
    add("P_cash", "13200");
    add("P_check", "0");
    add("P_bill", "0");
    add("P_credit", "0");
    struct Item {
        QString date, name, norm, qnt, cost, price, tax, desc;
    };
    // In sample B quantity times unit cost gives the item price: 1 x 10000 and 2 x 1000. Sample A
    // leaves quantity and cost empty and states only price and tax. Its first item name begins
    // with a syllable that code page 949 has but KS X 1001 lacks, and ends with four backslashes,
    // written as eight in the literal. The last two items are default-built, so their fields are
    // empty strings.
    const Item items[4] = {
        {"20091201", a ? QStringLiteral("똠양꿍&\\\\\\\\") : QStringLiteral("품목1"),
         QStringLiteral("규격1"), a ? QString() : "1", a ? QString() : "10000", "10000", "1000",
         QStringLiteral("비고1")},
        {"20091201",
         QStringLiteral("품목2"),
         QStringLiteral("규격2"),
         a ? QString() : "2",
         a ? QString() : "1000",
         "2000",
         "200",
         {}},
        {},
        {}};
    // The suffix counts from 1, so the elements run from Itemdate1 to Itemdesc4, and the two empty
    // items are written out as well.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        const Item& it = items[i];
        add("Itemdate" + n, it.date);
        add("Itemname" + n, it.name);
        add("Itemnorm" + n, it.norm);
        add("Itemqnt" + n, it.qnt);
        add("Itemcost" + n, it.cost);
        add("Itemprice" + n, it.price);
        add("Itemtax" + n, it.tax);
        add("Itemdesc" + n, it.desc);
    }
    if (a)
        for (const char* n : {"Impo_num", "Impo_cnt", "Impo_Startdt", "Impo_Enddt"})
            add(QString::fromLatin1(n), {});
    t += QStringLiteral("</TaxInvoice>");
    return text::toAnsi(t);
}

// Serial, supplier number and recipient number together name one invoice. The sample constants are
// plain ASCII, so the bytes are joined directly, without the ANSI conversion that the Korean text
// of sampleDocument needs.
QByteArray TDllTest_f::keyDocument(const QByteArray& serial, bool withMail) {
    QByteArray k = "<TaxInvoice><TaxInvoice.Serialnum>" + serial +
                   "</TaxInvoice.Serialnum><TaxInvoice.S_compnum>" + kOwn +
                   "</TaxInvoice.S_compnum><TaxInvoice.R_compnum>" + kRecipient +
                   "</TaxInvoice.R_compnum>";
    if (withMail) k += "<TaxInvoice.R_a_email>recipient@example.com</TaxInvoice.R_a_email>";
    return k + "</TaxInvoice>";
}

// The log is created before the handlers are connected, as they write to it. Each connection has
// the dialog as its context object, so Qt drops it when the dialog is destroyed.
TDllTest_f::TDllTest_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DllTest_f"));
    setWindowTitle(QStringLiteral("전자세금계산서"));
    resize(760, 560);
    auto* v = new QVBoxLayout(this);
    auto* buttons = new QGridLayout;
    int at = 0;
    // Seven buttons fill a row: the eighth, ButtonTaxSearch, has index 7 and lands at row 1,
    // column 0, and btnIsUser, index 13, ends the second row. The order of the calls below is
    // therefore the order on screen.
    const auto add = [&](const char* name, const QString& caption) {
        QPushButton* b = ui::button(this, name, caption);
        buttons->addWidget(b, at / 7, at % 7);
        ++at;
        return b;
    };
    ButtonUpdate = add("ButtonUpdate", QStringLiteral("자동업데이트"));
    ButtonViewCert = add("ButtonViewCert", QStringLiteral("인증서관리v"));
    ButtonSendTax = add("ButtonSendTax", QStringLiteral("계산서발행"));
    ButtonState = add("ButtonState", QStringLiteral("상태조회"));
    ButtonSendMail = add("ButtonSendMail", QStringLiteral("이메일재발송"));
    ButtonTaxCancel = add("ButtonTaxCancel", QStringLiteral("발행취소"));
    ButtonNtsSend = add("ButtonNtsSend", QStringLiteral("국세청전송"));
    ButtonTaxSearch = add("ButtonTaxSearch", QStringLiteral("매입계산서수신"));
    Button3 = add("Button3", QStringLiteral("인증서만료일v"));
    btnDelay = add("btnDelay", QStringLiteral("연체금액조회"));
    Button5 = add("Button5", QStringLiteral("국세청전송모드"));
    Button6 = add("Button6", QStringLiteral("국세청전송설정v"));
    btnIsMember = add("btnIsMember", QStringLiteral("가입여부"));
    btnIsUser = add("btnIsUser", QStringLiteral("아이디확인"));
    v->addLayout(buttons);
    auto* pages = new QHBoxLayout;
    pages->addWidget(new QLabel(QStringLiteral("웹페이지 호출 :"), this));
    const auto page = [&](const char* name, const QString& caption) {
        QPushButton* b = ui::button(this, name, caption);
        pages->addWidget(b);
        return b;
    };
    ButtonEdiMenu1 = page("ButtonEdiMenu1", QStringLiteral("매입계산서조회v"));
    ButtonEdiMenu2 = page("ButtonEdiMenu2", QStringLiteral("전송내역조회(SmileEDI)"));
    Button1 = page("Button1", QStringLiteral("회원가입v"));
    Button2 = page("Button2", QStringLiteral("인증서신청v"));
    BitBtn1 = page("BitBtn1", QStringLiteral("매출v"));
    pages->addStretch(1);
    v->addLayout(pages);
    MemoLog = new QPlainTextEdit(this);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    v->addWidget(MemoLog, 1);

    // The agent is asked for at each click; building the dialog does not touch it.
    const auto agent = [] -> SmileEdiAgent& { return einvoice::smileEdi(); };
    connect(ButtonUpdate, &QPushButton::clicked, this, [this, agent] {
        MemoLog->clear();
        // A successful update leaves the log empty; only a failure writes the agent's message.
        if (!agent().SmAutoUpdate(kChannel, kOwn)) log(fromAnsi(agent().SmGetMessage()));
    });
    connect(ButtonViewCert, &QPushButton::clicked, this, [this, agent] {
        MemoLog->clear();
        try {
            if (!agent().SmViewCert(kOwn)) ui::information(fromAnsi(agent().SmGetMessage()));
        } catch (const std::exception& e) {
            ui::information(QStringLiteral("인증서관리 Exception:") + exceptionMessage(e));
        }
    });
    connect(ButtonSendTax, &QPushButton::clicked, this, [this] { sendTax(); });
    connect(ButtonState, &QPushButton::clicked, this, [this] { states(); });
    connect(ButtonSendMail, &QPushButton::clicked, this, [this] { keyed(KeyedCall::Mail); });
    connect(ButtonTaxCancel, &QPushButton::clicked, this, [this] { keyed(KeyedCall::Cancel); });
    connect(ButtonNtsSend, &QPushButton::clicked, this, [this] { keyed(KeyedCall::NtsSend); });
    connect(ButtonTaxSearch, &QPushButton::clicked, this, [this] { search(); });
    connect(Button3, &QPushButton::clicked, this, [this, agent] {
        MemoLog->clear();
        log(QStringLiteral("인증서 만료일 : ") + fromAnsi(agent().SmGetCertExpirationDate(kOwn)));
    });
    // The two account queries sign in first and hold no exchange of their own.
    const auto signedIn = [agent] {
        // The message is shown here, so a handler that gets false has nothing more to report and
        // simply stops.
        if (agent().SmSetUserInfo(kChannel, kOwn, kUser, kUser)) return true;
        ui::information(QStringLiteral("발행자정보 설정오류"));
        return false;
    };
    connect(btnDelay, &QPushButton::clicked, this, [this, agent, signedIn] {
        MemoLog->clear();
        try {
            if (signedIn())
                log(QStringLiteral("연체금액 : %1").arg(agent().SmGetDelayAmt(kChannel, kOwn)));
        } catch (const std::exception& e) {
            ui::information(QStringLiteral("인증서관리 Exception:") + exceptionMessage(e));
        }
    });
    connect(Button5, &QPushButton::clicked, this, [this, agent, signedIn] {
        MemoLog->clear();
        try {
            if (signedIn())
                log(QStringLiteral("국세청 전송모드 : ") +
                    fromAnsi(agent().SmGetNtsSendMode(kChannel, kOwn)));
        } catch (const std::exception& e) {
            ui::information(QStringLiteral("국세청 전송모드 조회 Exception:") +
                            exceptionMessage(e));
        }
    });
    connect(Button6, &QPushButton::clicked, this, [this] { openPage("TAX_CONF"); });
    connect(btnIsMember, &QPushButton::clicked, this, [this, agent] {
        MemoLog->clear();
        try {
            // False is an answer here and goes to the log like true; only an exception opens a
            // message box.
            log(agent().SmIsMember(kChannel, kOwn) ? QStringLiteral("가입된 회원")
                                                   : QStringLiteral("미가입 회원"));
        } catch (const std::exception& e) {
            ui::information(QStringLiteral("회원가입여부 Exception:") + exceptionMessage(e));
        }
    });
    connect(btnIsUser, &QPushButton::clicked, this, [this, agent] {
        MemoLog->clear();
        try {
            log(agent().SmIsUser(kChannel, kOwn, kUser, kUser)
                    ? QStringLiteral("아이디 일치")
                    : QStringLiteral("일치하는 아이디 없음"));
        } catch (const std::exception& e) {
            ui::information(QStringLiteral("아이디/비밀번호 검증 Exception:") +
                            exceptionMessage(e));
        }
    });
    connect(ButtonEdiMenu1, &QPushButton::clicked, this, [this] { openPage("DTI_R_SEARCH"); });
    connect(ButtonEdiMenu2, &QPushButton::clicked, this, [this] { openPage("DTI_LARGE_SEARCH"); });
    // Joining and applying for a certificate open with an empty user and password. The other page
    // buttons, Button6 included, send the sample user.
    connect(Button1, &QPushButton::clicked, this, [this] { openPage("MEMB_JOIN", false); });
    connect(Button2, &QPushButton::clicked, this, [this] { openPage("DTI_CERT", false); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { openPage("DTI_S_SEARCH"); });
    DllTest_f = this;
}

TDllTest_f::~TDllTest_f() {
    // The comparison matters when a second console was opened: the global then points to the newer
    // one, and destroying the older must not clear it.
    if (DllTest_f == this) DllTest_f = nullptr;
}

void TDllTest_f::log(const QString& line) {
    MemoLog->appendPlainText(line);
}

void TDllTest_f::openPage(const QByteArray& page, bool signedIn) {
    // The same value fills the user and the password argument, so `signedIn` blanks or sends both
    // together; channel and company number go along in either case.
    const QByteArray user = signedIn ? QByteArray(kUser) : QByteArray();
    einvoice::smileEdi().SmEdiSiteOpen(kChannel, kOwn, user, user, page);
}

// The Close guard is set up before the sign-in, so SmCloseTax runs after a refused sign-in, a
// failed SmInitTax and a thrown exception alike. Messages about a refused call are read and shown
// before the close. On an exception the guard is destroyed first, so the box in the catch block
// appears when the exchange is already closed.
void TDllTest_f::frame(const QString& exceptionText,
                       const std::function<void(SmileEdiAgent&)>& steps, bool initTax) {
    MemoLog->clear();
    SmileEdiAgent& a = einvoice::smileEdi();
    try {
        struct Close {
            SmileEdiAgent& a;
            ~Close() { a.SmCloseTax(); }
        } close{a};
        if (!a.SmSetUserInfo(kChannel, kOwn, kUser, kUser)) {
            ui::information(QStringLiteral("발행자정보 설정오류"));
            return;
        }
        // With `initTax` false the agent is not initialised at all; search works that way.
        if (initTax && !a.SmInitTax(2)) {
            ui::information(QStringLiteral("초기화실패:") + fromAnsi(a.SmGetMessage()));
            return;
        }
        steps(a);
    } catch (const std::exception& e) {
        ui::information(exceptionText + exceptionMessage(e));
    }
}

// Prints what the agent holds for one invoice, looked up by serial, supplier and recipient number.
// Most values come through SmTaxText, which takes the name of the value as text; the state code
// and its description have methods of their own. The short form leaves out the read time, the
// e-mail error and the tax office's state text.
void TDllTest_f::stateBlock(SmileEdiAgent& a, const QByteArray& serial, bool full) {
    const auto text = [&](const char* f) {
        return fromAnsi(a.SmTaxText(f, serial, kOwn, kRecipient));
    };
    log(QStringLiteral("일련번호:") + QString::fromLatin1(serial));
    log(QStringLiteral("공급받는자:") + QString::fromLatin1(kRecipient));
    log(QStringLiteral("상태코드:") + fromAnsi(a.SmTaxState(serial, kOwn, kRecipient)));
    log(QStringLiteral("상태변경시간:") + text("SmTaxStateDate"));
    log(QStringLiteral("상태설명:") + fromAnsi(a.SmTaxStateMsg(serial, kOwn, kRecipient)));
    if (full) {
        log(QStringLiteral("거래처확인시간:") + text("SmTaxReadDate"));
        log(QStringLiteral("이메일오류내용:") + text("SmTaxEmailError"));
    }
    log(QStringLiteral("국세청전송상태:") + text("SmTaxNtsSendState"));
    if (full) log(QStringLiteral("국세청전송상태내용:") + text("SmTaxNtsSendStateMsg"));
    log(QStringLiteral("국세청전송시간:") + text("SmTaxNtsSendDate"));
    log(QStringLiteral("국세청결과시간:") + text("SmTaxNtsReturnDate"));
    log(QStringLiteral("휴폐업코드:") + text("SmTaxNtsCode"));
    log(QStringLiteral("폐업일/과세유형전환일:") + text("SmTaxNtsCloseDate"));
    log(QStringLiteral("휴폐업기준일:") + text("SmTaxNtsUpdate"));
    log(kLine40);
}

void TDllTest_f::sendTax() {
    frame(QStringLiteral("전송 Exception:"), [this](SmileEdiAgent& a) {
        // Both documents are added first and go out with one SmSendTax. The state blocks are read
        // only when that succeeded; the return on failure leaves just this lambda, and frame still
        // closes the exchange.
        a.SmAddTax(sampleDocument(true), {}, {}, {});
        a.SmAddTax(sampleDocument(false), {}, {}, {});
        if (!a.SmSendTax("N", 0)) {
            ui::information(QStringLiteral("실패:") + fromAnsi(a.SmGetMessage()));
            return;
        }
        stateBlock(a, kSerialA, false);
        stateBlock(a, kSerialB, false);
    });
}

void TDllTest_f::states() {
    frame(QStringLiteral("조회 Exception:"), [this](SmileEdiAgent& a) {
        // One SmGetTaxStateAll serves both keys. The answers are then printed twice, first by
        // invoice key and then by position, so the two ways of reading can be compared in the log.
        a.SmAddRow(keyDocument(kSerialA, false));
        a.SmAddRow(keyDocument(kSerialB, false));
        if (!a.SmGetTaxStateAll("N")) {
            ui::information(QStringLiteral("실패: ") + fromAnsi(a.SmGetMessage()));
            return;
        }
        stateBlock(a, kSerialA, true);
        stateBlock(a, kSerialB, true);
        log(kLine40);
        log(kLine40);
        const int n = a.SmGetTotCount();
        log(kLine40);
        log(QStringLiteral("---------- Index로 조회 ------------"));
        log(kLine40);
        log(QStringLiteral("---------- %1건 ----------").arg(n));
        // The agent counts its results from 1, so a count of 2 reads positions 1 and 2. With a
        // count of 0 only the headings appear.
        for (int i = 1; i <= n; ++i) {
            const auto idx = [&](const char* f) { return fromAnsi(a.SmTaxTextIdx(f, i)); };
            log(QStringLiteral("일련번호:") + idx("SmTaxSerialnumIdx"));
            log(QStringLiteral("공급자:") + idx("SmTaxSCompnumIdx"));
            log(QStringLiteral("공급받는자:") + idx("SmTaxRCompnumIdx"));
            log(QStringLiteral("상태코드:") + idx("SmTaxStateIdx"));
            log(QStringLiteral("상태변경시간:") + idx("SmTaxStateDateIdx"));
            log(QStringLiteral("상태설명:") + idx("SmTaxStateMsgIdx"));
            log(QStringLiteral("거래처확인시간:") + idx("SmTaxReadDateIdx"));
            log(QStringLiteral("이메일오류내용:") + idx("SmTaxEmailErrorIdx"));
            log(QStringLiteral("국세청전송상태:") + idx("SmTaxNtsSendStateIdx"));
            log(QStringLiteral("국세청전송상태내용:") + idx("SmTaxNtsSendStateMsgIdx"));
            log(QStringLiteral("국세청전송시간:") + idx("SmTaxNtsSendDateIdx"));
            log(QStringLiteral("국세청결과시간:") + idx("SmTaxNtsReturnDateIdx"));
            log(QStringLiteral("휴폐업코드:") + idx("SmTaxNtsCodeIdx"));
            log(QStringLiteral("폐업일/과세유형전환일:") + idx("SmTaxNtsCloseDateIdx"));
            log(QStringLiteral("휴폐업기준일:") + idx("SmTaxNtsUpdateIdx"));
            log(kLine40);
        }
    });
}

void TDllTest_f::keyed(KeyedCall call) {
    frame(QStringLiteral("조회 Exception:"), [this, call](SmileEdiAgent& a) {
        const bool mail = call == KeyedCall::Mail;
        // Only the resend of the mail puts the recipient's address into the keys.
        a.SmAddRow(keyDocument(kSerialA, mail));
        a.SmAddRow(keyDocument(kSerialB, mail));
        // The last branch takes whatever is neither Mail nor Cancel, so a new KeyedCall value
        // needs its own test here or it would send to the tax office.
        const bool ok = call == KeyedCall::Mail     ? a.SmSendMail("N")
                        : call == KeyedCall::Cancel ? a.SmTaxCancel("N")
                                                    : a.SmTaxNtsSend("N");
        if (!ok) {
            ui::information(QStringLiteral("실패:") + fromAnsi(a.SmGetMessage()));
            return;
        }
        // The number is the agent's own count of successes, not the two rows added above.
        ui::information(QStringLiteral("성공 : %1건").arg(a.SmGetOkCount()));
        if (call != KeyedCall::Cancel) return;
        for (const char* serial : {kSerialA, kSerialB}) {
            // This compares pointers, not text. It holds because the loop takes its values from
            // these same constants, and it puts one rule between the two invoices.
            if (serial == kSerialB) log(kLine35);
            log(QStringLiteral("일련번호:") + QString::fromLatin1(serial));
            log(QStringLiteral("공급자:") + QString::fromLatin1(kOwn));
            log(QStringLiteral("공급받는자:") + QString::fromLatin1(kRecipient));
            log(QStringLiteral("상태코드:") + fromAnsi(a.SmTaxState(serial, kOwn, kRecipient)));
        }
    });
}

void TDllTest_f::search() {
    frame(
        QStringLiteral("조회 Exception:"),
        [this](SmileEdiAgent& a) {
            // The search needs no added rows: the date range in the call selects the invoices, and
            // the results are read by position afterwards.
            if (!a.SmGetTaxSearch("R", "20090901", "20090930", 0)) {
                ui::information(fromAnsi(a.SmGetMessage()));
                return;
            }
            // Each field's label; an empty field name writes a separator.
            static const std::pair<const char*, const char*> fields[] = {
                {"Serialnum", "일련번호:"},
                {"Publicdate", "계산서날짜:"},
                {"Price", "공급가액:"},
                {"Tax", "세액:"},
                {"Total", "합계:"},
                {"Itemname", "품목명:"},
                {"State", "상태코드:"},
                {"Statedate", "상태변경시간:"},
                {"", ""},
                {"S_compnum", "공급자사업자번호:"},
                {"S_compname", "공급자상호:"},
                {"S_ceo", "공급자대표자:"},
                {"S_type", "공급자업태:"},
                {"S_classification", "공급자업종:"},
                {"S_address", "공급자주소:"},
                {"S_a_name", "공급자담당자:"},
                {"S_a_email", "공급자이메일:"},
                {"", ""},
                {"R_compnum", "공급받는자 사업자번호:"},
                {"R_compname", "공급받는자 상호:"},
                {"R_ceo", "공급받는자 대표자:"},
                {"R_type", "공급받는자 업태:"},
                {"R_classification", "공급받는자 업종:"},
                {"R_address", "공급받는자 주소:"},
                {"R_a_name", "공급받는자 담당자:"},
                {"R_a_email", "공급받는자 이메일:"},
                {"", ""},
                {"Nts_send_state", "국세청전송상태:"},
                {"Nts_send_state_msg", "국세청전송상태내용:"},
                {"Nts_send_dt", "국세청전송시간:"},
                {"Nts_return_dt", "국세청결과시간:"},
                {"", ""},
                {"Nts_code", "거래처휴폐업상태:"},
                {"Nts_close_dt", "폐업일자/과세유형전환일자:"},
                {"Nts_update", "휴폐업조회 기준일:"},
                {"", ""},
                {"", ""},
                {"", ""},
                {"", ""},
            };
            const int n = a.SmGetTotCount();
            for (int i = 1; i <= n; ++i) {
                log(QStringLiteral("-- %1번째 --").arg(i));
                // The table order is the print order. A field name whose first character is the
                // terminator asks the agent for nothing and prints a rule, so the four empty
                // entries at the end set each invoice off with four rules. Labels are UTF-8
                // literals while the values arrive in ANSI, hence the two conversions.
                for (const auto& [field, label] : fields)
                    log(*field ? QString::fromUtf8(label) + fromAnsi(a.SmGetTaxValueIdx(i, field))
                               : kLine40);
            }
        },
        false);
}
