/*
 * Builds the parts of a title strip and lays them out in one row. fillReportStrip makes its title
 * and buttons through the two functions before it, so names, font and minimum width come from one
 * place. The widgets belong to the parent given; the returned pointers do not own them.
 */
#include "common/window/TitleStrip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace titlestrip {

QLabel* titleLabel(const QString& text, QWidget* parent) {
    auto* lab = new QLabel(text, parent);
    lab->setObjectName(QStringLiteral("lab_title"));
    QFont tf(QStringLiteral("굴림"));
    tf.setPointSize(12);
    tf.setBold(true);
    lab->setFont(tf);
    return lab;
}

QToolButton* actionButton(QWidget* parent, QAction* action, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(60);
    return b;
}

ReportStrip fillReportStrip(QWidget* strip, const QString& title, QAction* print, QAction* excel,
                            QAction* close) {
    strip->setFixedHeight(34);
    auto* row = new QHBoxLayout(strip);
    // With 3 pixels above and below, 28 of the 34 remain for the widgets.
    row->setContentsMargins(8, 3, 8, 3);
    ReportStrip s;
    s.title = titleLabel(title, strip);
    // Only the strip's title gets the frame; titleLabel returns a plain label.
    s.title->setStyleSheet(
        QStringLiteral("QLabel { background: #e4e4e4; color: black; border-left: 4px solid #1c2f7a;"
                       " border-right: 4px solid #1c2f7a; padding: 2px 10px; }"));
    row->addWidget(s.title);
    // The stretch takes the spare width, which keeps the buttons at the right edge.
    row->addStretch();
    s.print = actionButton(strip, print, "btn_prt");
    s.excel = actionButton(strip, excel, "btn_excel");
    s.close = actionButton(strip, close, "btn_ext");
    row->addWidget(s.print);
    row->addWidget(s.excel);
    row->addWidget(s.close);
    return s;
}

}  // namespace titlestrip
