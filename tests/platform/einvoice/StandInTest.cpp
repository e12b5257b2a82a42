#include <gtest/gtest.h>

#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/text/CodePage.h"

namespace {

// One issue as the issue forms will run it: every call is recorded with its arguments, and the
// answers are the ones the test gave, or false and the "not connected" message.
TEST(ServiceStandIns, RecordCallsAndAnswerAsTold) {
    einvoice::SmileEdiStandIn smile;
    einvoice::setSmileEdi(&smile);
    einvoice::SmileEdiAgent& agent = einvoice::smileEdi();
    smile.replies[QStringLiteral("SmSetUserInfo")] = true;
    smile.replies[QStringLiteral("SmGetErrCount")] = 2;
    EXPECT_TRUE(agent.SmSetUserInfo("CH", "123", "id", "pw"));
    EXPECT_FALSE(agent.SmInitTax(1));
    EXPECT_EQ(text::fromAnsi(agent.SmGetMessage()),
              QStringLiteral("SmileEDI 연동 모듈이 설치되어 있지 않습니다."));
    EXPECT_EQ(agent.SmGetErrCount(), 2);
    EXPECT_TRUE(agent.SmTaxState("1", "2", "3").isEmpty());
    agent.SmCloseTax();
    EXPECT_EQ(smile.functions(), QStringList({"SmSetUserInfo", "SmInitTax", "SmGetMessage",
                                              "SmGetErrCount", "SmTaxState", "SmCloseTax"}));
    EXPECT_EQ(smile.calls[0].args, QList<QByteArray>({"CH", "123", "id", "pw"}));
    einvoice::setSmileEdi(nullptr);
    EXPECT_NE(&einvoice::smileEdi(), static_cast<einvoice::SmileEdiAgent*>(&smile));

    einvoice::HiworksStandIn hiworks;
    einvoice::setHiworksBill(&hiworks);
    hiworks.replies[QStringLiteral("HiworksBillAPI_LaunchOutV2")] = QByteArray("RESULT0000");
    // The smallest document the service takes: both parties and every closing element, empty.
    QByteArray doc = "<?xml version='1.0' encoding='UTF-8'?><HiworksBillData>";
    for (const char* side : {"s_", "r_"}) {
        doc += "<service_info_array>";
        for (const char* n : {"number", "name", "master", "address", "condition", "item"})
            doc += QByteArray("<") + side + n + "></" + side + n + ">";
        doc += "</service_info_array>";
    }
    for (const char* n : {"kind",        "d_type",  "sendtype",  "book_no",  "serial", "issue_date",
                          "supplyprice", "tax",     "remark",    "p_type",   "total",  "money",
                          "moneycheck",  "bill",    "uncollect", "c_email",  "c_name", "c_cell",
                          "c_email2",    "c_name2", "c_cell2",   "c_phone2", "memo"})
        doc += QByteArray("<") + n + "></" + n + ">";
    doc += "</HiworksBillData>";
    EXPECT_EQ(einvoice::hiworksBill().HiworksBillAPI_LaunchOutV2(doc, "d", "k", "u", "p"),
              QByteArray("RESULT0000"));
    EXPECT_EQ(hiworks.calls[0].args, QList<QByteArray>({doc, "d", "k", "u", "p"}));
    // A document the service would not take is refused, never with the success code.
    EXPECT_FALSE(einvoice::hiworksBill()
                     .HiworksBillAPI_LaunchOutV2("<doc/>", "d", "k", "u", "p")
                     .contains("0000"));
    einvoice::setHiworksBill(nullptr);
}

}  // namespace
