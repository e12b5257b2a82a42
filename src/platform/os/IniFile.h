#pragma once
// A settings file of the Windows kind: "[Section]" lines and "key=value" lines, held in the
// Korean code page with CRLF line ends. Keys and sections are found regardless of case and
// values are taken literally (a backslash is a backslash). Lines the program does not know,
// comments and the order of everything are kept when the file is written back.

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace os {

// A value the settings file cannot hold as one line; what() is the Korean message.
class ValueRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class IniFile {
  public:
    enum class State { Missing, Read, NotCodePage, Unreadable };

    IniFile() = default;
    explicit IniFile(const QString& path) { load(path); }

    // Reads the file. A missing file reads as empty; a file that is not in the code page
    // leaves the object empty and refuses to be saved, so that nothing in it is overwritten.
    State load(const QString& path);
    State state() const { return state_; }
    const QString& path() const { return path_; }

    // The value of a key; a missing key reads as the default.
    QString value(const QString& section, const QString& key, const QString& def = QString()) const;
    bool contains(const QString& section, const QString& key) const;
    // Sets a key, adding the key or the section where missing. A value holding a control
    // character (a line break, NUL, any other below a blank, DEL) would break the file's lines:
    // it is refused with ValueRefused and nothing changes.
    void setValue(const QString& section, const QString& key, const QString& value);

    // The code of the first control character in value (which a value may not hold), or -1.
    static int controlCharacter(const QString& value);
    // True when value can be set and value() gives it back as it is: no control character,
    // every character in the code page, no blank at either end and no enclosing quotes.
    static bool readsBack(const QString& value);

    // Writes the whole file at once (a new file replaces the old one only when complete).
    // Throws text::UnencodableText for a value the code page cannot hold and std::runtime_error
    // with a Korean message when the file cannot be written.
    void save() const;
    void saveAs(const QString& path);

    QString text() const { return lines_.join(QStringLiteral("\r\n")); }

  private:
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;

    QString path_;
    QStringList lines_;
    State state_ = State::Missing;
};

}  // namespace os
