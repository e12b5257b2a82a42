#pragma once
// The address-label sheet as numbers and texts: where each label lies on an A4 sheet of two
// columns for the margins of the window, and which texts each label position carries (empty
// positions before the start position, then the recipients or the business's own address).
// Pure functions: the print form lays out what these give and reads no window.

#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace labelsheet {

// Millimetres.
inline constexpr double kPageWidth = 210.0, kPageHeight = 297.0;
inline constexpr double kLabelHeight = 33.87, kLabelWidth = 100.0;
inline constexpr double kBottomMargin = 10.0, kRightMargin = 4.0;
inline constexpr double kDesignTop = 15.0, kDesignLeft = 6.0;
// A column narrower than this leaves no room for an address line.
inline constexpr double kMinColumnWidth = 40.0;

struct Margins {
    double top = kDesignTop;
    double left = kDesignLeft;
};

struct Sheet {
    int rowsPerColumn = 0;
    double columnWidth = 0;
    int perPage() const { return 2 * rowsPerColumn; }
};

// The sheet for the margins: as many rows of labels as fit between the top and bottom margins,
// two columns sharing the width between the left and right margins. Nothing when no label fits.
std::optional<Sheet> sheet(const Margins& m);

// The Korean refusal for margins that leave no room for a label.
QString noRoomMessage(const Margins& m);

// Where the label at a position lies (0 = the first label of the first page); the first column is
// filled from top to bottom, then the second, then the next page.
struct Placement {
    int page = 0;
    QRectF rect;  // on the page, millimetres
};
Placement place(const Sheet& s, const Margins& m, int position);

// The texts of one label box, measured from its top left corner.
struct TextBox {
    QRectF rect;
    Qt::Alignment alignment;
    int pixelSize;
};
TextBox postcodeBox();
TextBox address1Box();
TextBox address2Box();
TextBox nameBox();

struct Recipient {
    QString name, daepyo, cudamdang, cpost, cadd1, cadd2;
};

// The 수신 choices, in the combo's order.
QStringList addresseeModes();  // "거래처", "대표자", "거래담당자", "거래처+대표자"

// The name line for a recipient: the chosen names and the honorific, joined by single spaces
// (an empty part leaves no double space). A 수신 text outside the list prints the customer name.
QString nameLine(const Recipient& r, const QString& mode, const QString& honorific);

struct Label {
    QString cpost, cadd1, cadd2, name;
    bool isEmpty() const {
        return cpost.isEmpty() && cadd1.isEmpty() && cadd2.isEmpty() && name.isEmpty();
    }
};

// The start position kept within one sheet (1 .. perPage).
int clampStart(int start, const Sheet& s);

// Position by position: start - 1 empty labels, then one label per recipient.
std::vector<Label> recipientLabels(int start, const std::vector<Recipient>& recipients,
                                   const QString& mode, const QString& honorific);

// Position by position: start - 1 empty labels, then count labels of the business's own address,
// without honorific.
struct OwnAddress {
    QString post, add1, add2, name;
};
std::vector<Label> ownLabels(int start, int count, const OwnAddress& own);

}  // namespace labelsheet
