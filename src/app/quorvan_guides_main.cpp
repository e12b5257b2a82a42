// Run by the build: draws the two illustrated guides to the Hiworks service that the program
// carries, "hiworks_help01.jpg" (signing up and applying for the service, 660 x 2500) and
// "hiworks_help02.jpg" (getting the link key, 660 x 2950), into the folder it is given.
// Each guide is a column of numbered steps: a heading, what to do, and a sketch of the
// service's screen with the place to click marked in red.

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <cstdio>

namespace {

// Lays out and paints two fixed-width pictures from plain data. signUp and linkKey each return a
// Guide, whose steps hold parts; main passes both to draw, which paints the band, spreads the
// steps down the page and saves the image. drawStep sketches one step and goes through its parts:
// drawPart paints a part and hands back the rectangle to act on, and markBox frames it. Nothing is
// laid out in advance, so stepHeight and partHeight must agree with what drawStep and drawPart
// really paint; a size changed on one side has to be changed on the other.
constexpr int kWidth = 660;
const QColor kInk(0x22, 0x2b, 0x38);
const QColor kBrand(0x1f, 0x5f, 0xbf);
const QColor kMark(0xe0, 0x2a, 0x2a);
const QColor kPaper(0xf4, 0xf6, 0xf9);

// One element of a sketched screen.
struct Part {
    // The kind decides four things: the room in partHeight, the painting in drawPart, the word in
    // actionOf, and whether the mark goes below the part, as for Tabs, or to its right. A new kind
    // without a case of its own gets 40 pixels and the word for clicking, and drawPart paints
    // nothing for it.
    enum Kind { Field, Button, Check, Tabs, Menu, Note, Key } kind;
    // Single texts are read with value(), so a missing one is drawn as empty. Tabs must have at
    // least one entry, because drawPart divides the width by their number.
    QStringList texts;  // Field: label, value; Tabs/Menu: the entries; others: the text
    // Counted from 0, so 3 marks the fourth tab. For Tabs and Menu an index past the last entry
    // matches nothing and leaves the part unmarked; for the other kinds a value of 0 or more marks
    // the element.
    int marked = -1;    // the entry marked in red (0 for a single element), -1 none
};

// The guides fill these structs by position, so the order of the fields is the order of the values
// in signUp and linkKey. A step carries no number of its own: draw numbers the steps by their
// place in the list.
struct Step {
    QString title;
    QString explain;
    // Drawn as plain text, so it need not be a web address: the last two steps of linkKey put a
    // window title here.
    QString address;  // the address bar of the sketch
    QList<Part> parts;
};

struct Guide {
    QString file;
    // The image does not grow with its content. A guide given more steps or longer texts may need
    // a larger height here, since draw only shares out what is left over.
    int height;
    QString title;
    QString subtitle;
    QList<Step> steps;
    QString closing;
};

// Sizes are in pixels, not points, so the texts keep their proportion to the pixel positions used
// throughout, whatever the screen resolution. Qt substitutes another family when this one is not
// installed, and the measured heights then follow the substitute.
QFont font(int px, bool bold = false) {
    QFont f(QStringLiteral("NanumGothic"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// The vertical room a part takes, without the 10 pixels that stepHeight and drawStep both add
// after it. It has to cover what drawPart paints: a Menu of four entries takes 30 * 4 + 8 = 128,
// the same as its frame there.
int partHeight(const Part& p) {
    switch (p.kind) {
        case Part::Menu:
            return 30 * int(p.texts.size()) + 8;
        case Part::Note:
            return 44;
        case Part::Key:
            return 48;
        case Part::Tabs:
            // A tab ends 36 pixels below the part's top; the label under it starts at 43 and ends
            // at 67, which 68 just covers.
            return p.marked >= 0 ? 68 : 40;  // the mark goes under the tab
        default:
            return 40;
    }
}

// The height of 10000 is only a bound that the text will not reach, so the result depends on the
// wrapping alone. The caller must draw with the same font, width and wrap flag, or the text will
// not fit the height measured.
int wrappedHeight(const QString& text, const QFont& f, int width) {
    return QFontMetrics(f).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text).height();
}

constexpr int kTextLeft = 70;
// 660 - 70 - 24 = 566 pixels: the texts start to the right of the number's circle and stop 24
// short of the picture's edge.
constexpr int kTextWidth = kWidth - kTextLeft - 24;
constexpr int kSketchLeft = 40;
constexpr int kSketchWidth = kWidth - 2 * kSketchLeft;

// Adds up the heading (34), the wrapped explanation with 16 below it, the sketch and 20 of space
// under the sketch. draw uses the sum to place the steps, and drawStep works back from it to the
// height of the sketch's frame.
int stepHeight(const Step& s) {
    int h = 34 + wrappedHeight(s.explain, font(15), kTextWidth) + 16;
    h += 34;  // the sketch's address bar
    for (const Part& p : s.parts) h += partHeight(p) + 10;
    return h + 20;
}

// The red frame round the place to act on, with what to do there.
void markBox(QPainter& p, const QRect& r, const QString& action, bool under) {
    // The pen, brush and font are put back at the end, so a mark does not change how the caller
    // goes on drawing.
    p.save();
    p.setPen(QPen(kMark, 3));
    // Without this the rounded frame would be filled with the brush left by the part and would
    // cover the element it is meant to point at.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(-4, -4, 4, 4), 6, 6);
    // The label is 44 x 24, centred below the element or 10 pixels to its right. Tabs need the
    // place below, because the next tab stands directly at the right.
    const QRect pill = under ? QRect(r.center().x() - 22, r.bottom() + 8, 44, 24)
                             : QRect(r.right() + 10, r.center().y() - 12, 44, 24);
    p.setBrush(kMark);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(pill, 12, 12);
    p.setPen(Qt::white);
    p.setFont(font(13, true));
    p.drawText(pill, Qt::AlignCenter, action);
    p.restore();
}

// The word in the red label: enter for a field, choose for a check box, click for the rest.
QString actionOf(Part::Kind kind) {
    switch (kind) {
        case Part::Field:
            return QStringLiteral("입력");
        case Part::Check:
            return QStringLiteral("선택");
        default:
            return QStringLiteral("클릭");
    }
}

// Used for the Button part and for the copy button beside a Key. The blue, primary look tells the
// reader which button is the one to press.
void drawButton(QPainter& p, const QRect& r, const QString& text, bool primary) {
    p.setPen(QPen(primary ? kBrand.darker(120) : QColor(0xb8, 0xc0, 0xcc)));
    p.setBrush(primary ? kBrand : QColor(0xf0, 0xf2, 0xf5));
    p.drawRoundedRect(r, 4, 4);
    p.setPen(primary ? Qt::white : kInk);
    p.setFont(font(14, true));
    p.drawText(r, Qt::AlignCenter, text);
}

// Draws the part at y inside the sketch and returns the rectangle the user acts on.
QRect drawPart(QPainter& p, const Part& part, int x, int y, int width) {
    // Field, Check and Note draw with this font; the other kinds set their own before drawing
    // text.
    p.setFont(font(14));
    switch (part.kind) {
        case Part::Field: {
            p.setPen(kInk);
            p.drawText(QRect(x, y, 180, 40), Qt::AlignVCenter | Qt::AlignLeft, part.texts.value(0));
            const QRect box(x + 180, y + 5, width - 190, 30);
            p.setPen(QColor(0xb8, 0xc0, 0xcc));
            p.setBrush(Qt::white);
            p.drawRect(box);
            p.setPen(QColor(0x60, 0x68, 0x74));
            p.drawText(box.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       part.texts.value(1));
            return box;
        }
        case Part::Button: {
            // Measured with the same bold 14 pixel font that drawButton uses, plus 24 pixels on
            // either side of the text. A different font here would let the text outgrow its
            // button.
            const int w = QFontMetrics(font(14, true)).horizontalAdvance(part.texts.value(0)) + 48;
            const QRect r(x + (width - w) / 2, y + 3, w, 34);
            drawButton(p, r, part.texts.value(0), part.marked >= 0);
            return r;
        }
        case Part::Check: {
            const QRect box(x, y + 11, 18, 18);
            p.setPen(QColor(0x80, 0x88, 0x94));
            p.setBrush(Qt::white);
            p.drawRect(box);
            p.setPen(QPen(kBrand, 3));
            // The tick is drawn whether the part is marked or not, so a check box in a sketch
            // appears as already chosen.
            p.drawLine(box.left() + 4, box.center().y(), box.center().x() - 1, box.bottom() - 4);
            p.drawLine(box.center().x() - 1, box.bottom() - 4, box.right() - 3, box.top() + 4);
            p.setPen(kInk);
            const int w = QFontMetrics(font(14)).horizontalAdvance(part.texts.value(0));
            p.drawText(QRect(x + 28, y, width - 28, 40), Qt::AlignVCenter | Qt::AlignLeft,
                       part.texts.value(0));
            // Covers the box and its text, so the red frame encloses both: the text starts at 28,
            // and the width of w + 32 leaves 4 pixels after it.
            return QRect(x, y + 8, w + 32, 24);
        }
        case Part::Tabs: {
            QRect marked;
            int tx = x;
            // Tabs share the width equally: 472 pixels give four tabs 118 each, of which 112 are
            // drawn and 6 separate them from the next.
            const int tw = width / int(part.texts.size());
            for (int i = 0; i < part.texts.size(); ++i) {
                const QRect r(tx, y + 4, tw - 6, 32);
                const bool on = i == part.marked;
                p.setPen(on ? kBrand : QColor(0xc8, 0xcf, 0xd8));
                p.setBrush(on ? QColor(0xe6, 0xef, 0xfb) : Qt::white);
                p.drawRect(r);
                p.setPen(on ? kBrand : kInk);
                p.setFont(font(14, on));
                p.drawText(r, Qt::AlignCenter, part.texts[i]);
                if (on) marked = r;
                tx += tw;
            }
            return marked;
        }
        case Part::Menu: {
            QRect marked;
            const QRect frame(x, y, 200, 30 * int(part.texts.size()) + 8);
            p.setPen(QColor(0xc8, 0xcf, 0xd8));
            p.setBrush(QColor(0xfa, 0xfb, 0xfc));
            p.drawRect(frame);
            for (int i = 0; i < part.texts.size(); ++i) {
                const QRect r(x + 4, y + 4 + 30 * i, 192, 30);
                // With marked at -1 no entry matches, so the menu is drawn plain and the empty
                // rectangle is returned.
                const bool on = i == part.marked;
                if (on) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(0xe6, 0xef, 0xfb));
                    p.drawRect(r);
                    marked = r;
                }
                p.setPen(on ? kBrand : kInk);
                p.setFont(font(14, on));
                p.drawText(r.adjusted(12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                           QStringLiteral("▸ ") + part.texts[i]);
            }
            // The page's body beside the menu.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xee, 0xf1, 0xf5));
            // Three grey bars, each 40 pixels shorter than the one before, stand for lines of
            // text: 232, 192 and 152 wide at a width of 472.
            for (int i = 0; i < 3; ++i)
                p.drawRect(x + 220, y + 10 + 24 * i, width - 240 - 40 * i, 12);
            return marked;
        }
        case Part::Note: {
            const QRect r(x, y + 2, width, 40);
            p.setPen(QColor(0xe3, 0xc0, 0x6a));
            p.setBrush(QColor(0xff, 0xf6, 0xdb));
            p.drawRoundedRect(r, 4, 4);
            p.setPen(kInk);
            p.drawText(r.adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       part.texts.value(0));
            return r;
        }
        case Part::Key: {
            const QRect box(x, y + 6, width - 110, 36);
            p.setPen(QPen(kBrand, 2));
            p.setBrush(Qt::white);
            p.drawRect(box);
            p.setPen(kInk);
            p.setFont(font(16, true));
            p.drawText(box, Qt::AlignCenter, part.texts.value(0));
            const QRect copy(box.right() + 12, y + 7, 80, 34);
            drawButton(p, copy, QStringLiteral("복사"), true);
            // The place to act on is the copy button, not the key, so the red frame goes round the
            // button.
            return copy;
        }
    }
    return QRect();
}

// Paints one step from top downwards and must use up exactly stepHeight, because draw moves on by
// that amount. It leaves the painter's pen, brush and font changed.
void drawStep(QPainter& p, const Step& s, int number, int top) {
    // The step's number and heading.
    const QRect dot(24, top + 2, 34, 34);
    p.setPen(Qt::NoPen);
    p.setBrush(kBrand);
    p.drawEllipse(dot);
    p.setPen(Qt::white);
    p.setFont(font(18, true));
    p.drawText(dot, Qt::AlignCenter, QString::number(number));
    p.setPen(kInk);
    p.setFont(font(20, true));
    p.drawText(QRect(kTextLeft, top, kTextWidth, 34), Qt::AlignVCenter | Qt::AlignLeft, s.title);
    int y = top + 34;
    p.setFont(font(15));
    p.setPen(QColor(0x3a, 0x44, 0x52));
    const int eh = wrappedHeight(s.explain, font(15), kTextWidth);
    p.drawText(QRect(kTextLeft, y, kTextWidth, eh), Qt::TextWordWrap, s.explain);
    y += eh + 16;

    // The sketch of the screen: a browser window with its address bar.
    const int sketchHeight = stepHeight(s) - (y - top) - 20;
    const QRect frame(kSketchLeft, y, kSketchWidth, sketchHeight);
    p.setPen(QColor(0xaa, 0xb2, 0xbe));
    p.setBrush(Qt::white);
    p.drawRoundedRect(frame, 6, 6);
    // One pixel inside the frame, so that the bar does not paint over the frame's outline.
    const QRect bar(frame.left() + 1, frame.top() + 1, frame.width() - 2, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe4, 0xe8, 0xee));
    p.drawRect(bar);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i == 0   ? QColor(0xf0, 0x6a, 0x5f)
                   : i == 1 ? QColor(0xf5, 0xbf, 0x4f)
                            : QColor(0x62, 0xc5, 0x54));
        p.drawEllipse(QRect(bar.left() + 10 + 18 * i, bar.top() + 9, 11, 11));
    }
    const QRect addr(bar.left() + 72, bar.top() + 5, bar.width() - 84, 20);
    p.setBrush(Qt::white);
    p.drawRoundedRect(addr, 10, 10);
    p.setPen(QColor(0x60, 0x68, 0x74));
    p.setFont(font(12));
    p.drawText(addr.adjusted(12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, s.address);
    y += 34 + 6;
    const int x = frame.left() + 24;
    // 580 - 48 - 60 = 472: 24 pixels of margin on both sides, and 60 for a label that needs 10 of
    // distance and 44 of width.
    const int width = frame.width() - 48 - 60;  // room for the marks at the right
    for (const Part& part : s.parts) {
        const QRect acted = drawPart(p, part, x, y, width);
        // Both tests are needed: drawPart returns a rectangle for unmarked single elements too,
        // and an empty one for Tabs or Menu when no entry matched.
        if (part.marked >= 0 && acted.isValid())
            markBox(p, acted, actionOf(part.kind), part.kind == Part::Tabs);
        y += partHeight(part) + 10;
    }
}

// Paints the whole guide in memory and writes it to the folder, which must exist by then. A failed
// write ends the program here, so a guide that was to follow is not drawn.
void draw(const Guide& g, const QString& folder) {
    QImage image(kWidth, g.height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it has to be filled before anything is drawn on it.
    image.fill(kPaper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The heading band.
    p.fillRect(QRect(0, 0, kWidth, 110), kBrand);
    p.setPen(Qt::white);
    p.setFont(font(26, true));
    p.drawText(QRect(24, 18, kWidth - 48, 40), Qt::AlignLeft | Qt::AlignVCenter, g.title);
    p.setFont(font(15));
    p.drawText(QRect(24, 62, kWidth - 48, 30), Qt::AlignLeft | Qt::AlignVCenter, g.subtitle);

    // The steps share the height that is left evenly, the closing box at the bottom.
    const QFont closingFont = font(15, true);
    // The text wraps at 660 - 96 = 564, the width inside the closing box: 612 less 24 on either
    // side. The 36 are the 18 pixels above and below the text. Change these together with the
    // rectangles further down.
    const int closingHeight = wrappedHeight(g.closing, closingFont, kWidth - 96) + 36;
    // The band, the closing box, the 24 pixels under that box and 16 more to keep the steps clear
    // of it.
    int used = 110 + closingHeight + 40;
    for (const Step& s : g.steps) used += stepHeight(s);
    // One gap goes above each step and one below the last, hence the count plus one: with six
    // steps and 700 pixels left, each gap is 700 / 7 = 100. When the steps leave too little, the
    // gap stays at 20 and they run down towards the closing box, which keeps its place.
    const int gap = std::max(20, (g.height - used) / int(g.steps.size() + 1));
    int y = 110 + gap;
    for (int i = 0; i < g.steps.size(); ++i) {
        drawStep(p, g.steps[i], i + 1, y);
        y += stepHeight(g.steps[i]);
        // A dashed line halfway down the gap separates two steps; the last step has the closing
        // box below it instead.
        if (i + 1 < g.steps.size()) {
            p.setPen(QPen(QColor(0xc8, 0xcf, 0xd8), 1, Qt::DashLine));
            p.drawLine(24, y + gap / 2, kWidth - 24, y + gap / 2);
        }
        y += gap;
    }
    const QRect closing(24, g.height - closingHeight - 24, kWidth - 48, closingHeight);
    p.setPen(QPen(kMark, 2));
    p.setBrush(QColor(0xff, 0xee, 0xee));
    p.drawRoundedRect(closing, 8, 8);
    p.setPen(kInk);
    p.setFont(closingFont);
    p.drawText(closing.adjusted(24, 18, -24, -18), Qt::TextWordWrap, g.closing);
    // The painter has to be finished with the image before it is saved.
    p.end();
    const QString path = folder + u'/' + g.file;
    if (!image.save(path, "JPG", 92)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        // The exit status of 1 tells the build that the picture is missing.
        std::exit(1);
    }
}

// The note in the first step sends existing members on to number 5, the application for the tax
// invoice service. Numbers come from the position in the list, so adding or removing a step before
// that one means changing the note too.
Guide signUp() {
    const QString site = QStringLiteral("https://www.hiworks.com");
    return {
        QStringLiteral("hiworks_help01.jpg"),
        2500,
        QStringLiteral("Hiworks 회원 가입 및 서비스 신청"),
        QStringLiteral("왼쪽 화면에서 아래 순서대로 진행하십시오."),
        {
            {QStringLiteral("회원 가입 시작"),
             QStringLiteral("왼쪽 화면 위쪽의 [회원가입] 버튼을 누릅니다."),
             site,
             {{Part::Tabs,
               {QStringLiteral("서비스 소개"), QStringLiteral("요금 안내"),
                QStringLiteral("로그인"), QStringLiteral("회원가입")},
               3},
              {Part::Note, {QStringLiteral("이미 회원이면 로그인 후 5번부터 진행합니다.")}}}},
            {QStringLiteral("약관 동의"),
             QStringLiteral("이용약관과 개인정보 수집 및 이용에 모두 동의한 뒤 [다음]을 "
                            "누릅니다."),
             site + QStringLiteral("/join/agree"),
             {{Part::Check, {QStringLiteral("전체 동의")}},
              {Part::Check, {QStringLiteral("이용약관 동의 (필수)")}},
              {Part::Check, {QStringLiteral("개인정보 수집 및 이용 동의 (필수)")}},
              {Part::Button, {QStringLiteral("다음")}, 0}}},
            {QStringLiteral("회사 정보 입력"),
             QStringLiteral("사업자 정보와 오피스 주소를 입력합니다. 오피스 주소는 연동 설정에서 "
                            "다시 입력하므로 적어 두십시오."),
             site + QStringLiteral("/join/company"),
             {{Part::Field, {QStringLiteral("회사명"), QStringLiteral("(주)쿼르반상사")}},
              {Part::Field, {QStringLiteral("사업자등록번호"), QStringLiteral("123-45-67890")}},
              {Part::Field, {QStringLiteral("대표자명"), QStringLiteral("홍길동")}},
              {Part::Field,
               {QStringLiteral("오피스 주소"), QStringLiteral("mycompany.hiworks.com")},
               0}}},
            {QStringLiteral("관리자 계정 만들기"),
             QStringLiteral("오피스를 관리할 아이디와 비밀번호를 정하고 휴대폰 인증을 마친 뒤 "
                            "[가입 완료]를 누릅니다."),
             site + QStringLiteral("/join/account"),
             {{Part::Field, {QStringLiteral("아이디"), QStringLiteral("admin")}},
              {Part::Field, {QStringLiteral("비밀번호"), QStringLiteral("●●●●●●●●")}},
              {Part::Field, {QStringLiteral("휴대폰 번호"), QStringLiteral("010-0000-0000")}},
              {Part::Button, {QStringLiteral("가입 완료")}, 0}}},
            {QStringLiteral("전자세금계산서 서비스 신청"),
             QStringLiteral("[서비스 신청]에서 전자세금계산서를 고르고, 연동 프로그램으로 "
                            "쿼르반을 선택하여 신청합니다."),
             QStringLiteral("https://mycompany.hiworks.com/service"),
             {{Part::Menu,
               {QStringLiteral("메일"), QStringLiteral("전자결재"),
                QStringLiteral("전자세금계산서"), QStringLiteral("서비스 신청")},
               2},
              {Part::Field, {QStringLiteral("연동 프로그램"), QStringLiteral("쿼르반")}},
              {Part::Button, {QStringLiteral("신청하기")}, 0}}},
            {QStringLiteral("사용 승인 기다리기"),
             QStringLiteral("신청이 접수되면 사용 승인까지 1~2시간 가량 걸립니다. 승인 뒤 "
                            "[Hiworks 연동 설정]에서 연동키를 입력합니다."),
             QStringLiteral("https://mycompany.hiworks.com/service/done"),
             {{Part::Note,
               {QStringLiteral("서비스 신청이 접수되었습니다. 승인 후 이용할 수 "
                               "있습니다.")}}}},
        },
        QStringLiteral("신청을 마쳤으면 위쪽 [닫기]로 이 창을 닫고, 1~2시간 뒤 [P/G관리]-"
                       "[환경설정]-[전자세금계산서] 탭의 [2. Hiworks 연동 설정]을 누르십시오."),
    };
}

// The sixth step carries two marks, on the key's field and on the closing button, since each
// marked part gets a frame of its own. The key shown there is the same sample as in the fifth
// step, so that the reader can follow it from the copy to the entry.
Guide linkKey() {
    // The common start of the addresses in steps two to five; the login step has its own address.
    const QString office = QStringLiteral("https://mycompany.hiworks.com");
    return {
        QStringLiteral("hiworks_help02.jpg"),
        2950,
        QStringLiteral("Hiworks 연동키 발급 및 입력"),
        QStringLiteral("왼쪽 화면에서 연동키를 발급받아 위쪽 [연동 KEY] 칸에 입력하십시오."),
        {
            {QStringLiteral("오피스에 로그인"),
             QStringLiteral("가입할 때 정한 오피스 주소, 아이디, 비밀번호로 로그인합니다."),
             QStringLiteral("https://www.hiworks.com/login"),
             {{Part::Field,
               {QStringLiteral("오피스 주소"), QStringLiteral("mycompany.hiworks.com")}},
              {Part::Field, {QStringLiteral("아이디"), QStringLiteral("admin")}},
              {Part::Field, {QStringLiteral("비밀번호"), QStringLiteral("●●●●●●●●")}},
              {Part::Button, {QStringLiteral("로그인")}, 0}}},
            {QStringLiteral("전자세금계산서로 이동"),
             QStringLiteral("오피스 위쪽 메뉴에서 [전자세금계산서]를 누릅니다."),
             office,
             {{Part::Tabs,
               {QStringLiteral("메일"), QStringLiteral("전자결재"),
                QStringLiteral("전자세금계산서"), QStringLiteral("관리자")},
               2}}},
            {QStringLiteral("환경설정 열기"),
             QStringLiteral("왼쪽 메뉴 아래쪽의 [환경설정]을 누릅니다."),
             office + QStringLiteral("/bill"),
             {{Part::Menu,
               {QStringLiteral("세금계산서 발행"), QStringLiteral("발행 내역 조회"),
                QStringLiteral("거래처 관리"), QStringLiteral("환경설정")},
               3}}},
            {QStringLiteral("외부 프로그램 연동"),
             QStringLiteral("[외부 프로그램 연동] 탭에서 연동 프로그램으로 쿼르반을 고르고 "
                            "[연동키 발급]을 누릅니다."),
             office + QStringLiteral("/bill/setting"),
             {{Part::Tabs,
               {QStringLiteral("기본 정보"), QStringLiteral("인증서"),
                QStringLiteral("외부 프로그램 연동")},
               2},
              {Part::Field, {QStringLiteral("연동 프로그램"), QStringLiteral("쿼르반")}},
              {Part::Button, {QStringLiteral("연동키 발급")}, 0}}},
            {QStringLiteral("연동키 복사"),
             QStringLiteral("발급된 연동키 옆의 [복사]를 누릅니다. 사용자 ID도 함께 "
                            "확인하십시오."),
             office + QStringLiteral("/bill/setting/api"),
             {{Part::Key, {QStringLiteral("A1B2C3D4E5F6G7H8")}, 0},
              {Part::Field, {QStringLiteral("사용자 ID"), QStringLiteral("admin")}}}},
            {QStringLiteral("쿼르반에 입력"),
             QStringLiteral("이 창 위쪽의 칸에 오피스 주소, 사용자 ID를 입력하고 [연동 KEY] 칸에 "
                            "연동키를 붙여 넣은 뒤 [완료닫기]를 누릅니다."),
             QStringLiteral("쿼르반 - Hiworks 연동 설정"),
             {{Part::Check, {QStringLiteral("Hiworks를 사용하여 전자세금계산서 발행 하도록 설정")}},
              {Part::Field,
               {QStringLiteral("하이웍스 개설 오피스주소"), QStringLiteral("mycompany")}},
              {Part::Field, {QStringLiteral("사용자 ID"), QStringLiteral("admin")}},
              {Part::Field, {QStringLiteral("연동 KEY"), QStringLiteral("A1B2C3D4E5F6G7H8")}, 0},
              {Part::Button, {QStringLiteral("완료닫기")}, 0}}},
            {QStringLiteral("프로그램 다시 시작"),
             QStringLiteral("저장 뒤 프로그램을 다시 시작하면 Hiworks로 전자세금계산서를 발행할 "
                            "수 있습니다."),
             QStringLiteral("쿼르반"),
             {{Part::Note,
               {QStringLiteral("저장 완료 하였습니다. 지금 프로그램을 종료 하시겠습니까?")}},
              {Part::Button, {QStringLiteral("예")}, 0}}},
        },
        QStringLiteral("발행한 전자세금계산서는 Hiworks의 [전자세금계산서 관리]에서 e-mail 전송과 "
                       "국세청 신고를 마쳐야 발급이 완료됩니다."),
    };
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is made, so this has to come first. The
    // offscreen platform lets the program run on a build machine without a display; a value
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed before any font is used. It also takes the options Qt knows out of argc and argv, so
    // the count is tested afterwards: with "-platform offscreen out", argc falls from 4 to 2 and
    // the folder is argv[1].
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Makes the missing parent folders too, and an existing folder is no error. QImage does not
    // create folders, so this must come before the drawing.
    QDir().mkpath(folder);
    draw(signUp(), folder);
    draw(linkKey(), folder);
    return 0;
}
