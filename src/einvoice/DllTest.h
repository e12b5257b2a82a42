#pragma once
// The developer's console of the SmileEDI agent library: every button runs one call sequence
// with a fixed sample identity (never the program's own settings) and writes what came back into
// the log or a message box. It reads and writes nothing of the data file. The main menu offers
// it only when the program was started with the developer switch.

#include <QByteArray>
#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace einvoice {
class SmileEdiAgent;
}

class TDllTest_f : public QDialog {
    Q_OBJECT
  public:
    explicit TDllTest_f(QWidget* parent = nullptr);
    ~TDllTest_f() override;

    // The sample identity every call carries.
    static constexpr const char* kChannel = "947";
    static constexpr const char* kOwn = "2148612345";
    static constexpr const char* kRecipient = "1058712345";
    static constexpr const char* kUser = "plum482";
    static constexpr const char* kSerialA = "2009-11-1";
    static constexpr const char* kSerialB = "2009-11-2";

    // The two sample tax invoices in the agent's tag text (A with the import elements).
    static QByteArray sampleDocument(bool a);
    // The key document of a sample invoice; with the recipient's e-mail for the resend.
    static QByteArray keyDocument(const QByteArray& serial, bool withMail);

    QPlainTextEdit* MemoLog;
    QPushButton *ButtonUpdate, *ButtonViewCert, *ButtonSendTax, *ButtonState, *ButtonSendMail,
        *ButtonTaxCancel, *ButtonNtsSend, *ButtonTaxSearch, *Button3, *btnDelay, *Button5, *Button6,
        *btnIsMember, *btnIsUser, *ButtonEdiMenu1, *ButtonEdiMenu2, *Button1, *Button2, *BitBtn1;

  private:
    enum class KeyedCall { Mail, Cancel, NtsSend };
    void sendTax();
    void states();
    void keyed(KeyedCall call);
    void search();
    // SmSetUserInfo, SmInitTax(2) unless the steps need none, the steps, SmCloseTax in every
    // case; an exception shown after `exceptionText`.
    void frame(const QString& exceptionText,
               const std::function<void(einvoice::SmileEdiAgent&)>& steps, bool initTax = true);
    void stateBlock(einvoice::SmileEdiAgent& a, const QByteArray& serial, bool full);
    void log(const QString& line);
    void openPage(const QByteArray& page, bool signedIn = true);
};

extern TDllTest_f* DllTest_f;
