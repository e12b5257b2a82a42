#include "companions/serversetup/ServerConfig.h"

#include <QRegularExpression>

namespace serversetup {

namespace {

// A configuration text's lines, each without its line end; ends tells the line end used.
struct Lines {
    QStringList lines;
    QString end = QStringLiteral("\n");
    bool finalEnd = true;
};

Lines split(const QString& text) {
    Lines l;
    if (text.contains(QStringLiteral("\r\n"))) l.end = QStringLiteral("\r\n");
    l.lines = text.split(l.end);
    // A text that ends with a line end splits into an empty last piece, which is no line.
    l.finalEnd = text.isEmpty() || text.endsWith(l.end);
    if (l.finalEnd) l.lines.removeLast();
    return l;
}

QString join(const Lines& l) {
    QString t = l.lines.join(l.end);
    if (l.finalEnd && !l.lines.isEmpty()) t += l.end;
    return t;
}

// The key a line sets (the line in force, not a comment), compared without case.
bool sets(const QString& line, const QString& key) {
    const QRegularExpression re(QStringLiteral("^\\s*%1\\s*=").arg(QRegularExpression::escape(key)),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(line).hasMatch();
}

// The line of a commented default ("#RemoteServicePort = 3050"), as the packages ship it.
bool commentedDefault(const QString& line, const QString& key) {
    const QRegularExpression re(
        QStringLiteral("^\\s*#\\s*%1\\s*=").arg(QRegularExpression::escape(key)),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(line).hasMatch();
}

// Sets key to value: the first line in force rewritten, later ones commented out, else a line
// added after the commented default, else at the end.
void setKey(Lines& l, const QString& key, const QString& value) {
    const QString line = key + QStringLiteral(" = ") + value;
    bool done = false;
    for (QString& s : l.lines) {
        if (!sets(s, key)) continue;
        if (!done)
            s = line;
        else
            s.prepend(u'#');
        done = true;
    }
    if (done) return;
    for (int i = 0; i < l.lines.size(); ++i)
        if (commentedDefault(l.lines[i], key)) {
            l.lines.insert(i + 1, line);
            return;
        }
    l.lines << line;
}

}  // namespace

QString editFirebirdConf(const QString& text, int port) {
    Lines l = split(text);
    for (QString& s : l.lines)
        if (sets(s, QStringLiteral("RemoteBindAddress"))) s.prepend(u'#');
    setKey(l, QStringLiteral("RemoteServicePort"), QString::number(port));
    return join(l);
}

QString editDatabasesConf(const QString& text, const QString& alias, const QString& dataFile) {
    Lines l = split(text);
    setKey(l, alias, dataFile);
    return join(l);
}

QString confValue(const QString& text, const QString& key) {
    QString value;
    for (const QString& s : split(text).lines)
        if (sets(s, key)) value = s.mid(s.indexOf(u'=') + 1).trimmed();
    return value;
}

}  // namespace serversetup
