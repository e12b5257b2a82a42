/*
 * Carries the settings between the myinfo row and the controls of the settings editor, in both
 * directions. One static table of entries drives it all: load turns column text into values keyed
 * by control name, parameters turns such values into bind parameters, and updateSql builds the
 * matching statement from the same table. save runs that statement through the data module's
 * write, on the query it shares with storeStamp. Stamp pictures take their own path: stampJpeg
 * checks a file and yields JPEG bytes, which storeStamp puts into a single column. save does not
 * call unencodableMessage, so a caller that wants the message asks for it first.
 */
#include "shell/settings/SettingsMapping.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/program/UserIni.h"
#include "platform/text/CodePage.h"

namespace settingsmap {

namespace {

QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QStringList words(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* w : list) out << s(w);
    return out;
}

// Leaves kind at Entry's default, which has to be Kind::Text for load and parameters to treat the
// entry as text. The other builders start from this one and then set their own kind.
Entry text(const char* column, const char* param, const char* control) {
    Entry e;
    e.column = s(column);
    e.param = s(param);
    e.control = s(control);
    return e;
}

// The control's value is a position in w, so reordering w changes what a given index stores.
// fallback is the index shown when the column holds none of the words; -1 means no choice.
Entry choice(const char* column, const char* param, const char* control, QStringList w,
             int fallback = -1) {
    Entry e = text(column, param, control);
    e.kind = Kind::Choice;
    e.words = std::move(w);
    e.loadFallback = fallback;
    return e;
}

// The order matters: load and parameters take position 0 as the checked word and position 1 as the
// unchecked one.
Entry check(const char* column, const char* param, const char* control, const char* on,
            const char* off) {
    Entry e = text(column, param, control);
    e.kind = Kind::Check;
    e.words = words({on, off});
    return e;
}

// buttons and w run in parallel, and the value kept under the group name is the shared index. For
// rdo_paper, index 2 pairs rdo_paper_ga with "가용지".
Entry radio(const char* column, const char* param, const char* group, QStringList buttons,
            QStringList w) {
    Entry e = text(column, param, group);
    e.kind = Kind::Radio;
    e.radios = std::move(buttons);
    e.words = std::move(w);
    return e;
}

QList<Entry> makeSettingEntries() {
    const QStringList decimals = words({"0", "1", "2", "3"});
    const QStringList price = words({"등록단가", "이전단가", "검색단가"});
    const QStringList language = words({"한국어", "영어"});
    const QStringList printed = words({"인쇄함", "인쇄안함"});
    const QStringList used = words({"사용함", "사용안함"});
    // The captions do not follow the words: the button captioned "다" stores "가용지".
    const QStringList paper = words({"나용지", "다용지", "가용지"});
    Entry preview =
        choice("ga_preview", "preview", "cmb_preview", words({"미리보기", "바로인쇄"}), 0);
    preview.noChoiceWord = s("미리보기");
    // Copied after noChoiceWord is set, so both preview entries store "미리보기" when nothing is
    // chosen.
    Entry taxPreview = preview;
    taxPreview.column = s("se_taxpreview");
    taxPreview.param = s("taxpreview");
    taxPreview.control = s("cmb_taxpreview");
    // An empty column shows the default folder, and because a save takes the control's text as it
    // stands, the next save stores that default.
    Entry backup = text("ki_backup", "backup", "edt_backup");
    backup.emptyShows = s("C:\\Quorvan\\backup");
    backup.localFolder = true;

    // Parameters bind by name, so the order here is free. Each param and each control name must be
    // unique, though, since both serve as hash keys and a duplicate would silently replace the
    // earlier value.
    return {
        text("my_name", "name", "edt_name"),
        text("my_saup", "saup", "edt_saup"),
        text("my_subcode", "subcode", "edt_subcode"),
        text("my_uptae", "uptae", "edt_uptae"),
        text("my_jongmok", "jongmok", "edt_jongmok"),
        text("my_daepyo", "daepyo", "edt_daepyo"),
        text("my_post", "post", "edt_post"),
        text("my_add1", "add1", "edt_add1"),
        text("my_add2", "add2", "edt_add2"),
        text("my_damdang", "damdang", "edt_damdang"),
        text("my_tel", "tel", "edt_tel"),
        text("my_email", "email", "edt_email"),
        text("my_fax", "fax", "edt_fax"),
        choice("ki_sosu_su", "sosu_su", "cmb_sosu_su", decimals),
        choice("ki_sosu_dan", "sosu_dan", "cmb_sosu_dan", decimals),
        choice("ki_maechul_dan", "maechul_dan", "cmb_maechuldan", price, 0),
        choice("ki_maeip_dan", "maeip_dan", "cmb_maeipdan", price, 0),
        choice("ki_cu_language", "cu_language", "cmb_cu_language", language),
        choice("ki_pr_language", "pr_language", "cmb_pr_language", language),
        choice("ki_cu_where", "cu_where", "cmb_cu_where", words({"코드", "거래처"})),
        choice("ki_pr_where", "pr_where", "cmb_pr_where", words({"코드", "제품"})),
        choice("ki_orderby", "orderby", "cmb_orderby", words({"코드순", "제품순"})),
        choice("ki_customer_alarm", "customer_alarm", "cmb_customer_alarm",
               words({"알리지 않음", "적정잔액 초과시"}), 0),
        choice("ki_product_alarm", "product_alarm", "cmb_product_alarm",
               words({"알리지 않음", "적정재고 초과시"}), 0),
        backup,
        choice("ki_viewdate", "viewdate", "cmb_viewdate",
               words({"모두", "올해", "최근6개월", "이번분기", "이번달"})),
        text("ki_top", "top", "spedt_top3"),
        text("ki_left", "left", "spedt_left3"),
        choice("ki_vat_order", "vat_order", "cmb_vat", words({"제품", "거래처"}), 0),
        text("ki_price_a", "price_a", "edt_a"),
        text("ki_price_b", "price_b", "edt_b"),
        text("ki_price_c", "price_c", "edt_c"),
        text("ki_price_d", "price_d", "edt_d"),
        text("ki_price_e", "price_e", "edt_e"),
        text("ki_price_f", "price_f", "edt_f"),
        radio("ga_paper", "paper", "rdo_paper",
              words({"rdo_paper_na", "rdo_paper_da", "rdo_paper_ga"}), paper),
        check("ga_pr_code", "pr_code", "cb_pr_code", "인쇄함", "인쇄안함"),
        check("ga_pr_dan", "pr_dan", "cb_pr_dan", "인쇄함", "인쇄안함"),
        check("ga_pr_gum", "pr_gum", "cb_pr_gong", "인쇄함", "인쇄안함"),
        check("ga_dang", "dang", "cb_ipgum", "인쇄함", "인쇄안함"),
        check("ga_misu", "misu", "cb_misu", "인쇄함", "인쇄안함"),
        check("ga_hyun", "hyun", "cb_hyun", "인쇄함", "인쇄안함"),
        check("ga_pr_date", "pr_date", "cb_pr_date", "인쇄함", "인쇄안함"),
        choice("ga_myunggubun", "myunggubun", "cmb_myunggubun", words({"1", "2"})),
        check("ga_sum", "sum", "cbx_sum", "합계액", "공급가액"),
        text("ga_top1", "top1", "spedt_top1"),
        text("ga_left1", "left1", "spedt_left1"),
        preview,
        text("ga_gerae_message", "gerae_message", "edt_gerae_message"),
        text("ga_gerae_message2", "gerae_message2", "edt_gerae_message2"),
        radio("se_texpaper", "texpaper", "rdo_texpaper",
              words({"rdo_texpaper_na", "rdo_texpaper_da", "rdo_texpaper_ga"}), paper),
        check("se_date", "date", "cb_date", "인쇄함", "인쇄안함"),
        check("se_bun", "bun", "cb_bun", "인쇄함", "인쇄안함"),
        radio("se_youngsu", "youngsu", "rdo_youngsu_group", words({"rdo_youngsu", "rdo_chounggu"}),
              words({"영수", "청구"})),
        taxPreview,
        text("se_top2", "top2", "spedt_top2"),
        text("se_left2", "left2", "spedt_left2"),
        // Only "..외" loads as the first item; anything else shows the list choice.
        choice("se_bring", "bring", "cmb_etc", words({"..외", "LIST"}), 1),
        text("ku_condition", "condition", "edt_condition"),
        text("ku_enddate", "enddate", "edt_enddate"),
        text("ku_msg1", "msg1", "edt_msg1"),
        text("ku_msg2", "msg2", "edt_msg2"),
        text("ku_msg3", "msg3", "edt_msg3"),
        text("ku_msg4", "msg4", "edt_msg4"),
        choice("do_myung_yes_no", "myung_yes_no", "myung_yes_no", used),
        text("do_myung_width", "myung_width", "myung_width"),
        text("do_myung_height", "myung_height", "myung_height"),
        choice("do_tax_yes_no", "tax_yes_no", "tax_yes_no", used),
        text("do_tax_width", "tax_width", "tax_width"),
        text("do_tax_height", "tax_height", "tax_height"),
        choice("do_est_yes_no", "est_yes_no", "est_yes_no", used),
        text("do_est_width", "est_width", "est_width"),
        text("do_est_height", "est_height", "est_height"),
    };
}

}  // namespace

// Built once on first use and never changed, so pointers into the list, such as those from
// entryForControl, stay valid.
const QList<Entry>& entries() {
    static const QList<Entry> all = makeSettingEntries();
    return all;
}

// The match is case-sensitive. A control without an entry gives null, which the caller has to test
// for.
const Entry* entryForControl(const QString& control) {
    for (const Entry& e : entries())
        if (e.control == control) return &e;
    return nullptr;
}

// A column missing from row reads as an empty string and is treated just like an empty column.
Values load(const QHash<QString, QString>& row) {
    Values v;
    for (const Entry& e : entries()) {
        const QString stored = row.value(e.column);
        switch (e.kind) {
            case Kind::Text: {
                const QString shown =
                    stored.isEmpty() && !e.emptyShows.isEmpty() ? e.emptyShows : stored;
                v.insert(e.control, e.localFolder
                                        ? QDir::toNativeSeparators(userini::nativePath(shown))
                                        : shown);
                break;
            }
            case Kind::Choice:
            case Kind::Radio: {
                // With se_bring, "..외" gives 0 and "LIST" gives 1, while an empty or unknown word
                // gives -1 from indexOf and so falls back to 1.
                const int i = int(e.words.indexOf(stored));
                v.insert(e.control, i >= 0 ? i : e.loadFallback);
                break;
            }
            case Kind::Check:
                // Any text but the checked word, even an empty one, loads as unchecked. An empty
                // ga_sum therefore becomes "공급가액" at the next save.
                v.insert(e.control, stored == e.words.at(0));
                break;
        }
    }
    return v;
}

Values loadFromRow(Tdbmdl_f* dm) {
    QHash<QString, QString> row;
    for (const Entry& e : entries()) row.insert(e.column, settingsrow::text(dm, e.column));
    return load(row);
}

// Every entry yields a parameter even when values lacks its control: text becomes empty, a check
// its unchecked word, a choice null or its noChoiceWord. Callers must pass a complete set, or a
// save overwrites the columns left out.
QHash<QString, QVariant> parameters(const Values& values) {
    QHash<QString, QVariant> p;
    for (const Entry& e : entries()) {
        const QVariant v = values.value(e.control);
        switch (e.kind) {
            case Kind::Text: {
                // A positive width cuts the text to fit the column, without any notice to the
                // user; zero or less leaves it whole.
                const int w = settingsrow::width(e.column);
                const QString t = v.toString();
                p.insert(e.param, w > 0 ? text::ansiCut(t, w) : t);
                break;
            }
            case Kind::Choice:
            case Kind::Radio: {
                // An invalid QVariant converts to 0, which would pick the first word, so a missing
                // value is turned into -1 explicitly.
                const int i = v.isValid() ? v.toInt() : -1;
                if (i >= 0 && i < e.words.size())
                    p.insert(e.param, e.words.at(i));
                else
                    p.insert(e.param, e.noChoiceWord.isEmpty() ? QVariant() : e.noChoiceWord);
                break;
            }
            case Kind::Check:
                p.insert(e.param, e.words.at(v.toBool() ? 0 : 1));
                break;
        }
    }
    return p;
}

// Gives pairs such as "my_name = :name". There is no where clause, so the statement counts on
// myinfo holding just the settings row. The names are joined in as plain text, which works because
// they come from the fixed table and not from typed input.
QString updateSql() {
    QStringList sets;
    for (const Entry& e : entries()) sets << e.column + QStringLiteral(" = :") + e.param;
    return QStringLiteral("update myinfo\nset ") + sets.join(QStringLiteral(",\n    "));
}

// Stops at the first text that cannot be encoded; an empty result means all of them can. Choices
// and checks are skipped because their words come from the table.
QString unencodableMessage(const Values& values) {
    for (const Entry& e : entries()) {
        if (e.kind != Kind::Text) continue;
        try {
            text::requireEncodable(values.value(e.control).toString());
        } catch (const text::UnencodableText& err) {
            return err.message();
        }
    }
    return {};
}

// The lambda holds locals by reference, so it relies on write running it before save returns.
void save(Tdbmdl_f* dm, const Values& values) {
    const QHash<QString, QVariant> params = parameters(values);
    db::Query* q = dm->Edt_Query1;
    dm->write([&] {
        q->close();
        q->setSql(updateSql());
        for (auto it = params.cbegin(); it != params.cend(); ++it) q->bind(it.key(), it.value());
        q->execSql();
    });
}

// Each element is filled by position and every value is a QString, so two swapped strings would
// still compile.
const QList<Stamp>& stamps() {
    static const QList<Stamp> all = {
        {s("myung"), s("1. 거래명세서 "), s("myung_image"), s("do_myung_stamp"), s("myung_stamp"),
         s("거래명세서 도장 불러오기 오류입니다. 도장파일을 새로 지정하십시오."),
         s("거래명세서에 도장을 사용하시려면 도장 파일과 크기를 지정하셔야합니다.")},
        {s("tax"), s("2. [세금]계산서 "), s("tax_Image"), s("do_tax_stamp"), s("tax_stamp"),
         s("세금계산서 도장 불러오기 오류입니다. 도장파일을 새로 지정하십시오."),
         s("세금계산서에 도장을 사용하시려면 도장 파일과 크기를 지정하셔야합니다.")},
        {s("est"), s("3. 견적/발주서 "), s("est_Image"), s("do_est_stamp"), s("est_stamp"),
         s("견적서 도장 불러오기 오류입니다. 도장파일을 새로 지정하십시오."),
         s("견적서에 도장을 사용하시려면 도장 파일과 크기를 지정하셔야합니다.")},
    };
    return all;
}

// On failure the result is empty and *error holds the message; on success *error is left
// untouched. error must not be null. The checks run from cheap to costly: file size, picture
// header, full decode.
QByteArray stampJpeg(const QString& file, QString* error) {
    const QString notPicture =
        s("도장 파일을 읽을 수 없습니다. 그림 파일(jpg, gif, bmp)을 지정하십시오.");
    // The limits are typed into this text, apart from kMaxStampBytes and kMaxStampSide, so a
    // changed constant needs new wording too.
    const QString tooLarge =
        s("도장 파일이 너무 큽니다. 10MB 이하, 가로·세로 4000 점 이하의 "
          "그림 파일을 지정하십시오.");
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = notPicture;
        return {};
    }
    // Tested before readAll, so an oversized file is never pulled into memory.
    if (f.size() > kMaxStampBytes) {
        *error = tooLarge;
        return {};
    }
    const QByteArray bytes = f.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader sees only a memory buffer, so the format comes from the content and not from the
    // file's extension.
    const QByteArray format = reader.format();
    const QSize size = reader.size();
    if (format.isEmpty() || !size.isValid()) {
        *error = notPicture;
        return {};
    }
    // The size comes from the header, so a small file that would unpack into a huge picture is
    // refused before its pixels are decoded. A side equal to the limit passes.
    if (size.width() > kMaxStampSide || size.height() > kMaxStampSide) {
        *error = tooLarge;
        return {};
    }
    // JPEG files are decoded as well, although their pixels go unused, because a good header can
    // precede damaged data.
    const QImage image = reader.read();
    if (image.isNull()) {
        *error = notPicture;
        return {};
    }
    // The original bytes are kept, which avoids the loss of a second compression.
    if (format == "jpeg" || format == "jpg") return bytes;
    // A picture with transparency (a GIF stamp) is laid on white, as paper shows it.
    QImage flat(image.size(), QImage::Format_RGB32);
    // A new QImage starts with undefined pixels, so without the fill the transparent parts would
    // show garbage.
    flat.fill(Qt::white);
    {
        // The inner block ends the painter before flat is encoded.
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(100);
    if (!writer.write(flat)) {
        *error = notPicture;
        return {};
    }
    return jpeg;
}

// An empty jpeg binds null, which is how a stamp is cleared.
void storeStamp(Tdbmdl_f* dm, const Stamp& stamp, const QByteArray& jpeg) {
    db::Query* q = dm->Edt_Query1;
    dm->write([&] {
        q->close();
        q->clearSql();
        q->addSql(QStringLiteral("update myinfo"));
        q->addSql(QStringLiteral("set ") + stamp.column + QStringLiteral(" = :") + stamp.param);
        q->bind(stamp.param, jpeg.isEmpty() ? QVariant() : QVariant(jpeg));
        q->execSql();
        // The row is reopened only after the commit, so that it is read with the new picture. dm
        // is captured by value because the callback can outlive the enclosing lambda.
        dm->afterCommit([dm] { settingsrow::reopen(dm); });
    });
}

}  // namespace settingsmap
