#pragma once
// The page style a grid print takes: paper, orientation, margins, header and footer. The main
// window holds the two shared ones and which of them is current.

#include <QFont>
#include <QPageLayout>
#include <QString>

struct TPrintStyle {
    QString name;
    QPageLayout page;  // paper, orientation and margins in millimetres
    double headerMm = 6.35;
    double footerMm = 6.35;
    QString footerLeft, footerCenter,
        footerRight;  // "[Date & Time Printed]", "[Page # of Pages #]"
    QFont pageHeaderFont;

    // A4 with 12.7 mm margins, the printed date at the left of the footer and the page count at
    // its right, and a bold 19-pixel page title.
    static TPrintStyle standard(const QString& name, QPageLayout::Orientation orientation,
                                const QString& fontFamily);
};

inline TPrintStyle TPrintStyle::standard(const QString& name, QPageLayout::Orientation orientation,
                                         const QString& fontFamily) {
    TPrintStyle s;
    s.name = name;
    s.page = QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(12.7, 12.7, 12.7, 12.7),
                         QPageLayout::Millimeter);
    s.footerLeft = QStringLiteral("[Date & Time Printed]");
    s.footerRight = QStringLiteral("[Page # of Pages #]");
    s.pageHeaderFont = QFont(fontFamily);
    s.pageHeaderFont.setPixelSize(19);
    s.pageHeaderFont.setBold(true);
    return s;
}
