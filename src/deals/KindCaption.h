#pragma once
// The caption of the deal kind at the top left of the deal and batch entry forms: white bold text
// on the dark blue bar with its orange edge, named "lab_gerae".

#include <QString>

class QLabel;
class QWidget;

namespace deals {

QLabel* kindCaption(const QString& text, QWidget* parent);

}  // namespace deals
