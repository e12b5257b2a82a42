#pragma once
// A print form as a description: the page style, and bands of elements (texts, lines, boxes,
// pictures) placed in millimetres within their band, a text either fixed or bound to a field of
// the data printed. The engine lays it out; nothing here paints.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <vector>

namespace print {

// Paper, margins, and the page header and footer. The header and footer texts may hold the
// fields "[Page # of Pages #]", "[Page #]", "[Pages #]", "[Date & Time Printed]", "[Date Printed]"
// and "[Time Printed]".
struct PageStyle {
    QPageLayout page{QPageSize(QPageSize::A4), QPageLayout::Portrait,
                     QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter};
    double headerMm = 6.35;  // from the top edge to the page header
    double footerMm = 6.35;  // from the bottom edge to the page footer
    QString headerLeft, headerCenter, headerRight;
    QString footerLeft, footerCenter, footerRight;
    QFont headerFont;
    QFont footerFont;
};

struct PrintElement {
    enum class Kind { Text, Line, Box, Picture };
    Kind kind = Kind::Text;
    QRectF rect;  // millimetres within the band; a line runs from top-left to bottom-right
    QString text;
    QString field;  // when set, the field's value is printed in place of text
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color = Qt::black;
    QColor fill;         // background; invalid for none
    bool frame = false;  // a thin box around a text
    double penMm = 0.1;
    QImage picture;
    // How far a text of words (a name) too wide for its rectangle narrows in size before it is
    // cut: a figure, a date or a code narrows as far as it must.
    double wordsLeastScale = 0.8;
    // When set, the smallest size in points any text too wide for its rectangle narrows to (a
    // figure or a code as well as words); past it the text is broken into lines that the
    // rectangle's height holds, words at their spaces, a long word or a code between characters.
    double floorPt = 0;
};

struct PrintBand {
    enum class Kind { Title, ColumnHeader, Detail, Summary };
    Kind kind = Kind::Detail;
    double heightMm = 5;
    std::vector<PrintElement> elements;
};

struct PrintForm {
    PageStyle style;
    std::vector<PrintBand> bands;
};

// The data a form's detail band repeats over.
class FieldSource {
  public:
    virtual ~FieldSource() = default;
    virtual int rowCount() const = 0;
    virtual QString text(int row, const QString& field) const = 0;
};

}  // namespace print
