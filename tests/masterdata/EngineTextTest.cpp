// A save the data file refuses tells the user in Korean; the engine's own English text (here a
// trigger's exception) goes to the message's details, never into its main text, and nothing is
// half-saved.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>

#include "masterdata/AccountTitle.h"
#include "masterdata/Employee.h"
#include "masterdata/ProductGroup.h"
#include "support/TestData.h"

namespace {

// The fixture puts a before-insert trigger on three tables, and each trigger raises the same
// exception, so an insert fails inside the database and not in a window's own checks. The test
// then drives three windows through the same steps: show, new, fill the boxes, save. Afterwards it
// reads the messages gathered in the recorder and compares the table's row count with the one
// taken before the save.
class EngineTextTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        exec({"create exception ex_refused 'refused by the data file'"});
        // The exception must exist before a trigger body can name it. Both %1 marks take the table
        // name, giving for example tri_refuse_acount on acount.
        for (const char* table : {"acount", "damdang", "pr_bunryu"})
            exec({QStringLiteral("create trigger tri_refuse_%1 for %1 before insert as begin "
                                 "exception ex_refused; end")
                      .arg(QLatin1String(table))});
    }
};

bool hasHangul(const QString& s) {
    // The range holds the composed Hangul syllables; single jamo letters do not count, and an
    // empty text gives false.
    for (QChar c : s)
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) return true;
    return false;
}

TEST_F(EngineTextTest, ARefusedSaveShowsKoreanWithTheEngineTextInTheDetails) {
    struct Case {
        const char* window;
        const char* count;  // the rows of the table, unchanged by the refused save
        std::function<void()> save;
    };
    const Case cases[] = {
        {"TAccountTitle_f", "select count(*) from acount",
         [] {
             TAccountTitle_f f;
             f.show();
             f.ac_newExecute();
             f.edt_code->setText(QStringLiteral("0099"));
             f.edt_gwamok->setText(QStringLiteral("교통비"));
             f.ac_savExecute();
         }},
        {"TEmployee_f", "select count(*) from damdang",
         [] {
             TEmployee_f f;
             f.show();
             f.ac_newExecute();
             f.edt_name->setText(QStringLiteral("김철수"));
             f.ac_savExecute();
         }},
        {"TProductGroup_f", "select count(*) from pr_bunryu",
         [] {
             TProductGroup_f f;
             f.show();
             f.ac_newExecute();
             f.edt_code->setText(QStringLiteral("G9"));
             f.edt_name->setText(QStringLiteral("음료"));
             f.ac_savExecute();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const QString before = scalar(QString::fromLatin1(c.count));
        // Messages pile up across the cases, so clearing them ties the count below to this save
        // alone.
        recorder.messages.clear();
        EXPECT_NO_THROW(c.save());
        int errors = 0;
        for (const auto& m : recorder.messages) {
            if (m.kind != ui::MessageKind::Error) continue;
            ++errors;
            EXPECT_TRUE(hasHangul(m.text)) << m.text.toStdString();
            EXPECT_FALSE(m.text.contains(QStringLiteral("refused by the data file")))
                << m.text.toStdString();
            EXPECT_FALSE(m.text.contains(QStringLiteral("TRI_REFUSE"), Qt::CaseInsensitive))
                << m.text.toStdString();
            EXPECT_TRUE(m.details.contains(QStringLiteral("refused by the data file")))
                << m.details.toStdString();
        }
        // Without this count, a save that reported nothing would pass, since the checks in the
        // loop would never run.
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(scalar(QString::fromLatin1(c.count)), before);
    }
}

}  // namespace
