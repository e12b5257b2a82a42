// Pictures for a person to look at: the customer window after the arrow keys moved its list,
// and the profile's question when typed settings would be closed away, at the window sizes of
// a small and a common screen. Written only when QUORVAN_FIRSTDAY_SHOTS names a folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <memory>

#include "common/program/ProgramState.h"
#include "masterdata/Customer.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "shell/main/main.h"
#include "shell/settings/Setting.h"
#include "support/TestData.h"

namespace {

class FirstDayShots : public testsupport::DataTest {};

TEST_F(FirstDayShots, CustomerWindowAfterArrowKeysAndTheProfilesCloseQuestion) {
    const QString dir = qEnvironmentVariable("QUORVAN_FIRSTDAY_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_FIRSTDAY_SHOTS names a folder";
    const auto main = std::make_unique<Tmain_f>();
    const char* customers[][3] = {{"서울농산", "I"}, {"대박마트", "O"}, {"O'Neil 상사", "N"},
                                  {"한빛유통", "I"}, {"가람식품", "Z"}, {"새봄상회", "E"}};
    int n = 0;
    for (auto& c : customers)
        exec({QStringLiteral("insert into customer (cu_code, cu_nick, cu_name, cu_class, cu_gubun, "
                             "cu_tax, cu_won, cu_nowwon, cu_inout, cu_tel1) values ('%1', '%2', "
                             "'%2', 'A', 'O', '%3', 0, 0, 'I', '02-123-456%4')")
                  .arg(QString::asprintf("%05d", ++n), QString(c[0]).replace("'", "''"), c[1])
                  .arg(n)});
    for (const QSize size : {QSize(1366, 768), QSize(1024, 768)}) {
        const QString tag = QString::number(size.width());
        {
            Tcustomer_f w;
            w.resize(size.width(), size.height() - 40);
            w.show();
            QTest::qWaitForWindowExposed(&w);
            const ui::GridData& g = w.cuGrid1->data();
            w.cuGrid1->focusRecord(g.shownRows().front());
            QTreeView* tv = w.cuGrid1->treeView();
            tv->setFocus();
            for (int i = 0; i < 2; ++i) QTest::keyClick(tv, Qt::Key_Down);
            QTest::qWait(200);
            w.grab().save(dir + QStringLiteral("/customer-arrows-%1.png").arg(tag));
        }
        {
            programState().op_frm3 = QStringLiteral("my");
            TSetting_f s;
            s.resize(std::min(size.width(), 900), std::min(size.height() - 40, 700));
            s.show();
            QTest::qWaitForWindowExposed(&s);
            s.findChild<QLineEdit*>(QStringLiteral("edt_name"))->setText("새봄상회");
            s.grab().save(dir + QStringLiteral("/profile-typed-%1.png").arg(tag));
            // The real question box, shot whole screen with the profile behind it, then No.
            ui::ScopedHandler real(nullptr);
            // Looked for until it is up, however late a busy machine shows it.
            QTimer answer;
            answer.setInterval(50);
            QObject::connect(&answer, &QTimer::timeout, [&] {
                QWidget* box = QApplication::activeModalWidget();
                if (!box) return;
                answer.stop();
                const QPixmap screen = box->screen()->grabWindow(0);
                screen.save(dir + QStringLiteral("/profile-question-%1.png").arg(tag));
                box->grab().save(dir + QStringLiteral("/profile-question-box-%1.png").arg(tag));
                for (QPushButton* b : box->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("아니오")) b->click();
            });
            answer.start();
            s.reject();
            EXPECT_TRUE(s.isVisible());
        }
    }
}

}  // namespace
