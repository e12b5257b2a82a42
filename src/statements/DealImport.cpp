/*
 * Turns an Excel sheet of goods deals, settlements or discounts into stored deal headers with
 * their lines. A Profile built here describes the sheet's columns and the window's words, and both
 * load and run work from it. load reads the table and signs the goods rows; run takes the rows
 * back, groups neighbours of equal group into deals, checks all of them and then writes them in
 * one transaction. Cells are addressed by column position throughout, so the order in which the
 * profiles push their columns must match the index constants. A problem leaves run as a Failure,
 * which importErrorMessage words; a Report goes to completionMessage.
 */
#include "statements/DealImport.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <cmath>
#include <map>
#include <utility>

#include "common/code/CodeWords.h"
#include "common/data/CommitOutcome.h"
#include "common/data/NamedRows.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/window/DealsChanged.h"
#include "masterdata/MasterExport.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/sheet/SheetReader.h"
#include "platform/text/CodePage.h"
#include "platform/text/Particle.h"
#include "platform/text/Quoted.h"

namespace dealimport {

namespace {

using masterimport::Column;
using masterimport::ValueKind;

// The caption is decoded as UTF-8 because it holds Korean text, while the field name is plain
// Latin-1 and serves as the grid name too.
Column column(const char* caption, const char* name, int width, ValueKind kind = ValueKind::Text) {
    Column c;
    c.caption = QString::fromUtf8(caption);
    c.name = QString::fromLatin1(name);
    c.gridName = c.name;
    c.width = width;
    c.kind = kind;
    return c;
}

// Money amounts are fixed at no decimals, unlike quantity and unit price, which take theirs from a
// setting.
Column amount(const char* caption, const char* name, ValueKind kind = ValueKind::Number) {
    Column c = column(caption, name, 100, kind);
    c.decimals = 0;
    return c;
}

// The deal kinds a layout takes.
deal::Part partOf(Layout layout) {
    return layout == Layout::Goods        ? deal::Part::Goods
           : layout == Layout::Settlement ? deal::Part::Settlement
                                          : deal::Part::Discount;
}

// The seven columns every layout starts with; kindWords: the 구분 words it takes.
std::vector<Column> commonColumns(Layout layout) {
    // Order matters: these fill positions 0 to 6, and the c constants index into them, as the use
    // of cKind just below already does.
    std::vector<Column> cols = {
        column("그룹", "ctv1_group", 40),       column("날짜", "ctv1_date", 80),
        column("구분", "ctv1_gbcodefirst", 60), column("거래처코드", "ctv1_cucode", 60),
        column("거래처명", "ctv1_cuname", 120), column("사원코드", "ctv1_dacode", 60),
        column("사원명", "ctv1_daname", 100),
    };
    // The same part filter as in kindLetter, so a word offered in this column is one that run
    // accepts for the layout.
    for (const deal::Kind& k : deal::kinds())
        if (k.part == partOf(layout)) cols[cKind].words << k.listWord;
    return cols;
}

// The folder and the file the window names, as this installation has them.
QString shownPath(const QString& file) {
    return QDir::toNativeSeparators(masterdata::exceldataFolder() + u'/' + file);
}

// The guidance memo: 35 lines, the goods layout's with the lines a money layout replaces.
QString memo(Layout layout, const QString& file) {
    const bool goods = layout == Layout::Goods;
    const bool discount = layout == Layout::Discount;
    const QString what = goods      ? QStringLiteral("거래(매입, 매출, 반입, 반출)")
                         : discount ? QStringLiteral("할인(수금할인, 지불할인)")
                                    : QStringLiteral("결제(수금, 지불)");
    // The grouping told here is what runs() and run() do: neighbouring rows of one group become
    // one deal, whose header takes its date, customer, employee and memo from the first row. Keep
    // the text in step with them.
    QStringList l;
    l << (goods ? QStringLiteral("****** [ Excel 문서 작성시 유의 사항 ]******")
                : QStringLiteral("****** [ Excel 문서 작성시 유의 사항 ]****** "))
      << QString()
      << QStringLiteral("- 편집할 문서 -> ") + shownPath(file) +
             (discount ? QString() : QStringLiteral(" - 구 버전과 편집할 문서가 변경 되었음."))
      << QString() << QStringLiteral("- %1 입력 기능만 수행합니다.").arg(what)
      << QStringLiteral(
             " 거래처와 제품 Excel 가져오기와 달리 Excel %1 가져오기는 데이터 입력 기능만 "
             "있습니다. 만약 같은 데이터로 [3. 쿼르반으로 넣기]를 2번 수행하면 같은 "
             "데이터가 2번 입력됩니다.")
             .arg(goods ? QStringLiteral("거래") : QStringLiteral("결제"))
      << QString() << QStringLiteral("- 그룹별로 거래가 이루어집니다.")
      << QStringLiteral(
             " 예를들어 그룹이 1인것이 3개 2인것이 4개라면 1인것 3개가 한 건의 거래가 "
             "되고 2인것 4개가 한 건의 거래가되어 총 2건의 거래로 입력됩니다.")
      << QString()
      << (discount ? QStringLiteral("- [날짜], [구분], [거래처코드], [거래처명], [사원코드], "
                                    "[사원명], [메모] 항목은 각각의 그룹중 제일 첫번째에 입력된 "
                                    "데이터로 통일 됩니다.")
                   : QStringLiteral("- [날짜], [구분], [거래처코드], [거래처명], [담당자코드], "
                                    "[담당자명], [메모] 항목은 각각의 그룹중 제일 첫번째에 입력된 "
                                    "데이터로 통일 됩니다."))
      << QStringLiteral(
             " 따라서 같은 그룹 내용중 위 나열된 항목의 내용이 첫번째와 두번째, "
             "세번째가 다르다면 두번째부터는 무시됩니다.")
      << QString()
      << QStringLiteral("- 편집할 Excel 문서의 제목에 표시된 조건에 무조건 맞춰야 합니다.")
      << QStringLiteral(
             " 예를 들어 [구분]과 [%1] 항목은 제시된 내용중 1개를 선택하여 작성하도록 "
             "되어있습니다. 제시된 내용과 똑같은 내용으로 작성하여야만 오류없이 "
             "등록됩니다.")
             .arg(goods      ? QStringLiteral("과세구분")
                  : discount ? QStringLiteral("할인종류")
                             : QStringLiteral("결제구분"))
      << QString()
      << QStringLiteral(
             "- 예시로 만들어진 엑셀 파일의 A, B, C... 칼럼의 순서와 내용대로 "
             "작성하여야 합니다. ")
      << QStringLiteral(
             " 칼럼의 순서와 내용을 임의로 바꾸어서 작성하시면 [2. Excel Data "
             "불러오기]시 지정된 부분에 데이터를 작성할 수 없어 오류의 원인이 됩니다. ")
      << QString() << QStringLiteral("*************** [ 사용방법 ]***************") << QString()
      << QStringLiteral("1. 편집할  Excel 문서 열기.")
      << QStringLiteral("  - 버튼을 클릭하면 자동으로 편집 가능한 Excel 문서가 열립니다.")
      << QStringLiteral(
             "  - 이미 파일로 정리된 Excel 문서등이 있다면 그 문서의 내용을 복사및 "
             "붙여넣기 기능을 이용하여 열린 문서에 Data를 작성하십시오.")
      << QStringLiteral("  - Excel 문서 작성이 완료되면 저장후 문서를 닫습니다. ") << QString()
      << QStringLiteral("2.  Excel Data  불러오기.") << QString()
      << QStringLiteral("3. 쿼르반으로 넣기.") << QString()
      << QStringLiteral("순으로 진행하시면 쿼르반에 %1 등록됩니다.")
             .arg(text::withParticle(what, text::Particle::Subject))
      << QString() << QStringLiteral(" ***********[ Excel 문서의 위치 ]***********") << QString()
      << QDir::toNativeSeparators(masterdata::exceldataFolder()) +
             QStringLiteral(" 에 Excel 문서가 있으므로 편집하거나 불러오기 할 때 사용하십시오.");
    return l.join(u'\n');
}

// Call it last when building a profile: it reads p.layout for the note and the memo, and
// p.entryWord for the item and completion texts, so both must be set by then.
void windowWords(Profile& p, const char* caption, const char* title, const char* file,
                 const char* barNote, const char* listWord, const char* loadObject) {
    masterimport::Profile& s = p.sheet;
    s.caption = QString::fromUtf8(caption);
    s.title = QString::fromUtf8(title);
    s.templateFile = QString::fromUtf8(file);
    s.note =
        QStringLiteral("- 편집할 문서 -> ") + shownPath(s.templateFile) +
        (p.layout == Layout::Discount ? QString()
                                      : QStringLiteral(" - 구 버전과 편집할 문서가 변경 되었음."));
    s.barNote = QString::fromUtf8(barNote);
    s.listWord = QString::fromUtf8(listWord);
    s.loadObject = QString::fromUtf8(loadObject);
    s.item = p.entryWord;
    s.completion = p.entryWord + QStringLiteral(" 등록을 완료 하였습니다.");
    s.instructions = memo(p.layout, s.templateFile);
}

}  // namespace

// The columns after the common seven follow the order of the g constants: 품목코드 lands at position
// 7, 수량 at 11, 합계액 at 15 and 메모 at 17. Inserting one in the middle shifts the later ones, and the
// constants must move with it.
Profile goodsProfile() {
    Profile p;
    p.layout = Layout::Goods;
    std::vector<Column> cols = commonColumns(p.layout);
    cols.push_back(column("품목코드", "ctv1_prcode", 60));
    cols.push_back(column("품명", "ctv1_pummyung", 120));
    cols.push_back(column("규격", "ctv1_gukuk", 100));
    cols.push_back(column("단위", "ctv1_danwi", 60));
    Column su = column("수량", "ctv1_su", 100, ValueKind::Number);
    // Quantity and unit price name a setting for their decimals instead of carrying a fixed
    // number.
    su.decimalsSetting = QStringLiteral("ki_sosu_su");
    Column dan = column("단가", "ctv1_dan", 100, ValueKind::Number);
    dan.decimalsSetting = QStringLiteral("ki_sosu_dan");
    cols.push_back(su);
    cols.push_back(dan);
    cols.push_back(amount("금액", "ctv1_gum"));
    cols.push_back(amount("세액", "ctv1_vat"));
    cols.push_back(amount("합계액", "ctv1_sum"));
    Column tax = column("과세구분", "ctv1_tax", 60);
    // These words are offered to the user; vatLetter turns the chosen one back into its letter
    // when the row is imported.
    tax.words = codewords::vatWords();
    cols.push_back(tax);
    cols.push_back(column("메모", "ctv1_memo", 465));
    p.sheet.columns = std::move(cols);
    p.sheet.nameColumn = gPrName;
    p.amountColumn = gSum;
    p.memoColumn = gMemo;
    p.entryWord = QStringLiteral("거래");
    p.nameLabel = QStringLiteral("품명");
    // run reads this column to name the faulty row, and importErrorMessage prints it after
    // nameLabel, so the two belong together.
    p.nameColumn = gPrName;
    windowWords(p, "엑셀 거래 가져오기", "엑셀 거래 가져오기", "거래등록Ver7.0이상.xlsx",
                "- 엑셀로 정리된 거래(매입, 매출, 반입, 반출)의 입력 기능만 수행합니다.",
                "거래(매입, 매출, 반입, 반출)", "거래LIST");
    return p;
}

namespace {

// Builds what settlements and discounts share. entryWord, nameLabel, nameColumn and the window's
// words are left to the caller.
Profile moneyProfile(Layout layout) {
    Profile p;
    p.layout = layout;
    std::vector<Column> cols = commonColumns(layout);
    // After the common seven, a settlement has its book at 7 and 8, the amount at 9 and the memo
    // at 10; a discount has its type at 7, the amount at 8 and the memo at 9. That is why the
    // amount and memo columns are chosen by layout further down.
    if (layout == Layout::Settlement) {
        cols.push_back(column("장부코드", "ctv1_bocode", 60));
        cols.push_back(column("장부명", "ctv1_boname", 120));
        cols.push_back(amount("결제액", "ctv1_sum", ValueKind::RequiredNumber));
    } else {
        Column type = column("할인종류", "ctv1_type", 120);
        // The words come from the deal module's own list; run turns the chosen one into its code
        // with deal::discountCode.
        for (const deal::DiscountKind& d : deal::discountKinds()) type.words << d.word;
        cols.push_back(type);
        cols.push_back(amount("할인액", "ctv1_sum", ValueKind::RequiredNumber));
    }
    cols.push_back(column("메모", "ctv1_memo", 300));
    // The money grids are looked at, not edited: rows can only be deleted.
    for (Column& c : cols) c.editable = false;
    p.sheet.columns = std::move(cols);
    p.sheet.nameColumn = layout == Layout::Settlement ? int(sBoCode) : int(dType);
    p.amountColumn = layout == Layout::Settlement ? int(sSum) : int(dSum);
    p.memoColumn = layout == Layout::Settlement ? int(sMemo) : int(dMemo);
    return p;
}

}  // namespace

Profile settlementProfile() {
    Profile p = moneyProfile(Layout::Settlement);
    // Set before windowWords, which copies it into the item and completion texts.
    p.entryWord = QStringLiteral("결제");
    p.nameLabel = QStringLiteral("장부코드");
    p.nameColumn = sBoCode;
    windowWords(p, " 엑셀 결제 가져오기", " 엑셀 결제 가져오기", "결제등록Ver7.0이상.xlsx",
                "- 엑셀로 정리된 결제(수금, 지불)의 입력 기능만 수행합니다. ", "결제(수금, 지불)",
                "결제LIST");
    return p;
}

Profile discountProfile() {
    Profile p = moneyProfile(Layout::Discount);
    p.entryWord = QStringLiteral("할인");
    // Discount rows have no item to name: with -1 here and nameLabel left empty, an error message
    // points at the group alone.
    p.nameColumn = -1;
    windowWords(p, "엑셀 할인 가져오기", " 엑셀 할인 가져오기", "할인등록Ver7.0이상.xlsx",
                "- 엑셀로 정리된 할인(수금할인, 지불할인)의 입력 기능만 수행합니다. ",
                "할인(수금할인, 지불할인)", "할인LIST");
    return p;
}

// ---- words and signs

QChar kindLetter(Layout layout, const QString& word) {
    // The comparison is exact, without trimming, and limited to the layout's own part: 매출 in a
    // settlement sheet gives a null QChar, which run refuses.
    for (const deal::Kind& k : deal::kinds())
        if (k.part == partOf(layout) && k.listWord == word) return k.letter;
    return QChar();
}

// Searches backwards from word to letter by wording each known letter in turn. An unknown word
// gives an empty string, which run takes as a refusal.
QString vatLetter(const QString& word) {
    for (const QChar l : QString::fromLatin1(codewords::kVatLetters))
        if (codewords::vatWord(QString(l)) == word) return QString(l);
    return QString();
}

// Makes quantity, amount, tax and total negative on a return row and the unit price positive on
// every row. A 반입 row of 3 at 1000 with 3000, 300 and 3300 becomes -3, 1000, -3000, -300 and
// -3300. Working from the absolute value lets it run twice with the same result, which load and
// run rely on. On other kinds a negative amount stays as entered.
void applySigns(Row& row) {
    // A row read only in part (its reading stopped at a faulty cell) is signed as far as it goes.
    const int size = int(row.size());
    // A row that ends before the kind column cannot be judged a return or not, so it is left as it
    // is.
    if (size <= cKind) return;
    const QString kind = masterimport::trimStart(row[cKind].toString());
    const bool ret = kind == u"반입" || kind == u"반출";
    // The size test comes before the cell is touched, since a partly read row may lack the later
    // columns. An empty cell of a return row becomes a numeric zero.
    for (int c : {int(gSu), int(gGum), int(gVat), int(gSum)})
        if (ret && c < size) row[c] = -std::fabs(row[c].toDouble());
    if (gDan < size) row[gDan] = std::fabs(row[gDan].toDouble());
}

masterimport::Loaded load(const Profile& p, const sheet::SheetTable& table,
                          const std::function<void()>& step) {
    // Settlement and discount rows carry no sign rule, so they pass through unchanged.
    const auto signRows = [&](masterimport::Loaded& loaded) {
        if (p.layout == Layout::Goods)
            for (Row& r : loaded.rows) applySigns(r);
    };
    try {
        masterimport::Loaded loaded = masterimport::load(p.sheet, table, step);
        signRows(loaded);
        return loaded;
    } catch (masterimport::LoadFailure& f) {
        // The rows read before the failure are shown as the reading signs them.
        signRows(f.readBefore);
        // Rethrows the same exception object. It was caught by non-const reference, so the rows
        // signed just above travel on with it.
        throw;
    }
}

// Joins neighbouring rows only. Groups 1, 1, 2, 1 give {0, 2}, {2, 1} and {3, 1}: three deals, the
// last one separate although its group came before. Each row is compared with the first row of the
// open run, and no rows give no runs.
std::vector<Run> runs(const std::vector<Row>& rows) {
    std::vector<Run> out;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (!out.empty() && rows[i][cGroup].toString() == rows[out.back().first][cGroup].toString())
            ++out.back().count;
        else
            out.push_back({i, 1});
    }
    return out;
}

// ---- run

Failure::Failure(int r, const QString& g, const QString& n, const QString& why, bool w)
    : std::runtime_error(why.toStdString()), row(r), group(g), name(n), reason(why), whole(w) {}

namespace {

// A refusal of the record being checked or written; the run turns it into a Failure.
class Refusal : public std::runtime_error {
  public:
    explicit Refusal(const QString& m) : std::runtime_error(m.toStdString()), message(m) {}
    QString message;
};

// A record a row names that another user deleted (or that was never stored) since the codes
// were read: its first sentence.
struct MissingRecord {
    // Not derived from std::exception, so the general handler in run cannot take it; it needs the
    // handler of its own there.
    QString headline;
};

QString quoted(const QString& s) {
    return u'\'' + text::quoted(s) + u'\'';
}

// A column of -1 or one past the row's end reads as empty, so callers need not check short rows. A
// numeric cell is worded by the sheet reader's cellText, so a code typed as a number reads the way
// the sheet module writes it.
QString textAt(const Row& r, int c) {
    if (c < 0 || c >= int(r.size())) return QString();
    const QVariant& v = r[c];
    if (v.typeId() == QMetaType::Double) {
        sheet::SheetCell cell;
        cell.kind = sheet::SheetCell::Kind::Number;
        cell.number = v.toDouble();
        return sheet::cellText(cell);
    }
    return v.toString();
}

// A missing or non-numeric cell counts as 0. Unlike in textAt a negative column is not caught, so
// the caller must pass a real one.
double number(const Row& r, int c) {
    return c < int(r.size()) ? r[c].toDouble() : 0;
}

// A text as stored: refused when the code page cannot hold it; cut to cutBytes when given,
// refused when longer than limitBytes (a column stored whole).
QString stored(const QString& s, const QString& caption, int cutBytes, int limitBytes = 0) {
    // Checked first, because the length test and the cut below both count bytes of the code page.
    const QString bad = text::firstUnencodable(s);
    if (!bad.isEmpty())
        throw Refusal(
            QStringLiteral("%1의 '%2' 글자는 저장할 수 없는 글자입니다.").arg(caption, bad));
    // Limits are in bytes and a Korean letter takes two, so a limit of 40 is told to the user as
    // 40 bytes or 20 Korean letters.
    if (limitBytes > 0 && text::ansiLength(s) > limitBytes)
        throw Refusal(QStringLiteral("%1 %2바이트(한글 %3자)까지 입력할 수 있습니다.")
                          .arg(text::withParticle(caption, text::Particle::Topic))
                          .arg(limitBytes)
                          .arg(limitBytes / 2));
    // With neither a cut nor a limit given, the text comes back unchanged.
    return cutBytes > 0 ? text::ansiCut(s, cutBytes) : s;
}

QString checkedDate(const QString& s) {
    // Both form and calendar are tested: 2024-5-1 fails on its form and 2024-02-30 because there
    // is no such day. The text itself is returned and later bound as the date.
    const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
    if (s.size() != 10 || !d.isValid())
        throw Refusal(QStringLiteral("날짜 %1 yyyy-mm-dd 형식의 날짜가 아닙니다. (예: 2024-05-01)")
                          .arg(text::withParticle(quoted(s), text::Particle::Topic)));
    return s;
}

QString wordRefusal(const QString& caption, const QString& word, const QStringList& words) {
    return QStringLiteral("%1의 %2 쓸 수 없는 값입니다. (%3 중 하나)")
        .arg(caption, text::withParticle(quoted(word), text::Particle::Topic),
             words.join(QStringLiteral(", ")));
}

// Returns 0 for an unknown code, and 0 is also what gets stored for no record. Where several
// records share a code, the first key in the list is taken.
int keyOf(const QHash<QString, QList<int>>& map, const QString& code) {
    const QList<int> keys = map.value(masterimport::comparedCode(code));
    return keys.isEmpty() ? 0 : keys.first();
}

// One record as it is written, checked whole before the first insert.
struct Record {
    // Filled for money rows only; goods lines are written with the date of their header.
    QString date;
    QChar kind;
    // goods
    int prNo = 0;
    // Texts that passed stored() wait here for the insert. The numeric amounts are not copied: the
    // writing pass takes them from the row again.
    QString prCode, prName, gukuk, danwi, vat;
    // money
    int boNo = 0;
    QString boCode, boName, discountCode;
    QString memo;
};

// One run: the header's values and its records.
struct Deal {
    // Holds positions in the row list, not rows, so the list must stay unchanged until the deal is
    // written.
    Run run;
    QString group, date, detail, memo;
    QChar kind;
    int cuNo = 0, daNo = 0;
    QString cuCode, cuNick, daCode, daName;
    // Sum of the amount column over the run, with the signs the rows carry.
    double total = 0;
    std::vector<Record> records;
};

}  // namespace

// Imports everything or nothing. It settles an earlier import in doubt, signs a copy of the goods
// rows, then in one retrying write reads the code maps, checks each deal, locks the records named
// and inserts headers and lines. Any problem inside that write comes out as a Failure carrying the
// row and group at hand.
Report run(Tdbmdl_f* dm, const Profile& p, const std::vector<Row>& given,
           const std::function<void()>& step, data::InDoubt<Report>* doubt) {
    // An import whose commit reply was lost is looked up before anything is written.
    if (doubt) {
        // Yes means the earlier import is stored after all: its report is returned and nothing is
        // written, since writing again would enter each deal twice. Unknown refuses for the same
        // reason. Only No lets the import go on.
        switch (doubt->settle(*dm)) {
            case data::Landed::Yes: {
                Report stored = doubt->stored();
                doubt->clear();
                stored.afterLostReply = true;
                return stored;
            }
            case data::Landed::Unknown:
                throw Failure(-1, QString(), QString(), doubt->untoldSentence(), true);
            case data::Landed::No:
                doubt->clear();
                break;
        }
    }
    const std::vector<Column>& cols = p.sheet.columns;
    const bool goods = p.layout == Layout::Goods;
    // The sign rule once more: a row turned into a return in the grid after the reading would
    // otherwise move its stock and balance the wrong way. Rows as read are signed already.
    std::vector<Row> signedRows;
    if (goods) {
        signedRows = given;
        for (Row& r : signedRows) applySigns(r);
    }
    const std::vector<Row>& rows = goods ? signedRows : given;
    const bool settlement = p.layout == Layout::Settlement;
    // Grouped once, outside the retried body, as the rows do not change between attempts.
    const std::vector<Run> all = runs(rows);
    Report report;
    // Zero-based index into rows, or -1 when no row is to blame. The checks and the inserts move
    // it along, and the handlers at the end read it, so set it before any step that can throw.
    int current = -1;  // the record at hand
    QString group;     // the group at hand
    auto nameOf = [&](int row) {
        return p.nameColumn >= 0 ? textAt(rows[row], p.nameColumn) : QString();
    };
    // Stored when its last header is: each header's number is read back from its insert.
    int lastHeader = 0;
    // Declared outside the try block because landed() is asked after the write. Its callbacks
    // capture by reference and so see the header number and the report as they stand when called.
    const data::LostReplyLookUp lostReply(
        *dm,
        [&] {
            // Looking for the last header is enough: all headers are inserted in one transaction,
            // so if the last one is there the earlier ones are too.
            return data::rowStored(QStringLiteral("maechul_sum"), QStringLiteral("cs_no"),
                                   lastHeader);
        },
        [&](data::HeldSave check) {
            if (doubt) doubt->hold(std::move(check), report);
        });
    try {
        dm->retryingWrite([&] {
            // The body may run more than once, so what it counts and remembers starts afresh;
            // otherwise a second attempt would add to the first one's numbers.
            report = Report{};
            current = -1;
            lastHeader = 0;
            db::Transaction& tr = *dm->Work_Transaction1;
            dealnotice::dealsChanged(*dm);
            // The code maps are read within the body, so a repeated attempt sees the codes as they
            // are then.
            const auto customers = masterimport::codeMap(
                dm, QStringLiteral("customer"), QStringLiteral("cu_no"), QStringLiteral("cu_code"));
            const auto employees = masterimport::codeMap(
                dm, QStringLiteral("damdang"), QStringLiteral("da_no"), QStringLiteral("da_code"));
            QHash<QString, QList<int>> products, books;
            // Products are read for goods and books for settlements only; for the other layouts
            // the maps stay empty and are not consulted.
            if (goods)
                products =
                    masterimport::codeMap(dm, QStringLiteral("product"), QStringLiteral("pr_no"),
                                          QStringLiteral("pr_code"));
            if (settlement)
                books = masterimport::codeMap(dm, QStringLiteral("books"), QStringLiteral("bo_no"),
                                              QStringLiteral("bo_code"));

            // Every record checked before anything is written.
            std::vector<Deal> deals;
            deals.reserve(all.size());
            data::NamedRows named;
            // The first sheet row and group that name each record, to point at a refusal.
            std::map<std::pair<int, int>, std::pair<int, QString>> namedAt;
            // Notes a record to be locked together with where it was named. emplace keeps an
            // existing entry, so if rows 4 and 9 name the same product, a refusal points at row 4.
            // It uses the group at hand, which must be set before the call.
            auto name = [&](data::Master kind, int no, const QString& shown, int row) {
                named.add(kind, no, shown);
                namedAt.emplace(std::pair{int(kind), no}, std::pair{row, group});
            };
            for (const Run& run : all) {
                Deal d;
                d.run = run;
                current = run.first;
                const Row& first = rows[run.first];
                // Sets the outer group as well, so a refusal from here on names this deal's group.
                d.group = group = textAt(first, cGroup);
                if (masterimport::trimBoth(d.group).isEmpty())
                    throw Refusal(QStringLiteral("그룹이 비어 있습니다."));
                d.date = checkedDate(textAt(first, cDate));
                const QString kindWord = textAt(first, cKind);
                // May be null at this point; the row loop below checks the first row's word again
                // and refuses it before anything is written.
                d.kind = kindLetter(p.layout, kindWord);
                const QString cuCode = textAt(first, cCuCode);
                // Customer and employee codes and names are cut to their column's length, whereas
                // the memo is refused when it is too long.
                d.cuCode = stored(cuCode, cols[cCuCode].caption, 20);
                d.cuNick = stored(textAt(first, cCuName), cols[cCuName].caption, 40);
                d.daCode = stored(textAt(first, cDaCode), cols[cDaCode].caption, 20);
                d.daName = stored(textAt(first, cDaName), cols[cDaName].caption, 30);
                d.memo = stored(textAt(first, p.memoColumn), cols[p.memoColumn].caption, 0, 100);
                if (!cuCode.isEmpty()) {
                    // Looked up by the whole code, not the cut one, so that a code of 25 bytes
                    // cannot match another customer by its first 20.
                    d.cuNo = keyOf(customers, cuCode);
                    // A deal of nobody would move no balance and show in no ledger.
                    if (d.cuNo == 0)
                        throw Refusal(
                            QStringLiteral("%1번째 줄의 거래처코드 %2 등록되지 않은 "
                                           "거래처입니다.")
                                .arg(run.first + 1)
                                .arg(text::withParticle(quoted(cuCode), text::Particle::Topic)));
                }
                const QString daCode = textAt(first, cDaCode);
                if (!daCode.isEmpty()) {
                    d.daNo = keyOf(employees, daCode);
                    // An unknown employee does not stop the import: the number stays 0, the typed
                    // code and name are stored, and the deal is counted once, however many rows it
                    // has.
                    if (d.daNo == 0) ++report.unknownEmployees;
                }
                name(data::Master::Customer, d.cuNo, d.cuNick, run.first);
                name(data::Master::Employee, d.daNo, d.daName, run.first);
                for (int i = run.first; i < run.first + run.count; ++i) {
                    current = i;
                    const Row& r = rows[i];
                    Record rec;
                    const QString word = textAt(r, cKind);
                    rec.kind = kindLetter(p.layout, word);
                    // Each record's own word gives its sign: every one must be a word of the list.
                    if (rec.kind.isNull())
                        throw Refusal(wordRefusal(cols[cKind].caption, word, cols[cKind].words));
                    if (goods) {
                        rec.vat = vatLetter(textAt(r, gTax));
                        if (rec.vat.isEmpty())
                            throw Refusal(
                                wordRefusal(cols[gTax].caption, textAt(r, gTax), cols[gTax].words));
                        // Product texts are refused rather than cut when too long, so what is
                        // stored is what the sheet says.
                        rec.prCode = stored(textAt(r, gPrCode), cols[gPrCode].caption, 0, 20);
                        rec.prName = stored(textAt(r, gPrName), cols[gPrName].caption, 0, 40);
                        rec.gukuk = stored(textAt(r, gGukuk), cols[gGukuk].caption, 0, 30);
                        rec.danwi = stored(textAt(r, gDanwi), cols[gDanwi].caption, 0, 30);
                        if (!rec.prCode.isEmpty()) {
                            rec.prNo = keyOf(products, rec.prCode);
                            // Counted per row. The line is stored with product number 0 and the
                            // code and name as typed.
                            if (rec.prNo == 0) ++report.typedProducts;
                        }
                        name(data::Master::Product, rec.prNo, rec.prName, i);
                    } else {
                        // Each money row keeps a date of its own, so each is checked. Goods lines
                        // take the header's date, and the dates of their later rows are not looked
                        // at.
                        rec.date = checkedDate(textAt(r, cDate));
                        // An empty amount reads as 0 and is refused here too. Goods have no such
                        // test, since their returns are negative.
                        if (number(r, p.amountColumn) <= 0)
                            throw Refusal(QStringLiteral("%1 0보다 커야 합니다.")
                                              .arg(text::withParticle(cols[p.amountColumn].caption,
                                                                      text::Particle::Subject)));
                        if (settlement) {
                            const QString code = textAt(r, sBoCode);
                            rec.boCode = stored(code, cols[sBoCode].caption, 20);
                            rec.boName = stored(textAt(r, sBoName), cols[sBoName].caption, 30);
                            // Each row is posted to its own book.
                            if (!code.isEmpty()) {
                                rec.boNo = keyOf(books, code);
                                // Like an unknown product, an unknown book is counted per row and
                                // stored with number 0 beside the typed code and name.
                                if (rec.boNo == 0) ++report.unknownBooks;
                            }
                            name(data::Master::Book, rec.boNo, rec.boName, i);
                        } else {
                            rec.discountCode = deal::discountCode(textAt(r, dType));
                            if (rec.discountCode.isEmpty())
                                throw Refusal(wordRefusal(cols[dType].caption, textAt(r, dType),
                                                          cols[dType].words));
                        }
                    }
                    // Signs follow each row's own word: a 매출 row of 3300 and a 반입 row of 1100 in
                    // one group total 2200.
                    d.total += number(r, p.amountColumn);
                    d.records.push_back(std::move(rec));
                }
                // The summary text comes from the first row, so a refusal of it must point there
                // and not at the last row checked.
                current = run.first;
                const int detailColumn = goods        ? int(gPrName)
                                         : settlement ? int(sBoName)
                                                      : int(dType);
                d.detail = textAt(first, detailColumn);
                // Three rows whose first item is 볼트 are summed up as "볼트 외 2"; a single row shows
                // the item alone.
                if (run.count > 1)
                    d.detail += QStringLiteral(" 외 ") + QString::number(run.count - 1);
                // Tested after the suffix is added, so the 100 bytes cover the whole text.
                d.detail = stored(
                    d.detail,
                    QStringLiteral("거래내용(") + cols[detailColumn].caption + QStringLiteral(")"),
                    0, 100);
                deals.push_back(std::move(d));
            }

            // Written: the records the deals name locked first, in the order of every save; one
            // another user deleted since the codes were read refuses the whole import, naming
            // the first row that names it.
            try {
                data::lockNamedRows(*dm, named);
            } catch (const data::MissingMaster& e) {
                // The lock reports only a kind and a number; namedAt leads back to the first row
                // and group that used them, so the message can show the user where to look.
                const auto at = namedAt.find({int(e.kind()), e.no()});
                if (at != namedAt.end()) {
                    current = at->second.first;
                    group = at->second.second;
                }
                throw MissingRecord{e.headline()};
            }
            db::Query head, line;
            for (db::Query* q : {&head, &line}) {
                // Header and line statements share one database and one transaction, so neither
                // can be committed without the other.
                q->database = dm->Sale_Database1;
                q->transaction = &tr;
            }
            // The new header's number comes back with the insert itself, and the lines need it as
            // their link. Goods headers have two columns more than money headers.
            head.setSql(
                goods ? QStringLiteral(
                            "insert into maechul_sum (cs_date, cs_cu_no, cs_cucode, cs_cunick, "
                            "cs_da_no, cs_dacode, cs_daname, cs_detail, cs_salesum, "
                            "cs_gbcode_first, cs_memo, cs_myung, cs_tax) values (:date, :cu_no, "
                            ":cucode, :cunick, :da_no, :dacode, :daname, :detail, :salesum, "
                            ":gbcode_first, :memo, :myung, :tax) returning cs_no")
                      : QStringLiteral(
                            "insert into maechul_sum (cs_date, cs_cu_no, cs_cucode, cs_cunick, "
                            "cs_da_no, cs_dacode, cs_daname, cs_detail, cs_salesum, "
                            "cs_gbcode_first, cs_memo) values (:date, :cu_no, :cucode, :cunick, "
                            ":da_no, :dacode, :daname, :detail, :salesum, :gbcode_first, :memo) "
                            "returning cs_no"));
            // Goods lines go to maechul, money lines to sugum. The three texts use the same
            // parameter names for what they have in common, which lets one loop bind the shared
            // values for all of them.
            line.setSql(
                goods ? QStringLiteral(
                            "insert into maechul (ch_date, ch_cu_no, ch_cucode, ch_cunick, "
                            "ch_da_no, ch_dacode, ch_daname, ch_pr_no, ch_pr_code, "
                            "ch_pr_pummyung, ch_pr_gukuk, ch_pr_danwi, ch_salesu, ch_saledan, "
                            "ch_salegum, ch_salevat, ch_salesum, ch_vat, ch_gbcode_first, "
                            "ch_gbcode_last, ch_dno) values (:date, :cu_no, :cucode, :cunick, "
                            ":da_no, :dacode, :daname, :pr_no, :pr_code, :pr_pummyung, "
                            ":pr_gukuk, :pr_danwi, :salesu, :saledan, :salegum, :salevat, "
                            ":salesum, :vat, :gbcode_first, :gbcode_last, :dno)")
                : settlement
                    ? QStringLiteral(
                          "insert into sugum (su_date, su_cu_no, su_cucode, su_cunick, su_da_no, "
                          "su_dacode, su_daname, su_bo_no, su_bocode, su_boname, su_won, "
                          "su_gbcode_first, su_gmcode, su_dno, su_maech) values (:date, :cu_no, "
                          ":cucode, :cunick, :da_no, :dacode, :daname, :bo_no, :bocode, :boname, "
                          ":won, :gbcode_first, :gmcode, :dno, :maech)")
                    : QStringLiteral(
                          "insert into sugum (su_date, su_cu_no, su_cucode, su_cunick, su_da_no, "
                          "su_dacode, su_daname, su_won, su_gbcode_first, su_gbcode_last, "
                          "su_gmcode, su_dno, su_maech) values (:date, :cu_no, :cucode, :cunick, "
                          ":da_no, :dacode, :daname, :won, :gbcode_first, :gbcode_last, :gmcode, "
                          ":dno, :maech)"));
            // Second pass: the texts were checked above, so what can still fail here is mainly the
            // database. group and current are set again so that such an error names the right row.
            for (const Deal& d : deals) {
                group = d.group;
                current = d.run.first;
                const QString kind(d.kind);
                // Values that the header and the line statements all take. A name added here must
                // appear as a parameter in both header texts and in all three line texts.
                const QList<std::pair<QString, QVariant>> shared = {
                    {QStringLiteral("cu_no"), d.cuNo},      {QStringLiteral("cucode"), d.cuCode},
                    {QStringLiteral("cunick"), d.cuNick},   {QStringLiteral("da_no"), d.daNo},
                    {QStringLiteral("dacode"), d.daCode},   {QStringLiteral("daname"), d.daName},
                    {QStringLiteral("gbcode_first"), kind},
                };
                for (const auto& [name, value] : shared) head.bind(name, value);
                head.bind(QStringLiteral("date"), d.date);
                head.bind(QStringLiteral("detail"), d.detail);
                head.bind(QStringLiteral("salesum"), d.total);
                head.bind(QStringLiteral("memo"), d.memo);
                // Bound for goods only, as the money header statement has no such parameters.
                if (goods) {
                    head.bind(QStringLiteral("myung"), QStringLiteral("N"));
                    head.bind(QStringLiteral("tax"), QStringLiteral("N"));
                }
                head.execSql();
                // Read right after the insert and before the lines, each of which stores it as
                // dno.
                const int no = head.field(0).asInteger();
                lastHeader = no;
                ++report.headers;
                const deal::Kind* k = deal::kind(d.kind);
                // j counts within the deal and finds the checked record; i is the position in the
                // whole list and finds the row with its amounts. With a deal starting at row 5, j
                // = 2 means row 7.
                for (int j = 0; j < d.run.count; ++j) {
                    const int i = d.run.first + j;
                    current = i;
                    const Row& r = rows[i];
                    const Record& rec = d.records[j];
                    for (const auto& [name, value] : shared) line.bind(name, value);
                    line.bind(QStringLiteral("dno"), no);
                    if (goods) {
                        // Every line carries the header's date and kind.
                        line.bind(QStringLiteral("date"), d.date);
                        line.bind(QStringLiteral("pr_no"), rec.prNo);
                        line.bind(QStringLiteral("pr_code"), rec.prCode);
                        line.bind(QStringLiteral("pr_pummyung"), rec.prName);
                        line.bind(QStringLiteral("pr_gukuk"), rec.gukuk);
                        line.bind(QStringLiteral("pr_danwi"), rec.danwi);
                        // Amounts are taken from rows, which for goods is the signed copy, so a
                        // return is written with negative figures.
                        line.bind(QStringLiteral("salesu"), number(r, gSu));
                        line.bind(QStringLiteral("saledan"), number(r, gDan));
                        line.bind(QStringLiteral("salegum"), number(r, gGum));
                        line.bind(QStringLiteral("salevat"), number(r, gVat));
                        line.bind(QStringLiteral("salesum"), number(r, gSum));
                        line.bind(QStringLiteral("vat"), rec.vat);
                        line.bind(QStringLiteral("gbcode_last"), QStringLiteral("1"));
                    } else {
                        line.bind(QStringLiteral("date"), rec.date);
                        line.bind(QStringLiteral("won"), number(r, p.amountColumn));
                        // The lookup of the kind gives a pointer that may be null, in which case 0
                        // is stored.
                        line.bind(QStringLiteral("gmcode"), k ? k->gmcode : 0);
                        line.bind(QStringLiteral("maech"), QString());
                        if (settlement) {
                            line.bind(QStringLiteral("bo_no"), rec.boNo);
                            line.bind(QStringLiteral("bocode"), rec.boCode);
                            line.bind(QStringLiteral("boname"), rec.boName);
                        } else {
                            line.bind(QStringLiteral("gbcode_last"), rec.discountCode);
                        }
                    }
                    line.execSql();
                    ++report.records;
                    // Called once per line written. If the body is repeated the calls start over,
                    // so their total can exceed the number of rows.
                    if (step) step();
                }
            }
            // A failing commit names the last record written.
            current = rows.empty() ? -1 : int(rows.size()) - 1;
        });
    } catch (const Refusal& e) {
        // This handler has to stand before the one for std::exception, which would also match a
        // Refusal and lose its place.
        throw Failure(current, group, current >= 0 ? nameOf(current) : QString(), e.message);
    } catch (const MissingRecord& e) {
        // No fault of the sheet's and nothing unexpected: said whole, at the row that names it.
        QString m = QStringLiteral("[오류 위치]\r그룹 = ") + text::quoted(group) + u'\r';
        // Rows are counted from 0 inside and from 1 for the user. The text is built whole here,
        // and the final true makes importErrorMessage pass it on unchanged.
        if (current >= 0) m += QStringLiteral("엑셀 문서 %1번째 줄\r").arg(current + 1);
        m += u'\r' + e.headline + u'\r' + p.entryWord +
             QStringLiteral(
                 " 등록을 완료하지 못했고, 아무것도 저장하지 않았습니다.\r이 줄의 "
                 "코드를 확인하시고 수정하신 뒤 다시 작업을 진행하시오.");
        throw Failure(current, group, current >= 0 ? nameOf(current) : QString(), m, true);
    } catch (const db::DbError& e) {
        // A commit whose reply was lost concerns the import as a whole, not one of its rows.
        if (e.kind() == db::DbError::Kind::LockConflict ||
            dynamic_cast<const db::CommitOutcomeUnknown*>(&e) ||
            dynamic_cast<const data::CommitNotStored*>(&e))
            throw Failure(-1, QString(), QString(), e.userText(), true);
        // Any other database error is laid to the row at hand, which is the last one the checks or
        // inserts had reached.
        throw Failure(current, group, current >= 0 ? nameOf(current) : QString(), e.userText());
    } catch (const std::exception& e) {
        throw Failure(current, group, current >= 0 ? nameOf(current) : QString(), db::userText(e));
    }
    // Reached only when the write returned without throwing; it tells the caller whether the
    // result was confirmed by a look-up after a lost reply.
    report.afterLostReply = lostReply.landed();
    return report;
}

// ---- messages

QString loadCompleteMessage(const Profile& p) {
    return p.sheet.listWord + QStringLiteral(" LIST 불러오기 완료.");
}

QString importErrorMessage(const Profile& p, const Failure& f) {
    // The reason is already a complete text about the import as a whole, so no group or item is
    // put around it.
    if (f.whole) return f.reason;
    // The group and the item are cells of the user's file: named, not repeated whole.
    const QString group = text::quoted(f.group), name = text::quoted(f.name);
    QString m = QStringLiteral("[오류 위치]\r그룹 = ") + group + u'\r';
    // Left out for discounts, whose profile has no label.
    if (!p.nameLabel.isEmpty()) m += p.nameLabel + QStringLiteral(" = ") + name + u'\r';
    m += u'\r' + QStringLiteral("예기치 않은 오류가 발생하여 ") + p.entryWord +
         QStringLiteral(" 등록을 완료하지 못했습니다.") + u'\r';
    // Without a label the sentence is built on the group. Otherwise the label gets its subject
    // particle, which depends on its last letter: 품명 takes 이, 장부코드 takes 가.
    if (p.nameLabel.isEmpty())
        m += QStringLiteral("그룹이 ") + group;
    else
        m += text::withParticle(p.nameLabel, text::Particle::Subject) + u' ' + name;
    m += QStringLiteral(" 인 데이터를 확인하시고 수정하신 뒤 다시 작업을 진행하시오.");
    // The particular cause comes last, after the general request to correct the data, and is
    // skipped when there is none.
    if (!f.reason.isEmpty()) m += QStringLiteral("\r\r") + f.reason;
    return m;
}

// Adds a note for each kind of code that was accepted without a matching record, so the user
// learns of it although the import succeeded. With all three counts at 0 the plain completion text
// is returned.
QString completionMessage(const Profile& p, const Report& r) {
    QString m = p.sheet.completion;
    QStringList notes;
    if (r.typedProducts > 0)
        notes << QStringLiteral(
                     "등록되지 않은 품목코드의 %1건은 직접 입력한 품목으로 저장했습니다.")
                     .arg(r.typedProducts);
    // This figure counts deals, while the product and book figures count rows: one deal of five
    // rows with an unknown employee adds 1 here.
    if (r.unknownEmployees > 0)
        notes << QStringLiteral("등록되지 않은 사원코드의 %1건은 담당사원 없이 저장했습니다.")
                     .arg(r.unknownEmployees);
    if (r.unknownBooks > 0)
        notes << QStringLiteral("등록되지 않은 장부코드의 %1건은 장부 없이 저장했습니다.")
                     .arg(r.unknownBooks);
    if (!notes.isEmpty()) m += QStringLiteral("\r\r") + notes.join(u'\r');
    return m;
}

}  // namespace dealimport
