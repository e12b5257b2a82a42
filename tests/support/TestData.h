#pragma once
// Fixtures: a private installation folder per test, and a fresh main data file copied from a
// template that is made once per schema and reused by every test of the run.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "common/data/dbmdl.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace testsupport {

// The template data file for the current schema, made on first use (safe across processes).
QString templateDataFile();

// The first row of a select on a database, each column as text, read in a read transaction of
// its own (so it sees what is committed at this moment).
QStringList firstRow(db::Database* database, const QString& sql);
// Every column of every row of a select, each row joined by '|': a table before and after.
QStringList allRows(db::Database* database, const QString& sql);

// What a user may type into a search box that a search must survive: two texts holding a
// character the code page cannot hold (refused: that character), one longer than any searched
// column, and one that looks like SQL.
struct TypedText {
    QString text;
    QString refused;
};
QList<TypedText> awkwardSearchTexts();

// Records every message box and answers from a queue (Yes where none is queued).
class MessageRecorder : public ui::Handler {
  public:
    struct Entry {
        ui::MessageKind kind;
        QString text;
        QString details;  // the box's detail section (the engine's text), apart from the text
    };
    QList<Entry> messages;
    QList<ui::Answer> answers;
    std::function<int(QDialog*)> onModal;

    ui::Answer message(ui::MessageKind kind, const QString& text, const QString& details) override;
    int modal(QDialog* dialog) override;
    QString last() const { return messages.isEmpty() ? QString() : messages.last().text; }
};

// A temporary $QUORVAN_HOME for the test's lifetime.
class HomeTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    QString home() const { return dir_->path(); }
    QString dataFile() const { return home() + QStringLiteral("/data/quorvan_data.idb"); }
    void writeFile(const QString& relPath, const QByteArray& bytes);
    QByteArray readFile(const QString& relPath) const;

    MessageRecorder recorder;

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray oldHome_;
    std::unique_ptr<ui::ScopedHandler> handler_;
};

// A fresh data file in the temporary home, with the data module connected to it.
class DataTest : public HomeTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a select on a read transaction of its own and returns the first column of the first
    // row as text.
    QString scalar(const QString& sql);
    // Runs statements in the write transaction and commits.
    void exec(const QStringList& statements);

    Tdbmdl_f* dm = nullptr;
};

// Breaks the link of every other attachment to the database, as a server restart or a broken
// network does: each learns of it at its next call, which fails as a lost connection; the call
// after that attaches again.
void breakLink(const QString& databaseName);

// Undoes an end of the program that a test asked for (programend::endOnSignal, endProgram):
// the request, and the refusal of every later event loop to run that QCoreApplication::exit()
// leaves until the application's own loop has run once.
void forgetProgramEnd();

}  // namespace testsupport
