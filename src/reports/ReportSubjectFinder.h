#pragma once
// The subject pick list of a report window that reports on one product, customer, employee or
// cash-book item:
// the search box (edt_find, cmb_find, 찾기, 모두) in the parameter strip and the strip of cards,
// one per candidate, whose focused card is the report's subject. The kinds differ only in
// the row of the kinds table: their query, card rows, search items, order and messages.

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListView;
class QToolButton;

namespace reports {

enum class Subject { None, Product, Customer, Employee, CashItem };

struct FinderCardRow {
    const char* component;  // cxGrid2TV1code, ...
    const char* caption;
    const char* field;
};

struct FinderSearchItem {
    const char* caption;  // the cmb_find item
    QStringList fields;   // each tested with "containing" the typed text
    int findBytes;        // the narrowest of them in code-page bytes: the typed text is cut to it
};

struct FinderKind {
    Subject subject;
    const char* word;  // caption of the search group and of the subject's print line
    QStringList selectLines;
    const char* keyField;  // the hidden number of a card
    std::vector<FinderCardRow> rows;
    std::vector<FinderSearchItem> items;
    const char* orderByCode;
    const char* orderByName;
    // The preference that starts the search box in Latin letters; empty: the box keeps the input
    // mode it has.
    const char* languageKey;
    const char* notSelected;  // the message of a search or print without a card
};

// The row of the kinds table for a subject (not for Subject::None).
const FinderKind& finderKind(Subject subject);

// The finder's statement for a search item (-1: 모두, every candidate) and the list-order
// preference. The typed text is bound to :find, never written into the statement.
QString finderSql(const FinderKind& kind, int item, const QString& orderby);

// The cards: one per candidate, the texts of its rows and its number.
class SubjectCards : public QAbstractListModel {
    Q_OBJECT
  public:
    static constexpr int KeyRole = Qt::UserRole + 1;
    explicit SubjectCards(QObject* parent = nullptr) : QAbstractListModel(parent) {}
    void setCards(std::vector<QStringList> texts, std::vector<qint64> keys);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const QStringList& texts(int card) const { return texts_[card]; }
    qint64 key(int card) const { return keys_[card]; }
    QStringList captions;

  private:
    std::vector<QStringList> texts_;
    std::vector<qint64> keys_;
};

class ReportSubjectFinder : public QObject {
    Q_OBJECT
  public:
    ReportSubjectFinder(Subject subject, QWidget* parentWidget);

    const FinderKind& kind() const { return *kind_; }

    // The search part (the group captioned with the subject's word) and the card strip.
    QGroupBox* cxGroupBox4;
    QLineEdit* edt_find;
    QComboBox* cmb_find;
    QToolButton* btn_find;
    QToolButton* btn_all;
    QListView* cxGrid2;
    SubjectCards* cxGrid2TV1;

    // Starts the search box in Latin letters for "영어", in Hangul input otherwise.
    void setLanguage(const QString& setting);
    // The cards' order by the list-order preference.
    void setOrder(const QString& orderby) { orderby_ = orderby; }
    // A window whose search item tests other fields than the kind's own.
    void setItemFields(int item, QStringList fields);

    int cardCount() const;
    int focusedCard() const;  // -1 without a card
    void setFocusedCard(int card);
    // The focused card's number; 0 without a card.
    qint64 subjectKey() const;
    // "[code]name ..." of the focused card, as the print's subject line shows it.
    QString subjectText() const;

  public slots:
    void btn_allClick();
    void btn_findClick();
    // Refills the cards from the finder's query; refuses text the code page cannot hold.
    // True when the cards were refilled.
    bool FillSubjectCards(int item);

  signals:
    // The focused card changed (the report's subject with it).
    void cardChanged();
    // Enter in the cards: the report moves on to its period.
    void enterInCards();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const FinderKind* kind_;
    FinderKind own_;  // the kind with a window's own search fields, when set
    QString orderby_;
};

}  // namespace reports
