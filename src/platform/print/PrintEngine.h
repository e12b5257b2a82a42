#pragma once
// The one print engine: it lays bands out on pages in millimetres and records what each page
// draws (texts with their box and font, rectangles, lines, pictures) before anything is painted,
// so that tests read the laid-out pages. The record is then painted on a printer, a PDF or an
// image.

#include <QDateTime>
#include <QHash>
#include <QSizeF>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/print/PrintForm.h"

class QFontMetricsF;
class QPainter;
class QPrinter;

namespace print {

struct DrawOp {
    enum class Kind { Text, Rect, Line, Picture, Ellipse };
    Kind kind = Kind::Text;
    QRectF rect;  // millimetres on the page
    QString text;
    QFont font;
    Qt::Alignment alignment;
    QColor color;
    QColor fill;
    double penMm = 0.1;
    bool dotted = false;     // a line drawn in dots, as a cut line is
    bool multiline = false;  // a text whose line breaks start new lines (one label, several lines)
    // A fixed caption of a form: a picture (a seal) painted beneath it is kept off its lines, so
    // that a ring of the caption's own colour does not swallow a letter of it.
    bool caption = false;
    QImage picture;
};

struct PrintedPage {
    std::vector<DrawOp> ops;
    // The texts drawn on the page, in drawing order (pictures go beneath them all).
    QStringList texts() const;
    // The first text op whose text equals s, or nullptr.
    const DrawOp* findText(const QString& s) const;
};

struct PrintedDocument {
    QString formName;  // the print form's name; its preview carries it as its object name
    QPageLayout page;
    std::vector<PrintedPage> pages;
    int pageCount() const { return int(pages.size()); }
};

class PrintEngine {
  public:
    explicit PrintEngine(const PageStyle& style);

    // A band printed at the top of the body of every page (the column headers); on the first
    // page it follows the title bands.
    void setRepeatedBand(const PrintBand& band) { repeated_ = band; }
    // Places a band below the previous one, on a new page where it does not fit.
    void addBand(const PrintBand& band);
    // The next band starts a new page, unless the page holds nothing yet.
    void breakPage() { breakPending_ = !pages_.empty() && !bodyEmpty_; }
    // Adds the page headers and footers, now that the page count is known.
    PrintedDocument finish(const QDateTime& printed = QDateTime::currentDateTime());

    double bodyWidth() const;

  private:
    void newPage();
    void place(const PrintBand& band);

    PageStyle style_;
    PrintBand repeated_;
    std::vector<PrintedPage> pages_;
    double y_ = 0;
    bool bodyEmpty_ = true;       // nothing placed on the page yet
    bool headerPending_ = false;  // the repeated band still to come on this page
    bool breakPending_ = false;   // the next band starts a new page
};

// Lays out a form: title, then the column header (repeated on every page), the detail band once
// per row of the source with its fields filled in, and the summary.
PrintedDocument layoutForm(const PrintForm& form, const FieldSource* source,
                           const QDateTime& printed = QDateTime::currentDateTime());

// The margin a print keeps on a side its settings leave at 0 (or empty): a PDF file can be
// printed to the paper's edge, a printer cannot, and a page printed from the edge is cut.
inline constexpr double kLeastMarginMm = 5.0;

// The page with the margins its settings give, and on a side they leave at 0 the least margin;
// no side narrower than what the printer cannot print on (`unprintable`, its minimum margins).
// A form placed in millimetres counts its places from these margins.
QPageLayout withLeastMargins(const QPageLayout& page, const QMarginsF& unprintable = QMarginsF());

// The page a document is laid out again on after the page setup gave the printer `now`: its
// paper and orientation, but the margins the document was laid out with, which come from the
// print's settings and not from the printer's defaults; only where the printer cannot print
// that near the edge, its minimum.
QPageLayout relaidPage(const QPageLayout& had, const QPageLayout& now);

// The text of a header or footer field at a page.
QString expandPageFields(const QString& text, int page, int pages, const QDateTime& printed);

// The smallest type a print narrows a text to where it can take another line instead.
inline constexpr double kReadablePt = 6.0;

// What renderPage leaves free on each side of a text's rectangle, in millimetres.
inline constexpr double kTextPaddingMm = 0.8;

// The widths of texts as renderPage paints them in one font, in millimetres, measured at a
// printer's resolution in the face, size and outline metrics the page is painted with: a cell
// sized by these holds its text whole on paper, where the screen's hinted widths fell short.
class TextMeasure {
  public:
    explicit TextMeasure(const QFont& font);
    ~TextMeasure();
    double widthMm(const QString& text) const;
    // The sum of the widths of the text's characters, each measured once: widthMm but for
    // kerning and shaping, and cheap enough for every cell of a long grid.
    double estimateMm(const QString& text);
    // The height of one line of text, without the leading between lines.
    double lineHeightMm() const;

  private:
    static constexpr double kMeasureDpi = 1200;
    std::unique_ptr<QFontMetricsF> metrics_;
    double space_ = 0;
    QHash<char16_t, double> chars_;
};

// A text of words (a name, a memo, an address, an e-mail or web address), not a figure, a date
// or a code: it holds a space, a letter beyond Latin-1, an '@' or a "://".
bool isWordText(const QString& s);

// What ends the last line of a cell whose text goes on beyond what the cell holds.
inline constexpr QChar kGoesOnMark{u'\u2026'};

// Fits a text to its rectangle as renderPage draws it on one line, so that what the page
// records is what the paper shows: a figure, a date or a code is drawn whole in a smaller size
// of its own font; a text of words narrows down to wordsLeastScale of its size, and is then cut
// after its last whole character that fits. A text that fits, and a text of several lines, are
// left as they are.
//
// With floorPt set (a fixed cell of a form, a column that breaks its texts into lines), a text
// takes the largest size from its own down to floorPt points (its own size where that is
// smaller) at which it is whole in the lines the rectangle's height holds (wrappedLines: words
// at their spaces, or filled to the end of each line where that takes fewer). At floorPt, what
// still does not fit ends its last line in kGoesOnMark, cut after a whole character: nothing is
// drawn under the floor, a code no more than words. A figure is never broken: it narrows on its
// line. A text of several lines (op.multiline, lines typed as such) is left as it is without a
// floor; with one, it keeps its lines, each broken further where too wide, as above.
//
// At the floor a text holding a code is tried in a narrower face of the floor's size before
// anything of it is cut; `condenseWords` gives words the same (an address, whose cut end is the
// street the goods go to).
void fitToCell(DrawOp& op, double wordsLeastScale = 0.8, double floorPt = 0,
               bool condenseWords = false);

// A text broken into lines no wider than a rectangle of widthMm leaves it as renderPage draws it
// in the font: at its spaces, and a word wider than a line between whole characters.
QStringList wrappedLines(const QString& text, const QFont& font, double widthMm);
// The height a rectangle needs for `lines` lines of the font as renderPage draws them.
double linesHeightMm(const QFont& font, int lines);

// Paints a page; the painter's device decides the resolution. Its pictures (the seals) are
// painted first, beneath the rest, which follows in the order recorded; a picture is kept off
// the lines of the captions over it.
void renderPage(const PrintedPage& page, QPainter* painter);
QImage renderPageImage(const PrintedDocument& doc, int page, int dpi = 150);
// Prints every page on a printer already set up for the document's page.
void renderDocument(const PrintedDocument& doc, QPrinter* printer);
// Writes a PDF; the file appears only when complete. Throws std::runtime_error (Korean message).
void writePdf(const PrintedDocument& doc, const QString& path);

}  // namespace print
