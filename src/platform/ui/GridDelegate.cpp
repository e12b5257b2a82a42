/*
 * Runs the life of a cell's editor. createEditor builds the widget and stamps it with its record
 * and column, setEditorData fills it and notes its starting state, and commit compares against
 * that state before sending anything to GridData. eventFilter turns ending keys and lost focus
 * into calls of GridView::endEdit. The stamps and the starting state live on the widget itself as
 * dynamic properties, so filling, committing and filtering depend on createEditor having set them
 * first.
 */
#include "platform/ui/GridDelegate.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include "platform/db/MemTable.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"

namespace ui {

namespace {
const char* const kRecord = "gridRecord";
const char* const kColumn = "gridColumn";
const char* const kStartState = "gridStartState";

// The editor a widget belongs to: the line edit inside a combo box belongs to the combo box.
QWidget* editorOf(QObject* o) {
    // Walks up the parents until one carries the record stamp. Null means the object is not part
    // of a stamped editor, and eventFilter then leaves the event alone.
    for (; o; o = o->parent())
        if (o->property(kRecord).isValid()) return qobject_cast<QWidget*>(o);
    return nullptr;
}

QString textOf(const QWidget* editor) {
    if (auto* cb = qobject_cast<const QComboBox*>(editor)) return cb->currentText();
    if (auto* le = qobject_cast<const QLineEdit*>(editor)) return le->text();
    return {};
}

// What the editor shows and, in a combo box, which item: two people of the same name differ.
QString stateOf(const QWidget* editor) {
    // The index follows the text after a separator character: "Kim" at item 2 and "Kim" at item 5
    // give different states, so switching between them counts as an edit.
    if (auto* cb = qobject_cast<const QComboBox*>(editor))
        return cb->currentText() + QChar(0x1f) + QString::number(cb->currentIndex());
    return textOf(editor);
}
// The button at the end of a date cell's editor that puts today's date in.
void addTodayButton(QLineEdit* le) {
    // Ten characters is the length of yyyy-MM-dd, the form the button writes.
    le->setMaxLength(10);
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is made into an icon; a pixmap should
        // not be copied while it is being painted on.
        QPainter p(&pm);
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        p.drawRect(1, 2, 13, 12);
        p.fillRect(2, 3, 12, 3, QColor(47, 85, 151));
        p.fillRect(6, 8, 4, 4, QColor(192, 0, 0));
    }
    auto* today = new QAction(QIcon(pm), QStringLiteral("오늘"), le);
    today->setObjectName(QStringLiteral("today"));
    today->setToolTip(QStringLiteral("오늘"));
    // With the line edit as context object, the connection ends when the editor is destroyed, so
    // the captured pointer cannot be used after that. The click changes just the text; the value
    // reaches the record on commit.
    QObject::connect(today, &QAction::triggered, le, [le] {
        le->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    });
    le->addAction(today, QLineEdit::TrailingPosition);
}
}  // namespace

GridDelegate::GridDelegate(GridView* grid) : QStyledItemDelegate(grid), grid_(grid) {}

// A widget without the stamp reads as record 0, not as an error, so pass the editor itself and not
// a child of it.
int GridDelegate::recordOf(const QWidget* editor) {
    return editor->property(kRecord).toInt();
}

int GridDelegate::columnOf(const QWidget* editor) {
    return editor->property(kColumn).toInt();
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    // The cast needs an index that comes straight from a GridModel; an index of a proxy model
    // would break it.
    const auto* model = static_cast<const GridModel*>(index.model());
    const int record = model->record(index);
    GridData& d = grid_->data();
    const GridColumn& col = d.column(index.column());
    // Group rows have record -1 and get no editor. Check cells get none either, because
    // GridModel::setData ticks them in place.
    if (record < 0 || col.editor == CellEditor::None || col.editor == CellEditor::Check)
        return nullptr;
    QWidget* editor = nullptr;
    if (col.editor == CellEditor::List) {
        auto* cb = new QComboBox(parent);
        for (const ListItem& item : col.listItems) cb->addItem(item.caption, item.value);
        editor = cb;
    } else if (col.editor == CellEditor::LookupName) {
        // Typed or chosen; each item carries its row of the pick list, so that two people of
        // the same name stay apart when one is chosen from the list.
        auto* cb = new QComboBox(parent);
        cb->setEditable(true);
        // Without NoInsert, Enter would add the typed text to the list as an item that has no
        // pick-list row behind it.
        cb->setInsertPolicy(QComboBox::NoInsert);
        const GridLookup& l = d.lookup(col.lookup);
        // Without a table the list stays empty and the cell can still be typed into.
        if (l.table)
            for (int r = 0; r < l.table->recordCount(); ++r)
                cb->addItem(l.table->value(r, l.nameField).toString(), r);
        // The inner line edit is watched as well; editorOf leads its events back to the combo box.
        // The const_cast is needed because createEditor is const while an event filter must be a
        // mutable object.
        cb->lineEdit()->installEventFilter(const_cast<GridDelegate*>(this));
        editor = cb;
    } else {
        auto* le = new QLineEdit(parent);
        le->setFrame(false);
        le->setAlignment(col.alignment);
        if (col.editor == CellEditor::Text && col.maxLength > 0) le->setMaxLength(col.maxLength);
        if (col.editor == CellEditor::Date) addTodayButton(le);
        editor = le;
    }
    editor->setObjectName(QStringLiteral("editor_") + col.name);
    editor->setProperty(kRecord, record);
    editor->setProperty(kColumn, index.column());
    grid_->editor_ = editor;
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex&) const {
    const GridData& d = grid_->data();
    const int r = recordOf(editor), c = columnOf(editor);
    const GridColumn& col = d.column(c);
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        if (col.editor == CellEditor::List) {
            // Items are found by their stored value, not their caption. A value that is not in the
            // list gives index -1, an empty box, which commit leaves alone.
            cb->setCurrentIndex(cb->findData(d.value(r, c).toString()));
        } else {
            // The row's own pick-list entry by its key where there is one, else by its name.
            const GridLookup& l = d.lookup(col.lookup);
            int i = -1;
            if (l.table && l.keyColumn >= 0 && !d.isNull(r, l.keyColumn)) {
                const QString key = d.value(r, l.keyColumn).toString();
                // Stops at the first row whose key matches. findData turns the table row into an
                // item index, since each item carries its row as data.
                for (int p = 0; p < l.table->recordCount() && i < 0; ++p)
                    if (l.table->value(p, l.keyField).toString() == key) i = cb->findData(p);
            }
            if (i < 0) i = cb->findText(d.text(r, c), Qt::MatchExactly);
            cb->setCurrentIndex(i);
            // Has to follow setCurrentIndex, which overwrites the edit text. This way a name that
            // is no longer in the pick list still shows as the record holds it.
            cb->setEditText(d.text(r, c));
            cb->lineEdit()->selectAll();
        }
    } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
        le->setText(d.editText(r, c));
        le->selectAll();
    }
    // Taken last, once the editor is filled; taken earlier, the filling itself would look like a
    // user's change.
    editor->setProperty(kStartState, stateOf(editor));
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const {
    commit(editor);
}

// Returns a default EditResult when there is nothing to write, which includes a record number
// beyond the present record count. Otherwise the answer comes from GridData.
EditResult GridDelegate::commit(QWidget* editor) const {
    GridData& d = grid_->data();
    const int r = recordOf(editor), c = columnOf(editor);
    // Left as it was opened: nothing to check, even where the old value would no longer pass
    // (a code since deleted from the pick list).
    if (r >= d.recordCount() || stateOf(editor) == editor->property(kStartState).toString())
        return {};
    const GridColumn& col = d.column(c);
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        if (col.editor == CellEditor::List)
            return cb->currentIndex() < 0 ? EditResult() : d.editCell(r, c, cb->currentData());
        const QString t = cb->currentText().trimmed();
        const int i = cb->currentIndex();
        // The index can still point at the earlier choice after the text was typed over, so it
        // counts only while its caption equals the text. With two Kims at table rows 3 and 7,
        // picking the second passes 7 to chooseLookup; the name alone could not tell them apart.
        if (i >= 0 && !t.isEmpty() && cb->itemText(i) == t)
            return d.chooseLookup(r, col.lookup, cb->itemData(i).toInt());
        // Typed text that is not the current item, or an emptied box, goes to the data as plain
        // text.
        return d.editCell(r, c, t);
    }
    return d.editCell(r, c, textOf(editor));
}

// A List combo box is not editable, so it has no text to empty and keeps its selection.
void GridDelegate::clearForTyping(QWidget* editor) {
    if (auto* le = qobject_cast<QLineEdit*>(editor))
        le->clear();
    else if (auto* cb = qobject_cast<QComboBox*>(editor); cb && cb->isEditable())
        cb->lineEdit()->clear();
}

// Returning true consumes the key, so the widget does not act on it as well. The base class filter
// is not called, which leaves endEdit as the one way these events finish an edit.
bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    QWidget* editor = editorOf(object);
    if (!editor) return false;
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                grid_->endEdit(editor, GridView::EditEnd::Down);
                return true;
            case Qt::Key_Tab:
                // Shift+Tab can arrive as Tab with the Shift modifier or as Backtab; both go to
                // the previous cell.
                grid_->endEdit(editor, k->modifiers() & Qt::ShiftModifier
                                           ? GridView::EditEnd::Previous
                                           : GridView::EditEnd::Next);
                return true;
            case Qt::Key_Backtab:
                grid_->endEdit(editor, GridView::EditEnd::Previous);
                return true;
            case Qt::Key_Escape:
                grid_->endEdit(editor, GridView::EditEnd::Revert);
                return true;
            default:
                return false;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // Another program or the editor's own list taking the focus leaves the edit open.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        // Focus that moved to the editor or to a widget inside it, such as the combo box's line
        // edit, does not end the edit. When no widget has the focus the loop is skipped and the
        // edit ends.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == editor) return false;
        grid_->endEdit(editor, GridView::EditEnd::Stay);
    }
    return false;
}

}  // namespace ui
