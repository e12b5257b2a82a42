#include "masterdata/MergeWindow.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"

MergeWindow::MergeWindow(QWidget* parent, const QString& head, const QString& searchWindow)
    : QDialog(parent), searchWindow_(searchWindow) {
    setWindowTitle(QApplication::applicationName().isEmpty() ? QStringLiteral("Quorvan")
                                                             : QApplication::applicationName());
    column_ = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* headLabel = new QLabel(head, this);
    QFont f = headLabel->font();
    f.setBold(true);
    f.setPixelSize(16);
    headLabel->setFont(f);
    top->addWidget(headLabel);
    top->addStretch();
    ac_ext = new QPushButton(QStringLiteral("닫기"), this);
    ac_ext->setObjectName(QStringLiteral("ac_ext"));
    ac_ext->setAutoDefault(false);
    top->addWidget(ac_ext);
    column_->addLayout(top);
    connect(ac_ext, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* MergeWindow::side(const Side& s, int search) {
    auto* g = new QGroupBox(s.caption, this);
    auto* l = new QGridLayout(g);
    for (int i = 0; i < int(s.boxes.size()); ++i) {
        const Box& b = s.boxes[i];
        b.into = new QLineEdit(g);
        b.into->setObjectName(QString::fromLatin1(b.name));
        b.into->setMaxLength(b.maxLength);
        l->addWidget(new QLabel(b.caption, g), i, 0);
        l->addWidget(b.into, i, 1);
        boxes_.push_back(b.into);
    }
    QLineEdit* box = s.boxes[search].into;
    QAction* ellipsis = box->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                       QLineEdit::TrailingPosition);
    ellipsis->setText(QStringLiteral("..."));
    const QString tag = s.tag;
    connect(ellipsis, &QAction::triggered, this, [this, tag] { find(tag, QString()); });
    box->installEventFilter(this);
    searchBoxes_.push_back({box, tag});
    return g;
}

void MergeWindow::addSides(const Side& merged, const Side& remaining, int search) {
    auto* mid = new QHBoxLayout;
    mid->addWidget(side(merged, search));
    ac_right = new QPushButton(QStringLiteral("병합"), this);
    ac_right->setObjectName(QStringLiteral("ac_right"));
    ac_right->setAutoDefault(false);
    mid->addWidget(ac_right);
    mid->addWidget(side(remaining, search));
    column_->addLayout(mid);
    connect(ac_right, &QPushButton::clicked, this, [this] { ac_rightExecute(); });
}

bool MergeWindow::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            for (const SearchBox& s : searchBoxes_)
                if (o == s.box) find(s.tag, s.box->text());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void MergeWindow::find(const QString& tag, const QString& text) {
    programState().frm = tag;
    lookup::run(searchWindow_, this, text);
}

void MergeWindow::Clear() {
    NoDelete = 0;
    NoRemain = 0;
    for (QLineEdit* e : boxes_) e->clear();
}
