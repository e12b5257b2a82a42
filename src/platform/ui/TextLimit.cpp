#include "platform/ui/TextLimit.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "platform/text/CodePage.h"
#include "platform/text/Particle.h"
#include "platform/ui/MessageBox.h"

namespace ui {

namespace {

class ByteLimit : public QObject {
  public:
    ByteLimit(QLineEdit* field, int bytes, const QString& caption)
        : QObject(field), field_(field), bytes_(bytes), caption_(caption) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != field_ || e->type() != QEvent::FocusOut) return false;
        // Another program or a popup taking the focus is no leaving of the field.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        const QString t = field_->text();
        if (text::ansiLength(t) <= bytes_) return false;
        // The text as the column keeps it; still an edit of the user's, as it was.
        const bool modified = field_->isModified();
        field_->setText(text::ansiCut(t, bytes_));
        field_->setModified(modified);
        information(cutMessage(caption_, bytes_));
        return false;
    }

  private:
    QLineEdit* field_;
    int bytes_;
    QString caption_;
};

}  // namespace

QString cutMessage(const QString& caption, int bytes) {
    return QStringLiteral("%1 %2바이트까지 저장됩니다. 넘는 부분은 잘렸습니다.")
        .arg(text::withParticle(caption, text::Particle::Topic))
        .arg(bytes);
}

void limitBytes(QLineEdit* field, int bytes, const QString& caption) {
    // The field takes any length: a character limit would cut a pasted text without a word.
    field->setMaxLength(32767);
    field->installEventFilter(new ByteLimit(field, bytes, caption));
}

}  // namespace ui
