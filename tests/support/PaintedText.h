#pragma once
// The texts of a page as a device of a given resolution has them painted: each run of glyphs the
// painter hands to the device, with the size of the font it is drawn in. The recorded page says
// what the layout asked for; this says what reaches the pixels.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/print/PrintEngine.h"

namespace testsupport {

struct PaintedText {
    QString text;
    int pixelSize = 0;  // the font's size in the device's pixels
    double points = 0;  // the same in points at the device's resolution
};

std::vector<PaintedText> paintedTexts(const print::PrintedPage& page, int dpi);

// The captions of the page (its texts among `captions`) whose letters its pictures (the seals)
// change, painted at `dpi`: the box of a caption's ink where a picture lies over it, compared
// with the page painted without its pictures. With how many pixels changed; empty when every
// caption reads as without them.
QStringList captionsCrossedByPictures(const print::PrintedDocument& doc, int page, int dpi,
                                      const QStringList& captions);

// The texts of a page whose ink, painted at `dpi`, falls outside their cells (each op's
// rectangle), with how many pixels it reaches beyond the cell at the most. The page clips each
// text to its cell, so a glyph drawn wider than the cell is cut there without a mark; here each
// text is painted as the device is handed it, without that clip, so what the clip would cut
// shows as ink outside.
QStringList textsInkedOutsideCells(const print::PrintedPage& page, int dpi);

}  // namespace testsupport
