/*
 * Collects text, lines, boxes and pictures as elements of one print band, in the order of the
 * calls, and joins bands by shifting the lower one down.
 */
#include "common/printband/Band.h"

namespace printband {

Band::Band(double heightMm, print::PrintBand::Kind kind) {
    band_.kind = kind;
    band_.heightMm = heightMm;
}

void Band::text(double x, double y, double w, double h, const QString& s, const QFont& font,
                Qt::Alignment a) {
    if (s.isEmpty()) return;
    print::PrintElement e;
    e.rect = QRectF(x, y, w, h);
    e.text = s;
    e.font = font;
    e.alignment = a | Qt::AlignVCenter;
    band_.elements.push_back(e);
}

void Band::line(double x1, double y1, double x2, double y2, double pen) {
    print::PrintElement e;
    e.kind = print::PrintElement::Kind::Line;
    // The rect carries the two end points, not an area: a line drawn upwards or leftwards has a
    // negative height or width, and normalizing it could turn its slant.
    e.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    e.penMm = pen;
    band_.elements.push_back(e);
}

void Band::box(double x, double y, double w, double h, QColor fill, QColor outline) {
    print::PrintElement e;
    e.kind = print::PrintElement::Kind::Box;
    e.rect = QRectF(x, y, w, h);
    e.fill = fill;
    e.color = outline;
    e.penMm = 0.2;
    band_.elements.push_back(e);
}

void Band::picture(double x, double y, double w, double h, const QImage& img) {
    print::PrintElement e;
    e.kind = print::PrintElement::Kind::Picture;
    e.rect = QRectF(x, y, w, h);
    e.picture = img;
    band_.elements.push_back(e);
}

void Band::append(const print::PrintBand& below) {
    // Works on a copy of each element, so the band below stays as it was. With a height of 30
    // here, its element at y 5 lands at 35.
    for (print::PrintElement e : below.elements) {
        e.rect.translate(0, band_.heightMm);
        band_.elements.push_back(e);
    }
    // Grows only after the loop, since every shift needs the height from before the join.
    band_.heightMm += below.heightMm;
}

}  // namespace printband
