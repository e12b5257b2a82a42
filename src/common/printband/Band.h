#pragma once
// Builds one print band element by element, in millimetres within the band, for the print forms
// that draw their page by hand.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include "platform/print/PrintForm.h"

namespace printband {

class Band {
  public:
    explicit Band(double heightMm, print::PrintBand::Kind kind = print::PrintBand::Kind::Detail);

    // The text in its box, vertically centred; an empty text adds nothing.
    void text(double x, double y, double w, double h, const QString& s, const QFont& font,
              Qt::Alignment a = Qt::AlignLeft);
    void line(double x1, double y1, double x2, double y2, double pen = 0.2);
    // A box ruled 0.2 mm wide in the outline colour, filled where fill is valid.
    void box(double x, double y, double w, double h, QColor fill = QColor(),
             QColor outline = QColor(Qt::black));
    void picture(double x, double y, double w, double h, const QImage& img);
    // Appends another band's elements below what this one holds, so that both stay on one page.
    void append(const print::PrintBand& below);

    double height() const { return band_.heightMm; }
    const print::PrintBand& band() const { return band_; }

  private:
    print::PrintBand band_;
};

}  // namespace printband
