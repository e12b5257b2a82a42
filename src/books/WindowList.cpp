// The windows of the books and the cash book that the menus and other windows open by class name.

#include "books/WindowList.h"

#include "books/AccountTitleFind.h"
#include "books/Books.h"
#include "books/BooksBalance.h"
#include "books/BooksFind.h"
#include "books/BooksImport.h"
#include "books/DailyTrialBalance.h"
#include "books/Expense.h"
#include "books/ExpenseManagement.h"
#include "books/InventoryManagement.h"
#include "books/PresentBalance.h"
#include "books/PresentInventory.h"
#include "common/window/WindowRegistry.h"

namespace books {

// Each call ties a window class to the variable named like it without the T, and the choice of
// registerModal or registerMdi fixes how that window is registered. A new window needs its header
// above and its own call here.
void registerWindows() {
    static bool done = false;
    if (done) return;
    // Set before the first registration, so a call that arrives while the list is still running
    // returns at once. Nothing sets it back, so the list runs once per process.
    done = true;
    windows::registerModal<TBooks_f>(Books_f);
    windows::registerModal<TBooksDeleteMSG_f>(BooksDeleteMSG_f);
    windows::registerModal<TBooksFind_f>(BooksFind_f);
    windows::registerMdi<TExpenseManagement_f>(ExpenseManagement_f);
    windows::registerModal<TExpense_f>(Expense_f);
    windows::registerModal<TAccountTitleFind_f>(AccountTitleFind_f);
    windows::registerModal<TBooksImport_f>(BooksImport_f);
    windows::registerMdi<TInventoryManagement_f>(InventoryManagement_f);
    windows::registerMdi<TPresentInventory_f>(PresentInventory_f);
    windows::registerMdi<TPresentBalance_f>(PresentBalance_f);
    windows::registerMdi<TBooksBalance_f>(BooksBalance_f);
    windows::registerMdi<TDailyTrialBalance_f>(DailyTrialBalance_f);
}

}  // namespace books
