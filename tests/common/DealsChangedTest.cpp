// The notice that deals were stored: each listening window hears it once per user action, after
// the action commits (so what it reads again is the saved data), never for an action rolled
// back, and no longer once it is gone.

#include <gtest/gtest.h>

#include <QObject>
#include <stdexcept>

#include "common/data/dbmdl.h"
#include "common/window/DealsChanged.h"
#include "platform/db/Rows.h"
#include "support/TestData.h"

namespace {

class DealsChangedTest : public testsupport::DataTest {
  protected:
    void storeHeader() {
        db::exec(*dm->Work_Transaction1,
                 QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, "
                                "cs_gbcode_first) values ('2024-05-01', 0, 1000, 'A')"),
                 {});
    }
};

TEST_F(DealsChangedTest, ListenersHearOnceAfterTheCommitAndNeverForARollback) {
    int heard = 0;
    QString seen;
    QObject window;
    new dealnotice::Listener(&window, [&] {
        ++heard;
        seen = scalar(QStringLiteral("select count(*) from maechul_sum"));
    });

    // One action storing twice, told twice: heard once, after its commit.
    dm->write([&] {
        storeHeader();
        dealnotice::dealsChanged(*dm);
        dm->write([&] {
            storeHeader();
            dealnotice::dealsChanged(*dm);
        });
        EXPECT_EQ(heard, 0);
    });
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(seen, QStringLiteral("2"));

    // An action rolled back tells nobody; the next action is heard again.
    EXPECT_THROW(dm->write([&] {
        storeHeader();
        dealnotice::dealsChanged(*dm);
        throw std::runtime_error("refused");
    }),
                 std::runtime_error);
    EXPECT_EQ(heard, 1);
    dm->write([&] {
        storeHeader();
        dealnotice::dealsChanged(*dm);
    });
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(seen, QStringLiteral("3"));

    // Outside a write: at once. A closed window hears nothing.
    int closedHeard = 0;
    {
        QObject closed;
        new dealnotice::Listener(&closed, [&] { ++closedHeard; });
        dealnotice::dealsChanged(*dm);
    }
    dealnotice::dealsChanged(*dm);
    EXPECT_EQ(heard, 4);
    EXPECT_EQ(closedHeard, 1);
}

}  // namespace
