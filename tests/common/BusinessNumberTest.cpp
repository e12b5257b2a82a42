// The 사업자등록번호 as every paper and screen shows it.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "common/code/BusinessNumber.h"

namespace {

// Ten digits come out as "NNN-NN-NNNNN" however they were typed; anything else stays as typed,
// never dressed as a business number.
TEST(BusinessNumberTest, TenDigitsTakeTheirDashesAndAnythingElseStaysAsTyped) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"1228145738", "122-81-45738"},
        {"122-81-45738", "122-81-45738"},
        {" 122 81 45738 ", "122-81-45738"},
        {"122-8145738", "122-81-45738"},
        {"", ""},
        {"   ", ""},
        {"12281", "12281"},                          // typed short
        {"12281457381", "12281457381"},              // one digit too many
        {"800101-1234567", "800101-1234567"},        // a resident number
        {"122-81-4573A", "122-81-4573A"},            // not all digits
        {"사업자 1228145738", "사업자 1228145738"},  // words around it
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(code::businessNumberText(typed), QString::fromUtf8(c.shown)) << c.typed;
        // The ten digits of a business number, nothing of any other text: a form never cuts a
        // resident or foreign number down to ten boxes.
        const QString shown = QString::fromUtf8(c.shown);
        const bool business =
            QRegularExpression(QStringLiteral("^\\d{3}-\\d{2}-\\d{5}$")).match(shown).hasMatch();
        EXPECT_EQ(code::businessNumberDigits(typed),
                  business ? QString(shown).remove(u'-') : QString())
            << c.typed;
    }
}

}  // namespace
