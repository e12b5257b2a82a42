// The finders' search fields stay readable beside their row of buttons.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "books/AccountTitleFind.h"
#include "books/BooksFind.h"
#include "lookups/EmployeeFind.h"
#include "masterdata/ProductGroupFind.h"
#include "support/TestData.h"

namespace {

class FinderLayoutTest : public testsupport::DataTest {};

TEST_F(FinderLayoutTest, TheSearchFieldHoldsTenSyllablesAndEveryButtonItsCaption) {
    struct Case {
        const char* what;
        std::function<QDialog*()> make;
    };
    const Case cases[] = {
        {"제품 대분류 찾기", [] { return new TProductGroupFind_f; }},
        {"금전출납 항목 찾기", [] { return new TAccountTitleFind_f; }},
        {"장부 찾기", [] { return new TBooksFind_f; }},
        {"담당 사원 찾기", [] { return new TEmployeeFind_f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QDialog> d(c.make());
        d->show();
        QApplication::processEvents();
        auto* find = d->findChild<QLineEdit*>(QStringLiteral("edt_find"));
        ASSERT_NE(find, nullptr);
        const QString typed = QStringLiteral("가나다라마바사아자차");
        EXPECT_GE(find->contentsRect().width() - 8, find->fontMetrics().horizontalAdvance(typed))
            << find->width();
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()))
                << b->text().toStdString();
            // The field's room is not taken from the buttons either: each keeps the width its
            // style gives it, inside the dialog.
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            EXPECT_LE(b->mapTo(d.get(), QPoint(b->width(), 0)).x(), d->width())
                << b->text().toStdString();
        }
        // Still a small dialog on a 1024-pixel screen.
        EXPECT_LE(d->width(), 700);
    }
}

}  // namespace
