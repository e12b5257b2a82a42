#pragma once
// The one close guard of entry forms and master windows: Esc, the title bar's X, 닫기 and
// 취소닫기 all end in QDialog::reject(), so a window that overrides reject() and asks here first
// never drops what the user typed without asking. A window without unsaved changes closes at
// once.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ui {

// What the user does that would drop unsaved work: close the window, search (or list again),
// or move to another record of the list.
enum class Leaving { Close, Search, Move };

// The question asked before unsaved work is dropped, worded for what the user does.
QString unsavedQuestion(Leaving leaving);
QString unsavedCloseQuestion();

// True when the work may go: nothing unsaved, or the user answered Yes to the question.
bool mayDiscard(bool unsaved, Leaving leaving = Leaving::Close);

// The values of an entry panel's editable controls (line edits, combos, check and radio
// buttons, text edits, the boxes inside composite editors, every value of a grid), taken when
// entering starts and compared when the window is asked to close.
class FormSnapshot {
  public:
    void take(const QList<QWidget*>& widgets);
    void clear() { values_.clear(); }
    // True when a control now holds another value than when taken (false when never taken).
    bool differs(const QList<QWidget*>& widgets) const;

  private:
    static QStringList read(const QList<QWidget*>& widgets);
    QStringList values_;
};

// Runs a completion (완료닫기 and the like) at most once at a time. The window takes no input
// while it runs, and a click queued meanwhile is delivered to the still-disabled window and
// dropped there, so a second click neither runs the work again nor lands on the window beneath
// once this one closes. Returns what work returned; false without running when one is running.
bool runCompletion(QWidget* window, bool& running, const std::function<bool()>& work);

}  // namespace ui
