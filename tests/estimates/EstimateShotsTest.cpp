// Pictures for a person to look at: the entry form with lines of mixed VAT kinds, and both lists
// with a converted and a partly converted document. Written only when QUORVAN_ESTIMATE_SHOTS
// names a folder.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>

#include "EstimateFixture.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "estimates/Estimate.h"
#include "estimates/EstimateManagement.h"
#include "estimates/EstimateStore.h"
#include "platform/ui/GridView.h"

namespace {

using estimates::DocKind;

// Adds nothing to the shared fixture; it gives the pictures a suite name of their own, by which
// they can be run or left out.
class EstimateShots : public estimatetest::EstimateTest {};

// For each kind, stores two documents, marks their lines as converted straight in the database,
// then photographs the entry form on the first document and the list holding both.
TEST_F(EstimateShots, EntryFormAndBothLists) {
    const QString dir = qEnvironmentVariable("QUORVAN_ESTIMATE_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_ESTIMATE_SHOTS names a folder";
    // Fixes the program's date, so that what is taken from it looks the same whatever day the
    // pictures are made.
    programState().nowdate = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
    // The widget is shown and pending events are handled before the grab, so that layout and
    // painting at the new size have taken place.
    auto shot = [&](QWidget& w, const QString& name, QSize size) {
        w.resize(size);
        w.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(dir + u'/' + name));
    };
    for (const DocKind kind : {DocKind::Estimate, DocKind::Order}) {
        const bool est = kind == DocKind::Estimate;
        estimates::EstimateDraft d = draft(4, kind);
        d.lines.push_back(line(QStringLiteral("설치비"), 1, 150000, QStringLiteral("N")));
        d.lines.push_back(line(QStringLiteral("수출품"), 10, 2300, QStringLiteral("Z")));
        ASSERT_TRUE(estimates::EstimateStore(dm, kind).save(d, {}).ok);
        estimates::EstimateDraft e = draft(2, kind);
        e.header.susin = QStringLiteral("다라물산");
        e.header.date = QStringLiteral("2024-05-03");
        ASSERT_TRUE(estimates::EstimateStore(dm, kind).save(e, {}).ok);
        const QString lines = est ? "es_detail" : "ba_detail", p = est ? "ed_" : "bad_";
        // The first update converts the lines numbered up to the lowest number plus one, at most
        // two, so d is partly converted and its header is set to M. All lines of e become Y, as
        // does its header. Line and header states are written separately here and have to be kept
        // in agreement. The two-argument arg fills %1 and %2, and the next call fills %3.
        exec({QStringLiteral(
                  "update %1 set %2state = 'Y', %2nab_date = '2024-05-04' where %2dno = %3 "
                  "and %2no <= (select min(%2no) + 1 from %1 where %2dno = %3)")
                  .arg(lines, p)
                  .arg(d.no),
              QStringLiteral(
                  "update %1 set %2state = 'Y', %2nab_date = '2024-05-05' where %2dno = %3")
                  .arg(lines, p)
                  .arg(e.no),
              QStringLiteral("update %1 set %2state = 'M' where %2no = %3")
                  .arg(est ? "estimate" : "balju", est ? "es_" : "ba_")
                  .arg(d.no),
              QStringLiteral("update %1 set %2state = 'Y' where %2no = %3")
                  .arg(est ? "estimate" : "balju", est ? "es_" : "ba_")
                  .arg(e.no)});
        {
            estimates::EstimateEditRequest r{true, d.no};
            // The base pointer serves both forms, and the inner block destroys the form before the
            // list is created.
            std::unique_ptr<TEstimate_f> f;
            if (est)
                f = std::make_unique<TEstimate_f>(r);
            else
                f = std::make_unique<TOrder_f>(r);
            shot(*f, est ? "estimate-form.png" : "order-form.png", QSize(1100, 720));
        }
        std::unique_ptr<EstimateList> w;
        if (est)
            w = std::make_unique<TEstimateManagement_f>();
        else
            w = std::make_unique<TOrderManagement_f>();
        // The unique_ptr owns the window; if closing deleted it too, it would be destroyed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // The period has to include 2024-05-03, the date given to e. It is set before the refresh,
        // and a row is chosen after it, once there are rows.
        w->period->setPeriod(QDate(2024, 5, 1), QDate(2024, 5, 31));
        w->db_refresh();
        w->chooseRow(0);
        shot(*w, est ? "estimate-list.png" : "order-list.png", QSize(1200, 700));
    }
}

}  // namespace
