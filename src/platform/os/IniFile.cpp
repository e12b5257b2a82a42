/*
 * Keeps a settings file as a list of text lines and answers every lookup by searching that list,
 * so what it does not understand survives a load and a save. load() fills the list and records a
 * state; value(), contains() and setValue() find their line through findSection() and then
 * findKey(). setValue() changes only the list in memory, and nothing reaches the disk until save()
 * or saveAs() joins the lines again. save() goes by the state load() left, and refuses to write
 * over a file that could not be taken in.
 */
#include "platform/os/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <stdexcept>

#include "platform/text/CodePage.h"
#include "platform/text/Particle.h"

namespace os {

namespace {
bool isSection(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(u'[') && t.contains(u']');
}
QString sectionName(const QString& line) {
    const QString t = line.trimmed();
    // Text after the bracket is ignored: "[ Main ] x" gives "Main". The line must have passed
    // isSection(), so that there is a "]" to find.
    return t.mid(1, t.indexOf(u']') - 1).trimmed();
}
}  // namespace

IniFile::State IniFile::load(const QString& path) {
    path_ = path;
    // Cleared before any return, so a failed load leaves no lines of an earlier file behind.
    lines_.clear();
    QFile f(path);
    if (!f.exists()) return state_ = State::Missing;
    if (!f.open(QIODevice::ReadOnly)) return state_ = State::Unreadable;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) return state_ = State::NotCodePage;
    QString s;
    if (!text::tryFromAnsi(bytes, &s)) return state_ = State::NotCodePage;
    // Pairs go first: replacing the lone "\r" first would turn each "\r\n" into two breaks and put
    // a blank line after every line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    lines_ = s.split(u'\n');
    // "a=1\n" splits into "a=1" and an empty piece. Kept, that piece would add a blank line at
    // every load and save, since save() ends the last line itself.
    if (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
    return state_ = State::Read;
}

// The first section of that name wins; a later one with the same name is not searched.
int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i)
        if (isSection(lines_[i]) &&
            sectionName(lines_[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::findKey(int sectionLine, const QString& key) const {
    for (int i = sectionLine + 1; i < lines_.size() && !isSection(lines_[i]); ++i) {
        const QString& l = lines_[i];
        const int eq = int(l.indexOf(u'='));
        if (eq < 0 || l.trimmed().startsWith(u';')) continue;
        if (l.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key, const QString& def) const {
    const int s = findSection(section);
    if (s < 0) return def;
    const int k = findKey(s, key);
    if (k < 0) return def;
    const QString& l = lines_[k];
    // Cut at the first "=", so "a=b=c" reads as "b=c". Blanks are trimmed before the quotes are
    // taken off, so those inside quotes stay.
    QString v = l.mid(l.indexOf(u'=') + 1).trimmed();
    // Windows reads a value in matching quotes without them.
    if (v.size() >= 2 &&
        ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
        v = v.mid(1, v.size() - 2);
    return v;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

// NUL gives 0, so callers must test for >= 0 and not for nonzero.
int IniFile::controlCharacter(const QString& value) {
    for (const QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return c.unicode();
    return -1;
}

bool IniFile::readsBack(const QString& value) {
    if (controlCharacter(value) >= 0 || value != value.trimmed()) return false;
    if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"')) ||
                              (value.startsWith(u'\'') && value.endsWith(u'\''))))
        return false;
    try {
        text::requireEncodable(value);
    } catch (const text::UnencodableText&) {
        return false;
    }
    return true;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    for (const QString& part : {section, key, value}) {
        const int c = controlCharacter(part);
        if (c < 0) continue;
        // One line per key: a line break in a value would end it there and make the rest a
        // line of its own (another key, or a section) when the file is read again.
        throw ValueRefused(
            QStringLiteral("설정 값에 줄바꿈이나 제어 문자(코드 0x%1)가 들어 있어 설정 파일 %2 "
                           "저장하지 않았습니다.")
                .arg(QString::number(c, 16).rightJustified(2, u'0').toUpper())
                .arg(text::withParticle(path_.isEmpty() ? QStringLiteral("User.ini") : path_,
                                        text::Particle::Object))
                .toStdString());
    }
    // The last check before lines_ is touched: a refused value leaves the list as it was.
    text::requireEncodable(value);
    const QString line = key + u'=' + value;
    int s = findSection(section);
    if (s < 0) {
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) lines_ << QString();
        lines_ << u'[' + section + u']' << line;
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        lines_[k] = line;
        return;
    }
    // After the section's last key, before any blank lines that separate it from the next one.
    int end = s + 1;
    while (end < lines_.size() && !isSection(lines_[end])) ++end;
    while (end > s + 1 && lines_[end - 1].trimmed().isEmpty()) --end;
    // With "[A]", "x=1", "", "[B]", end runs to 3 and steps back to 2: the new key follows "x=1"
    // and the blank line stays before "[B]".
    lines_.insert(end, line);
}

void IniFile::save() const {
    // Missing passes, so a first save creates the file.
    if (state_ == State::NotCodePage || state_ == State::Unreadable)
        throw std::runtime_error(QStringLiteral("설정 파일 %1 읽을 수 없어 덮어쓰지 않았습니다.")
                                     .arg(text::withParticle(path_, text::Particle::Object))
                                     .toStdString());
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            QStringLiteral("설정 파일 %1 쓸 수 없습니다.\n%2")
                .arg(text::withParticle(path_, text::Particle::Object), f.errorString())
                .toStdString());
    QString all = lines_.join(QStringLiteral("\r\n"));
    if (!lines_.isEmpty()) all += QStringLiteral("\r\n");
    // The result is not looked at here because commit() fails after a failed write, and the old
    // file then stays.
    f.write(text::toAnsi(all));
    if (!f.commit())
        throw std::runtime_error(
            QStringLiteral("설정 파일 %1 쓸 수 없습니다.\n%2")
                .arg(text::withParticle(path_, text::Particle::Object), f.errorString())
                .toStdString());
}

void IniFile::saveAs(const QString& path) {
    path_ = path;
    // Lifts the refusal in save(): the lines held become the whole content of path, and later
    // saves go there too.
    if (state_ != State::Read) state_ = State::Read;
    save();
}

}  // namespace os
