/*
 * Shows the rows of the log table between two dates in a read-only grid. The constructor builds
 * the widgets and the query, sets both dates to the working date and runs the first search itself;
 * later searches come from the 조회 button. A search empties the grid, lets readLog fill it under
 * listread::guarded, then decides from the row count whether the "no data" text shows.
 */
#include "shell/datatools/log_list.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/data/dbmdl.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/window/ListRead.h"
#include "platform/db/Query.h"
#include "shell/dialog/DialogParts.h"

Tlog_list_f* log_list_f = nullptr;

Tlog_list_f::Tlog_list_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("log_list_f"));
    // Set here and cleared in the destructor only if it still points at this dialog, so closing an
    // older dialog does not wipe out the pointer to a newer one.
    log_list_f = this;
    setWindowTitle(QStringLiteral("사용자로그"));
    resize(455, 518);
    auto* v = new QVBoxLayout(this);
    v->addWidget(dialogparts::heading(QStringLiteral("사용자 로그"), this));

    auto* bar = new QHBoxLayout;
    // The period box shows its dates as "yyyy-MM-dd", the text the log stores and the search
    // compares.
    period = new PeriodShortcutPanel(this);
    // These three belong to the period box and are only borrowed, so setting a date here changes
    // what the box shows.
    startdate = period->startdate;
    enddate = period->enddate;
    btn_date = period->btn_date;
    bar->addWidget(period);
    ac_view = dialogparts::button(this, "ac_view", QStringLiteral("조회"));
    ac_ext = dialogparts::button(this, "ac_ext", QStringLiteral("닫기"));
    bar->addWidget(ac_view);
    bar->addStretch();
    bar->addWidget(ac_ext);
    v->addLayout(bar);

    cxGrid1 = new QTableWidget(0, 5, this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setHorizontalHeaderLabels({QStringLiteral("아이디"), QStringLiteral("사원"),
                                        QStringLiteral("날짜"), QStringLiteral("시간"),
                                        QStringLiteral("구분")});
    const int widths[] = {100, 100, 75, 75, 50};
    for (int c = 0; c < 5; ++c) cxGrid1->setColumnWidth(c, widths[c]);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(cxGrid1, 1);
    // A child of the viewport and in no layout, so it lies over the empty grid area and must be
    // placed and sized by hand.
    emptyText =
        new QLabel(QStringLiteral("<화면에 표시할 데이터가 없습니다.>"), cxGrid1->viewport());
    emptyText->setObjectName(QStringLiteral("emptyText"));
    emptyText->move(10, 10);
    emptyText->adjustSize();

    IBQuery1 = new db::Query(this);
    IBQuery1->setObjectName(QStringLiteral("IBQuery1"));
    if (dbmdl_f) {
        IBQuery1->database = dbmdl_f->Sale_Database1;
        IBQuery1->transaction = dbmdl_f->List_Transaction1;
    }

    connect(ac_view, &QPushButton::clicked, this, &Tlog_list_f::ac_viewExecute);
    connect(ac_ext, &QPushButton::clicked, this, &QDialog::reject);

    // Both dates must be set before the first search, because readLog takes its range from their
    // text.
    const QDate today = workingDate();
    startdate->setDate(today);
    enddate->setDate(today);
    ac_viewExecute();
}

Tlog_list_f::~Tlog_list_f() {
    if (log_list_f == this) log_list_f = nullptr;
}

void Tlog_list_f::ac_viewExecute() {
    // Emptied before the read, so rows of the previous period do not remain if the read fails.
    cxGrid1->setRowCount(0);
    // A list that cannot be read (the link to the data broken) is told in Korean and stays empty.
    listread::guarded(QStringLiteral("사용 기록"), [this] { readLog(); });
    emptyText->setVisible(cxGrid1->rowCount() == 0);
}

void Tlog_list_f::readLog() {
    // The same query object serves each search; without clearing, the new lines would be added to
    // the previous statement.
    IBQuery1->close();
    IBQuery1->clearSql();
    IBQuery1->addSql(QStringLiteral("select * from log"));
    // Both ends are included: the same day twice gives that day's rows, and a start after the end
    // gives none.
    IBQuery1->addSql(QStringLiteral("where log_date between :startdate and :enddate"));
    IBQuery1->addSql(QStringLiteral("order by log_date, log_time"));
    IBQuery1->bind(QStringLiteral("startdate"), startdate->text());
    IBQuery1->bind(QStringLiteral("enddate"), enddate->text());
    IBQuery1->open();
    for (IBQuery1->first(); !IBQuery1->eof(); IBQuery1->next()) {
        // The count before the insert is the index of the new last row, which keeps the query's
        // order.
        const int r = cxGrid1->rowCount();
        cxGrid1->insertRow(r);
        int c = 0;
        // The order must match the header labels, since c simply counts up from column 0.
        for (const char* col : {"log_da_code", "log_da_name", "log_date", "log_time", "log_gubun"})
            cxGrid1->setItem(
                r, c++,
                new QTableWidgetItem(
                    IBQuery1->fieldByName(QString::fromLatin1(col)).asString().trimmed()));
    }
}
