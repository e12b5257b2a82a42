#pragma once
// What the printed estimate or purchase order shows, computed apart from any drawing: the title
// block, the supplier box with its stamp, the amount line, the table of lines cut into pages
// and filled with blank ruled rows to the foot of the last page, and on every page the messages
// and the person line. The table rows of a page follow from the paper and the margins: the
// first page holds the title block, every page the column header and the footer.

#include <QImage>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <array>
#include <vector>

#include "estimates/EstimateDraft.h"

namespace estimates {

// The settings row's values the print takes.
struct EstimatePrintSettings {
    QString saup, name, daepyo, add1, add2, tel, fax;  // my_*
    QString top, left;                                 // ki_top, ki_left: millimetres as text
    QString sosuSu, sosuDan;                           // ki_sosu_su, ki_sosu_dan: "0".."3"
    QString stampUse;                                  // do_est_yes_no: "사용함" prints it
    QByteArray stamp;                                  // do_est_stamp, a JPEG picture
    QString stampWidth, stampHeight;                   // do_est_width, do_est_height, mm
};

struct EstimatePrintRow {
    QString no, pummyung, gukuk, su, dan, gum, vat, bigo;  // all empty on a blank row
};

struct EstimatePrintModel {
    // Band heights of the form, in millimetres.
    static constexpr double kTitleMm = 96.31;
    static constexpr double kHeaderMm = 6.88;
    static constexpr double kRowMm = 6.88;
    static constexpr double kFooterMm = 49.21;

    DocKind kind = DocKind::Estimate;
    QPageLayout page;
    QString title, sentence;
    QString date, susin, reference, condition, enddate;  // the receiver block's lines
    QString saup, name, daepyo, add1, add2, tel, fax;
    QImage stamp;  // null when none is printed
    QSizeF stampMm{15.1, 15.1};
    bool stampUnreadable = false;  // a stamp was asked for but its picture did not decode
    QString amount;                // the amount line with the total in Korean words
    std::array<QString, 4> msg;
    QString person;
    int firstRows = 0, nextRows = 0;  // table rows of the first and of every further page
    std::vector<std::vector<EstimatePrintRow>> pages;
};

// The page of the print: A4 portrait, 10 mm margins, the top and left ones from ki_top and
// ki_left where they are numbers.
QPageLayout estimatePage(const EstimatePrintSettings& s);

EstimatePrintModel estimatePrintModel(const EstimateDraft& doc, const EstimatePrintSettings& s,
                                      const QPageLayout& page);

}  // namespace estimates
