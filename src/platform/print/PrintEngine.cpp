#include "platform/print/PrintEngine.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QRegion>
#include <QTemporaryFile>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/text/Particle.h"

namespace print {

QStringList PrintedPage::texts() const {
    QStringList out;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Kind::Text) out << op.text;
    return out;
}

const DrawOp* PrintedPage::findText(const QString& s) const {
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Kind::Text && op.text == s) return &op;
    return nullptr;
}

PrintEngine::PrintEngine(const PageStyle& style) : style_(style) {}

double PrintEngine::bodyWidth() const {
    const QRectF full = style_.page.fullRect(QPageLayout::Millimeter);
    const QMarginsF m = style_.page.margins(QPageLayout::Millimeter);
    return full.width() - m.left() - m.right();
}

void PrintEngine::newPage() {
    pages_.emplace_back();
    y_ = style_.page.margins(QPageLayout::Millimeter).top();
    headerPending_ = !repeated_.elements.empty();
    bodyEmpty_ = true;
}

void PrintEngine::place(const PrintBand& band) {
    const double x0 = style_.page.margins(QPageLayout::Millimeter).left();
    PrintedPage& p = pages_.back();
    for (const PrintElement& e : band.elements) {
        const QRectF r = e.rect.translated(x0, y_);
        DrawOp op;
        op.rect = r;
        op.color = e.color;
        op.penMm = e.penMm;
        switch (e.kind) {
            case PrintElement::Kind::Text:
                if (e.fill.isValid() || e.frame) {
                    DrawOp box;
                    box.kind = DrawOp::Kind::Rect;
                    box.rect = r;
                    box.fill = e.fill;
                    box.color = e.frame ? QColor(Qt::black) : QColor();
                    box.penMm = e.penMm;
                    p.ops.push_back(box);
                }
                op.kind = DrawOp::Kind::Text;
                op.text = e.text;
                op.font = e.font;
                op.alignment = e.alignment;
                fitToCell(op, e.wordsLeastScale, e.floorPt);
                break;
            case PrintElement::Kind::Line:
                op.kind = DrawOp::Kind::Line;
                break;
            case PrintElement::Kind::Box:
                op.kind = DrawOp::Kind::Rect;
                op.fill = e.fill;
                break;
            case PrintElement::Kind::Picture:
                op.kind = DrawOp::Kind::Picture;
                op.picture = e.picture;
                break;
        }
        p.ops.push_back(op);
    }
    y_ += band.heightMm;
}

void PrintEngine::addBand(const PrintBand& band) {
    if (pages_.empty() || breakPending_) newPage();
    breakPending_ = false;
    const double bottom = style_.page.fullRect(QPageLayout::Millimeter).height() -
                          style_.page.margins(QPageLayout::Millimeter).bottom();
    // The title of the report comes before the column headers of its first page.
    const bool title = band.kind == PrintBand::Kind::Title;
    auto needed = [&] {
        return band.heightMm + (headerPending_ && !title ? repeated_.heightMm : 0);
    };
    // A band taller than a whole page is placed anyway, so that the layout always ends.
    if (y_ + needed() > bottom + 1e-6 && !bodyEmpty_) newPage();
    if (headerPending_ && !title) {
        place(repeated_);
        headerPending_ = false;
    }
    place(band);
    bodyEmpty_ = false;
}

QPageLayout withLeastMargins(const QPageLayout& page, const QMarginsF& unprintable) {
    const QMarginsF m = page.margins(QPageLayout::Millimeter);
    auto side = [](double set, double least) {
        return std::max(set > 0.01 ? set : kLeastMarginMm, least);
    };
    QPageLayout out(
        page.pageSize(), page.orientation(),
        QMarginsF(side(m.left(), unprintable.left()), side(m.top(), unprintable.top()),
                  side(m.right(), unprintable.right()), side(m.bottom(), unprintable.bottom())),
        QPageLayout::Millimeter, QMarginsF());
    return out;
}

QPageLayout relaidPage(const QPageLayout& had, const QPageLayout& now) {
    QPageLayout out(now.pageSize(), now.orientation(), had.margins(QPageLayout::Millimeter),
                    QPageLayout::Millimeter, QMarginsF());
    QPageLayout printer = now;
    printer.setUnits(QPageLayout::Millimeter);
    return withLeastMargins(out, printer.minimumMargins());
}

QString expandPageFields(const QString& text, int page, int pages, const QDateTime& printed) {
    QString s = text;
    s.replace(QStringLiteral("[Page # of Pages #]"),
              QStringLiteral("%1 / %2 쪽").arg(page).arg(pages));
    s.replace(QStringLiteral("[Page #]"), QString::number(page));
    s.replace(QStringLiteral("[Pages #]"), QString::number(pages));
    s.replace(QStringLiteral("[Date & Time Printed]"),
              printed.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    s.replace(QStringLiteral("[Date Printed]"), printed.toString(QStringLiteral("yyyy-MM-dd")));
    s.replace(QStringLiteral("[Time Printed]"), printed.toString(QStringLiteral("hh:mm:ss")));
    return s;
}

PrintedDocument PrintEngine::finish(const QDateTime& printed) {
    if (pages_.empty()) newPage();
    const QRectF full = style_.page.fullRect(QPageLayout::Millimeter);
    const QMarginsF m = style_.page.margins(QPageLayout::Millimeter);
    const double w = full.width() - m.left() - m.right();
    const QRectF head(m.left(), style_.headerMm, w, std::max(1.0, m.top() - style_.headerMm));
    const QRectF foot(m.left(), full.height() - m.bottom(), w,
                      std::max(1.0, m.bottom() - style_.footerMm));
    const int n = int(pages_.size());
    for (int i = 0; i < n; ++i) {
        auto add = [&](const QString& t, const QRectF& r, Qt::Alignment a, const QFont& f) {
            if (t.isEmpty()) return;
            DrawOp op;
            op.kind = DrawOp::Kind::Text;
            op.text = expandPageFields(t, i + 1, n, printed);
            op.rect = r;
            op.alignment = a;
            op.font = f;
            op.color = Qt::black;
            pages_[i].ops.push_back(op);
        };
        const Qt::Alignment top = Qt::AlignTop;
        add(style_.headerLeft, head, Qt::AlignLeft | top, style_.headerFont);
        add(style_.headerCenter, head, Qt::AlignHCenter | top, style_.headerFont);
        add(style_.headerRight, head, Qt::AlignRight | top, style_.headerFont);
        const Qt::Alignment bottom = Qt::AlignBottom;
        add(style_.footerLeft, foot, Qt::AlignLeft | bottom, style_.footerFont);
        add(style_.footerCenter, foot, Qt::AlignHCenter | bottom, style_.footerFont);
        add(style_.footerRight, foot, Qt::AlignRight | bottom, style_.footerFont);
    }
    PrintedDocument doc;
    doc.page = style_.page;
    doc.pages = std::move(pages_);
    pages_.clear();
    return doc;
}

namespace {
PrintBand fillBand(const PrintBand& band, const FieldSource* source, int row) {
    PrintBand b = band;
    for (PrintElement& e : b.elements)
        if (!e.field.isEmpty() && source) e.text = source->text(row, e.field);
    return b;
}
}  // namespace

PrintedDocument layoutForm(const PrintForm& form, const FieldSource* source,
                           const QDateTime& printed) {
    PrintEngine engine(form.style);
    for (const PrintBand& b : form.bands)
        if (b.kind == PrintBand::Kind::ColumnHeader) engine.setRepeatedBand(b);
    for (const PrintBand& b : form.bands)
        if (b.kind == PrintBand::Kind::Title) engine.addBand(fillBand(b, source, 0));
    const int rows = source ? source->rowCount() : 0;
    for (const PrintBand& b : form.bands) {
        if (b.kind != PrintBand::Kind::Detail) continue;
        for (int r = 0; r < rows; ++r) engine.addBand(fillBand(b, source, r));
    }
    for (const PrintBand& b : form.bands)
        if (b.kind == PrintBand::Kind::Summary) engine.addBand(fillBand(b, source, 0));
    return engine.finish(printed);
}

namespace {
bool hasBoldFace(const QString& family) {
    return QFontDatabase::styles(family).contains(QStringLiteral("Bold"));
}

// The font a text is painted in: its size in points, which the painter sizes by its device's
// resolution; outline metrics, not ones hinted to the screen's grid.
QFont paintedFont(const QFont& font) {
    QFont f = font;
    f.setPointSizeF(f.pixelSize() > 0 ? f.pixelSize() * 0.75 : f.pointSizeF());
    f.setHintingPreference(QFont::PreferNoHinting);
    // A bold face that does not call itself heavy enough (NanumMyeongjo's says demi-bold) gets a
    // synthetic bold on top, which a PDF holds as the text drawn a second time a little apart:
    // PDF viewers show it smeared. Where the family has a bold face of its own, a demi-bold
    // request picks that face and nothing more.
    if (f.weight() >= QFont::Bold && hasBoldFace(f.family())) f.setWeight(QFont::DemiBold);
    return f;
}

// The painted font at a device's resolution, in whole pixels no larger than its size: a font
// given in points is drawn at the nearest whole pixel size, up to half a pixel larger, and a
// text measured to fill its cell at a printer's resolution was drawn up to 4 per cent wider on
// a 150 dpi preview, its last glyph cut at the cell's rule.
//
// A text at the readable size or above is never painted under it: where 6 points is no whole
// pixel (12.5 at 150 dpi, 16.7 at 200) it takes the first whole pixel above, and renderPage fits
// it to its cell at that size.
QFont deviceFont(const QFont& font, int dpi) {
    QFont f = paintedFont(font);
    const double pt = f.pointSizeF();
    int px = std::max(1, int(std::floor(pt * dpi / 72.0 + 1e-6)));
    if (pt >= kReadablePt - 1e-6)
        px = std::max(px, int(std::ceil(kReadablePt * dpi / 72.0 - 1e-6)));
    f.setPixelSize(px);
    return f;
}

// Draws a text as drawText(rect, flags) places it, but word by word: no space glyph goes to the
// page, and a PDF reader finds the spaces in the gaps between the words. A PDF names each glyph's
// text by the first character that maps to it, and NanumGothic draws a space with the glyph of
// the control character U+0001: its spaces were read, searched and copied as U+0001, or lost.
// Any face can bring NanumGothic in, as the fallback for its Korean letters (a family that is
// not installed, "굴림", falls back for them and for the spaces between them), so no face's
// spaces are drawn.
//
// `pitch`, where given, is the distance of one line from the next in device units, in place of
// the font's own.
void drawWords(QPainter* p, const QRectF& r, int flags, const QString& text, double pitch = 0) {
    const QStringList lines = text.split(u'\n');
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    double height = 0;
    for (const QString& l : lines) {
        auto layout = std::make_unique<QTextLayout>(l, p->font(), p->device());
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(1e9);
        layout->endLayout();
        height += pitch > 0 ? pitch : line.height();
        layouts.push_back(std::move(layout));
    }
    double y = r.top();
    if (flags & Qt::AlignBottom)
        y = r.bottom() - height;
    else if (flags & Qt::AlignVCenter)
        y = r.top() + (r.height() - height) / 2;
    // Each word is placed by its own width, as it is drawn alone: a line shaped whole can take a
    // word's digits from another face than the word alone (after a Korean word they came from
    // its fallback), and the wider drawing ran into the gap that stands for the space.
    const QFontMetricsF metrics(p->font(), p->device());
    const double space = metrics.horizontalAdvance(u' ');
    for (size_t k = 0; k < layouts.size(); ++k) {
        const QStringList words = lines[int(k)].split(u' ');
        const QTextLine line = layouts[k]->lineAt(0);
        QList<double> widths;
        double w = space * double(words.size() - 1);
        for (const QString& word : words) {
            widths << (word.isEmpty() ? 0.0 : metrics.horizontalAdvance(word));
            w += widths.last();
        }
        double x = r.left();
        if (flags & Qt::AlignRight)
            x = r.right() - w;
        else if (flags & Qt::AlignHCenter)
            x = r.left() + (r.width() - w) / 2;
        const double base = y + line.ascent();
        for (int i = 0; i < words.size(); ++i) {
            if (!words[i].isEmpty()) p->drawText(QPointF(x, base), words[i]);
            x += widths[i] + space;
        }
        y += pitch > 0 ? pitch : line.height();
    }
}
// The boxes the lines of a text take as renderPage paints them on the device, in device units:
// each line's width at the painted size, its height, placed by the text's alignment.
QList<QRectF> paintedLineBoxes(const DrawOp& op, QPaintDevice* dev, const QRectF& inner) {
    const QFont font = deviceFont(op.font, dev->logicalDpiY());
    const QFontMetricsF fm(font, dev);
    const QStringList lines =
        (op.multiline ? op.text : QString(op.text).replace(u'\n', u' ')).split(u'\n');
    const double lineHeight = fm.height();
    const double height = lineHeight * double(lines.size());
    double y = inner.top();
    if (op.alignment & Qt::AlignBottom)
        y = inner.bottom() - height;
    else if (op.alignment & Qt::AlignVCenter)
        y = inner.top() + (inner.height() - height) / 2;
    QList<QRectF> out;
    for (const QString& l : lines) {
        double w = fm.horizontalAdvance(u' ') * double(l.count(u' '));
        for (const QString& word : l.split(u' ', Qt::SkipEmptyParts))
            w += fm.horizontalAdvance(word);
        double x = inner.left();
        if (op.alignment & Qt::AlignRight)
            x = inner.right() - w;
        else if (op.alignment & Qt::AlignHCenter)
            x = inner.left() + (inner.width() - w) / 2;
        if (w > 0) out << QRectF(x, y, w, lineHeight);
        y += lineHeight;
    }
    return out;
}

}  // namespace

void renderPage(const PrintedPage& page, QPainter* p) {
    QPaintDevice* dev = p->device();
    const double kx = dev->logicalDpiX() / 25.4, ky = dev->logicalDpiY() / 25.4;
    // Everything is placed in device units and every text is shaped at its own size: a painter
    // scaled to millimetres shaped text at a fraction of a point, whose rounded advances made
    // bold captions overlap in PDF viewers.
    auto dev_ = [&](const QRectF& r) {
        return QRectF(r.left() * kx, r.top() * ky, r.width() * kx, r.height() * ky);
    };
    auto pen = [&](const QColor& c, double mm) { return QPen(c, mm * (kx + ky) / 2); };
    p->save();
    // A picture is a seal stamped where the form places it, over the supplier's number, name and
    // captions; a JPEG seal is opaque. It is painted first, beneath every ruling and text of the
    // page, so that no printed figure or word is hidden under it.
    std::vector<const DrawOp*> order;
    order.reserve(page.ops.size());
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawOp::Kind::Picture) order.push_back(&op);
    for (const DrawOp& op : page.ops)
        if (op.kind != DrawOp::Kind::Picture) order.push_back(&op);
    for (const DrawOp* painted : order) {
        const DrawOp& op = *painted;
        switch (op.kind) {
            case DrawOp::Kind::Rect:
                if (op.fill.isValid()) p->fillRect(dev_(op.rect), op.fill);
                if (op.color.isValid()) {
                    p->setPen(pen(op.color, op.penMm));
                    p->setBrush(Qt::NoBrush);
                    p->drawRect(dev_(op.rect));
                }
                break;
            case DrawOp::Kind::Line: {
                QPen line = pen(op.color, op.penMm);
                if (op.dotted) line.setStyle(Qt::DotLine);
                p->setPen(line);
                p->drawLine(QPointF(op.rect.left() * kx, op.rect.top() * ky),
                            QPointF(op.rect.right() * kx, op.rect.bottom() * ky));
                break;
            }
            case DrawOp::Kind::Picture: {
                // Kept off the captions over it, a hair around their lines: a red seal's ring
                // through the red caption 공급받는자 swallowed its "급".
                const QRectF at = dev_(op.rect);
                QRegion shown(at.toAlignedRect());
                const double hair = 0.3 * (kx + ky) / 2;
                for (const DrawOp& c : page.ops) {
                    if (c.kind != DrawOp::Kind::Text || !c.caption || !c.rect.intersects(op.rect))
                        continue;
                    const QRectF inner =
                        dev_(c.rect.adjusted(kTextPaddingMm, 0, -kTextPaddingMm, 0));
                    for (const QRectF& line : paintedLineBoxes(c, dev, inner))
                        shown -= QRegion(line.adjusted(-hair, -hair, hair, hair).toAlignedRect());
                }
                p->save();
                p->setClipRegion(shown);
                p->drawImage(at, op.picture);
                p->restore();
                break;
            }
            case DrawOp::Kind::Ellipse:
                // An outline within the rectangle, as a ring drawn around a printed word.
                p->setPen(pen(op.color.isValid() ? op.color : QColor(Qt::black), op.penMm));
                p->setBrush(Qt::NoBrush);
                p->drawEllipse(dev_(op.rect));
                break;
            case DrawOp::Kind::Text: {
                const int dpi = dev->logicalDpiY();
                QFont font = deviceFont(op.font, dpi);
                p->setPen(op.color.isValid() ? op.color : QColor(Qt::black));
                const QRectF inner = dev_(op.rect.adjusted(kTextPaddingMm, 0, -kTextPaddingMm, 0));
                p->save();
                p->setClipRect(dev_(op.rect));
                const QString shown =
                    op.multiline ? op.text : QString(op.text).replace(u'\n', u' ');
                // Raised to the readable size's first whole pixel: the text is fitted to its
                // cell as measured at that size, a little narrower where it is wider, its lines
                // no further apart than the cell holds them.
                if (font.pixelSize() * 72.0 / dpi > paintedFont(op.font).pointSizeF() + 1e-6) {
                    const QStringList lines = shown.split(u'\n');
                    const QFontMetricsF fm(font, dev);
                    double widest = 0;
                    for (const QString& l : lines) {
                        double w = fm.horizontalAdvance(u' ') * double(l.count(u' '));
                        for (const QString& word : l.split(u' ', Qt::SkipEmptyParts))
                            w += fm.horizontalAdvance(word);
                        widest = std::max(widest, w);
                    }
                    if (widest > inner.width() && widest > 0) {
                        const int base = font.stretch() > 0 ? font.stretch() : 100;
                        font.setStretch(
                            std::max(1, int(std::floor(base * inner.width() / widest))));
                    }
                    p->setFont(font);
                    const double pitch = std::min(QFontMetricsF(font, dev).height(),
                                                  inner.height() / double(lines.size()));
                    drawWords(p, inner, int(op.alignment), shown, pitch);
                    p->restore();
                    break;
                }
                p->setFont(font);
                if (shown.contains(u' '))
                    drawWords(p, inner, int(op.alignment), shown);
                else
                    p->drawText(inner,
                                int(op.alignment) | (op.multiline ? 0 : int(Qt::TextSingleLine)),
                                op.text);
                p->restore();
                break;
            }
        }
    }
    p->restore();
}

TextMeasure::TextMeasure(const QFont& font) {
    // A printer's resolution: the widths a PDF or a printer draws, not the screen's.
    static const QImage device = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(int(kMeasureDpi / 0.0254 + 0.5));
        i.setDotsPerMeterY(int(kMeasureDpi / 0.0254 + 0.5));
        return i;
    }();
    metrics_ = std::make_unique<QFontMetricsF>(paintedFont(font), &device);
    space_ = metrics_->horizontalAdvance(u' ');
}

TextMeasure::~TextMeasure() = default;

double TextMeasure::widthMm(const QString& given) const {
    // As renderPage draws it: on one line, a text with spaces word by word, the spaces between.
    const QString text = given.contains(u'\n') ? QString(given).replace(u'\n', u' ') : given;
    double w = 0;
    if (!text.contains(u' ')) {
        w = metrics_->horizontalAdvance(text);
    } else {
        const QStringList words = text.split(u' ');
        w = space_ * double(words.size() - 1);
        for (const QString& word : words)
            if (!word.isEmpty()) w += metrics_->horizontalAdvance(word);
    }
    return w * 25.4 / kMeasureDpi;
}

double TextMeasure::estimateMm(const QString& text) {
    double w = 0;
    for (const QChar c : text) {
        if (c.isSurrogate()) return widthMm(text);
        auto it = chars_.find(c.unicode());
        if (it == chars_.end())
            it = chars_.insert(c.unicode(), metrics_->horizontalAdvance(c) * 25.4 / kMeasureDpi);
        w += *it;
    }
    return w;
}

double TextMeasure::lineHeightMm() const {
    return metrics_->height() * 25.4 / kMeasureDpi;
}

bool isWordText(const QString& s) {
    for (const QChar c : s)
        if (c.isSpace() || (c.unicode() > 0xFF && c.isLetter()) || c == u'@') return true;
    return s.contains(QLatin1String("://"));
}

namespace {

// One measure per font: a long print draws thousands of cells in a few fonts. Kept to the end of
// the program: font metrics must not outlive the application at exit.
TextMeasure& measureOf(const QFont& f) {
    thread_local auto* measures = new std::map<QString, std::unique_ptr<TextMeasure>>;
    if (measures->size() > 64) measures->clear();
    std::unique_ptr<TextMeasure>& m = (*measures)[f.key()];
    if (!m) m = std::make_unique<TextMeasure>(f);
    return *m;
}

// A figure: digits with their sign, separators and decimal point (an amount, a quantity).
bool isFigureText(const QString& s) {
    bool digit = false;
    for (const QChar c : s) {
        if (c.isDigit())
            digit = true;
        else if (!QStringView(u",.-+%").contains(c))
            return false;
    }
    return digit;
}

double fontPoints(const QFont& f) {
    return f.pixelSize() > 0 ? f.pixelSize() * 0.75 : f.pointSizeF();
}

// The room renderPage leaves a text in a rectangle, less a hair for the rounding of a PDF's
// advances.
double textRoomMm(double widthMm) {
    return widthMm - 2 * kTextPaddingMm - 0.05;
}

// The text up to n characters, without the blanks it would end in.
QString upTo(const QString& text, qsizetype n) {
    while (n > 0 && text.at(n - 1).isSpace()) --n;
    return text.left(n);
}

// The longest start of the text, cut after a whole character (a Hangul syllable, a letter with
// its marks), that is no wider than room; at least one character when `one`.
qsizetype wholeCharactersIn(const QString& text, TextMeasure& m, double room, bool one) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    double estimate = 0;
    qsizetype previous = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        // The characters' sum first: a long word is measured whole only near its end.
        estimate += m.estimateMm(text.mid(previous, at - previous));
        previous = at;
        if (estimate > room * 0.9 && m.widthMm(upTo(text, at)) > room) break;
        kept = at;
    }
    if (kept == 0 && one && !text.isEmpty()) {
        QTextBoundaryFinder first(QTextBoundaryFinder::Grapheme, text);
        kept = std::max<qsizetype>(1, first.toNextBoundary());
    }
    return kept;
}

bool isLatinOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Whether the character at i belongs to a run of a code: a Latin letter or a digit, a decimal
// point or comma between two digits ("1.25"), or a '-' or '/' between two letters or digits
// ("A4-80", "STS304-HL", "1/2").
bool inCodeRun(const QString& text, qsizetype i) {
    if (i < 0 || i >= text.size()) return false;
    const QChar c = text.at(i);
    if (isLatinOrDigit(c)) return true;
    if (i == 0 || i + 1 >= text.size()) return false;
    const QChar before = text.at(i - 1), after = text.at(i + 1);
    if (c == u'.' || c == u',') return isAsciiDigit(before) && isAsciiDigit(after);
    if (c == u'-' || c == u'/') return isLatinOrDigit(before) && isLatinOrDigit(after);
    return false;
}

// Whether a line may end after the first p characters of a code: after a '-' or a '/', or
// after the 'x' of a dimension ("M12x1.25", "1219X2438"), a letter or digit before it and a
// digit after it.
bool separatorBefore(const QString& text, qsizetype p) {
    if (p <= 0 || p >= text.size()) return false;
    const QChar c = text.at(p - 1);
    if (c == u'-' || c == u'/') return true;
    return (c == u'x' || c == u'X') && p >= 2 && isLatinOrDigit(text.at(p - 2)) &&
           isAsciiDigit(text.at(p));
}

// The start of the decimal figure ("1.25", "2,500.5") that a break after the first n
// characters would split, or n where it splits none: a misread dimension on a printed form.
qsizetype keepingFigures(const QString& text, qsizetype n) {
    if (n <= 0 || n >= text.size()) return n;
    auto figure = [&](qsizetype i) {
        if (i < 0 || i >= text.size()) return false;
        const QChar c = text.at(i);
        return isAsciiDigit(c) || ((c == u'.' || c == u',') && i > 0 && i + 1 < text.size() &&
                                   isAsciiDigit(text.at(i - 1)) && isAsciiDigit(text.at(i + 1)));
    };
    if (!figure(n - 1) || !figure(n)) return n;
    qsizetype start = n - 1;
    while (start > 0 && figure(start - 1)) --start;
    // Only a figure with a point or comma in it; a whole number splits as any run.
    bool point = false;
    for (qsizetype i = start; i < text.size() && figure(i) && !point; ++i)
        point = !isAsciiDigit(text.at(i));
    return point && start > 0 ? start : n;
}

// A break after the first n characters that keeps a run of a code whole ("30ea", "A4", "PA66",
// "1.25"): inside a run it moves back to the run's last '-', '/' or dimension 'x' before n
// ("STS304-HL-" | "1.2TX1219X" | "2438MM-PVC"), or else to the run's start. Hangul breaks
// between any two syllables, as Korean is set. A run without a separator as wide as the whole
// line is still broken, there being no other place, but never inside a decimal figure.
qsizetype keepingLatinRuns(const QString& text, qsizetype n) {
    if (n <= 0 || n >= text.size() || !inCodeRun(text, n - 1) || !inCodeRun(text, n)) return n;
    qsizetype start = n - 1;
    while (start > 0 && inCodeRun(text, start - 1)) --start;
    for (qsizetype p = n; p > start; --p)
        if (separatorBefore(text, p)) return p;
    return start > 0 ? start : keepingFigures(text, n);
}

// A break after the first n characters that leaves no closing mark (a bracket, a comma, a full
// stop) at the start of a line: the character before the mark goes down with it, as Korean is
// set. "현금(납품후30일)" broke before its last ")", which began a line of its own and was lost
// where the cell held one line fewer. A mark that only a whole line before it holds stays.
qsizetype keepingClosers(const QString& text, qsizetype n) {
    auto closer = [](QChar c) { return QStringView(u")]}>,.;:!?%\u3001\u3002\uFF09").contains(c); };
    qsizetype at = n;
    while (at > 1 && at < text.size() && closer(text.at(at))) --at;
    return at > 1 || n <= 1 ? at : n;
}

// Where a line breaks inside a word: runs of Latin letters and digits kept whole, and no line
// begun by a closing mark.
qsizetype breakInWord(const QString& text, qsizetype n) {
    const qsizetype kept = keepingLatinRuns(text, keepingClosers(text, n));
    return kept > 0 ? kept : n;
}

QStringList linesWithin(const QString& text, TextMeasure& m, double room) {
    QStringList lines;
    QString line;
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (m.widthMm(joined) <= room) {
            line = joined;
            continue;
        }
        if (!line.isEmpty()) lines << line;
        line.clear();
        // A word wider than a line goes on in pieces of whole characters.
        while (m.widthMm(word) > room) {
            const qsizetype n = breakInWord(word, wholeCharactersIn(word, m, room, true));
            lines << word.left(n);
            word = word.mid(n);
        }
        line = word;
    }
    if (!line.isEmpty() || lines.isEmpty()) lines << line;
    return lines;
}

// The text in lines filled to the room, broken between any two characters (keeping runs of
// Latin letters and digits whole, when told): what a narrow cell holds in fewer lines than
// breaking at the spaces takes.
QStringList packedLines(const QString& text, TextMeasure& m, double room, bool keepRuns) {
    QStringList lines;
    QString rest = text.trimmed();
    while (!rest.isEmpty()) {
        qsizetype n = wholeCharactersIn(rest, m, room, true);
        // Anywhere, but never inside a decimal figure.
        n = keepRuns ? breakInWord(rest, n) : keepingFigures(rest, n);
        lines << upTo(rest, n);
        rest = rest.mid(n).trimmed();
    }
    if (lines.isEmpty()) lines << QString();
    return lines;
}

}  // namespace

QStringList wrappedLines(const QString& text, const QFont& font, double widthMm) {
    return linesWithin(QString(text).replace(u'\n', u' '), measureOf(font), textRoomMm(widthMm));
}

double linesHeightMm(const QFont& font, int lines) {
    return measureOf(font).lineHeightMm() * std::max(1, lines);
}

namespace {

// The lines a text of the font takes in a rectangle: broken at its spaces, or, where that takes
// more lines than the rectangle holds, filled to the end of each line when that takes fewer:
// before a run of Latin letters and digits, or (`anywhere`) between any two characters too.
QStringList linesIn(const QString& text, TextMeasure& m, double room, int holds, bool anywhere) {
    QStringList lines = linesWithin(text, m, room);
    for (const bool keepRuns : {true, false}) {
        if (lines.size() <= holds || (!keepRuns && !anywhere)) break;
        const QStringList packed = packedLines(text, m, room, keepRuns);
        if (packed.size() < lines.size()) lines = packed;
    }
    return lines;
}

// The lines of a rectangle that holds `holds` of them: the text's lines up to the last that
// fits, that one cut after a whole character and followed by a mark that the text goes on.
QStringList cutWithMark(const QStringList& lines, int holds, TextMeasure& m, double room) {
    const QString rest = QStringList(lines.mid(holds - 1)).join(u' ');
    QStringList out = lines.mid(0, holds - 1);
    const double left = room - m.widthMm(QString(kGoesOnMark));
    out << upTo(rest, wholeCharactersIn(rest, m, std::max(0.0, left), false)) + kGoesOnMark;
    return out;
}

// A text of lines typed as such (a memo) in a fixed cell: its lines kept, each broken further
// where it is too wide, at the largest size from its own down to the floor at which they all
// fit the rectangle; at the floor, the lines that fit and a mark that the text goes on.
void fitTypedLines(DrawOp& op, double floorPt) {
    const double room = textRoomMm(op.rect.width());
    if (room <= 0) return;
    const double pt = fontPoints(op.font);
    const double least = std::min(pt, floorPt);
    const QStringList paragraphs = op.text.split(u'\n');
    // Runs of Latin letters and digits kept whole at any size down to the floor first; broken
    // only where nothing else keeps the text whole.
    for (const bool anywhere : {false, true}) {
        QFont f = op.font;
        double size = pt;
        for (int i = 0; i < 80; ++i) {
            f.setPointSizeF(size);
            TextMeasure& m = measureOf(f);
            const int holds =
                std::max(1, int((op.rect.height() + 1e-6) / std::max(1e-6, m.lineHeightMm())));
            QStringList lines;
            for (const QString& p : paragraphs) lines << linesWithin(p, m, room);
            for (const bool keepRuns : {true, false}) {
                if (lines.size() <= holds || (!keepRuns && !anywhere)) break;
                QStringList packed;
                for (const QString& p : paragraphs) packed << packedLines(p, m, room, keepRuns);
                if (packed.size() < lines.size()) lines = packed;
            }
            const bool fits = lines.size() <= holds;
            if (fits && i == 0 && lines.size() == paragraphs.size()) return;  // as typed, it fits
            if (fits || (anywhere && size <= least + 1e-9)) {
                if (!fits) lines = cutWithMark(lines, holds, m, room);
                op.font = f;
                op.text = lines.join(u'\n');
                return;
            }
            if (size <= least + 1e-9) break;
            size = std::max(least, size * 0.97);
        }
    }
}

// The narrowest face a code is drawn in, in per cent of its width.
constexpr int kLeastStretch = 70;

// A code, or a text holding one among its words ("M12x1.25Px50L SUS316 A4-80 HX", "Φ25.4x2.0t
// STKM13A 인발"): a word with both a Latin letter and a digit. It is wider than words of as many
// characters, and what is cut of it is a misread figure.
bool holdsCode(const QString& text) {
    if (!isWordText(text)) return true;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        bool letter = false, digit = false;
        for (const QChar c : word) {
            letter = letter || (isLatinOrDigit(c) && !isAsciiDigit(c));
            digit = digit || isAsciiDigit(c);
        }
        if (letter && digit) return true;
    }
    return false;
}

// A text at the font's size in a narrower face, from a little narrower down to kLeastStretch,
// whole in the lines the rectangle holds (runs of a code kept whole, unless `anywhere`): true,
// and the op drawn so, when one is found.
bool narrowed(DrawOp& op, const QString& text, const QFont& font, double room, bool anywhere) {
    QFont f = font;
    for (int stretch = 95; stretch >= kLeastStretch; stretch -= 5) {
        f.setStretch(stretch);
        TextMeasure& m = measureOf(f);
        const int holds =
            std::max(1, int((op.rect.height() + 1e-6) / std::max(1e-6, m.lineHeightMm())));
        QStringList lines;
        if (holds == 1) {
            if (m.widthMm(text) <= room) lines << text;
        } else {
            lines = linesIn(text, m, room, holds, anywhere);
        }
        if (lines.isEmpty() || lines.size() > holds) continue;
        op.font = f;
        op.text = lines.join(u'\n');
        op.multiline = lines.size() > 1;
        return true;
    }
    return false;
}

}  // namespace

void fitToCell(DrawOp& op, double wordsLeastScale, double floorPt, bool condenseWords) {
    if (op.kind != DrawOp::Kind::Text || op.text.isEmpty()) return;
    if (op.multiline) {
        if (floorPt > 0) fitTypedLines(op, floorPt);
        return;
    }
    const double room = textRoomMm(op.rect.width());
    // The sum of the characters' widths, cached, is within a few per cent of the shaped width:
    // well inside the room, the text is not shaped at all (a long grid has thousands of cells).
    if (!op.text.contains(u'\n') && measureOf(op.font).estimateMm(op.text) * 1.05 + 0.05 <= room)
        return;
    double width = measureOf(op.font).widthMm(op.text);
    if (width <= room) return;
    if (room <= 0) return;
    const bool words = isWordText(op.text);
    const bool narrows = condenseWords || holdsCode(op.text);
    const double pt = fontPoints(op.font);
    // A figure is never broken into lines: it narrows as far as it must.
    if (floorPt > 0 && isFigureText(op.text)) floorPt = 0;
    if (floorPt > 0) {
        // The largest size from the text's own down to the floor at which it is whole in the
        // lines the rectangle holds; at the floor, the lines that fit and a mark that the text
        // goes on. Nothing is drawn under the floor, a code no more than words.
        const double least = std::min(pt, floorPt);
        const QString text = QString(op.text).replace(u'\n', u' ');
        // Runs of Latin letters and digits ("30ea") kept whole at any size down to the floor
        // first; broken only where nothing else keeps the text whole.
        QFont f = op.font;
        for (const bool anywhere : {false, true}) {
            f = op.font;
            double size = pt;
            for (int i = 0; i < 80; ++i) {
                f.setPointSizeF(size);
                TextMeasure& m = measureOf(f);
                const double lineMm = std::max(1e-6, m.lineHeightMm());
                const int holds = std::max(1, int((op.rect.height() + 1e-6) / lineMm));
                QStringList lines;
                if (holds == 1) {
                    width = m.widthMm(text);
                    if (width <= room) lines << text;
                } else {
                    lines = linesIn(text, m, room, holds, anywhere);
                }
                const bool fits = !lines.isEmpty() && lines.size() <= holds;
                // A code (one run of capitals and digits, or one among words) is wider than
                // words of as many bytes: at the floor it is tried in a narrower face with its
                // runs whole before any of them is broken, and before anything of it is cut;
                // so are words where the cell asks for it.
                if (!fits && size <= least + 1e-9 && narrows &&
                    narrowed(op, text, f, room, anywhere))
                    return;
                if (fits || (anywhere && size <= least + 1e-9)) {
                    if (!fits) {
                        if (holds == 1) lines = linesIn(text, m, room, holds, true);
                        lines = cutWithMark(lines, holds, m, room);
                    }
                    op.font = f;
                    op.text = lines.join(u'\n');
                    op.multiline = lines.size() > 1;
                    return;
                }
                if (size <= least + 1e-9) break;
                // On one line, the size it would just fit at, but not past the size at which
                // the rectangle takes a second line; in lines, a little smaller each round.
                double next = size * 0.97;
                if (holds == 1) {
                    const double twoLines = size * op.rect.height() / (2 * lineMm);
                    next = std::min(size * 0.99, std::max(size * room / width, twoLines));
                }
                size = std::max(least, next);
            }
        }
        op.font = f;
        return;
    }
    const double least = words ? pt * std::clamp(wordsLeastScale, 0.0, 1.0) : 0.0;
    if (least < pt - 1e-9) {
        QFont f = op.font;
        double size = std::max(least, pt * room / width);
        // Widths do not quite scale with the size: smaller steps until it fits.
        for (int i = 0; i < 40; ++i) {
            f.setPointSizeF(size);
            width = measureOf(f).widthMm(op.text);
            if (width <= room || size <= least + 1e-9) break;
            size = std::max(least, size * 0.98);
        }
        op.font = f;
        if (width <= room) return;
    }
    // Words at their least size: whole characters up to the room.
    op.text = upTo(op.text, wholeCharactersIn(op.text, measureOf(op.font), room, false));
}

QImage renderPageImage(const PrintedDocument& doc, int page, int dpi) {
    const QSizeF mm = doc.page.fullRect(QPageLayout::Millimeter).size();
    QImage img(int(mm.width() / 25.4 * dpi + 0.5), int(mm.height() / 25.4 * dpi + 0.5),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    renderPage(doc.pages.at(page), &p);
    return img;
}

void renderDocument(const PrintedDocument& doc, QPrinter* printer) {
    printer->setFullPage(true);
    // A print too wide for the page it was asked for turns it to landscape.
    if (doc.page.isValid() && printer->pageLayout().orientation() != doc.page.orientation())
        printer->setPageOrientation(doc.page.orientation());
    QPainter p;
    if (!p.begin(printer)) return;
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0) printer->newPage();
        renderPage(doc.pages[i], &p);
    }
    p.end();
}

void writePdf(const PrintedDocument& doc, const QString& path) {
    const QFileInfo target(path);
    auto fail = [&](const QString& why) {
        throw std::runtime_error(QStringLiteral("PDF 파일 %1 저장할 수 없습니다.\n%2")
                                     .arg(text::withParticle(path, text::Particle::Object), why)
                                     .toStdString());
    };
    QTemporaryFile tmp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                       QStringLiteral(".XXXXXX"));
    tmp.setAutoRemove(false);
    if (!tmp.open()) fail(tmp.errorString());
    const QString tmpPath = tmp.fileName();
    tmp.close();
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(tmpPath);
        printer.setPageLayout(doc.page);
        renderDocument(doc, &printer);
    }
    QFile::setPermissions(tmpPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ReadOther);
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(tmpPath).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), ec);
    if (ec || QFileInfo(path).size() == 0) {
        QFile::remove(tmpPath);
        fail(QString::fromLocal8Bit(ec.message().c_str()));
    }
}

}  // namespace print
