#include "support/PaintedText.h"

#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <cstdlib>
#include <vector>

namespace testsupport {

namespace {

// A paint engine that keeps the texts it is handed and draws nothing.
class TextEngine : public QPaintEngine {
  public:
    TextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override {
        texts.push_back({item.text(), item.font().pixelSize(), 0});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<PaintedText> texts;
};

class TextDevice : public QPaintDevice {
  public:
    explicit TextDevice(int dpi) : dpi_(dpi) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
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
                return int(devicePixelRatioFScale());
            default:
                return 0;
        }
    }
    std::vector<PaintedText>& texts() { return engine_.texts; }

  private:
    int dpi_;
    mutable TextEngine engine_;
};

}  // namespace

std::vector<PaintedText> paintedTexts(const print::PrintedPage& page, int dpi) {
    TextDevice device(dpi);
    {
        QPainter p(&device);
        print::renderPage(page, &p);
    }
    std::vector<PaintedText> out = device.texts();
    for (PaintedText& t : out) t.points = t.pixelSize * 72.0 / dpi;
    return out;
}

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
            if (ink.isEmpty()) continue;
            int changed = 0;
            for (int y = ink.top(); y <= ink.bottom(); ++y)
                for (int x = ink.left(); x <= ink.right(); ++x) {
                    const QRgb a = shown.pixel(x, y), b = bare.pixel(x, y);
                    if (std::abs(qRed(a) - qRed(b)) > 60 || std::abs(qGreen(a) - qGreen(b)) > 60 ||
                        std::abs(qBlue(a) - qBlue(b)) > 60)
                        ++changed;
                }
            if (changed > 0)
                crossed << QStringLiteral("%1 (%2 px)")
                               .arg(QString(c.text).replace(u'\n', u' '))
                               .arg(changed);
        }
    }
    return crossed;
}

}  // namespace testsupport
