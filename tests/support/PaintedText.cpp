/*
 * Replays recorded print pages at a chosen resolution and measures what reaches the pixels. Two of
 * the checks hand a page to print::renderPage with a painter on PageDevice, which does no drawing
 * itself but reports A4 metrics and passes the painter to its engine: TextEngine lists the texts,
 * InkEngine paints them without their clip. The third check compares images from
 * print::renderPageImage pixel by pixel. Recorded rectangles are in millimetres, so each check
 * scales them by dpi / 25.4.
 */
#include "support/PaintedText.h"

#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace testsupport {

namespace {

// A paint engine that keeps the texts it is handed and draws nothing.
class TextEngine : public QPaintEngine {
  public:
    // AllFeatures makes QPainter hand over its state and calls as they are instead of emulating
    // what an engine lacks, which could turn texts into other drawing calls.
    TextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override {
        // The points stay 0 here because the engine does not know the resolution; paintedTexts
        // fills them in.
        texts.push_back({item.text(), item.font().pixelSize(), 0});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<PaintedText> texts;
};

// An A4 page at a resolution, painted through the given engine.
class PageDevice : public QPaintDevice {
  public:
    // The engine is only borrowed: it has to outlive the device and any painter opened on it, so
    // callers declare the engine first.
    PageDevice(int dpi, QPaintEngine* engine) : dpi_(dpi), engine_(engine) {}
    QPaintEngine* paintEngine() const override { return engine_; }
    // QPainter sizes the page and its fonts from these answers, so the pixel and millimetre sizes
    // must agree with the dpi. At 600 dpi the width is 210 / 25.4 * 600 = 4960.6, cut to 4960, and
    // the height 7015.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return int(210 / 25.4 * dpi_);
            case PdmHeight:
                return int(297 / 25.4 * dpi_);
            case PdmWidthMM:
                return 210;
            case PdmHeightMM:
                return 297;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return dpi_;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return 1 << 24;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // Qt divides this answer by the same scale, so it yields a ratio of exactly 1; the
                // default branch's 0 would yield a ratio of 0.
                return int(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

  private:
    int dpi_;
    QPaintEngine* engine_;
};

// A paint engine that paints each run of glyphs it is handed onto an image, whatever clip the
// painter was given: the ink a text would leave without its cell's clip.
class InkEngine : public QPaintEngine {
  public:
    InkEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Pen and transform are kept because each text is painted later by a new painter that starts
    // with neither. Clip changes are passed over, and that is what lets ink beyond a cell show.
    void updateState(const QPaintEngineState& s) override {
        if (s.state() & QPaintEngine::DirtyPen) pen_ = s.pen();
        if (s.state() & QPaintEngine::DirtyTransform) transform_ = s.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        if (!image) return;
        QPainter p(image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The order matters: the combined transform applies first and takes the text to device
        // pixels, then the shift takes those to image pixels. With origin (100, 50), device pixel
        // (130, 60) lands on (30, 10).
        p.translate(-origin);
        p.setTransform(transform_, true);
        p.setPen(pen_);
        p.drawTextItem(at, item);
    }
    Type type() const override { return QPaintEngine::User; }

    QImage* image = nullptr;
    QPoint origin;  // the device pixel at the image's top left

  private:
    QPen pen_;
    QTransform transform_;
};

}  // namespace

// Each text is painted alone on an image of its own, so ink from a neighbouring cell can't be
// taken for an overrun.
QStringList textsInkedOutsideCells(const print::PrintedPage& page, int dpi) {
    QStringList out;
    const double k = dpi / 25.4;
    for (const print::DrawOp& op : page.ops) {
        if (op.kind != print::DrawOp::Kind::Text || op.text.trimmed().isEmpty()) continue;
        // Edges round inwards to whole pixels, and the -1 is there because QRect counts its right
        // and bottom corners as inside. At 254 dpi (10 px per mm) a cell from 1.23 to 20.57 mm
        // covers columns 13 to 204.
        const QRect cell(
            QPoint(int(std::ceil(op.rect.left() * k)), int(std::ceil(op.rect.top() * k))),
            QPoint(int(std::floor(op.rect.right() * k)) - 1,
                   int(std::floor(op.rect.bottom() * k)) - 1));
        // The cell and room around it for what runs over.
        const int margin = int(10 * k);
        // Ink further out than the margin falls off the image, so the reported reach is at most 10
        // mm in pixels.
        const QRect area = cell.adjusted(-margin, -margin, margin, margin);
        QImage image(area.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        InkEngine engine;
        engine.image = &image;
        engine.origin = area.topLeft();
        PageDevice device(dpi, &engine);
        print::PrintedPage one;
        print::DrawOp black = op;
        // Ink is told from paper by its darkness below, so a pale text has to be painted black to
        // be measured at all.
        black.color = Qt::black;
        one.ops.push_back(black);
        {
            QPainter p(&device);
            print::renderPage(one, &p);
        }
        int beyond = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The faint pixels that antialiasing leaves around a glyph are lighter than this
                // and don't count as ink.
                if (qGray(image.pixel(x, y)) >= 160) continue;
                const QPoint at = area.topLeft() + QPoint(x, y);
                // The distance is 0 inside the cell and positive on either side. With columns 13
                // to 204, a pixel at 207 gives max(0, -194, 3) = 3.
                const int dx = std::max({0, cell.left() - at.x(), at.x() - cell.right()});
                const int dy = std::max({0, cell.top() - at.y(), at.y() - cell.bottom()});
                beyond = std::max({beyond, dx, dy});
            }
        if (beyond > 0)
            out << QStringLiteral("\"%1\": %2 px outside its cell at %3..%4 mm")
                       .arg(QString(op.text).replace(u'\n', u' '))
                       .arg(beyond)
                       .arg(op.rect.left(), 0, 'f', 1)
                       .arg(op.rect.right(), 0, 'f', 1);
    }
    return out;
}

std::vector<PaintedText> paintedTexts(const print::PrintedPage& page, int dpi) {
    TextEngine engine;
    PageDevice device(dpi, &engine);
    {
        QPainter p(&device);
        print::renderPage(page, &p);
    }
    std::vector<PaintedText> out = engine.texts;
    // A point is 1/72 inch: 50 px at 600 dpi is 50 * 72 / 600 = 6 points.
    for (PaintedText& t : out) t.points = t.pixelSize * 72.0 / dpi;
    return out;
}

// `page` counts from 0, and a caption has to equal the op's whole text, line breaks included, to
// be matched.
QStringList captionsCrossedByPictures(const print::PrintedDocument& doc, int page, int dpi,
                                      const QStringList& captions) {
    print::PrintedDocument without = doc;
    std::erase_if(without.pages[size_t(page)].ops,
                  [](const print::DrawOp& op) { return op.kind == print::DrawOp::Kind::Picture; });
    // The captions' own ink, without the rules beside them.
    print::PrintedDocument lettersOnly = doc;
    std::erase_if(lettersOnly.pages[size_t(page)].ops, [&](const print::DrawOp& op) {
        return op.kind != print::DrawOp::Kind::Text || !captions.contains(op.text);
    });
    const QImage shown = print::renderPageImage(doc, page, dpi);
    const QImage bare = print::renderPageImage(without, page, dpi);
    const QImage letters = print::renderPageImage(lettersOnly, page, dpi);
    const double px = dpi / 25.4;
    // The overlap is cut to this rectangle because QImage::pixel has no valid answer for a
    // position outside the image.
    const QRect image = bare.rect();
    QStringList crossed;
    const std::vector<print::DrawOp>& ops = doc.pages[size_t(page)].ops;
    for (const print::DrawOp& picture : ops) {
        if (picture.kind != print::DrawOp::Kind::Picture) continue;
        for (const print::DrawOp& c : ops) {
            if (c.kind != print::DrawOp::Kind::Text || !captions.contains(c.text)) continue;
            const QRectF both = picture.rect.intersected(c.rect);
            if (both.isEmpty()) continue;
            // The caption's letters there: the box of its ink without the picture.
            const QRect area =
                QRect(QPoint(int(both.left() * px), int(both.top() * px)),
                      QPoint(int(both.right() * px) - 1, int(both.bottom() * px) - 1))
                    .intersected(image);
            QRect ink;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (qGray(letters.pixel(x, y)) < 200) ink |= QRect(x, y, 1, 1);
            // The picture covers only a blank part of the caption's cell, which harms no letter.
            if (ink.isEmpty()) continue;
            int changed = 0;
            for (int y = ink.top(); y <= ink.bottom(); ++y)
                for (int x = ink.left(); x <= ink.right(); ++x) {
                    const QRgb a = shown.pixel(x, y), b = bare.pixel(x, y);
                    // Channels are compared one by one, since a coloured picture may hardly move
                    // one of them: red (200, 30, 30) over white differs by only 55 in red but by
                    // 225 in green.
                    if (std::abs(qRed(a) - qRed(b)) > 60 || std::abs(qGreen(a) - qGreen(b)) > 60 ||
                        std::abs(qBlue(a) - qBlue(b)) > 60)
                        ++changed;
                }
            // The entry is per picture and caption, so a caption under two pictures can be listed
            // twice.
            if (changed > 0)
                crossed << QStringLiteral("%1 (%2 px)")
                               .arg(QString(c.text).replace(u'\n', u' '))
                               .arg(changed);
        }
    }
    return crossed;
}

}  // namespace testsupport
