/*
 * Fills a database with ten years of a trading business's books, 2016 to 2025, drawn from one
 * seed. Generator writes the masters first and keeps them in memory with the keys the database
 * returned, then walks the days writing deals and stock adjustments, and last, if asked, a cash
 * book that reads back what the deals moved. Balances and stock followed in memory steer later
 * amounts and purchases. addEstimates and addPaperInvoices read their input from the database in
 * transactions of their own, so they must run after the masters and deals are committed.
 */
#include "DataGenerator.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/text/CodePage.h"

namespace benchdata {

namespace {

// ---- randomness: std::mt19937_64 is fully specified, the standard distributions are not, so
// the few shapes needed are built here and the file depends on the seed, not on the library.

class Random {
  public:
    explicit Random(quint64 seed) : g_(seed) {}
    // The shift keeps the top 53 of the 64 bits, as many as a double holds exactly. The largest
    // result is therefore 1 - 2^-53, and below(n) cannot round up to n.
    double unit() { return double(g_() >> 11) * 0x1.0p-53; }  // [0, 1)
    // One draw, giving 0 to n - 1. below(0) gives 0, which is no valid index into an empty list,
    // so callers must have something to pick from.
    int below(int n) { return int(unit() * n); }
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    double real(double lo, double hi) { return lo + unit() * (hi - lo); }
    bool chance(double p) { return unit() < p; }
    // Index i with probability weights[i] / sum.
    int weighted(std::initializer_list<double> weights) {
        double sum = 0;
        for (double w : weights) sum += w;
        // The weights are taken off x one by one until x falls inside one. With {70, 20, 10} and a
        // draw of 0.85, x is 85; that is not below 70, so 15 is left, which is below 20, and the
        // answer is index 1. If rounding carries x past the last weight, the return after the loop
        // still gives the last index.
        double x = unit() * sum;
        int i = 0;
        for (double w : weights) {
            if (x < w) return i;
            x -= w;
            ++i;
        }
        return i - 1;
    }
    // An index below n that favours the front: the first few are picked far more often.
    int skewed(int n, double power) { return std::min(n - 1, int(n * std::pow(unit(), power))); }
    template <class T>
    void shuffle(std::vector<T>& v) {
        // Fisher-Yates from the back: each place swaps with one at or before it, itself included.
        // A vector of one or no elements takes no draw.
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[size_t(below(int(i)))]);
    }

  private:
    // Each draw advances this one state, so a draw added, removed or moved anywhere changes all
    // the values drawn after it and with them the generated file.
    std::mt19937_64 g_;
};

// ---- the money of a goods line: rounding half away from zero to whole won. Quantities here
// have at most three decimals and prices are whole won, so quantity times price is worked out
// exactly in thousandths of a won: 0.145 x 100 is 14.5 and becomes 15, where binary floating
// point would see 14.4999... and give 14. Returns are the exact negatives of sales.

qint64 roundWon(qint64 thousandths) {
    // The magnitude is rounded and the sign put back, because integer division cuts towards zero.
    // 14500 becomes (14500 + 500) / 1000 = 15, and -14500 becomes -15.
    const qint64 whole = (std::abs(thousandths) + 500) / 1000;
    return thousandths < 0 ? -whole : whole;
}

// n / d rounded half away from zero, for d > 0.
qint64 divideRounded(qint64 n, qint64 d) {
    // Doubling both sides avoids halving an odd d. 25 / 10 is (50 + 10) / 20 = 3, and 10000 / 11
    // is (20000 + 11) / 22 = 909. Both steps are integer arithmetic, so no binary fraction takes
    // part.
    const qint64 q = (2 * std::abs(n) + d) / (2 * d);
    return n < 0 ? -q : q;
}

// Whole won held as doubles. In each VAT case supply + vat equals total, negative lines included.
struct LineMoney {
    double supply = 0, vat = 0, total = 0;
};

LineMoney lineMoney(double qty, double price, QChar vatKind) {
    const qint64 amount = roundWon(std::llround(qty * 1000) * std::llround(price));
    qint64 supply, vat, total;
    // With 'I' the price contains the VAT: a total of 1000 gives a supply of 909, and the VAT is
    // the remaining 91, so rounding cannot break the sum. With 'O' the VAT comes on top: a supply
    // of 1000 gets 100 and a total of 1100. Any other letter carries no VAT.
    if (vatKind == u'I') {
        total = amount;
        supply = divideRounded(total * 10, 11);  // total / 1.1
        vat = total - supply;
    } else if (vatKind == u'O') {
        supply = amount;
        vat = divideRounded(supply, 10);
        total = supply + vat;
    } else {
        total = supply = amount;
        vat = 0;
    }
    return {double(supply), double(vat), double(total)};
}

// Rounds down to a multiple of step: floorTo(1234, 100) is 1200. An x below step gives 0, which is
// why many callers wrap the result in std::max.
double floorTo(double x, double step) {
    return std::floor(x / step) * step;
}

// ---- word lists for names that read like a Korean shop's books

const QStringList kSurnames = {"김", "이", "박", "최", "정", "강", "조", "윤", "장", "임",
                               "한", "오", "서", "신", "권", "황", "안", "송", "류", "홍"};
const QStringList kGiven = {"민", "서", "지", "현", "우", "준", "영", "수", "진", "하",
                            "은", "도", "윤", "예", "성", "재", "희", "경", "태", "혜"};
const QStringList kFirst = {"한", "대", "삼", "우", "동", "신", "미", "세", "태", "성",
                            "영", "진", "광", "명", "국", "현", "정", "금", "은", "청",
                            "새", "푸", "해", "별", "솔", "늘", "다", "가", "나", "라"};
const QStringList kSecond = {"빛", "성", "진", "우", "영", "원", "림", "한", "양", "일",
                             "도", "아", "현", "산", "마", "들", "솔", "담", "온", "결"};
const QStringList kTrade = {"상사", "물산", "유통", "산업",     "상회", "마트",     "문구",  "전자",
                            "식품", "기업", "무역", "종합상사", "테크", "에프앤비", "스토어"};
const QStringList kBranches = {"본점", "강남점", "부산점", "대구점", "광주점", "대전점", "수원점"};
const QStringList kCities = {
    "서울특별시 강남구",    "서울특별시 중구",        "서울특별시 영등포구",
    "부산광역시 해운대구",  "대구광역시 수성구",      "인천광역시 남동구",
    "광주광역시 서구",      "대전광역시 유성구",      "경기도 수원시 팔달구",
    "경기도 성남시 분당구", "경상남도 창원시 의창구", "충청북도 청주시 흥덕구"};
const QStringList kRoads = {"테헤란로", "세종대로", "중앙로", "번영로",
                            "시청로",   "공단로",   "산업로", "역삼로"};
const QStringList kBrands = {"모나미", "한국",   "대한", "프로", "베스트", "스마트",
                             "그린",   "오피스", "튼튼", "알뜰", "뉴",     "골드"};
const QStringList kDealMemos = {"택배 발송", "직접 수령", "월말 정산",
                                "견본 포함", "긴급 출고", "퀵 배송"};
// The position counts, not just the text: writeAdjustment lets entry 0 go either way, has entry 5
// add stock and the others take it away. Reordering the list changes what the memos stand for.
const QStringList kAdjustMemos = {"재고실사 조정", "파손", "샘플 제공",
                                  "유통기한 경과", "증정", "재고 이관"};
// Indexed by discountKind - 1, so the order has to follow the numbers 1 to 3 that are written to
// su_gbcode_last.
const QStringList kDiscountNames = {"에누리", "장려금", "지원금"};

// One kind of goods: its group, name, size and standard (규격), unit, VAT kind ('T' taxable: the
// customer's choice of included or separate), price range and whether it sells by weight.
struct Goods {
    int group;
    const char* name;
    const char* gukuk;
    const char* unit;
    char tex;
    double low, high;
    bool byWeight;
};

// Goods::group is an index into this list, and the position also makes the group's code, "01" to
// "08".
const QStringList kGroups = {"문구",     "사무용품", "전산소모품", "식품",
                             "생활용품", "포장재",   "원자재",     "공구"};
// A letter other than 'T' passes unchanged to the product and its lines, where lineMoney charges
// no VAT for it. group must be an index into kGroups, since writeMasters looks up the group's key
// with it.
const std::vector<Goods> kGoods = {
    {0, "볼펜", "0.7mm 흑색", "EA", 'T', 300, 1500, false},
    {0, "연필", "HB 12자루", "타", 'T', 2000, 6000, false},
    {0, "노트", "A5 80매", "권", 'T', 800, 3500, false},
    {0, "수정테이프", "5mm×6m", "EA", 'T', 900, 2500, false},
    {0, "형광펜", "3색 세트", "세트", 'T', 1500, 4500, false},
    {1, "A4용지", "80g 2500매", "BOX", 'T', 18000, 32000, false},
    {1, "파일철", "A4 20매", "EA", 'T', 500, 2500, false},
    {1, "스테이플러", "33호", "EA", 'T', 3000, 15000, false},
    {1, "포스트잇", "76×76mm", "패드", 'T', 700, 2200, false},
    {2, "토너", "검정 2.5K", "EA", 'T', 35000, 120000, false},
    {2, "잉크카트리지", "컬러", "EA", 'T', 12000, 45000, false},
    {2, "USB메모리", "32GB", "EA", 'T', 6000, 25000, false},
    {2, "랜케이블", "CAT6 5m", "EA", 'T', 2000, 9000, false},
    {3, "생수", "500ml×20", "BOX", 'T', 4000, 9000, false},
    {3, "커피믹스", "12g×100", "BOX", 'T', 11000, 19000, false},
    {3, "쌀", "20kg", "kg", 'N', 2300, 3600, true},
    {3, "고춧가루", "국산", "kg", 'N', 18000, 42000, true},
    {3, "두부", "300g", "모", 'N', 900, 2500, false},
    {4, "화장지", "30m×30롤", "팩", 'T', 9000, 24000, false},
    {4, "세제", "3L", "EA", 'T', 5000, 14000, false},
    {4, "종이컵", "184ml×1000", "묶음", 'T', 12000, 26000, false},
    {4, "고무장갑", "중", "켤레", 'T', 1000, 3500, false},
    {5, "박스", "400×300×200", "EA", 'T', 350, 1800, false},
    {5, "포장테이프", "48mm×50m", "EA", 'T', 700, 2400, false},
    {5, "에어캡", "1m×50m", "롤", 'T', 14000, 32000, false},
    {6, "구리선", "2.5SQ", "kg", 'T', 9000, 15000, true},
    {6, "알루미늄판", "1T", "kg", 'T', 4500, 8800, true},
    {6, "볼트", "M8×30", "EA", 'T', 40, 350, false},
    {6, "수출용 부품", "OEM", "EA", 'Z', 1500, 9000, false},
    {7, "드라이버", "+2×150", "EA", 'T', 2500, 9000, false},
    {7, "스패너", "17mm", "EA", 'T', 4000, 16000, false},
    {7, "중고 공구", "혼합", "EA", 'E', 3000, 30000, false},
};

struct Employee {
    int no;
    QString code, name;
};

struct Customer {
    int no = 0;
    QString code, nick;
    int employee = -1;  // index into employees, -1 for none
    QChar gubun, grade, tax;
    // Negative for a customer who joined before the first day: -10 is ten days before 2016-01-01.
    int since = 0;  // first day index on which it trades
    // Positive when the customer owes the business, negative when the business owes the customer.
    // writeDeal keeps it up to date and bases later settlements and discounts on it.
    double balance = 0;
};

struct Product {
    int no = 0;
    QString code, name, gukuk, unit;
    double inPrice = 0;
    // Indexed by the customer's grade: 0 for 'A' to 5 for 'F'.
    double outPrice[6] = {};
    // 'T' stays here and makes a line take the customer's own VAT choice, while the row in the
    // product table gets a fixed "O" or "I" instead.
    QChar tex;
    bool byWeight = false;
    // Nothing holds a sale back for want of stock, so this can fall below zero until a delivery
    // arrives.
    double stock = 0;
    // Raised by sales and set to 0 by a purchase line; returns and adjustments leave it alone.
    // deliveryQty restocks from it.
    double soldSinceDelivery = 0;
    bool onOrder = false;  // waiting in the reorder list
};

struct Book {
    int no;
    QString code, name;
    QString type;  // bo_type, "1" to "6"
};

// A goods line before it is written.
struct Line {
    // Points into products_, which is complete before the first deal is written, so the address
    // stays valid.
    const Product* product;
    double qty, price;
    QChar vat;
    LineMoney money;
};

// Holds one run from the first master row to the last cash-book row. All its statements share tr_,
// and the methods must be called in the order run() uses, because each stage needs the keys, lists
// or rows the one before it left.
class Generator {
  public:
    Generator(db::Database& database, const Options& options)
        : db_(database), o_(options), rnd_(options.seed) {
        tr_.defaultDatabase = &db_;
        // Each query member has to be in this list, as this is where it gets its database and
        // transaction.
        for (db::Query* q :
             {&insHeaderGoods_, &insHeaderMoney_, &updGroupKey_, &insLine_, &insSettlement_,
              &insDiscount_, &insAdjustment_, &master_, &insCash_, &nextEntryKey_, &read_}) {
            q->database = &db_;
            q->transaction = &tr_;
        }
    }

    Counts run() {
        timer_.start();
        try {
            makeDays();
            writeMasters();
            prepareDealStatements();
            writeDeals();
            if (o_.cashBook) writeCashBook();
            // The last commitWhenDue may already have closed the transaction, hence the test.
            if (tr_.inTransaction()) tr_.commit();
        } catch (...) {
            if (tr_.inTransaction()) {
                try {
                    // A rollback that fails as well must not hide the first error, so its
                    // exception is swallowed and the original one goes on to the caller. Batches
                    // committed earlier stay in the database: a run that fails leaves a partly
                    // filled file.
                    tr_.rollback();
                } catch (...) {
                }
            }
            throw;
        }
        return c_;
    }

  private:
    // ---- calendar

    void makeDays() {
        // The position in dates_ is the day number used throughout: 0 is 2016-01-01 and 3652 is
        // 2025-12-31. The text form is made once here because each dated row binds it.
        const QDate first(2016, 1, 1), last(2025, 12, 31);
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            dates_.push_back(d);
            dateText_.push_back(d.toString(QStringLiteral("yyyy-MM-dd")));
        }
    }

    // How busy a day is: weekdays full, Saturday half, Sunday almost closed; December busy and
    // the summer holidays quiet; the shop grows by six percent a year.
    double dayWeight(const QDate& d) const {
        // Only the ratio between days matters, since spread() divides by the sum. A Saturday in
        // December 2018 weighs 0.45 x 1.2 x 1.06^2, about 0.61, against 1.0 for a weekday in March
        // 2016.
        const int dow = d.dayOfWeek();
        double w = dow <= 5 ? 1.0 : dow == 6 ? 0.45 : 0.04;
        static const double month[12] = {0.9,  0.85, 1.0, 1.0,  1.0, 1.0,
                                         0.95, 0.85, 1.0, 1.05, 1.1, 1.2};
        w *= month[d.month() - 1];
        w *= std::pow(1.06, d.year() - 2016);
        return w;
    }

    // Spreads total events over the days by their weights, exactly total in all.
    std::vector<int> spread(qint64 total) const {
        std::vector<double> cum(dates_.size());
        double sum = 0;
        for (size_t i = 0; i < dates_.size(); ++i) cum[i] = sum += dayWeight(dates_[i]);
        std::vector<int> out(dates_.size());
        qint64 before = 0;
        for (size_t i = 0; i < dates_.size(); ++i) {
            // Rounding the running total instead of each day keeps the error from piling up. Ten
            // events over three equal days reach 3.33, 6.67 and 10, which floor to 3, 6 and 10 and
            // give 3, 3 and 4. The 1e-9 saves a product that lands a hair below a whole number,
            // and whatever is still missing goes to the last day. No random draw is used.
            const qint64 upTo = qint64(std::floor(cum[i] / sum * double(total) + 1e-9));
            out[i] = int(upTo - before);
            before = upTo;
        }
        out.back() += int(total - before);
        return out;
    }

    // The floor keeps small files usable: at a scale of 0.01 the 2,000 customers would be 20, and
    // 24 are made. The pickers index into these lists, so none of them may come out empty.
    qint64 scaled(double fullSize, qint64 floor) const {
        return std::max<qint64>(floor, qint64(std::llround(fullSize * o_.scale)));
    }

    // ---- master data

    const QString& word(const QStringList& list) { return list[rnd_.below(int(list.size()))]; }

    QString person() { return word(kSurnames) + word(kGiven) + word(kGiven); }

    QString phone(const QString& area) {
        return QStringLiteral("%1-%2-%3")
            .arg(area)
            .arg(rnd_.range(200, 9999), 3, 10, QChar(u'0'))
            .arg(rnd_.range(0, 9999), 4, 10, QChar(u'0'));
    }

    // Runs one insert through the shared master_ query and sets its text only when the table
    // changes. Names and values are paired by position, so both lists must be in the same order.
    // With key given, the column keyName of the returning clause is read back into it. The
    // statement counts towards the next batch commit.
    void execMaster(const QString& sql, const QVariantList& values, const QStringList& names,
                    int* key = nullptr, const char* keyName = nullptr) {
        if (master_.sql() != sql) master_.setSql(sql);
        for (int i = 0; i < names.size(); ++i) master_.bind(names[i], values[i]);
        master_.execSql();
        ++c_.statements;
        if (key) *key = master_.fieldByName(QString::fromLatin1(keyName)).asInteger();
    }

    void writeMasters() {
        tr_.startTransaction();

        // Employees: the first is the administrator, the rest users with most rights.
        const int nEmployees = int(scaled(30, 3));
        // The position decides the rights: the first three employees get da_management, the first
        // five da_acount and the first eight da_view. At the smallest size of three, everyone
        // therefore has all of them.
        for (int i = 0; i < nEmployees; ++i) {
            Employee e;
            e.code = QStringLiteral("user%1").arg(i + 1, 2, 10, QChar(u'0'));
            e.name = person();
            const QString yes = QStringLiteral("Y");
            const QString noRight = QStringLiteral("N");
            // Everyone in service ("I"), a user account ("H"), approved.
            execMaster(
                QStringLiteral(
                    "insert into damdang (da_code, da_name, da_bimil, da_tel, da_hand, da_email, "
                    "da_inout, da_type, da_deal, da_acount, da_estimate, da_management, "
                    "da_report, da_edit, da_ins, da_view, da_belong, da_permission) values "
                    "(:code, :name, :bimil, :tel, :hand, :email, :inout, :type, :deal, :acount, "
                    ":estimate, :management, :report, :edit, :ins, :view, :belong, :permission) "
                    "returning da_no"),
                {e.code, e.name, QStringLiteral("pw%1").arg(i + 1), phone(QStringLiteral("02")),
                 phone(QStringLiteral("010")), e.code + QStringLiteral("@quorvan.co.kr"),
                 QStringLiteral("I"), i == 0 ? QStringLiteral("A") : QStringLiteral("U"), yes,
                 i < 5 ? yes : noRight, yes, i < 3 ? yes : noRight, yes, yes, yes,
                 i < 8 ? yes : noRight, QStringLiteral("H"), yes},
                {"code", "name", "bimil", "tel", "hand", "email", "inout", "type", "deal", "acount",
                 "estimate", "management", "report", "edit", "ins", "view", "belong", "permission"},
                &e.no, "DA_NO");
            employees_.push_back(e);
        }
        c_.employees = nEmployees;

        // Product groups, one per kind of goods group.
        std::vector<int> groupNo;
        // groupNo is filled in the order of kGroups, so groupNo[g.group] below finds the key the
        // database gave the group.
        for (int i = 0; i < kGroups.size(); ++i) {
            int no = 0;
            execMaster(
                QStringLiteral("insert into pr_bunryu (pb_code, pb_name) values (:code, :name) "
                               "returning pb_no"),
                {QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0')), kGroups[i]}, {"code", "name"},
                &no, "PB_NO");
            groupNo.push_back(no);
        }
        c_.productGroups = kGroups.size();

        // Products: a brand, a kind of goods and a model number; prices per grade.
        const int nProducts = int(scaled(5000, 40));
        for (int i = 0; i < nProducts; ++i) {
            const Goods& g = kGoods[size_t(rnd_.below(int(kGoods.size())))];
            Product p;
            p.code = QStringLiteral("%1").arg(100001 + i);
            p.name = text::ansiCut(QStringLiteral("%1 %2 %3")
                                       .arg(word(kBrands), QString::fromUtf8(g.name))
                                       .arg(rnd_.range(10, 999)),
                                   40);
            p.gukuk = QString::fromUtf8(g.gukuk);
            p.unit = QString::fromUtf8(g.unit);
            p.byWeight = g.byWeight;
            double out = rnd_.real(g.low, g.high);
            // Most prices are round; some keep odd won, as price lists copied from suppliers do.
            if (rnd_.chance(0.7))
                out = out >= 10000 ? floorTo(out, 100) : std::max(10.0, floorTo(out, 10));
            else
                out = std::max(1.0, std::floor(out));
            p.outPrice[0] = out;
            // Grades B to F as shares of the grade A price, cut to 10 won: an A price of 10,000
            // gives 9,700, 9,500, 9,300, 9,000 and 8,500. Very cheap goods stop at 10 won.
            static const double grade[5] = {0.97, 0.95, 0.93, 0.9, 0.85};
            for (int k = 0; k < 5; ++k)
                p.outPrice[k + 1] = std::max(10.0, floorTo(out * grade[k], 10));
            // The purchase price is at most 85 percent of the A price, the same share as grade F,
            // so no grade's list price lies below it.
            p.inPrice = std::max(1.0, floorTo(out * rnd_.real(0.6, 0.85), 10));
            p.tex = g.tex == 'T' ? QChar(u'T') : QChar(QLatin1Char(g.tex));
            const double opening =
                p.byWeight ? floorTo(rnd_.real(0, 300), 0.5) : rnd_.range(0, 200);
            // The opening stock is set without moveStock, so a product that starts below its
            // reorder point joins the reorder list only once something moves it.
            p.stock = opening;
            // The product's own VAT kind; taxable goods follow the customer's choice on a line.
            const QString tex =
                p.tex == u'T' ? (rnd_.chance(0.55) ? QStringLiteral("O") : QStringLiteral("I"))
                              : QString(p.tex);
            execMaster(
                QStringLiteral(
                    "insert into product (pr_code, pr_pummyung, pr_gukuk, pr_danwi, pr_inprice, "
                    "pr_outprice, pr_outprice_b, pr_outprice_c, pr_outprice_d, pr_outprice_e, "
                    "pr_outprice_f, pr_su, pr_baseprice, pr_nowsu, pr_safesu, pr_tex, pr_inout, "
                    "pr_memo, pr_pb_no) values (:code, :pummyung, :gukuk, :danwi, :inprice, "
                    ":outprice, :outprice_b, :outprice_c, :outprice_d, :outprice_e, :outprice_f, "
                    ":su, :baseprice, :nowsu, :safesu, :prtex, :prinout, :memo, :pb_no) "
                    "returning pr_no"),
                {p.code, p.name, p.gukuk, p.unit, p.inPrice, p.outPrice[0], p.outPrice[1],
                 p.outPrice[2], p.outPrice[3], p.outPrice[4], p.outPrice[5], opening, p.inPrice,
                 opening, double(rnd_.range(0, 50)), tex, QStringLiteral("I"), QString(),
                 groupNo[size_t(g.group)]},
                {"code", "pummyung", "gukuk", "danwi", "inprice", "outprice", "outprice_b",
                 "outprice_c", "outprice_d", "outprice_e", "outprice_f", "su", "baseprice", "nowsu",
                 "safesu", "prtex", "prinout", "memo", "pb_no"},
                &p.no, "PR_NO");
            products_.push_back(p);
        }
        c_.products = nProducts;
        // Popularity: a few products sell far more than the rest.
        for (size_t i = 0; i < products_.size(); ++i) byPopularity_.push_back(int(i));
        // The place in this shuffled list is the product's sales rank. pickProduct draws a rank
        // and looks the product up here, so popularity has nothing to do with the product's code.
        rnd_.shuffle(byPopularity_);

        // Books: cash, two bank accounts and the card sales account.
        const struct {
            const char* code;
            const char* name;
            const char* type;
            double opening;
        } books[] = {{"101", "현금", "1", 3000000},
                     {"201", "국민은행 123-45-6789", "2", 25000000},
                     {"202", "신한은행 110-234-567890", "2", 8000000},
                     {"301", "BC카드 매출", "3", 0}};
        // The order of the books is fixed: cashBox, mainBank, otherBank and cardAccount take
        // entries 0 to 3, and settlementBook weighs them by position. The opening amount is
        // written both as the opening and as the present balance, and writeCashBook starts from
        // the same figures for the cash box and the card account.
        for (const auto& b : books) {
            Book book;
            book.code = QString::fromUtf8(b.code);
            book.name = QString::fromUtf8(b.name);
            book.type = QString::fromUtf8(b.type);
            execMaster(
                QStringLiteral("insert into books (bo_code, bo_name, bo_type, bo_bgbalance, "
                               "bo_prbalance, bo_memo) values (:code, :name, :botype, :bgbalance, "
                               ":prbalance, :memo) returning bo_no"),
                {book.code, book.name, QString::fromUtf8(b.type), b.opening, b.opening, QString()},
                {"code", "name", "botype", "bgbalance", "prbalance", "memo"}, &book.no, "BO_NO");
            books_.push_back(book);
        }
        c_.books = books_.size();

        writeCustomers();
        tr_.commit();
    }

    void writeCustomers() {
        // Most customers were there before the ten years begin; the rest join along the way.
        // They are registered, and numbered, in the order they joined.
        const int n = int(scaled(2000, 24));
        std::vector<Customer> list(static_cast<size_t>(n));
        QSet<QString> names;
        for (int i = 0; i < n; ++i) {
            Customer& cu = list[size_t(i)];
            // Six in ten joined 1 to 2000 days before the first day. The others join on day 0 to
            // 3622, which leaves each of them at least 30 more days in which to trade.
            cu.since =
                rnd_.chance(0.6) ? -rnd_.range(1, 2000) : rnd_.below(int(dates_.size()) - 30);
            QString nick;
            // A name already taken first gets a branch added and is drawn anew if that is taken
            // too. The word lists give 30 x 20 x 15 = 9,000 plain names and seven branch forms of
            // each, plenty for the 2,000 customers of a full-size file; the loop needs free names
            // to be left in order to end.
            do {
                nick = word(kFirst) + word(kSecond) + word(kTrade);
                if (names.contains(nick)) nick += u' ' + word(kBranches);
            } while (names.contains(nick));
            names.insert(nick);
            cu.nick = nick;
            // 'O' is a customer sold to, 'I' a supplier and 'M' both, as the split into sellers_
            // and buyers_ below shows.
            const int kind = rnd_.weighted({70, 20, 10});
            cu.gubun = QChar(kind == 0 ? u'O' : kind == 1 ? u'I' : u'M');
            cu.grade = QChar(u'A' + rnd_.weighted({60, 15, 10, 7, 5, 3}));
            const int tax = rnd_.weighted({55, 43, 2});
            cu.tax = QChar(tax == 0 ? u'O' : tax == 1 ? u'I' : u'Z');
            cu.employee = rnd_.chance(0.9) ? rnd_.below(int(employees_.size())) : -1;
        }
        // A stable sort keeps customers of the same day in the order they were drawn, so the
        // result does not depend on how the library sorts. The code written below is the place in
        // this order, "000001" for the earliest.
        std::stable_sort(list.begin(), list.end(),
                         [](const Customer& a, const Customer& b) { return a.since < b.since; });

        const QString sql = QStringLiteral(
            "insert into customer (cu_code, cu_name, cu_nick, cu_da_no, cu_bo_no, cu_daepyo, "
            "cu_saupcode, cu_cpost, cu_cadd1, cu_cadd2, cu_tel1, cu_fax, cu_cudamdang, "
            "cu_handphon, "
            "cu_email, cu_class, cu_tax, cu_gubun, cu_won, cu_nowwon, cu_safewon, cu_inout, "
            "cu_date, "
            "cu_memo) values (:code, :name, :nick, :da_no, :bo_no, :daepyo, :saupcode, :cpost, "
            ":cadd1, :cadd2, :tel1, :fax, :cudamdang, :handphon, :email, :clas, :cutax, :gubun, "
            ":won, :nowwon, :safewon, :inout, :date, :memo) returning cu_no");
        const QStringList columns = {"code",      "name",     "nick",    "da_no", "bo_no", "daepyo",
                                     "saupcode",  "cpost",    "cadd1",   "cadd2", "tel1",  "fax",
                                     "cudamdang", "handphon", "email",   "clas",  "cutax", "gubun",
                                     "won",       "nowwon",   "safewon", "inout", "date",  "memo"};
        for (int i = 0; i < n; ++i) {
            Customer& cu = list[size_t(i)];
            cu.code = QStringLiteral("%1").arg(i + 1, 6, 10, QChar(u'0'));
            // An opening balance for the older customers: receivables for sales customers,
            // payables (negative) for suppliers.
            double won = 0;
            if (cu.since < 0 && rnd_.chance(0.5)) {
                won = floorTo(rnd_.real(100000, 8000000), 1000);
                if (cu.gubun == u'I') won = -won;
            }
            // The same amount goes to the opening and the present balance of the row. From here on
            // this copy is moved by writeDeal, which never reads the database's figure back.
            cu.balance = won;
            const QString area = QStringLiteral("0%1").arg(rnd_.range(2, 64));
            const QString name = rnd_.chance(0.35) ? QStringLiteral("(주)") + cu.nick : cu.nick;
            const QDate joined =
                cu.since < 0 ? dates_.front().addDays(cu.since) : dates_[size_t(cu.since)];
            execMaster(
                sql,
                {cu.code,
                 text::ansiCut(name, 40),
                 text::ansiCut(cu.nick, 40),
                 cu.employee < 0 ? 0 : employees_[size_t(cu.employee)].no,
                 0,
                 person(),
                 QStringLiteral("%1-%2-%3")
                     .arg(rnd_.range(101, 899))
                     .arg(rnd_.range(1, 99), 2, 10, QChar(u'0'))
                     .arg(rnd_.range(1, 99999), 5, 10, QChar(u'0')),
                 QStringLiteral("%1").arg(rnd_.range(1000, 63999), 5, 10, QChar(u'0')),
                 QStringLiteral("%1 %2 %3")
                     .arg(word(kCities), word(kRoads))
                     .arg(rnd_.range(1, 480)),
                 rnd_.chance(0.5) ? QStringLiteral("%1층").arg(rnd_.range(1, 12)) : QString(),
                 phone(area),
                 phone(area),
                 person(),
                 phone(QStringLiteral("010")),
                 QStringLiteral("order%1@example.co.kr").arg(i + 1),
                 QString(cu.grade),
                 QString(cu.tax),
                 QString(cu.gubun),
                 won,
                 won,
                 0.0,
                 rnd_.chance(0.04) ? QStringLiteral("O") : QStringLiteral("I"),
                 joined.toString(QStringLiteral("yyyy-MM-dd")),
                 QString()},
                columns, &cu.no, "CU_NO");
            customers_.push_back(cu);
        }
        // customers_ is in joining order, so both lists come out sorted by since, which the
        // counters in writeDeals rely on. A customer of kind 'M' enters both.
        for (size_t i = 0; i < customers_.size(); ++i) {
            if (customers_[i].gubun != u'I') sellers_.push_back(int(i));
            if (customers_[i].gubun != u'O') buyers_.push_back(int(i));
        }
        c_.customers = n;
    }

    // ---- deals

    static QString goodsHeaderSql() {
        return QStringLiteral(
            "insert into maechul_sum (cs_date, cs_cu_no, cs_da_no, cs_detail, cs_salesum, "
            "cs_gbcode_first, cs_memo, cs_maech, cs_myung, cs_tax, cs_cucode, cs_cunick, "
            "cs_dacode, "
            "cs_daname) values (:date, :cu_no, :da_no, :detail, :salesum, :gbcode_first, :memo, "
            ":maech, :myungcheck, :taxcheck, :cucode, :cunick, :dacode, :daname) returning cs_no");
    }

    // Sets each text once; the deals then only bind new values. The two header statements differ
    // in cs_myung and cs_tax, which the money headers do not write, and insertHeader tells them
    // apart for that reason. Customer and employee parameters have the same names in all the deal
    // inserts, so that bindCopies serves each of them.
    void prepareDealStatements() {
        insHeaderGoods_.setSql(goodsHeaderSql());
        insHeaderMoney_.setSql(QStringLiteral(
            "insert into maechul_sum (cs_date, cs_cu_no, cs_da_no, cs_detail, cs_salesum, "
            "cs_gbcode_first, cs_memo, cs_maech, cs_cucode, cs_cunick, cs_dacode, cs_daname) "
            "values "
            "(:date, :cu_no, :da_no, :detail, :salesum, :gbcode_first, :memo, :maech, :cucode, "
            ":cunick, :dacode, :daname) returning cs_no"));
        updGroupKey_.setSql(
            QStringLiteral("update maechul_sum set cs_maech = :maech where cs_no = :no"));
        insLine_.setSql(QStringLiteral(
            "insert into maechul (ch_date, ch_cu_no, ch_pr_no, ch_pr_code, ch_pr_pummyung, "
            "ch_pr_gukuk, ch_pr_danwi, ch_da_no, ch_salesu, ch_saledan, ch_salegum, ch_salevat, "
            "ch_salesum, ch_vat, ch_gbcode_first, ch_gbcode_last, ch_dno, ch_maech, ch_cucode, "
            "ch_cunick, ch_dacode, ch_daname) values (:date, :cu_no, :pr_no, :pr_code, "
            ":pr_pummyung, "
            ":pr_gukuk, :pr_danwi, :da_no, :salesu, :saledan, :salegum, :salevat, :salesum, :vat, "
            ":gbcode_first, :gbcode_last, :dno, :maech, :cucode, :cunick, :dacode, :daname)"));
        insSettlement_.setSql(QStringLiteral(
            "insert into sugum (su_date, su_cu_no, su_da_no, su_won, su_gbcode_first, su_gmcode, "
            "su_bo_no, su_bocode, su_boname, su_dno, su_maech, su_cucode, su_cunick, su_dacode, "
            "su_daname) values (:date, :cu_no, :da_no, :won, :gbcode_first, :gmcode, :bo_no, "
            ":bocode, "
            ":boname, :dno, :maech, :cucode, :cunick, :dacode, :daname)"));
        insDiscount_.setSql(QStringLiteral(
            "insert into sugum (su_date, su_cu_no, su_da_no, su_won, su_gbcode_first, "
            "su_gbcode_last, "
            "su_gmcode, su_dno, su_maech, su_cucode, su_cunick, su_dacode, su_daname) values "
            "(:date, "
            ":cu_no, :da_no, :won, :gbcode_first, :gbcode_last, :gmcode, :dno, :maech, :cucode, "
            ":cunick, :dacode, :daname)"));
        insAdjustment_.setSql(QStringLiteral(
            "insert into product_edit (pe_date, pe_pr_no, pe_su, pe_memo, pe_pr_code, "
            "pe_pr_pummyung, "
            "pe_pr_gukuk, pe_pr_danwi) values (:date, :pr_no, :su, :memo, :pr_code, :pr_pummyung, "
            ":pr_gukuk, :pr_danwi)"));
    }

    // Mix of events, chosen so that at full size about 300,000 goods headers, 1.2 million goods
    // lines and 400,000 settlement and discount rows come out.
    static constexpr double kSaleSide = 0.75;
    // The share of events that carry goods: 495,000 x 0.606 is 299,970, the 300,000 goods headers
    // aimed at. The remaining events are settlements, discounts or both without goods.
    static constexpr double kGoodsShare = 0.606;
    static constexpr double kFullEvents = 495000;
    static constexpr double kFullAdjustments = 20000;

    void writeDeals() {
        const std::vector<int> events = spread(scaled(kFullEvents, 40));
        const std::vector<int> adjustments = spread(scaled(kFullAdjustments, 4));
        size_t sellersOpen = 0, buyersOpen = 0;
        int year = 0;
        // The days must run forward: the balances, the stock and the reorder list that a deal
        // consults are what the earlier deals left. Each day's adjustments follow its deals.
        for (size_t day = 0; day < dates_.size(); ++day) {
            if (dates_[day].year() != year) {
                year = dates_[day].year();
                report(QStringLiteral("%1 ...").arg(year));
            }
            // sellersOpen counts the customers at the front of sellers_ who have joined by this
            // day. As the list is sorted by since, the counter only moves on and the list is
            // walked once over the whole run.
            while (sellersOpen < sellers_.size() &&
                   customers_[size_t(sellers_[sellersOpen])].since <= int(day))
                ++sellersOpen;
            while (buyersOpen < buyers_.size() &&
                   customers_[size_t(buyers_[buyersOpen])].since <= int(day))
                ++buyersOpen;
            for (int e = 0; e < events[day]; ++e) {
                const bool sale = rnd_.chance(kSaleSide);
                // While nobody on that side has joined yet, the first customer of the list is
                // used, because pickCustomer needs at least one to choose from.
                writeDeal(day, sale, std::max<size_t>(1, sale ? sellersOpen : buyersOpen));
                commitWhenDue();
            }
            for (int a = 0; a < adjustments[day]; ++a) {
                writeAdjustment(day);
                commitWhenDue();
            }
        }
    }

    // Called after a whole deal, adjustment or cash-book day, so a header is not committed without
    // its rows. A batch can therefore run past commitEvery by the statements of the last unit.
    void commitWhenDue() {
        if (c_.statements - statementsAtCommit_ < o_.commitEvery) return;
        tr_.commit();
        statementsAtCommit_ = c_.statements;
    }

    void report(const QString& what) {
        if (!o_.progress) return;
        o_.progress(QStringLiteral("%1  %2 s: %3 headers, %4 goods lines, %5 money rows")
                        .arg(what)
                        .arg(double(timer_.elapsed()) / 1000.0, 0, 'f', 1)
                        .arg(c_.headers)
                        .arg(c_.goodsLines)
                        .arg(c_.moneyRows));
    }

    // Raising the draw to the power 2.5 pulls it to the front: the first tenth of the ranking gets
    // about 40 percent of the picks, as 0.1^(1/2.5) is 0.398. The reference leads into products_,
    // so stock changes made through it last.
    Product& pickProduct() {
        return products_[size_t(byPopularity_[size_t(rnd_.skewed(int(products_.size()), 2.5))])];
    }

    double saleQty(const Product& p) {
        // 0.5 to 40.0 in tenths, halved one time in five. A half of 12.3 is 6.15, so at most two
        // decimals arise, within the three that lineMoney works out exactly.
        if (p.byWeight) return rnd_.range(5, 400) / 10.0 * (rnd_.chance(0.2) ? 0.5 : 1.0);
        return rnd_.weighted({30, 25, 15, 12, 10, 8}) == 0 ? rnd_.range(1, 3)
                                                           : rnd_.range(1, 4) * rnd_.range(1, 5);
    }

    // Stock below which a product goes on the reorder list.
    static double reorderPoint(const Product& p) { return p.byWeight ? 20 : 10; }

    // The flag keeps a product from being queued twice: it is set here when the stock first falls
    // below the reorder point and cleared when a purchase takes the product. qty is signed,
    // negative for goods going out.
    void moveStock(Product& p, double qty) {
        p.stock += qty;
        if (p.stock < reorderPoint(p) && !p.onOrder) {
            p.onOrder = true;
            reorder_.push_back(&p);
        }
    }

    // A delivery replaces what sold since the last one and brings the stock back above the
    // reorder point, in whole packs.
    static double deliveryQty(const Product& p) {
        // With 4 pieces in stock and 37 sold since the last delivery, need is 37 + 10 - 4 = 43,
        // which makes five packs of ten and a new stock of 54. A well-stocked product has a
        // negative need and still gets one pack, so a purchase line has a positive quantity.
        const double pack = p.byWeight ? 5 : 10;
        const double need = p.soldSinceDelivery + reorderPoint(p) - p.stock;
        return std::max(pack, std::ceil(need / pack) * pack);
    }

    // Goods lines of one header. Sales take the popular products most; purchases restock the
    // products of the reorder list, oldest first.
    std::vector<Line> makeLines(const Customer& cu, QChar kind) {
        // Sales have 1 to 8 lines, leaning to few, and purchases 1 to 9 evenly. Returns have 1 to
        // 3; the product of two draws stays below a third in about 70 percent of cases, so most
        // returns have a single line.
        int n;
        if (kind == u'A')
            n = 1 + int(8 * std::pow(rnd_.unit(), 1.3));
        else if (kind == u'B')
            n = 1 + rnd_.below(9);
        else
            n = 1 + int(3 * rnd_.unit() * rnd_.unit());
        std::vector<Line> lines;
        for (int i = 0; i < n; ++i) {
            Product* chosen;
            // With nothing waiting for reorder, a purchase falls back to a popular product like
            // the other kinds.
            if (kind == u'B' && !reorder_.empty()) {
                chosen = reorder_.front();
                reorder_.pop_front();
            } else {
                chosen = &pickProduct();
            }
            Product& p = *chosen;
            Line l{&p, 0, 0, QChar(), {}};
            const bool sale = kind == u'A' || kind == u'D';
            if (kind == u'A') {
                l.qty = saleQty(p);
                p.soldSinceDelivery += l.qty;
            } else if (kind == u'B') {
                // deliveryQty reads soldSinceDelivery and the stock, so the reset has to come
                // after it. Clearing onOrder lets a later shortage queue the product again.
                l.qty = deliveryQty(p);
                p.soldSinceDelivery = 0;
                p.onOrder = false;
            } else {
                // Returns, from customers as well as to suppliers, have negative quantities, and
                // their money turns negative with them.
                l.qty = -(p.byWeight ? rnd_.range(5, 50) / 10.0 : rnd_.range(1, 4));
            }
            if (sale) {
                // The grade letter is the index: 'A' takes outPrice[0] and 'F' outPrice[5]. One
                // line in twenty gets five percent off, cut to 10 won, and this applies to sales
                // returns too.
                l.price = p.outPrice[cu.grade.unicode() - u'A'];
                if (rnd_.chance(0.05)) l.price = std::max(1.0, floorTo(l.price * 0.95, 10));
            } else {
                l.price = p.inPrice;
            }
            // Taxable goods follow the customer's choice, and a customer with 'Z' pays no VAT even
            // on those. The other goods keep their own letter.
            l.vat = p.tex == u'T' ? cu.tax : p.tex;
            l.money = lineMoney(l.qty, l.price, l.vat);
            // The quantity already has a sign, and sales-side lines turn it round: a sale of 3
            // moves the stock by -3, a customer's return of -2 by +2, a purchase of 50 by +50, and
            // a return to the supplier of -2 by -2.
            moveStock(p, (kind == u'B' || kind == u'C') ? l.qty : -l.qty);
            lines.push_back(l);
        }
        return lines;
    }

    QString employeeCode(const Customer& cu) const {
        return cu.employee < 0 ? QString() : employees_[size_t(cu.employee)].code;
    }
    QString employeeName(const Customer& cu) const {
        return cu.employee < 0 ? QString() : employees_[size_t(cu.employee)].name;
    }
    int employeeNo(const Customer& cu) const {
        return cu.employee < 0 ? 0 : employees_[size_t(cu.employee)].no;
    }

    static QString summary(const QString& first, size_t n) {
        // One article stands alone; with more, the first is followed by the number of the others,
        // so three lines give the first name and " 외 2".
        return n > 1 ? first + QStringLiteral(" 외 ") + QString::number(n - 1) : first;
    }

    // The customer's balance moves as the database moves it: up by sales, returns out,
    // payments and payment discounts, down by the rest.
    static double balanceSign(QChar kind) {
        // The sign is applied to a total that has a sign itself. A sales return 'D' comes in
        // negative and so lowers the balance, and a purchase return 'C' raises it. A sale of
        // 50,000 followed by a collection 'E' of 50,000 ends where it began, and so does a
        // purchase followed by its payment 'F'.
        switch (kind.unicode()) {
            case u'A':
            case u'D':
            case u'F':
            case u'H':
                return 1;
            default:
                return -1;
        }
    }

    // Deal rows store the codes and names next to the keys, so they are bound together here. A
    // customer without an employee gets 0 and empty texts.
    void bindCopies(db::Query& q, const Customer& cu) {
        q.bind(QStringLiteral("cu_no"), cu.no);
        q.bind(QStringLiteral("da_no"), employeeNo(cu));
        q.bind(QStringLiteral("cucode"), cu.code);
        q.bind(QStringLiteral("cunick"), cu.nick);
        q.bind(QStringLiteral("dacode"), employeeCode(cu));
        q.bind(QStringLiteral("daname"), employeeName(cu));
    }

    // Returns the new header's cs_no, which the caller needs for its rows and for the group key.
    // maech is empty for the first header of a deal.
    int insertHeader(db::Query& q, size_t day, const Customer& cu, QChar kind,
                     const QString& detail, double total, const QString& maech) {
        q.bind(QStringLiteral("date"), dateText_[day]);
        bindCopies(q, cu);
        q.bind(QStringLiteral("detail"), detail);
        q.bind(QStringLiteral("salesum"), total);
        q.bind(QStringLiteral("gbcode_first"), QString(kind));
        q.bind(QStringLiteral("memo"), rnd_.chance(0.08) ? word(kDealMemos) : QString());
        q.bind(QStringLiteral("maech"), maech);
        // The query's address tells which statement this is: the money header has no parameters
        // for these two marks. Both are "N" on the last 30 days, and no draw is taken there
        // because old is tested first.
        if (&q == &insHeaderGoods_) {
            // Statements and invoices issued for most deals older than a few weeks.
            const bool old = day + 30 < dates_.size();
            q.bind(QStringLiteral("myungcheck"),
                   old && rnd_.chance(0.7) ? QStringLiteral("Y") : QStringLiteral("N"));
            q.bind(QStringLiteral("taxcheck"),
                   old && rnd_.chance(0.6) ? QStringLiteral("Y") : QStringLiteral("N"));
        }
        q.execSql();
        ++c_.statements;
        ++c_.headers;
        return q.fieldByName(QStringLiteral("cs_no")).asInteger();
    }

    // The first header of a deal of two or three parts gets the group key made from its own
    // number; the later headers and every row are written with it.
    QString setGroupKey(size_t day, int firstHeader) {
        // Header 1234 of 2016-03-02 gives "2016-03-021234". The number is not known until the
        // header has been inserted, hence the separate update.
        const QString maech = dateText_[day] + QString::number(firstHeader);
        updGroupKey_.bind(QStringLiteral("maech"), maech);
        updGroupKey_.bind(QStringLiteral("no"), firstHeader);
        updGroupKey_.execSql();
        ++c_.statements;
        ++c_.groupKeys;
        return maech;
    }

    // One row to be written to sugum. A settlement row has a book and kind 0, a discount row a
    // null book and a kind; writeMoneyPart reads the one that goes with the header's letter.
    struct MoneyRow {
        const Book* book;  // settlement rows
        int discountKind;  // discount rows: 1 to 3
        double won;
    };

    // Books a settlement goes through: collections in cash, by transfer or by card; payments
    // in cash or by transfer.
    const Book* settlementBook(bool collection) {
        // The weights follow the order of books_: cash, main bank, other bank, card. The list for
        // payments stops after three, which keeps them off the card account.
        if (collection) return &books_[size_t(rnd_.weighted({25, 30, 25, 20}))];
        return &books_[size_t(rnd_.weighted({30, 40, 30}))];
    }

    // The rows add up to amount: 100,000 split at 0.35 becomes 35,000 in cash and 65,000 through
    // one of the two banks. The cash part is at most 60 percent, so the transfer part stays above
    // zero.
    std::vector<MoneyRow> settlementRows(bool collection, double amount) {
        if (amount >= 20000 && rnd_.chance(0.12)) {
            // Part in cash, the rest by transfer.
            const double cash = std::max(1000.0, floorTo(amount * rnd_.real(0.2, 0.6), 1000));
            return {{&books_[0], 0, cash}, {&books_[size_t(1 + rnd_.below(2))], 0, amount - cash}};
        }
        return {{settlementBook(collection), 0, amount}};
    }

    std::vector<MoneyRow> discountRows(double amount) {
        const int n = rnd_.weighted({80, 15, 5}) + 1;
        std::vector<MoneyRow> rows;
        for (int i = 0; i < n; ++i) {
            // Each row but the last takes an nth of what is left, cut to 10 won, and the last
            // takes the remainder. 5,005 in three rows gives 1,660, 1,110 and 2,235. The minimum
            // of 100 won can use up a small amount early, and the break then ends the list.
            const double won = i + 1 < n ? std::max(100.0, floorTo(amount / n, 10)) : amount;
            amount -= won;
            rows.push_back({nullptr, rnd_.weighted({60, 25, 15}) + 1, won});
            if (amount <= 0) break;
        }
        return rows;
    }

    // What a settlement pays: the open balance in part or whole, or an advance when nothing is
    // open.
    double settlementAmount(double open) {
        // open has been turned to the deal's side, so a positive value is what remains to be paid
        // there. 80,000 at a draw of 0.5 pays 40,000; an open amount of 10,000 or less leads to an
        // advance instead.
        if (open > 10000) return std::max(1000.0, floorTo(open * rnd_.real(0.3, 1.0), 1000));
        return floorTo(rnd_.real(50000, 500000), 1000);
    }

    double discountAmount(double open) {
        // The usual discount is the odd end of the open amount, below 10,000 won: 1,234,567 open
        // gives 4,567. With less than 100 won of it, or in three cases out of ten, a free amount
        // in steps of 10 won is drawn.
        const double odd = std::fmod(std::max(0.0, open), 10000.0);
        if (odd >= 100 && rnd_.chance(0.7)) return std::floor(odd);
        return floorTo(rnd_.real(1000, 50000), 10);
    }

    // One of the first `trading` customers of a side; long-standing customers trade most.
    Customer& pickCustomer(bool sale, size_t trading) {
        // trading must be between 1 and the size of the pool. The power 1.8 gives the
        // longest-standing tenth of them about 28 percent of the deals.
        const std::vector<int>& pool = sale ? sellers_ : buyers_;
        return customers_[size_t(pool[size_t(rnd_.skewed(int(trading), 1.8))])];
    }

    // The parts are drawn before anything is written, so that parts tells whether the deal needs a
    // group key. Goods, settlement and discount are then written in this order, each moving
    // cu.balance, because the discount, and a settlement without goods, take their amount from the
    // balance as it stands by then. A null goodsKind means a deal without goods.
    void writeDeal(size_t day, bool sale, size_t trading) {
        // The parts of the deal.
        QChar goodsKind;
        bool settlement = false, discount = false;
        if (rnd_.chance(kGoodsShare)) {
            // 0.70 / 0.75 makes sales 70 percent of all goods deals once the sale side's share of
            // 75 percent is counted in. Returns, 'D' and 'C', go on to get neither settlement nor
            // discount.
            goodsKind =
                sale ? (rnd_.chance(0.70 / 0.75) ? u'A' : u'D') : (rnd_.chance(0.88) ? u'B' : u'C');
            if (goodsKind == u'A' || goodsKind == u'B') {
                settlement = rnd_.chance(0.45);
                discount = rnd_.chance(0.06);
            }
        } else if (rnd_.chance(0.92)) {
            settlement = true;
            discount = rnd_.chance(0.08);
        } else {
            discount = true;
        }
        // The open amount from the business's side: what the customer owes on a sale deal,
        // what the business owes on a purchase deal.
        const double sideSign = sale ? 1 : -1;
        // For a settlement on its own, up to ten more customers are tried until one has over
        // 10,000 open on this side. If none has, the last one stays and settlementAmount makes the
        // payment an advance.
        Customer* picked = &pickCustomer(sale, trading);
        // A settlement on its own comes from someone with something open.
        for (int tries = 0;
             goodsKind.isNull() && settlement && tries < 10 && sideSign * picked->balance <= 10000;
             ++tries)
            picked = &pickCustomer(sale, trading);
        Customer& cu = *picked;
        const int parts = int(!goodsKind.isNull()) + int(settlement) + int(discount);
        QString maech;  // a new deal has no key until its first header is written
        double goodsTotal = 0;

        if (!goodsKind.isNull()) {
            const std::vector<Line> lines = makeLines(cu, goodsKind);
            for (const Line& l : lines) goodsTotal += l.money.total;
            const int no =
                insertHeader(insHeaderGoods_, day, cu, goodsKind,
                             summary(lines.front().product->name, lines.size()), goodsTotal, maech);
            // A deal of one part keeps the empty key. With more parts, the key must be set before
            // the lines are written, since they carry it.
            if (parts > 1) maech = setGroupKey(day, no);
            for (const Line& l : lines) writeLine(day, cu, goodsKind, l, no, maech);
            cu.balance += balanceSign(goodsKind) * goodsTotal;
            ++c_.goodsHeaders;
        }
        if (settlement) {
            const QChar kind = sale ? u'E' : u'F';
            double amount;
            // Goods with a settlement are a sale or a purchase, whose totals are positive, so the
            // other branch serves settlements without goods. Seven in ten pay the deal in full,
            // the rest 30 to 90 percent of it in whole thousands.
            if (goodsTotal > 0)
                amount = rnd_.chance(0.7)
                             ? goodsTotal
                             : std::max(1000.0, floorTo(goodsTotal * rnd_.real(0.3, 0.9), 1000));
            else
                amount = settlementAmount(sideSign * cu.balance);
            const std::vector<MoneyRow> rows = settlementRows(sale, amount);
            writeMoneyPart(day, cu, kind, rows, summary(rows.front().book->name, rows.size()),
                           parts > 1, maech);
        }
        if (discount) {
            const QChar kind = sale ? u'G' : u'H';
            const std::vector<MoneyRow> rows = discountRows(discountAmount(sideSign * cu.balance));
            writeMoneyPart(day, cu, kind, rows,
                           summary(kDiscountNames[rows.front().discountKind - 1], rows.size()),
                           parts > 1, maech);
        }
    }

    // header ties the line to its maechul_sum row. The product's code, name, size and unit are
    // written into the line beside its key, so the line can be read without the product table.
    void writeLine(size_t day, const Customer& cu, QChar kind, const Line& l, int header,
                   const QString& maech) {
        db::Query& q = insLine_;
        q.bind(QStringLiteral("date"), dateText_[day]);
        bindCopies(q, cu);
        q.bind(QStringLiteral("pr_no"), l.product->no);
        q.bind(QStringLiteral("pr_code"), l.product->code);
        q.bind(QStringLiteral("pr_pummyung"), l.product->name);
        q.bind(QStringLiteral("pr_gukuk"), l.product->gukuk);
        q.bind(QStringLiteral("pr_danwi"), l.product->unit);
        q.bind(QStringLiteral("salesu"), l.qty);
        q.bind(QStringLiteral("saledan"), l.price);
        q.bind(QStringLiteral("salegum"), l.money.supply);
        q.bind(QStringLiteral("salevat"), l.money.vat);
        q.bind(QStringLiteral("salesum"), l.money.total);
        q.bind(QStringLiteral("vat"), QString(l.vat));
        q.bind(QStringLiteral("gbcode_first"), QString(kind));
        q.bind(QStringLiteral("gbcode_last"), QStringLiteral("1"));
        q.bind(QStringLiteral("dno"), header);
        q.bind(QStringLiteral("maech"), maech);
        q.execSql();
        ++c_.statements;
        ++c_.goodsLines;
    }

    // maech is taken by reference: a settlement without goods that starts a grouped deal sets it
    // here, and the discount that follows finds it filled. With goods before it, the key is
    // already there.
    void writeMoneyPart(size_t day, Customer& cu, QChar kind, const std::vector<MoneyRow>& rows,
                        const QString& detail, bool grouped, QString& maech) {
        double total = 0;
        // The header's total is summed from the rows rather than passed in, so header, rows and
        // the customer's balance agree however the amount was split.
        for (const MoneyRow& r : rows) total += r.won;
        const int no = insertHeader(insHeaderMoney_, day, cu, kind, detail, total, maech);
        // Without goods lines, the settlement header is the first of a grouped deal.
        if (grouped && maech.isEmpty()) maech = setGroupKey(day, no);
        const bool settlement = kind == u'E' || kind == u'F';
        db::Query& q = settlement ? insSettlement_ : insDiscount_;
        // Indexed by the distance from 'E', so a 'G' row takes the third entry, 4. kind must lie
        // between 'E' and 'H'.
        static const int gmcode[4] = {1, 3, 4, 2};  // E, F, G, H
        for (const MoneyRow& r : rows) {
            q.bind(QStringLiteral("date"), dateText_[day]);
            bindCopies(q, cu);
            q.bind(QStringLiteral("won"), r.won);
            q.bind(QStringLiteral("gbcode_first"), QString(kind));
            q.bind(QStringLiteral("gmcode"), gmcode[kind.unicode() - u'E']);
            if (settlement) {
                q.bind(QStringLiteral("bo_no"), r.book->no);
                q.bind(QStringLiteral("bocode"), r.book->code);
                q.bind(QStringLiteral("boname"), r.book->name);
            } else {
                q.bind(QStringLiteral("gbcode_last"), QString::number(r.discountKind));
            }
            q.bind(QStringLiteral("dno"), no);
            q.bind(QStringLiteral("maech"), maech);
            q.execSql();
            ++c_.statements;
            ++c_.moneyRows;
        }
        cu.balance += balanceSign(kind) * total;
    }

    void writeAdjustment(size_t day) {
        Product& p = pickProduct();
        const int why = rnd_.below(int(kAdjustMemos.size()));
        double qty;
        if (why == 0)  // a stock count finds more or less than the books say
            qty = p.byWeight ? rnd_.range(-100, 100) / 10.0 : rnd_.range(-10, 10);
        else if (why == 5)
            qty = rnd_.range(1, 20);
        else
            qty = -(p.byWeight ? rnd_.range(1, 30) / 10.0 : rnd_.range(1, 5));
        // A stock count can come out at no difference; it is written as 1 so that each adjustment
        // changes something.
        if (qty == 0) qty = 1;
        db::Query& q = insAdjustment_;
        q.bind(QStringLiteral("date"), dateText_[day]);
        q.bind(QStringLiteral("pr_no"), p.no);
        q.bind(QStringLiteral("su"), qty);
        q.bind(QStringLiteral("memo"), kAdjustMemos[why]);
        q.bind(QStringLiteral("pr_code"), p.code);
        q.bind(QStringLiteral("pr_pummyung"), p.name);
        q.bind(QStringLiteral("pr_gukuk"), p.gukuk);
        q.bind(QStringLiteral("pr_danwi"), p.unit);
        q.execSql();
        // The move in memory follows the insert and may put the product on the reorder list for a
        // coming purchase.
        moveStock(p, qty);
        ++c_.statements;
        ++c_.stockAdjustments;
    }

    // ---- the cash book

    // A cash-book item and the lines it is used for.
    struct CashItem {
        const char* code;
        const char* name;
        double defaultWon;  // ac_won, the amount the item picker proposes
        // Both 0 for an item whose amount writeCashBook works out itself, such as rent, salaries
        // or the card fee; itemLine is not used for those.
        double low, high;   // a line's amount when the item is used day to day
        const char* memos;  // the memos its lines carry, separated by '|'
        int no = 0;
    };

    // A line of an entry: an item line, or a transfer to another book.
    struct CashLine {
        // Set for an item line and null for a transfer; writeEntry decides by it whether one row
        // or two are written. The pointer leads into cashItems_.
        const CashItem* item;  // nullptr for a transfer
        const Book* linked;    // the other book of a transfer
        double won;
        QString jukyo;
    };

    // The keys are filled in by writeCashBook before the first entry is written. Lines keep
    // pointers to these items, so the list must not grow once entries are being made.
    std::vector<CashItem> cashItems_ = {
        // what the cash box pays day to day
        {"1001", "식대", 0, 6000, 80000, "점심 식대|야근 식대|회의 다과|직원 간식"},
        {"1002", "교통비", 0, 1500, 40000, "택시비|버스 교통비|출장 교통비|주차비"},
        {"1003", "택배비", 0, 3000, 45000, "택배 발송|퀵서비스|화물 운임|등기 우편"},
        {"1004", "소모품비", 0, 2000, 150000, "사무용품 구입|청소용품|전구 교체|복사용지"},
        {"1005", "차량유지비", 0, 20000, 120000, "주유|세차|엔진오일 교환|통행료"},
        {"1006", "접대비", 0, 30000, 400000, "거래처 식사|명절 선물|경조사비"},
        {"1007", "복리후생비", 0, 10000, 200000, "회식|생일 선물|음료 구입"},
        // what the bank pays each month
        {"2001", "임차료", 2500000, 0, 0, "월분 임차료"},
        {"2002", "급여", 0, 0, 0, "월분 급여"},
        {"2003", "사회보험료", 0, 0, 0, "월분 4대보험"},
        {"2004", "전기요금", 0, 150000, 600000, "월분 전기요금"},
        {"2005", "통신비", 88000, 70000, 180000, "월분 전화 인터넷"},
        {"2006", "수도광열비", 0, 30000, 250000, "월분 수도 가스"},
        {"2007", "세금과공과", 0, 0, 0, "부가가치세 납부"},
        {"2008", "카드수수료", 0, 0, 0, "카드 가맹점 수수료"},
        // income
        {"3001", "이자수익", 0, 0, 0, "예금 이자"},
        {"3002", "잡이익", 0, 5000, 300000, "고철 매각|폐지 매각|보험금 수령|환불"},
    };
    const CashItem& cashItem(const char* code) const {
        // A code that is not in the list gives the first item, not an error, so a new code has to
        // be added to cashItems_ as well.
        for (const CashItem& i : cashItems_)
            if (qstrcmp(i.code, code) == 0) return i;
        return cashItems_.front();
    }

    // The cash box's, the card account's and the banks' books, as the masters made them.
    const Book& cashBox() const { return books_[0]; }
    const Book& mainBank() const { return books_[1]; }
    const Book& otherBank() const { return books_[2]; }
    const Book& cardAccount() const { return books_[3]; }

    // One entry as the cash-book entry dialog writes it: one row per item line and two per
    // transfer (the working book's first), all under one key from GE_SUGUM_SKEY and with the
    // working book as the book that wrote them; the rows go through the sugum triggers, which
    // move the books' present balances.
    void writeEntry(size_t day, const Book& book, bool income, const std::vector<CashLine>& lines) {
        // One generator step per entry, not per row: the rows of an entry belong together through
        // the number read here.
        nextEntryKey_.execSql();
        const int key = nextEntryKey_.field(0).asInteger();
        ++c_.statements;
        for (const CashLine& l : lines) {
            // own is the book whose money moves and other its counterpart in a transfer. write_no
            // takes the working book in both rows of a transfer, whichever side own is.
            const auto row = [&](const Book& own, const QString& kind, const Book* other) {
                db::Query& q = insCash_;
                q.bind(QStringLiteral("date"), dateText_[day]);
                q.bind(QStringLiteral("won"), l.won);
                q.bind(QStringLiteral("gbcode_first"), kind);
                q.bind(QStringLiteral("jukyo"), l.jukyo);
                q.bind(QStringLiteral("gmcode"), l.item ? l.item->no : 0);
                q.bind(QStringLiteral("bo_no"), own.no);
                q.bind(QStringLiteral("bocode"), own.code);
                q.bind(QStringLiteral("boname"), own.name);
                q.bind(QStringLiteral("lbo_no"), other ? other->no : 0);
                q.bind(QStringLiteral("lbocode"), other ? other->code : QString());
                q.bind(QStringLiteral("lboname"), other ? other->name : QString());
                // An item line has no other book, and its type is bound as NULL where the
                // neighbouring columns get 0 or an empty text.
                q.bind(QStringLiteral("lbotype"), other ? QVariant(other->type) : QVariant());
                q.bind(QStringLiteral("skey"), key);
                q.bind(QStringLiteral("write_no"), book.no);
                q.execSql();
                ++c_.statements;
                ++c_.cashBookRows;
            };
            if (l.item) {
                row(book, income ? QStringLiteral("I") : QStringLiteral("J"), nullptr);
            } else {
                // 'K' is the side that receives and 'L' the side that pays. A deposit from the
                // cash box writes 'L' on the cash box naming the bank and 'K' on the bank naming
                // the cash box, both with the same amount.
                row(book, income ? QStringLiteral("K") : QStringLiteral("L"), l.linked);
                row(*l.linked, income ? QStringLiteral("L") : QStringLiteral("K"), &book);
            }
        }
        ++c_.cashBookEntries;
    }

    // What the deals of each day moved in a book: collections in, payments out.
    std::vector<double> dealMovesPerDay(const Book& book) {
        // The deals must have been written first. A day with 30,000 collected and 12,000 paid
        // gives 18,000; days without rows stay 0, and dates outside the calendar are left out.
        // Other kinds of rows count as 0.
        std::vector<double> out(dates_.size());
        read_.setSql(
            QStringLiteral("select su_date, sum(case when su_gbcode_first = 'E' then su_won "
                           "when su_gbcode_first = 'F' then -su_won else 0 end) from sugum "
                           "where su_bo_no = :bo_no group by su_date"));
        read_.bind(QStringLiteral("bo_no"), book.no);
        read_.open();
        for (; !read_.eof(); read_.next()) {
            const QDate d = QDate::fromString(read_.field(0).asString(), Qt::ISODate);
            const qint64 i = dates_.front().daysTo(d);
            if (i >= 0 && i < qint64(out.size())) out[size_t(i)] = read_.field(1).asFloat();
        }
        read_.close();
        return out;
    }

    // An amount between low and high, rounded as people pay: to 100 won, to 1,000 from 10,000.
    static double roundPaid(double x) { return x >= 10000 ? floorTo(x, 1000) : floorTo(x, 100); }

    // Draws the amount first and then one of the memos, so both depend on the order of the calls.
    // A draw of 23,450 becomes 23,000 and one of 6,480 becomes 6,400.
    CashLine itemLine(Random& rnd, const CashItem& item) {
        const QStringList memos = QString::fromUtf8(item.memos).split(u'|');
        return {&item, nullptr, roundPaid(rnd.real(item.low, item.high)),
                memos[rnd.below(int(memos.size()))]};
    }

    void writeCashBook() {
        // A stream of its own: the deals above are the same with or without the cash book.
        Random rnd(o_.seed * 0x9E3779B97F4A7C15ULL + 0x63617368ULL);
        report(QStringLiteral("cash book ..."));
        // The last batch commit of the deals may have left no transaction open.
        if (!tr_.inTransaction()) tr_.startTransaction();
        for (CashItem& item : cashItems_) {
            execMaster(
                QStringLiteral("insert into acount (ac_code, ac_gwamok, ac_won) values "
                               "(:code, :gwamok, :won) returning ac_no"),
                {QString::fromLatin1(item.code), QString::fromUtf8(item.name), item.defaultWon},
                {"code", "gwamok", "won"}, &item.no, "AC_NO");
            ++c_.cashBookItems;
        }
        insCash_.setSql(QStringLiteral(
            "insert into sugum (su_date, su_won, su_gbcode_first, su_jukyo, su_gmcode, su_bo_no, "
            "su_bocode, su_boname, su_lbo_no, su_lbocode, su_lboname, su_lbotype, su_skey, "
            "su_write_no) values (:date, :won, :gbcode_first, :jukyo, :gmcode, :bo_no, :bocode, "
            ":boname, :lbo_no, :lbocode, :lboname, :lbotype, :skey, :write_no)"));
        nextEntryKey_.setSql(QStringLiteral("select gen_id(ge_sugum_skey, 1) from rdb$database"));

        const std::vector<double> cashDeals = dealMovesPerDay(cashBox());
        const std::vector<double> cardDeals = dealMovesPerDay(cardAccount());
        // The cash box keeps a float; the rest goes to the bank, and the other bank refills it.
        double cash = 3000000, card = 0;
        // These follow the cash box by hand, without reading the book's balance back. The gap
        // between the upper limit and the amount kept means that a deposit is not needed again the
        // next day.
        const double keep = 2000000, depositAbove = 4000000, refillBelow = 500000;
        // The order matches the weights {30, 20, 18, 14, 10, 3, 5} used below, so meals come up
        // most and entertainment least.
        const CashItem* daily[] = {&cashItem("1001"), &cashItem("1002"), &cashItem("1003"),
                                   &cashItem("1004"), &cashItem("1005"), &cashItem("1006"),
                                   &cashItem("1007")};
        // Monthly pay: each employee a salary of their own, raised each January.
        std::vector<double> salary;
        for (size_t e = 0; e < employees_.size(); ++e)
            salary.push_back(floorTo(rnd.real(2200000, 4800000), 10000));
        // Each holds the month in which its payment was last made, as year x 12 + month. 0 matches
        // no month, so the first due day of 2016 counts.
        int rentMonth = 0, payMonth = 0, insuranceMonth = 0, billMonth = 0, vatMonth = 0,
            interestMonth = 0, year = 2016;
        const auto monthOf = [&](size_t day) {
            return dates_[day].year() * 12 + dates_[day].month();
        };
        // Once a month, on the given day or the first working day after it.
        const auto due = [&](size_t day, int dayOfMonth, int& done) {
            // If the 10th is a Saturday, the 10th and 11th are refused, Monday the 12th is
            // accepted and recorded, and later days of the month find done already set. The latest
            // day asked for is the 25th, which leaves a weekday in each month. A call that returns
            // true uses the month up, so each payment needs a variable of its own.
            if (dates_[day].dayOfWeek() > 5 || dates_[day].day() < dayOfMonth ||
                done == monthOf(day))
                return false;
            done = monthOf(day);
            return true;
        };
        const auto monthText = [&](size_t day) {
            return QStringLiteral("%1월").arg(dates_[day].month());
        };

        for (size_t day = 0; day < dates_.size(); ++day) {
            const QDate& d = dates_[day];
            if (d.year() != year) {
                year = d.year();
                // A salary of 2,500,000 becomes 2,575,000 and is cut to 2,570,000. The raise comes
                // before January's insurance and pay are worked out.
                for (double& s : salary) s = floorTo(s * 1.03, 10000);
            }
            const int dow = d.dayOfWeek();
            // The deals' cash and card money is counted first, so the decisions on deposits and
            // refills below see the day's takings.
            cash += cashDeals[day];
            card += cardDeals[day];

            // The day's small expenses out of the cash box, a few lines to an entry, and now
            // and then some income.
            const double busy = (dow <= 5   ? 1.0
                                 : dow == 6 ? 0.4
                                            : 0.05) *
                                std::pow(1.04, d.year() - 2016) * 4.0 * o_.scale;
            // The whole part of busy is certain and the fraction is a chance: at full size a
            // Saturday in 2016 has 1.6, so one entry and a second one in six cases out of ten.
            const int entries = int(busy) + int(rnd.chance(busy - std::floor(busy)));
            for (int e = 0; e < entries; ++e) {
                std::vector<CashLine> lines;
                const int n = rnd.weighted({70, 20, 10}) + 1;
                for (int i = 0; i < n; ++i)
                    lines.push_back(
                        itemLine(rnd, *daily[size_t(rnd.weighted({30, 20, 18, 14, 10, 3, 5}))]));
                for (const CashLine& l : lines) cash -= l.won;
                writeEntry(day, cashBox(), false, lines);
            }
            // At most one such entry on a weekday, with a chance of 60 percent at full size that
            // shrinks with the scale and is capped at 1.
            if (dow <= 5 && rnd.chance(std::min(1.0, 0.6 * o_.scale))) {
                const CashLine l = itemLine(rnd, cashItem("3002"));
                cash += l.won;
                writeEntry(day, cashBox(), true, {l});
            }

            if (dow <= 5) {
                // The cash box: the surplus to the bank, a refill from the other bank.
                if (cash > depositAbove) {
                    // 4,321,000 in the box gives a deposit of 2,320,000 and leaves 2,001,000, the
                    // float plus the odd part below 10,000.
                    const double won = floorTo(cash - keep, 10000);
                    cash -= won;
                    writeEntry(day, cashBox(), false,
                               {{nullptr, &mainBank(), won, QStringLiteral("현금 입금")}});
                } else if (cash < refillBelow) {
                    // With 450,000 left, the missing 1,550,000 is cut to 1,500,000 and 100,000 is
                    // added, so the box ends at 2,050,000 and not below its float. The bank is the
                    // working book here and the cash box the linked one.
                    const double won = floorTo(keep - cash, 100000) + 100000;
                    cash += won;
                    writeEntry(day, otherBank(), false,
                               {{nullptr, &cashBox(), won, QStringLiteral("시재금 인출")}});
                }
                // The card sales reach the bank twice a week, less the card company's fee.
                if ((dow == 2 || dow == 5) && card > 0) {
                    // Fee and transfer are two lines of one entry and add up to card: 1,000,000
                    // gives a fee of 21,000 and 979,000 for the bank. The account is then empty,
                    // which is why card goes back to 0.
                    const double fee = std::max(10.0, std::round(card * 0.021));
                    writeEntry(
                        day, cardAccount(), false,
                        {{&cashItem("2008"), nullptr, fee, QStringLiteral("카드 가맹점 수수료")},
                         {nullptr, &mainBank(), card - fee, QStringLiteral("카드 매출 입금")}});
                    card = 0;
                }
            }

            // The bank's month: rent, bills, salaries and their insurance, VAT each quarter,
            // interest each quarter.
            const double grow = std::pow(1.03, d.year() - 2016);
            // Rent grows three percent a year, cut to 10,000 won: 2,500,000 in 2016 and, from
            // 2,652,250, 2,650,000 in 2018.
            if (due(day, 1, rentMonth))
                writeEntry(day, mainBank(), false,
                           {{&cashItem("2001"), nullptr, floorTo(2500000 * grow, 10000),
                             monthText(day) + QStringLiteral("분 임차료")}});
            if (due(day, 10, insuranceMonth)) {
                double total = 0;
                for (double s : salary) total += s;
                // The insurance is 9.4 percent of the salaries as they stand in this month, cut to
                // 10 won, and is booked as one line for all employees.
                writeEntry(day, mainBank(), false,
                           {{&cashItem("2003"), nullptr, floorTo(total * 0.094, 10),
                             monthText(day) + QStringLiteral("분 4대보험")}});
            }
            if (due(day, 20, billMonth)) {
                std::vector<CashLine> bills;
                for (const char* code : {"2004", "2005", "2006"}) {
                    CashLine l = itemLine(rnd, cashItem(code));
                    // itemLine supplies an amount and a general memo; the amount is raised with
                    // the year and the memo replaced by one that names the month and the item. The
                    // three bills make one entry.
                    l.won = floorTo(l.won * grow, 10);
                    l.jukyo = monthText(day) + QStringLiteral("분 ") + l.item->name;
                    bills.push_back(l);
                }
                writeEntry(day, mainBank(), false, bills);
            }
            if (due(day, 25, payMonth)) {
                // One entry with a line per employee, so a full-size month has 30 salary rows
                // under one key.
                std::vector<CashLine> pay;
                for (size_t e = 0; e < employees_.size(); ++e)
                    pay.push_back(
                        {&cashItem("2002"), nullptr, salary[e],
                         monthText(day) + QStringLiteral("분 급여 ") + employees_[e].name});
                writeEntry(day, mainBank(), false, pay);
            }
            // January, April, July and October. The month is tested before due(), because due()
            // records the month as done as soon as it returns true.
            if (d.month() % 3 == 1 && due(day, 25, vatMonth))
                writeEntry(
                    day, mainBank(), false,
                    {{&cashItem("2007"), nullptr, floorTo(rnd.real(2000000, 8000000) * grow, 10),
                      QStringLiteral("부가가치세 납부")}});
            // March, June, September and December. One due() covers both banks, each of which gets
            // an entry of its own.
            if (d.month() % 3 == 0 && due(day, 21, interestMonth))
                for (const Book* b : {&mainBank(), &otherBank()})
                    writeEntry(day, *b, true,
                               {{&cashItem("3001"), nullptr, floorTo(rnd.real(3000, 90000), 1),
                                 QStringLiteral("예금 이자")}});
            // Tested once a day, after all the entries of that day.
            commitWhenDue();
        }
        report(QStringLiteral("cash book: %1 entries, %2 rows")
                   .arg(c_.cashBookEntries)
                   .arg(c_.cashBookRows));
    }

    db::Database& db_;
    Options o_;
    Random rnd_;
    db::Transaction tr_;
    db::Query master_, insHeaderGoods_, insHeaderMoney_, updGroupKey_, insLine_, insSettlement_,
        insDiscount_, insAdjustment_, insCash_, nextEntryKey_, read_;
    QElapsedTimer timer_;
    Counts c_;
    // The value of c_.statements at the last batch commit; the difference between the two is the
    // size of the open batch.
    qint64 statementsAtCommit_ = 0;

    // dates_ and dateText_ run in parallel, and their index is the day number.
    std::vector<QDate> dates_;
    std::vector<QString> dateText_;
    std::vector<Employee> employees_;
    // Grows in writeMasters alone. reorder_ and the lines being written hold pointers into it,
    // which a later insertion could leave dangling.
    std::vector<Product> products_;
    std::vector<int> byPopularity_;
    // Products waiting for a purchase, oldest first. onOrder sees to it that a product stands here
    // once at most.
    std::deque<Product*> reorder_;
    // Complete before the deals start; money rows and cash-book lines point into it, and the
    // positions have fixed meanings.
    std::vector<Book> books_;
    std::vector<Customer> customers_;
    std::vector<int> sellers_, buyers_;  // indexes of customers by side, in joining order
};

}  // namespace

Counts fill(db::Database& database, const Options& options) {
    Generator g(database, options);
    Counts c = g.run();
    if (options.estimates) {
        // Only the figures this part adds are taken over, because c already holds the Generator's
        // counts. run() has committed by now, so the new transaction finds the masters and deals.
        const Counts e = addEstimates(database, options);
        c.estimates = e.estimates;
        c.estimateLines = e.estimateLines;
        c.orders = e.orders;
        c.orderLines = e.orderLines;
    }
    if (options.paperInvoices) {
        const Counts e = addPaperInvoices(database, options);
        c.taxInvoices = e.taxInvoices;
        c.taxInvoiceLines = e.taxInvoiceLines;
        c.exemptInvoices = e.exemptInvoices;
        c.exemptInvoiceLines = e.exemptInvoiceLines;
    }
    return c;
}

// Writes one invoice per customer and month for each side, with the VAT-exempt lines on an invoice
// of their own, all from the goods lines in the database. It draws no random numbers, so the
// result depends on those rows alone.
Counts addPaperInvoices(db::Database& database, const Options& o) {
    Counts c;
    db::Transaction tr;
    tr.defaultDatabase = &database;
    tr.startTransaction();
    struct Party {
        QString saup, name, captain, add1, add2, uptae, jongmok;
    };
    QHash<int, Party> parties;
    for (const db::Row& r :
         db::rows(tr, QStringLiteral("select cu_no, cu_saupcode, cu_name, cu_daepyo, cu_cadd1, "
                                     "cu_cadd2, cu_uptae, cu_jongmok from customer")))
        parties.insert(
            int(r.integer("cu_no")),
            {r.text("cu_saupcode").trimmed(), r.text("cu_name"), r.text("cu_daepyo"),
             r.text("cu_cadd1"), r.text("cu_cadd2"), r.text("cu_uptae"), r.text("cu_jongmok")});
    const std::optional<db::Row> span = db::firstRow(
        tr, QStringLiteral("select min(ch_date) as a, max(ch_date) as b from maechul"));
    const QDate first = span ? QDate::fromString(span->text("a").trimmed(), Qt::ISODate) : QDate();
    const QDate last = span ? QDate::fromString(span->text("b").trimmed(), Qt::ISODate) : QDate();
    // Without goods lines there is no first or last date; the transaction is closed and the counts
    // stay at 0.
    if (!first.isValid() || !last.isValid()) {
        tr.commit();
        return c;
    }
    // Makes a statement tied to tr. Each is set up once before the loop and reused for all the
    // months, across the commits between them.
    auto query = [&](const QString& sql) {
        auto q = std::make_unique<db::Query>();
        q->database = &database;
        q->transaction = &tr;
        q->setSql(sql);
        return q;
    };
    // :sum stands for the total and for the uncollected amount alike, so the invoice starts out
    // wholly unpaid.
    auto insTex = query(QStringLiteral(
        "insert into tex (te_date, te_bun1, te_bun2, te_yc, te_gubun, te_salegum, te_salevat, "
        "te_salesum, te_saup, te_name, te_captain, te_add1, te_add2, te_uptae, te_jongmok, "
        "te_return, te_money, te_moneycheck, te_bill, te_uncollect, te_method) values (:date, "
        ":bun1, :bun2, :yc, :gubun, :gum, :vat, :sum, :saup, :name, :captain, :add1, :add2, "
        ":uptae, :jongmok, 'OK', 0, 0, 0, :sum, 'P') returning te_no"));
    // The exempt invoice has no columns for supply and VAT, which is why :gum and :vat are bound
    // below for tax invoices only.
    auto insBil = query(QStringLiteral(
        "insert into bil (bi_date, bi_bun1, bi_bun2, bi_yc, bi_gubun, bi_salesum, bi_saup, "
        "bi_name, bi_captain, bi_add1, bi_add2, bi_uptae, bi_jongmok, bi_return, bi_money, "
        "bi_moneycheck, bi_bill, bi_uncollect, bi_method) values (:date, :bun1, :bun2, :yc, "
        ":gubun, :sum, :saup, :name, :captain, :add1, :add2, :uptae, :jongmok, 'OK', 0, 0, 0, "
        ":sum, 'P') returning bi_no"));
    auto insTexLine = query(QStringLiteral(
        "insert into texdetail (de_date, de_product, de_gukuk, de_su, de_dan, de_salegum, "
        "de_salevat, de_salesum, de_wol, de_il, de_dno) values (:date, :product, :gukuk, :su, "
        ":dan, :gum, :vat, :sum, :wol, :il, :dno)"));
    auto insBilLine = query(QStringLiteral(
        "insert into bildetail (bd_date, bd_product, bd_gukuk, bd_su, bd_dan, bd_salesum, bd_wol, "
        "bd_il, bd_dno) values (:date, :product, :gukuk, :su, :dan, :sum, :wol, :il, :dno)"));
    auto mark = query(QStringLiteral("update maechul_sum set cs_tax = 'Y' where cs_no = :no"));
    // One row per month holds the last number given out; matching on sc_bun1 makes a month that is
    // already there be overwritten, not added again.
    auto counter =
        query(QStringLiteral("update or insert into serial_count (sc_bun1, sc_bun2) values (:bun1, "
                             ":bun2) matching (sc_bun1)"));
    struct L {
        QString date, product, gukuk;
        double su, dan, gum, vat, sum;
        // The number of the deal's header, needed to mark that header as invoiced.
        int deal;
    };
    qint64 sinceCommit = 0;
    // Goes from the first of one month to the first of the next. The end is found by stepping on a
    // month and back a day, which handles leap years: 2016-02-01 leads to 2016-02-29, and bun1 is
    // "1602".
    for (QDate month(first.year(), first.month(), 1); month <= last; month = month.addMonths(1)) {
        const QDate end = month.addMonths(1).addDays(-1);
        const QString date = end.toString(QStringLiteral("yyyy-MM-dd"));
        const QString bun1 = end.toString(QStringLiteral("yyMM"));
        // Per customer, in customer order: sales tax, sales exempt, purchase tax, purchase exempt.
        std::map<std::tuple<int, bool, bool>, std::vector<L>> groups;
        for (const db::Row& r : db::rows(
                 tr,
                 QStringLiteral("select ch_cu_no, ch_date, ch_gbcode_first, ch_vat, "
                                "ch_pr_pummyung, ch_pr_gukuk, ch_salesu, ch_saledan, ch_salegum, "
                                "ch_salevat, ch_salesum, ch_dno from maechul where ch_date between "
                                ":a and :b and ch_cu_no > 0 order by ch_date, ch_no"),
                 {{QStringLiteral("a"), month.toString(QStringLiteral("yyyy-MM-dd"))},
                  {QStringLiteral("b"), date}})) {
            const QString side = r.text("ch_gbcode_first").trimmed();
            const QString vat = r.text("ch_vat").trimmed();
            // indexOf finds an empty text at position 0, so an empty letter has to be ruled out
            // separately. The same goes for the VAT letter in the next test.
            if (side.isEmpty() || QStringLiteral("ABCD").indexOf(side) < 0) continue;
            // Lines with any other VAT letter, such as the 'E' of used goods, go on no invoice.
            // 'Z' lines go on the tax invoice and 'N' lines on the exempt one.
            if (vat.isEmpty() || QStringLiteral("IOZN").indexOf(vat) < 0) continue;
            const bool purchase = side == u"B" || side == u"C";
            groups[{int(r.integer("ch_cu_no")), purchase, vat == u"N"}].push_back(
                {r.text("ch_date").trimmed(), r.text("ch_pr_pummyung"), r.text("ch_pr_gukuk"),
                 r.number("ch_salesu"), r.number("ch_saledan"), r.number("ch_salegum"),
                 r.number("ch_salevat"), r.number("ch_salesum"), int(r.integer("ch_dno"))});
        }
        // Starts anew each month and runs on through tax and exempt, sales and purchase invoices
        // alike, so year-month and number together name one invoice.
        int number = 0;
        // A deal with both taxed and exempt lines turns up in two groups; the set keeps its header
        // from being updated twice in the month.
        QSet<int> marked;
        for (const auto& [key, lines] : groups) {
            const auto& [cu, purchase, exempt] = key;
            // A customer number without a customer row gives an empty party, and the invoice is
            // then written with blank details.
            const Party party = parties.value(cu);
            double gum = 0, vat = 0, sum = 0;
            for (const L& l : lines) {
                gum += l.gum;
                vat += l.vat;
                sum += l.sum;
            }
            db::Query& h = exempt ? *insBil : *insTex;
            h.bind(QStringLiteral("date"), date);
            h.bind(QStringLiteral("bun1"), bun1);
            h.bind(QStringLiteral("bun2"), QStringLiteral("%1").arg(++number, 4, 10, QChar(u'0')));
            h.bind(QStringLiteral("yc"), purchase ? QStringLiteral("c") : QStringLiteral("y"));
            h.bind(QStringLiteral("gubun"),
                   purchase ? QStringLiteral("매입") : QStringLiteral("매출"));
            if (!exempt) {
                h.bind(QStringLiteral("gum"), gum);
                h.bind(QStringLiteral("vat"), vat);
            }
            // A tax invoice is totalled from supply and VAT, so its three figures agree; an exempt
            // one takes the lines' totals. Returns are negative and reduce both.
            h.bind(QStringLiteral("sum"), exempt ? sum : gum + vat);
            h.bind(QStringLiteral("saup"), party.saup);
            h.bind(QStringLiteral("name"), party.name);
            h.bind(QStringLiteral("captain"), party.captain);
            h.bind(QStringLiteral("add1"), party.add1);
            h.bind(QStringLiteral("add2"), party.add2);
            h.bind(QStringLiteral("uptae"), party.uptae);
            h.bind(QStringLiteral("jongmok"), party.jongmok);
            h.execSql();
            const int no = int(h.field(0).asInt64());
            // The entry forms' rule: the lines as they are while four fit, else one summary line
            // dated with the invoice.
            std::vector<L> written;
            if (lines.size() <= 4) {
                written = lines;
            } else {
                const L& l1 = lines.front();
                // Seven lines become the first product's name with " 외6", no quantity or price,
                // and the summed amounts. Cutting the name to 14 leaves six characters for the
                // suffix within the 20 that are written. The deal number 0 is not used, as the
                // marking below goes through the original lines.
                written.push_back(
                    {date, l1.product.left(14) + QStringLiteral(" 외%1").arg(lines.size() - 1),
                     l1.gukuk, 0, 0, gum, vat, sum, 0});
            }
            db::Query& d = exempt ? *insBilLine : *insTexLine;
            for (const L& l : written) {
                d.bind(QStringLiteral("date"), date);
                d.bind(QStringLiteral("product"), l.product.left(20));
                d.bind(QStringLiteral("gukuk"), l.gukuk.left(15));
                d.bind(QStringLiteral("su"), l.su);
                d.bind(QStringLiteral("dan"), l.dan);
                if (!exempt) {
                    d.bind(QStringLiteral("gum"), l.gum);
                    d.bind(QStringLiteral("vat"), l.vat);
                }
                d.bind(QStringLiteral("sum"), exempt ? l.sum : l.gum + l.vat);
                // Month and day of the goods line itself, not of the invoice: "2016-03-05" gives
                // "03" and "05".
                d.bind(QStringLiteral("wol"), l.date.mid(5, 2));
                d.bind(QStringLiteral("il"), l.date.mid(8, 2));
                d.bind(QStringLiteral("dno"), no);
                d.execSql();
            }
            (exempt ? c.exemptInvoices : c.taxInvoices) += 1;
            (exempt ? c.exemptInvoiceLines : c.taxInvoiceLines) += qint64(written.size());
            // Goes through lines and not written, since a summary line no longer knows the deals
            // behind it.
            for (const L& l : lines) {
                if (marked.contains(l.deal)) continue;
                marked.insert(l.deal);
                mark->bind(QStringLiteral("no"), l.deal);
                mark->execSql();
            }
            sinceCommit += qint64(written.size()) + 1;
        }
        if (number > 0) {
            counter->bind(QStringLiteral("bun1"), bun1);
            counter->bind(QStringLiteral("bun2"),
                          QStringLiteral("%1").arg(number, 4, 10, QChar(u'0')));
            counter->execSql();
        }
        c.statements += sinceCommit;
        // Tested between months, so the invoices of a month, the marks on its deals and its
        // counter row are committed together.
        if (sinceCommit >= o.commitEvery) {
            tr.commit();
            tr.startTransaction();
            sinceCommit = 0;
        }
        if (o.progress && month.month() == 12)
            o.progress(QStringLiteral("paper invoices %1: %2 tax, %3 exempt")
                           .arg(month.year())
                           .arg(c.taxInvoices)
                           .arg(c.exemptInvoices));
    }
    tr.commit();
    return c;
}

// Writes estimates and purchase orders for each customer and year, with their lines, from the
// customers, products and employees in the database. It commits on its own and can therefore be
// added to a file whose masters are already there.
Counts addEstimates(db::Database& database, const Options& o) {
    Counts c;
    // A stream of its own: everything written before is the same with or without these.
    Random rnd(o.seed * 0x9E3779B97F4A7C15ULL + 0x657374ULL);
    db::Transaction tr;
    tr.defaultDatabase = &database;
    tr.startTransaction();
    struct Party {
        int no;
        QString code, nick;
        bool supplier;
    };
    struct Item {
        int no;
        QString code, name, gukuk, danwi;
        double price;
        QString vat;
    };
    struct Person {
        int no;
        QString code, name, hand;
    };
    std::vector<Party> parties;
    std::vector<Item> items;
    std::vector<Person> people;
    // The order by matters here and in the next two reads: the draws pick by position, so the same
    // seed gives the same documents only if the lists come in the same order.
    for (const db::Row& r : db::rows(tr, QStringLiteral("select cu_no, cu_code, cu_nick, cu_gubun "
                                                        "from customer order by cu_no")))
        parties.push_back({int(r.integer("cu_no")), r.text("cu_code"), r.text("cu_nick"),
                           r.text("cu_gubun").trimmed() == u"I"});
    for (const db::Row& r :
         db::rows(tr, QStringLiteral("select pr_no, pr_code, pr_pummyung, pr_gukuk, pr_danwi, "
                                     "pr_outprice, pr_tex from product order by pr_no")))
        items.push_back({int(r.integer("pr_no")), r.text("pr_code"), r.text("pr_pummyung"),
                         r.text("pr_gukuk"), r.text("pr_danwi"), r.number("pr_outprice"),
                         r.text("pr_tex").trimmed()});
    for (const db::Row& r : db::rows(tr, QStringLiteral("select da_no, da_code, da_name, da_hand "
                                                        "from damdang order by da_no")))
        people.push_back(
            {int(r.integer("da_no")), r.text("da_code"), r.text("da_name"), r.text("da_hand")});
    // Without customers or products nothing can be drawn, so the counts stay 0. Missing employees
    // are allowed for below.
    if (parties.empty() || items.empty()) {
        tr.commit();
        return c;
    }
    const char16_t* kinds[] = {u"견적서", u"수주서", u"납품서", u"청구서", u"납품및청구서"};
    qint64 sinceCommit = 0;
    for (int year = 2016; year <= 2025; ++year) {
        for (const Party& party : parties) {
            // The index drawn is the number of documents, 0 to 4, on average 1.2 a year: about
            // 24,000 documents for 2,000 customers over ten years.
            const int docs = rnd.weighted({0.35, 0.3, 0.2, 0.1, 0.05});
            for (int k = 0; k < docs; ++k) {
                // A supplier gets orders only, and no draw is taken for it because the flag is
                // tested first. Others get an order about one time in seven.
                const bool order = party.supplier || rnd.chance(0.15);
                const QDate day =
                    QDate(year, 1, 1).addDays(rnd.below(QDate(year, 1, 1).daysInYear()));
                const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
                const QString delivery =
                    day.addDays(rnd.range(3, 30)).toString(QStringLiteral("yyyy-MM-dd"));
                // With no employees the pointer is null, and the header gets 0 and empty texts for
                // the person.
                const Person* person =
                    people.empty() ? nullptr : &people[size_t(rnd.below(int(people.size())))];
                // 1 to 30 lines, leaning towards few.
                const int n = 1 + rnd.skewed(30, 1.6);
                // How much of it a deal took: none, the first lines, or all.
                const int taken = rnd.chance(0.65) ? 0 : rnd.chance(0.5) ? n : rnd.range(1, n);
                const QString nab =
                    day.addDays(rnd.range(1, 20)).toString(QStringLiteral("yyyy-MM-dd"));
                struct L {
                    const Item* item;
                    double su, dan, gum, vat, sum;
                };
                std::vector<L> lines;
                double total = 0;
                for (int i = 0; i < n; ++i) {
                    const Item& it = items[size_t(rnd.skewed(int(items.size()), 2.0))];
                    const double su = rnd.range(1, 50);
                    // The price is rounded to the nearest 10 won and is at least 100: 1,234
                    // becomes 1,230 and 40 becomes 100.
                    const double dan = std::max(100.0, std::round(it.price / 10.0) * 10.0);
                    const double p = su * dan;
                    double gum, vat, sum;
                    // 3 x 1,230 is 3,690. With "O" the VAT of 369 comes on top, for a total of
                    // 4,059; with "I" the supply is 3,355 and the VAT the remaining 335. An empty
                    // letter is worked out as "I" and is written as "I" on the line as well.
                    if (it.vat == u"O") {
                        gum = p;
                        vat = std::round(p / 10);
                        sum = gum + vat;
                    } else if (it.vat == u"I" || it.vat.isEmpty()) {
                        sum = p;
                        gum = std::round(p * 10 / 11);
                        vat = sum - gum;
                    } else {
                        gum = sum = p;
                        vat = 0;
                    }
                    total += sum;
                    lines.push_back({&it, su, dan, gum, vat, sum});
                }
                // With five lines of which two were taken, the document gets "M", its first two
                // lines "Y" and a date, and the other three "N" and no date. The partial draw can
                // also hit n, which makes the document "Y".
                const QString state = taken == 0   ? QStringLiteral("N")
                                      : taken == n ? QStringLiteral("Y")
                                                   : QStringLiteral("M");
                // The parameters that both header statements share.
                db::Params h{{QStringLiteral("date"), date},
                             {QStringLiteral("cu_no"), party.no},
                             {QStringLiteral("susin"), party.nick},
                             {QStringLiteral("da_no"), person ? person->no : 0},
                             {QStringLiteral("damdang"), person ? person->name : QString()},
                             {QStringLiteral("handphon"), person ? person->hand : QString()},
                             {QStringLiteral("gum"), total},
                             {QStringLiteral("msg1"), QStringLiteral("항상 감사드립니다.")},
                             {QStringLiteral("delivery"), delivery},
                             {QStringLiteral("cucode"), party.code},
                             {QStringLiteral("dacode"), person ? person->code : QString()},
                             {QStringLiteral("state"), state}};
                int no;
                if (order) {
                    no = int(db::insertReturning(
                                 tr,
                                 QStringLiteral(
                                     "insert into balju (ba_date, ba_cu_no, ba_susin, ba_da_no, "
                                     "ba_damdang, ba_handphon, ba_gum, ba_msg1, ba_delivery, "
                                     "ba_cucode, ba_dacode, ba_state) values (:date, :cu_no, "
                                     ":susin, :da_no, :damdang, :handphon, :gum, :msg1, "
                                     ":delivery, :cucode, :dacode, :state) returning ba_no"),
                                 h)
                                 .field(0)
                                 .asInt64());
                    ++c.orders;
                } else {
                    // The order's statement has no :kind, so it is added for the estimate alone.
                    h << db::Param{
                        QStringLiteral("kind"),
                        QString::fromUtf16(kinds[rnd.weighted({0.6, 0.15, 0.1, 0.1, 0.05})])};
                    no = int(db::insertReturning(
                                 tr,
                                 QStringLiteral(
                                     "insert into estimate (es_date, es_cu_no, es_susin, es_da_no, "
                                     "es_damdang, es_handphon, es_gum, es_msg1, es_delivery, "
                                     "es_cucode, es_dacode, es_state, es_kb_gubun, es_enddate, "
                                     "es_condition) values (:date, :cu_no, :susin, :da_no, "
                                     ":damdang, :handphon, :gum, :msg1, :delivery, :cucode, "
                                     ":dacode, :state, :kind, '발행일로부터 30일', '현금') "
                                     "returning es_no"),
                                 h)
                                 .field(0)
                                 .asInt64());
                    ++c.estimates;
                }
                const QString t = order ? QStringLiteral("ba_detail") : QStringLiteral("es_detail");
                const QString p = order ? QStringLiteral("bad_") : QStringLiteral("ed_");
                QString sql = QStringLiteral(
                    "insert into {t} ({p}dno, {p}date, {p}pr_no, {p}prcode, {p}pummyung, {p}gukuk, "
                    "{p}danwi, {p}su, {p}dan, {p}salegum, {p}salevat, {p}salesum, {p}vat, "
                    "{p}nab_date, {p}state) values (:dno, :date, :pr_no, :prcode, :pummyung, "
                    ":gukuk, :danwi, :su, :dan, :gum, :vat, :sum, :vatkind, :nab, :state)");
                // Both detail tables have the same columns behind different prefixes, so one text
                // serves for both: "{p}dno" becomes "bad_dno" or "ed_dno". The parameter names
                // contain no placeholder and stay the same.
                sql.replace(QStringLiteral("{t}"), t).replace(QStringLiteral("{p}"), p);
                db::Query q;
                q.database = &database;
                q.transaction = &tr;
                q.setSql(sql);
                for (int i = 0; i < n; ++i) {
                    const L& l = lines[size_t(i)];
                    q.bind(QStringLiteral("dno"), no);
                    q.bind(QStringLiteral("date"), date);
                    q.bind(QStringLiteral("pr_no"), l.item->no);
                    q.bind(QStringLiteral("prcode"), l.item->code);
                    q.bind(QStringLiteral("pummyung"), l.item->name);
                    q.bind(QStringLiteral("gukuk"), l.item->gukuk);
                    q.bind(QStringLiteral("danwi"), l.item->danwi);
                    q.bind(QStringLiteral("su"), l.su);
                    q.bind(QStringLiteral("dan"), l.dan);
                    q.bind(QStringLiteral("gum"), l.gum);
                    q.bind(QStringLiteral("vat"), l.vat);
                    q.bind(QStringLiteral("sum"), l.sum);
                    q.bind(QStringLiteral("vatkind"),
                           l.item->vat.isEmpty() ? QStringLiteral("I") : l.item->vat);
                    // The lines taken are the first ones, so the index alone decides about the
                    // date and the state.
                    q.bind(QStringLiteral("nab"), i < taken ? nab : QString());
                    q.bind(QStringLiteral("state"),
                           i < taken ? QStringLiteral("Y") : QStringLiteral("N"));
                    q.execSql();
                    ++(order ? c.orderLines : c.estimateLines);
                }
                // The lines and their header. The test stands after the whole document, so a
                // commit does not split one.
                sinceCommit += n + 1;
                if (sinceCommit >= o.commitEvery) {
                    tr.commit();
                    tr.startTransaction();
                    sinceCommit = 0;
                }
            }
        }
        if (o.progress)
            o.progress(QStringLiteral("estimates and orders %1: %2 + %3")
                           .arg(year)
                           .arg(c.estimates)
                           .arg(c.orders));
    }
    tr.commit();
    return c;
}

}  // namespace benchdata
