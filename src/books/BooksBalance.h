#pragma once
// 장부별 잔액: every book with its balance before a period, the money put in and taken out in
// the period, and its balance at the end.

#include "books/StatusWindow.h"

class TBooksBalance_f : public books::StatusWindow {
    Q_OBJECT
  public:
    explicit TBooksBalance_f(QWidget* parent = nullptr);
    ~TBooksBalance_f() override;

    double PresentBalance = 0, LastBalance = 0;
    int cType, cCode, cName, cLast, cIn, cOut, cPresent;

    void FormShow() override;
    void ac_viewExecute() override;

  protected:
    QStringList titleLines() const override;
};

extern TBooksBalance_f* BooksBalance_f;
