#pragma once
// The frame of the merge dialogs (employees, products): the head with 닫기; the record merged away
// on the left and the one that remains on the right, each picked through the window's search
// (Enter in its search box, or the box's ... button); 병합 between them.

#include <QDialog>
#include <QString>
#include <vector>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

class MergeWindow : public QDialog {
    Q_OBJECT
  public:
    QPushButton *ac_right = nullptr, *ac_ext = nullptr;
    int NoDelete = 0;
    int NoRemain = 0;

    virtual void ac_rightExecute() = 0;
    // Both sides empty, nothing picked.
    void Clear();

  protected:
    struct Box {
        QLineEdit*& into;  // the window's own pointer, set here
        const char* name;
        QString caption;
        int maxLength;
    };
    struct Side {
        QString caption;
        QString tag;  // the caller tag the side's search answers to
        std::vector<Box> boxes;
    };
    // searchWindow: the class of the search window that picks a side.
    MergeWindow(QWidget* parent, const QString& head, const QString& searchWindow);
    // Adds the sides, 병합 between them; the box at `search` on each side opens the search.
    void addSides(const Side& merged, const Side& remaining, int search);
    // Opens the search for the side of `tag` ("...D" or "...R"), with the text typed.
    void find(const QString& tag, const QString& text);
    bool eventFilter(QObject* o, QEvent* e) override;

    QVBoxLayout* column_;

  private:
    struct SearchBox {
        QLineEdit* box;
        QString tag;
    };
    QWidget* side(const Side& s, int search);
    std::vector<SearchBox> searchBoxes_;
    std::vector<QLineEdit*> boxes_;
    QString searchWindow_;
};
