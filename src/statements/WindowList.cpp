#include "statements/WindowList.h"

#include "common/deal/StatementPrinter.h"
#include "statements/myungse.h"

namespace statements {

void registerWindows() {
    static StatementOutput output;
    statement::setPrinter(&output);
}

}  // namespace statements
