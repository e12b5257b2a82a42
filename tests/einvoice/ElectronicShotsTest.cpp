// Pictures of the electronic invoice forms filled from a deal, and of the two service settings
// forms, for a person to look at. Written only when QUORVAN_EINVOICE_SHOTS names a folder.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>

#include "common/data/SettingsRow.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/program/ProgramState.h"
#include "deals/DealFixture.h"
#include "einvoice/ElectronicForm.h"
#include "einvoice/ServiceSettings.h"
#include "einvoice/SmileediOk.h"
#include "platform/ui/NumberBox.h"

namespace {

// Builds the electronic invoice forms and the service dialogs one after another and saves a
// picture of each as a PNG. The test first stores the company's settings and fills in one
// customer, then hands a deal over with setRequest and constructs the form. One request, r, serves
// all the invoice forms, so a change made to it in one block carries into the later ones. The only
// check is that each picture could be written; what it shows is left to the viewer.
class ElectronicShots : public dealtest::DealTest {};

TEST_F(ElectronicShots, FourFormsFromADealAndBothSettingsForms) {
    const QString dir = qEnvironmentVariable("QUORVAN_EINVOICE_SHOTS");
    // An unset variable reads as an empty string, so both cases skip here, before any setting or
    // customer is written.
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_EINVOICE_SHOTS names a folder";
    programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    settingsrow::update(dm, {{"my_saup", "214-86-12345"},
                             {"my_name", QStringLiteral("쿼르반상사")},
                             {"my_daepyo", QStringLiteral("김대표")},
                             {"my_add1", QStringLiteral("서울시 강남구 테헤란로 1")},
                             {"my_uptae", QStringLiteral("도소매")},
                             {"my_jongmok", QStringLiteral("사무용품")},
                             {"my_damdang", QStringLiteral("이담당")},
                             {"my_tel", "02-123-4567"},
                             {"my_email", "tax@quorvan.kr"},
                             {"se_youngsu", QStringLiteral("청구")},
                             {"se_calc", QStringLiteral("세액포함")},
                             {"ki_connected", "Hiworks"},
                             {"smile_id", "smileid"},
                             {"hiworks_domain", "quorvan.hiworks.com"},
                             {"hiworks_id", "tax"},
                             {"hiworks_no", "ABCD-1234"}});
    exec({QStringLiteral("update customer set cu_saupcode = '1234567890', cu_daepyo = '홍길동', "
                         "cu_cadd1 = '부산시 해운대구', cu_cadd2 = '2층', cu_uptae = '제조', "
                         "cu_jongmok = '문구', cu_cudamdang = '최과장', cu_email = 'c@ganado.kr', "
                         "cu_handphon = '010-1234-5678' where cu_no = %1")
              .arg(c1)});
    // Showing the form and running pending events lets layout and painting finish before the grab.
    // The size is the form's own hint but at least 900 x 560. A folder that does not exist makes
    // save return false, which fails the check without stopping the later pictures.
    auto shot = [&](QDialog& f, const QString& name) {
        f.resize(f.sizeHint().expandedTo(QSize(900, 560)));
        f.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.grab().save(dir + u'/' + name));
        f.hide();
    };
    invoice::InvoiceOpenRequest r;
    r.frm = QStringLiteral("Deal");
    r.date = QStringLiteral("2024-03-05");
    r.goodsKind = QStringLiteral("A");
    r.cs_no = 1;
    r.cu_no = c1;
    // The "I" price holds its VAT: 10 x 1100 = 11000, split into 10000 and 1000. The "O" price
    // does not: 5 x 2000 = 10000, with 1000 on top. The "N" line has none.
    const struct {
        const char* vat;
        const char* name;
        double su, dan;
        qint64 gum, vat_;
    } lines[] = {{"I", "볼펜", 10, 1100, 10000, 1000},
                 {"O", "공책", 5, 2000, 10000, 1000},
                 {"N", "쌀 20kg", 1, 55000, 55000, 0},
                 {"O", "지우개", 20, 300, 6000, 600}};
    for (const auto& x : lines) {
        invoice::InvoiceLine l;
        l.prvat = QString::fromLatin1(x.vat);
        l.pummyung = QString::fromUtf8(x.name);
        l.su = x.su;
        l.dan = x.dan;
        l.gum = x.gum;
        l.vat = x.vat_;
        l.sum = x.gum + x.vat_;
        r.lines << l;
    }
    {
        invoice::setRequest(r);
        TSmileedi_f f;
        shot(f, "TSmileedi_f.png");
    }
    {
        invoice::setRequest(r);
        TSmileediE_f f;
        shot(f, "TSmileediE_f.png");
    }
    {
        invoice::setRequest(r);
        THiworks_f f;
        shot(f, "THiworks_f.png");
    }
    {
        // The change stays in r, so the fractions picture at the end is opened with "B" as well.
        r.goodsKind = QStringLiteral("B");
        invoice::setRequest(r);
        THiworksE_f f;
        shot(f, "THiworksE_f_purchase.png");
    }
    {
        Tsmileedi_setting_f f;
        shot(f, "Tsmileedi_setting_f.png");
    }
    {
        Thiworks_setting_f f;
        shot(f, "Thiworks_setting_f.png");
    }
    {
        Thiwork_ok_f f;
        shot(f, "Thiwork_ok_f.png");
    }
    {
        TSmileediOk_f f;
        shot(f, "TSmileediOk_f.png");
    }
    {
        // An exempt line of 2.5 x 101 and a payment split with fractions, as they are kept.
        settingsrow::update(dm, {{"ki_sosu_su", "1"}});
        invoice::setRequest(r);
        TSmileediE_f f;
        auto& l = f.lines[0];
        l.su->setValue(money::Decimal3::fromThousandths(2500));
        l.dan->setValue(money::Decimal3::fromThousandths(101000));
        // The row edited is lines[0] and the argument is 1: CalcLine counts rows from 1.
        f.CalcLine(1);
        f.gong_tax();
        // The two parts add up to the line's amount: 13000.5 - 12748 = 252.5 = 2.5 x 101.
        f.edt_Money->setAmount(13000.5);
        f.edt_Uncollect->setAmount(-12748);
        shot(f, "TSmileediE_f_fractions.png");
    }
}

}  // namespace
