// A served file that has not been through the upgrade's latest steps (made here by dropping the
// invoice cover table from a fresh file as the server's administrator, as a file of the program
// before that step or a set restored from before it lacks it), worked on as the shop's own
// account: every deal edit, F10 / F11 and the batch issue's 조회 tell the clerk in Korean that the
// data file upgrade (QuorvanUpgrade) must run, never to try again later. A file of the older
// schema is refused at sign-in in the same words.

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "DealOnOwnServer.h"
#include "ShopAccount.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealContracts.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramEnd.h"
#include "common/program/ProgramState.h"
#include "common/program/UserIni.h"
#include "common/window/WindowRegistry.h"
#include "companions/OlderFile.h"
#include "deals/Deal.h"
#include "deals/DealFixture.h"
#include "deals/DealStore.h"
#include "invoices/BatchTaxPaper.h"
#include "invoices/InvoicePrinter.h"
#include "invoices/Tax.h"
#include "invoices/WindowList.h"
#include "platform/db/DbError.h"
#include "platform/os/IniFile.h"
#include "shell/main/main.h"
#include "shell/signin/Login.h"
#include "shell/signin/remote.h"

namespace {

const QString kUpgrade = QStringLiteral("QuorvanUpgrade");
const QString kRetry = QStringLiteral("잠시 후 다시 시도");

class NotUpgradedServerTest : public DealOnOwnServer {
  protected:
    void SetUp() override {
        DealOnOwnServer::SetUp();
        if (HasFatalFailure()) return;
        invoices::registerWindows();
        previous_ = invoices::setInvoicePrinter(&printer);
    }
    void TearDown() override {
        invoices::setInvoicePrinter(previous_);
        windows::remove(invoice::kTaxForm);
        windows::remove(invoice::kExemptForm);
        DealOnOwnServer::TearDown();
    }
    // Takes the table away as the server's administrator, with no clerk attached.
    void dropCover() {
        const QString location = ownServer->location(dataFile());
        dm->disconnectAll();
        const QString failed =
            shopaccount::asAdministrator(location, QStringLiteral("drop table invoice_cover"));
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        ASSERT_NO_THROW(dm->connectMain(location));
        ASSERT_EQ(dm->Sale_Database1->userName, shopaccount::kUser);
    }
    // What the clerk was told by the action, in one text.
    QString told(const std::function<void()>& action) {
        recorder.messages.clear();
        action();
        QStringList all;
        for (const auto& m : recorder.messages) all << m.text;
        return all.join(u'\n');
    }

    invoices::RecordingInvoicePrinter printer;
    invoices::InvoicePrinter* previous_ = nullptr;
};

TEST_F(NotUpgradedServerTest, EveryDealEditInvoiceAndBatchListNamesTheUpgrade) {
    deals::DealDraft d = sale(2, 0, 0);
    d.goods.push_back(line(p2, QStringLiteral("쌀"), 2, 15000, 30000, 0, QStringLiteral("N")));
    ASSERT_TRUE(deals::DealStore(dm).save(d).ok);
    ASSERT_NO_FATAL_FAILURE(dropCover());

    // The edit of the saved deal, as the deal form's store writes it.
    {
        std::optional<deals::DealDraft> edited = deals::DealStore(dm).load(d.MaSelectNO);
        ASSERT_TRUE(edited.has_value());
        edited->goods[0].su = dealtest::dec(5);
        edited->ContentEditCheck = true;  // as the form marks a line the clerk changed
        const deals::SaveResult r = deals::DealStore(dm).save(*edited);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(kUpgrade)) << r.message.toStdString();
        EXPECT_FALSE(r.message.contains(kRetry)) << r.message.toStdString();
        EXPECT_EQ(count(QStringLiteral("select count(*) from maechul_sum")), 1);
    }
    // F10 and F11 of the deal form, the invoice form's 저장 pressed as the clerk presses it.
    recorder.onModal = [](QDialog* dialog) {
        if (auto* form = dynamic_cast<invoices::TTaxBase_f*>(dialog)) {
            form->ac_ext->trigger();
            return form->result();
        }
        dialog->reject();
        return int(QDialog::Rejected);
    };
    for (const char* key : {"F10", "F11"}) {
        SCOPED_TRACE(key);
        deal::setRequest(dealtest::request("grid", "A", c1, d.MaSelectNO));
        TDeal_f f;
        ASSERT_TRUE(f.opened());
        const QString said = told([&] {
            if (QString::fromLatin1(key) == u"F10")
                f.ac_tax->trigger();
            else
                f.ac_bil->trigger();
        });
        EXPECT_TRUE(said.contains(kUpgrade)) << said.toStdString();
        EXPECT_FALSE(said.contains(kRetry)) << said.toStdString();
    }
    // The batch issue's 조회.
    {
        TBatchTaxPaper_f w;
        w.show();
        w.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        const QString said = told([&] { w.btn_inquire->click(); });
        EXPECT_TRUE(said.contains(kUpgrade)) << said.toStdString();
        EXPECT_FALSE(said.contains(kRetry)) << said.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from tex")), 0);
}

// A data file of the older schema, served and granted to the shop's account as the setup grants
// it: the sign-in names the upgrade program, not the first column it misses.
TEST_F(NotUpgradedServerTest, TheSignInOnAnOlderFileNamesTheUpgrade) {
    dm->disconnectAll();
    const QString older = home() + QStringLiteral("/older.idb");
    ASSERT_NO_THROW(oldfile::make(older));
    const QString location = ownServer->location(older);
    ASSERT_NO_FATAL_FAILURE(shopaccount::grantOn(location));
    userini::writeDefaults(userini::iniPath(), QStringLiteral("7.0"));
    {
        os::IniFile ini(userini::iniPath());
        ini.setValue(QStringLiteral("User"), QStringLiteral("Hostname"),
                     location.section(u':', 0, 0));
        ini.setValue(QStringLiteral("User"), QStringLiteral("Datalocation"), older);
        ini.save();
    }
    ASSERT_NO_FATAL_FAILURE(shopaccount::signInAsShop(home()));
    programend::reset();
    QString memo;
    recorder.onModal = [&](QDialog* dialog) {
        if (auto* r = qobject_cast<Tremote_f*>(dialog)) memo += r->Memo1->toPlainText();
        dialog->reject();
        return int(QDialog::Rejected);
    };
    dbmdl_f = dm;
    {
        Tmain_f w;
        TLogin_f login(&w);
        login.edt_user->setText(QStringLiteral("boss"));
        login.edt_key->setText(QStringLiteral("pw"));
        login.btn_ok->click();
        EXPECT_FALSE(login.sessionStarted());
    }
    EXPECT_TRUE(memo.contains(kUpgrade)) << memo.toStdString();
    EXPECT_FALSE(memo.contains(QStringLiteral("da_permission"))) << memo.toStdString();
    programend::reset();
}

}  // namespace
