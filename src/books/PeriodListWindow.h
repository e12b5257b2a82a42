#pragma once
// A list window of the books read over a period (금전출납장 관리, 재고조정): deleted when closed,
// FormShow run at its first show, its title with 출력 (ac_print), 엑셀 (ac_excel) and 닫기
// (ac_ext) atop, and the period bar: the period box, 모두 and 조회 (btn_view).

#include <QWidget>
#include <functional>

class ListPeriod;
class PeriodShortcutPanel;
class QBoxLayout;
class QPushButton;

namespace books {

class PeriodListWindow : public QWidget {
    Q_OBJECT
  public:
    QPushButton *ac_print = nullptr, *ac_excel = nullptr, *ac_ext = nullptr, *btn_view = nullptr;
    PeriodShortcutPanel* period = nullptr;

    // Run once, when the window is first shown.
    virtual void FormShow() = 0;
    // The period as the date texts "yyyy-mm-dd" ("0000-01-01".."9999-12-31" after 모두 until a
    // date is changed).
    QString startText() const;
    QString endText() const;

  protected:
    PeriodListWindow(const char* name, const QString& title, QWidget* parent);
    // The title strip: `title` at the left, 출력, 엑셀 and 닫기 at the right.
    void addTitleStrip(QBoxLayout* column, QWidget* title);
    // The period bar; `read` reads the rows of the period shown. Returns 모두 (named allName).
    QPushButton* addPeriodBar(QBoxLayout* column, const char* allName, std::function<void()> read);
    void showEvent(QShowEvent* e) override;

    ListPeriod* dates_ = nullptr;

  private:
    bool shown_ = false;
};

}  // namespace books
