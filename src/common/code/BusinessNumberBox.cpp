/*
 * Keeps a line edit's mask in a dynamic property, so that showBusinessNumber can take it off for a
 * stored text without ten digits and put it back for the next number. maskBusinessNumber has to
 * run first: without the property the text is set unchanged.
 */
#include "common/code/BusinessNumberBox.h"

#include <QLineEdit>
#include <QVariant>

#include "common/code/BusinessNumber.h"

namespace code {

namespace {
const char kMaskProperty[] = "businessNumberMask";
}  // namespace

void maskBusinessNumber(QLineEdit* box, const QString& mask) {
    box->setProperty(kMaskProperty, mask);
    box->setInputMask(mask);
}

void showBusinessNumber(QLineEdit* box, const QString& stored) {
    const QString mask = box->property(kMaskProperty).toString();
    const QString digits = businessNumberDigits(stored);
    if (mask.isEmpty()) {
        box->setText(stored);
        return;
    }
    if (stored.trimmed().isEmpty() || !digits.isEmpty()) {
        if (box->inputMask() != mask) box->setInputMask(mask);
        box->setText(digits);
    } else {
        box->setInputMask(QString());
        box->setText(stored.trimmed());
    }
    box->setCursorPosition(0);
}

QString businessNumberOf(const QLineEdit* box) {
    const QString text = box->text();
    // The dashes are removed only to test for emptiness; "122-81-45738" is returned with them.
    return QString(text).remove(u'-').trimmed().isEmpty() ? QString() : text.trimmed();
}

}  // namespace code
