/*
 * Turns a gathered statement into drawing operations in millimetres, starting from fixed lists of
 * page elements placed in layout pixels. makeTwoCopies and makeOneCopy hand coordinate tables to
 * addCopy, which appends frames, captions and data fields through a Builder; makeSelection then
 * reworks the name column of the two-copy list. The finished layouts are built on first use,
 * shared afterwards and hold no deal data. composeStatement paginates the document and calls
 * composePage for each page, which gets its texts from fieldText, exchanges the party blocks on a
 * purchase and leaves out frames and captions for two of the paper settings.
 */
#include "statements/StatementPage.h"

#include <array>

#include "common/code/BusinessNumber.h"

namespace statements {

namespace {

const QColor kRed(200, 0, 0);
const QColor kNavy(0, 0, 128);
const QString kFont = QStringLiteral("NanumGothic");  // stands for 굴림

using Kind = Element::Kind;

// Where one copy's zones lie, in layout pixels from the top of the printable area.
struct CopyY {
    // The tables below fill these members by position, so a member added, removed or moved here
    // shifts the values after it in the supplier, receiver and single-copy tables alike. In the
    // supplier's table blockBottom and headTop are both 142: the goods table starts on the lower
    // edge of the party blocks.
    int titleBox, titleText, copyName1, copyName2, date, underline;
    int blockTop, blockBottom, vcapTop, vcapBottom;
    int reg, name, addr1, addr2, biz, stamp;
    int headTop, headBottom;
    std::vector<int> rows;  // the label y of each row
    int rowsBottom;         // where the rows' frame ends and the totals' begins
    int text1, text2, text3, text4;
};

// The x table of a form: the columns of the rows and the fields of the two blocks.
struct Columns {
    // Seven separators bound six columns: column i runs from frame[i] to frame[i + 1]. The pairs
    // in row are x and width of the text inside it, so the number column 2 to 26 holds a text from
    // 3 to 25.
    std::array<int, 7> frame;                // column separators of the table
    std::array<std::pair<int, int>, 6> row;  // no, name, quantity, unit price, amount, VAT
};

struct BlockX {
    int x, w;
};
// The index has to agree with the fields and ys arrays in addCopy. The second address line has no
// entry of its own and borrows x and width from the first.
struct Blocks {
    // registration number, name, representative, address, business type, item
    std::array<BlockX, 6> business, customer;
};

// Appends elements to a list it does not own, stamping each with one copy number and giving frames
// and captions the copy's colour. It is filled by position, so the order of out, colour and copy
// matters.
struct Builder {
    std::vector<Element>& out;
    QColor colour;
    int copy;

    // The reference points into the vector and dies at the next add, which may reallocate it.
    // Callers finish changing an element before they append another one.
    Element& add(Element e) {
        e.copy = copy;
        out.push_back(e);
        return out.back();
    }
    void box(double x0, double y0, double x1, double y1, double pen = 1) {
        Element e;
        e.role = Role::Frame;
        e.kind = Kind::Box;
        e.x = x0, e.y = y0, e.w = x1 - x0, e.h = y1 - y0;
        e.color = colour;
        e.penPx = pen;
        add(e);
    }
    // The end point is stored as an offset in w and h, so a horizontal rule has h 0 and a vertical
    // one w 0.
    void line(double x0, double y0, double x1, double y1, double pen = 1, bool dotted = false) {
        Element e;
        e.role = Role::Frame;
        e.kind = dotted ? Kind::DottedLine : Kind::Line;
        e.x = x0, e.y = y0, e.w = x1 - x0, e.h = y1 - y0;
        // The cut line between the copies is dotted, in black whatever the copy's colour.
        e.color = dotted ? QColor(Qt::black) : colour;
        e.penPx = pen;
        add(e);
    }
    // Captions carry Role::Caption, which makes composePage drop them on form paper; a text that
    // must print there as well needs another role.
    void caption(const QString& t, double x, double y, double w, double pt = 9,
                 Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter, double h = 14) {
        Element e;
        e.role = Role::Caption;
        e.text = t;
        e.x = x, e.y = y, e.w = w, e.h = h;
        e.pt = pt;
        e.bold = true;
        e.align = a;
        e.color = colour;
        add(e);
    }
    // Places a slot whose text fieldText looks up at compose time. No colour is set, so data keep
    // the element's default and not the copy's red or navy. The row number counts from 0 within
    // the page and matters to the goods columns alone.
    Element& field(Role role, Field f, double x, double y, double w,
                   Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter, double pt = 9,
                   bool bold = false, int row = 0) {
        Element e;
        e.role = role;
        e.field = f;
        e.x = x, e.y = y, e.w = w, e.h = 14;
        e.align = a;
        e.pt = pt;
        e.bold = bold;
        e.row = row;
        return add(e);
    }
};

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCenter = Qt::AlignHCenter | Qt::AlignVCenter;

// Appends one whole copy. The two-copy form calls it twice with the same columns and blocks, so
// the copies differ in the y table, the colour, the copy number and the name in the heading.
// valueIp and valueHap are the left edges of the totals' value cells; sumX and vatX those of the
// page sums.
void addCopy(std::vector<Element>& out, int copy, const QColor& colour, const QString& who,
             const CopyY& y, const Columns& c, const Blocks& b, int valueIp, int valueHap, int sumX,
             int sumW, int vatX, int vatW) {
    Builder k{out, colour, copy};
    // Heading.
    k.box(259, y.titleBox, 458, y.titleBox + 36, 2);
    k.caption(QStringLiteral("거 래 명 세 서"), 268, y.titleText, 181, 16, kCenter, 27);
    // The copy's name on one line, on the upper of the two rows the heading gives it: between
    // them it would run into 담당자 below.
    k.caption(QStringLiteral("(") + who + QStringLiteral(" 보관용)"), 464, y.copyName1, 250);
    k.caption(QStringLiteral("작성일 :"), 6, y.date, 56);
    k.field(Role::Data, Field::Date, 63, y.date, 95);
    k.line(0, y.underline, 160, y.underline);
    k.caption(QStringLiteral("담당자 :"), 560, y.date, 54);
    k.field(Role::Data, Field::DaName, 614, y.date, 100);
    k.line(557, y.underline, 717, y.underline);

    // Party blocks: captions and frame never move; the data do on the purchase side.
    k.box(0, y.blockTop, 717, y.blockBottom, 2);
    k.line(358, y.blockTop, 358, y.blockBottom, 2);
    k.line(22, y.blockTop, 22, y.blockBottom);
    k.line(379, y.blockTop, 379, y.blockBottom);
    k.line(78, y.blockTop, 78, y.blockBottom);
    k.line(437, y.blockTop, 437, y.blockBottom);
    // The rules run 4 pixels above the text of their row, 69, 89 and 121 in the supplier's copy.
    // The row lambda below counts on the same 4. No rule parts the two address lines, which share
    // one cell.
    for (int row : {y.name - 4, y.addr1 - 4, y.biz - 4}) {
        k.line(22, row, 358, row);
        k.line(379, row, 717, row);
    }
    const QStringList left{QStringLiteral("공"), QStringLiteral("급"), QStringLiteral("자")};
    const QStringList right{QStringLiteral("공"), QStringLiteral("급"), QStringLiteral("받"),
                            QStringLiteral("는"), QStringLiteral("자")};
    // Spreads the characters evenly from vcapTop to vcapBottom, each centred on its point by the 8
    // taken off its height of 16. With 57 and 124 the three on the left start at 49, 82.5 and 116;
    // the five on the right step by 16.75.
    const double span = y.vcapBottom - y.vcapTop;
    for (int i = 0; i < left.size(); ++i)
        k.caption(left[i], 2, y.vcapTop + span * i / (left.size() - 1) - 8, 19, 9, kCenter, 16);
    for (int i = 0; i < right.size(); ++i)
        k.caption(right[i], 359, y.vcapTop + span * i / (right.size() - 1) - 8, 19, 9, kCenter, 16);
    for (int side = 0; side < 2; ++side) {
        const int o = side == 0 ? 0 : 357;
        k.caption(QStringLiteral("등록번호"), 27 + o, y.reg, 54);
        k.caption(QStringLiteral("상    호"), 29 + o, y.name, 50);
        k.caption(QStringLiteral("성명"), (side == 0 ? 229 : 586), y.name, 30);
        // One caption serves both address lines and stands halfway between them: 93 and 107 give
        // 100.
        k.caption(QStringLiteral("주    소"), 29 + o, (y.addr1 + y.addr2) / 2, 50);
        k.caption(QStringLiteral("업    태"), 29 + o, y.biz, 50);
        k.caption(QStringLiteral("종목"), (side == 0 ? 207 : 564), y.biz, 30);
    }
    const std::array<Field, 6> fields{Field::Saup, Field::Name,  Field::Daepyo,
                                      Field::Add1, Field::Uptae, Field::Jongmok};
    const std::array<int, 6> ys{y.reg, y.name, y.name, y.addr1, y.biz, y.biz};
    // The name, the representative, the business type and item take the height of their row
    // between its rules, clear of their pens: a long one goes on in a second line.
    auto row = [&](Element& e) {
        // The row is recognised by its y, which still equals the table's value at this point. For
        // the supplier's name row, 73 gives top 69 and bottom 89, hence y 69.5 and height 18.5.
        // The registration number and the address match neither test, get bottom 0 and stay as
        // field made them.
        const double top = e.y - 4;
        const double bottom = e.y == y.name ? y.addr1 - 4 : e.y == y.biz ? y.blockBottom : 0;
        if (bottom == 0) return;
        e.y = top + 0.5;
        e.h = bottom - top - 1.5;
    };
    for (int i = 0; i < 6; ++i) {
        const double pt = i == 0 ? 11 : i == 1 ? 10 : 9;
        const bool bold = i <= 1;
        const Qt::Alignment a = i == 0 ? kCenter : Qt::AlignLeft | Qt::AlignVCenter;
        row(k.field(Role::Business, fields[i], b.business[i].x, ys[i], b.business[i].w, a, pt,
                    bold));
        // cu stays valid up to the next k.field call, so its height and swapX are set before the
        // second address line is appended.
        Element& cu = k.field(Role::Customer, fields[i], b.customer[i].x, ys[i], b.customer[i].w, a,
                              pt, bold);
        row(cu);
        // On a purchase composePage puts the customer's data at this x, the place of the
        // business's same field. It is stored per field because the distance is not one constant:
        // in the two-copy form 441 goes to 82, and in the one-copy form 441 goes to 83 for the
        // name.
        cu.swapX = b.business[i].x;
        if (fields[i] == Field::Add1) {
            k.field(Role::Business, Field::Add2, b.business[i].x, y.addr2, b.business[i].w);
            Element& cu2 =
                k.field(Role::Customer, Field::Add2, b.customer[i].x, y.addr2, b.customer[i].w);
            cu2.swapX = b.business[i].x;
        }
    }
    Element stamp;
    stamp.role = Role::Stamp;
    stamp.kind = Kind::Picture;
    stamp.x = 307, stamp.y = y.stamp, stamp.w = 41, stamp.h = 43;
    k.add(stamp);

    // Table heading and rows.
    k.box(2, y.headTop, 716, y.rowsBottom, 2);
    k.line(2, y.headBottom, 716, y.headBottom, 2);
    // The first and last separators are left out because the box above already draws them at 2 and
    // 716.
    for (std::size_t i = 1; i + 1 < c.frame.size(); ++i)
        k.line(c.frame[i], y.headTop, c.frame[i], y.rowsBottom);
    const QStringList heads{QStringLiteral("No"),       QStringLiteral("품명 - 규격 - 단위"),
                            QStringLiteral("수량"),     QStringLiteral("단가"),
                            QStringLiteral("공급가액"), QStringLiteral("세액")};
    for (int i = 0; i < 6; ++i)
        k.caption(heads[i], c.frame[i], y.headTop + 2, c.frame[i + 1] - c.frame[i], 9, kCenter);
    const std::array<Field, 6> rowFields{Field::RowNo,  Field::RowName,   Field::RowSu,
                                         Field::RowDan, Field::RowAmount, Field::RowVat};
    // Slots are made for every row the form has, filled or not; composePage later skips those
    // whose text is empty, while the rules between them stay. The first row needs no rule of its
    // own, since the heading's lower line closes it off.
    for (std::size_t r = 0; r < y.rows.size(); ++r) {
        if (r > 0) k.line(2, y.rows[r] - 1, 716, y.rows[r] - 1, 0.5);
        for (int i = 0; i < 6; ++i)
            k.field(Role::Data, rowFields[i], c.row[i].first, y.rows[r], c.row[i].second,
                    i == 1 ? Qt::AlignLeft | Qt::AlignVCenter : kRight, 9, false, int(r));
    }

    // Totals: three rows of 21 pixels.
    const int t0 = y.rowsBottom;
    // The first totals row repeats the separators 414, 510, 621 and 716 of the goods table, so the
    // page sums stand under the amount and VAT columns. The other two rows are cut into caption
    // and value pairs, 414 to 456 to 564 and 564 to 607 to 716.
    for (int r = 0; r < 3; ++r) {
        const int top = t0 + 21 * r;
        k.box(2, top, 414, top + 21);
        if (r == 0) {
            k.box(414, top, 510, top + 21);
            k.box(510, top, 621, top + 21);
            k.box(621, top, 716, top + 21);
        } else {
            k.box(414, top, 456, top + 21);
            k.box(456, top, 564, top + 21);
            k.box(564, top, 607, top + 21);
            k.box(607, top, 716, top + 21);
        }
    }
    k.field(Role::Data, Field::Message1, 6, y.text1, 404);
    // Both layouts pass the same x and width here as in their row table, for example 513 and 105,
    // so the right-aligned sums line up with the figures above.
    k.field(Role::Data, Field::PageSum, sumX, y.text1, sumW, kRight);
    k.field(Role::Data, Field::PageVat, vatX, y.text1, vatW, kRight);
    k.field(Role::Data, Field::Message2, 6, y.text2, 404);
    k.caption(QStringLiteral("입금액"), 415, y.text2, 41, 9, kCenter);
    k.field(Role::Data, Field::Ip, valueIp, y.text2, 102, kRight);
    k.caption(QStringLiteral("합계액"), 565, y.text2, 42, 9, kCenter);
    k.field(Role::Data, Field::Hap, valueHap, y.text2, 102, kRight);
    k.field(Role::Data, Field::Message3, 6, y.text3, 404);
    k.caption(QStringLiteral("미수금"), 415, y.text3, 41, 9, kCenter);
    k.field(Role::Data, Field::Misu, valueIp, y.text3, 102, kRight);
    k.caption(QStringLiteral("현잔액"), 565, y.text3, 42, 9, kCenter);
    k.field(Role::Data, Field::Hyun, valueHap, y.text3, 102, kRight);
    // The telephone line grows with its text up to the receipt caption.
    k.field(Role::Data, Field::Tel, 6, y.text4, 476);
    k.caption(QStringLiteral("인수자                    (인)"), 484, y.text4, 180);
    k.field(Role::Data, Field::PageNumber, 662, y.text4, 27, kRight);
    // The slash is fixed text but has Role::Data, so it still prints on form paper, where captions
    // are dropped. The page number ends against it from the left and the count begins after it,
    // which reads as "1/3".
    Element slash;
    slash.role = Role::Data;
    slash.text = QStringLiteral("/");
    slash.x = 688, slash.y = y.text4, slash.w = 14, slash.h = 14;
    slash.align = kCenter;
    k.add(slash);
    k.field(Role::Data, Field::PageCount, 700, y.text4, 17);
}

// top is the y of the rule under the heading, and each text starts one pixel below its row's edge:
// top 161 with 15 rows gives 162, 178 and so on up to 386.
std::vector<int> evenRows(int top, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(top + 16 * i + 1);
    return v;
}

StatementLayout makeTwoCopies() {
    StatementLayout l;
    l.formName = QStringLiteral("Tmyungse5_f");
    // Has to equal the number of row positions given to addCopy, because paginate fills pages by
    // this figure and a row without a slot would not print. composePage also tells the two-copy
    // form by the value 15.
    l.perPage = 15;
    // 401, where the supplier's rows end and its totals begin. The whole second copy is measured
    // from here as well, its title box at 401 + 143 = 544, so changing F moves the receiver's copy
    // too.
    constexpr int F = 161 + 15 * 16;  // the page footer's top
    l.heightPx = F + 647;
    const Columns c{{2, 26, 332, 414, 510, 621, 716},
                    {{{3, 22}, {29, 300}, {335, 76}, {417, 90}, {513, 105}, {624, 89}}}};
    const Blocks b{{{{82, 272}, {82, 142}, {260, 94}, {82, 272}, {82, 117}, {238, 116}}},
                   {{{441, 272}, {441, 142}, {619, 94}, {441, 272}, {441, 117}, {597, 116}}}};
    const CopyY supplier{5,
                         9,
                         9,
                         24,
                         24,
                         37,
                         45,
                         142,
                         57,
                         124,
                         50,
                         73,
                         93,
                         107,
                         125,
                         58,
                         142,
                         161,
                         evenRows(161, 15),
                         F,
                         F + 4,
                         F + 26,
                         F + 47,
                         F + 68};
    // The receiver's rows are listed singly because their steps vary: 302 to 317 is 15 pixels, 317
    // to 333 is 16. evenRows could not produce them.
    std::vector<int> rows;
    for (int r : {302, 317, 333, 349, 365, 381, 397, 413, 428, 444, 460, 476, 492, 508, 524})
        rows.push_back(F + r);
    const CopyY receiver{F + 143, F + 147, F + 147, F + 162, F + 164, F + 177, F + 184, F + 281,
                         F + 196, F + 263, F + 189, F + 212, F + 232, F + 246, F + 264, F + 199,
                         F + 281, F + 300, rows,    F + 541, F + 545, F + 566, F + 587, F + 610};
    addCopy(l.elements, 0, kRed, QStringLiteral("공급자"), supplier, c, b, 459, 610, 513, 105, 624,
            89);
    addCopy(l.elements, 1, kNavy, QStringLiteral("공급받는자"), receiver, c, b, 459, 610, 513, 105,
            624, 89);
    // The cut line between the two copies.
    Builder k{l.elements, kRed, 0};
    // The y is 511, between the supplier's last text line, which ends at 483, and the receiver's
    // title box at 544. As a frame element the line is left out on form paper.
    k.line(0, F + 110, 717, F + 110, 1, true);
    return l;
}

StatementLayout makeOneCopy() {
    StatementLayout l;
    l.formName = QStringLiteral("Tmyungse2_f");
    l.perPage = 45;
    // 918. The last of the 45 rows starts at 902 and its text ends at 916, just above the totals.
    constexpr int F = 198 + 45 * 16;
    l.heightPx = F + 132;
    const Columns c{{2, 26, 332, 414, 510, 621, 716},
                    {{{3, 22}, {30, 298}, {336, 74}, {418, 88}, {514, 103}, {625, 87}}}};
    const Blocks b{{{{82, 271}, {83, 142}, {261, 92}, {83, 270}, {83, 115}, {239, 114}}},
                   {{{441, 270}, {441, 142}, {619, 92}, {441, 270}, {441, 115}, {597, 114}}}};
    const CopyY only{41,
                     45,
                     45,
                     60,
                     60,
                     73,
                     81,
                     178,
                     93,
                     160,
                     86,
                     109,
                     129,
                     142,
                     161,
                     100,
                     178,
                     197,
                     evenRows(197, 45),
                     F,
                     F + 6,
                     F + 27,
                     F + 48,
                     F + 70};
    addCopy(l.elements, 0, kNavy, QStringLiteral("공급받는자"), only, c, b, 460, 611, 514, 103, 625,
            87);
    return l;
}

QString fieldText(const Element& e, const StatementDocument& d, const StatementPageRows& p,
                  int pageNumber, const QString& pageCount, bool twoCopies) {
    const PartyBlock& block = e.role == Role::Business ? d.business : d.customer;
    // Null when the page has fewer goods rows than the slot's number, for example slot 7 on a page
    // of 5 rows; the row cases then return an empty text and composePage draws nothing.
    const StatementRow* row = e.row < int(p.rows.size()) ? &p.rows[std::size_t(e.row)] : nullptr;
    // The two-copy form keeps the messages to customers off a purchase statement.
    const bool messages = !(twoCopies && d.side == Side::Purchase);
    switch (e.field) {
        case Field::None:
            return e.text;
        case Field::Date:
            return d.date;
        case Field::DaName:
            return d.daName;
        case Field::Saup:
            return code::businessNumberText(block.saup);
        case Field::Name:
            return block.name;
        case Field::Daepyo:
            return block.daepyo;
        case Field::Add1:
            return block.add1;
        case Field::Add2:
            return block.add2;
        case Field::Uptae:
            return block.uptae;
        case Field::Jongmok:
            return block.jongmok;
        case Field::Tel:
            return twoCopies ? d.telLine : d.telLineOneCopy;
        case Field::Message1:
            return messages ? d.message1 : QString();
        case Field::Message2:
            return messages ? d.message2 : QString();
        case Field::Message3:
            return d.message3;
        case Field::Ip:
            return d.ip;
        case Field::Hap:
            return d.hap;
        case Field::Misu:
            return d.misu;
        case Field::Hyun:
            return d.hyun;
        case Field::PageSum:
            return p.sumText;
        case Field::PageVat:
            return p.vatText;
        case Field::PageNumber:
            return QString::number(pageNumber);
        case Field::PageCount:
            return pageCount;
        case Field::RowNo:
            return row ? row->no : QString();
        case Field::RowName:
            return row ? row->name : QString();
        case Field::RowSu:
            return row ? row->su : QString();
        case Field::RowDan:
            return row ? row->dan : QString();
        case Field::RowAmount:
            return row ? row->amount : QString();
        case Field::RowVat:
            return row ? row->vat : QString();
        case Field::RowMonthDay:
            return row ? row->monthDay : QString();
    }
    return {};
}

}  // namespace

const StatementLayout& twoCopyLayout() {
    // Built at the first call and kept for the life of the program, so callers may hold the
    // reference. Building it also waits for the colour constants above, unless another file's
    // static initialiser calls in earlier.
    static const StatementLayout l = makeTwoCopies();
    return l;
}

const StatementLayout& oneCopyLayout() {
    static const StatementLayout l = makeOneCopy();
    return l;
}

namespace {
// The two-copy page with the name column of every row moved: at x 72, width 257, after a
// month/day field at x 28, width 42, which holds "12/14" whole in the row's 9 points; or without
// that field at x 27, width 296.
StatementLayout makeSelection(bool monthDay) {
    // Starting from the full two-copy layout keeps perPage at 15, so composePage goes on treating
    // the selection form as two copies, with that form's telephone line and message rule.
    StatementLayout l = makeTwoCopies();
    l.formName = QStringLiteral("Tmyungse5_2_f");
    std::vector<Element> out;
    for (const Element& e : l.elements) {
        if (e.field != Field::RowName) {
            out.push_back(e);
            continue;
        }
        Element name = e;
        if (monthDay) {
            // Copying the name slot carries over its y, row number, copy and font, so the date
            // stands on the same line of the same copy.
            Element md = e;
            md.field = Field::RowMonthDay;
            md.x = 28, md.w = 42;
            md.align = Qt::AlignRight | Qt::AlignVCenter;
            out.push_back(md);
            name.x = 72, name.w = 257;
        } else {
            name.x = 27, name.w = 296;
        }
        out.push_back(name);
    }
    l.elements = std::move(out);
    return l;
}
}  // namespace

const StatementLayout& selectionLayout(bool monthDay) {
    static const StatementLayout with = makeSelection(true);
    static const StatementLayout without = makeSelection(false);
    return monthDay ? with : without;
}

QPageLayout statementPageLayout(const StatementDocument& doc) {
    // QMarginsF takes left, top, right, bottom; the right margin is fixed at 10 mm. composePage
    // reads its offsets from the finished page and not from the document, so whatever
    // withLeastMargins makes of these values also shifts the contents.
    return print::withLeastMargins(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                               QMarginsF(doc.leftMm, doc.topMm, 10, doc.bottomMm),
                                               QPageLayout::Millimeter, QMarginsF()));
}

print::PrintedPage composePage(const StatementLayout& layout, const StatementDocument& d,
                               const StatementPageRows& rows, int pageNumber,
                               const QString& pageCount, print::Pass pass,
                               const QPageLayout& page) {
    const QMarginsF m = page.margins(QPageLayout::Millimeter);
    const bool twoCopies = layout.perPage == 15;
    const bool printer = pass == print::Pass::Printer;
    // On the printer pass "나용지" leaves out frames and captions, and "다용지" does the same and also
    // turns the business's texts white. Any other setting prints everything, and a pass other than
    // the printer shows the full form whatever the paper.
    const bool formPaper = printer && (d.options.paper == QStringLiteral("나용지") ||
                                       d.options.paper == QStringLiteral("다용지"));
    const bool ownDataPrinted = printer && d.options.paper == QStringLiteral("다용지");
    const bool swap = d.side == Side::Purchase;
    print::PrintedPage out;
    for (const Element& e : layout.elements) {
        if (formPaper && (e.role == Role::Frame || e.role == Role::Caption)) continue;
        double x = e.x, y = e.y, w = e.w, h = e.h;
        // A purchase exchanges the two parties: the business's texts and the stamp move right by
        // 356, so x 82 becomes 438 and the stamp goes from 307 to 663, while the customer's texts
        // take their stored swapX. Frames and captions stay where they are.
        if (swap && (e.role == Role::Business || e.role == Role::Stamp)) x += 356;
        if (swap && e.role == Role::Customer) x = e.swapX;
        print::DrawOp op;
        op.color = e.color;
        op.penMm = e.penPx * kMmPerPx;
        switch (e.kind) {
            case Element::Kind::Box:
                op.kind = print::DrawOp::Kind::Rect;
                break;
            case Element::Kind::Line:
            case Element::Kind::DottedLine:
                op.kind = print::DrawOp::Kind::Line;
                op.dotted = e.kind == Element::Kind::DottedLine;
                break;
            case Element::Kind::Picture:
                // continue goes on to the next element of the layout, so no empty picture
                // operation is added; break would only leave the switch.
                if (d.stamp.isNull()) continue;
                op.kind = print::DrawOp::Kind::Picture;
                op.picture = d.stamp;
                // The size in millimetres is divided by the scale because the rectangle below
                // multiplies by it again, so a 20 mm stamp comes out 20 mm wide. The width alone
                // decides whether the layout's 41 by 43 pixels are replaced, so width and height
                // have to be set together.
                if (d.stampWidthMm > 0) {
                    w = d.stampWidthMm / kMmPerPx;
                    h = d.stampHeightMm / kMmPerPx;
                }
                break;
            case Element::Kind::Text: {
                op.kind = print::DrawOp::Kind::Text;
                op.text = fieldText(e, d, rows, pageNumber, pageCount, twoCopies);
                if (op.text.isEmpty()) continue;
                QFont f(kFont);
                double pt = e.pt;
                bool bold = e.bold;
                // A long name starts smaller, in the plain face.
                if (e.role == Role::Customer && e.field == Field::Name && d.nameSmall)
                    pt = 7, bold = false;
                f.setPointSizeF(pt);
                f.setBold(bold);
                op.font = f;
                op.alignment = e.align;
                // The seal lies over the supplier's block: it keeps off the supplier's own
                // texts (a long 종목) as it keeps off the captions.
                op.caption = e.role == Role::Caption || e.role == Role::Business;
                if (ownDataPrinted && e.role == Role::Business) op.color = Qt::white;
                break;
            }
        }
        // Layout pixels become millimetres here, counted from the page's corner with the margins
        // added. This comes after the side exchange and the stamp's size, and before fitToCell,
        // which works on the finished operation.
        op.rect =
            QRectF(m.left() + x * kMmPerPx, m.top() + y * kMmPerPx, w * kMmPerPx, h * kMmPerPx);
        // A figure narrower than its text is drawn smaller, never cut; a text of words or a code
        // narrows to the readable size, then takes the lines its cell holds, then ends in a
        // mark that it goes on.
        print::fitToCell(op, 1.0, print::kReadablePt);
        out.ops.push_back(op);
    }
    return out;
}

print::PrintedDocument composeStatement(const StatementLayout& layout, const StatementDocument& doc,
                                        const QPageLayout& page, print::Pass pass) {
    print::PrintedDocument out;
    out.formName = layout.formName;
    out.page = page;
    out.page.setUnits(QPageLayout::Millimeter);
    const std::vector<StatementPageRows> pages = paginate(doc, layout.perPage);
    // Computed once and printed on every page beside that page's own number, which counts from 1.
    // When it is empty the number and the slash still print.
    const QString count = doc.pageCountText(layout.perPage);
    for (std::size_t i = 0; i < pages.size(); ++i)
        out.pages.push_back(composePage(layout, doc, pages[i], int(i) + 1, count, pass, out.page));
    return out;
}

}  // namespace statements
