#pragma once
// The one-letter codes of the data file and the words the windows show for them, in one place:
// the VAT kind (and the index of the entry forms' VAT box), the partner kind, the employee's
// program-rights word and the letters of the rights radios. CHAR(1) columns come back
// blank-padded on a UTF-8 connection; every reader here trims first.

#include <QString>
#include <QStringList>

namespace codewords {

// A CHAR column's value without its padding.
QString trimmedChar(const QString& value);

// VAT kind: I included, O separate, N exempt, Z zero-rated, E none; the entry boxes hold indexes
// 0 to 4 in that order.
inline constexpr const char* kVatLetters = "IONZE";
// "포함", "별도", "면세", "영세", "없음" for I, O, N, Z, E; empty for another letter.
QString vatWord(const QString& letter);
// The entry combos of the customer forms say "영세율" for Z.
QString vatEntryWord(const QString& letter);
QStringList vatWords();       // the list words, in index order
QStringList vatEntryWords();  // the entry combo's items, in index order
// 0..4, or -1 for another letter.
int vatIndex(const QString& letter);
// "I".."E" for 0..4, empty otherwise.
QString vatLetter(int index);

// Partner kind: O sales customer, I supplier, M both.
QString partnerWord(const QString& letter);  // "매출처", "매입처", "혼합처"
QStringList partnerWords();                  // in index order O, I, M
int partnerIndex(const QString& letter);     // 0..2 or -1
QString partnerLetter(int index);

// The program-rights word of an employee: empty for a record-only employee (da_belong not "H");
// for a user account "권한 사용자" when da_type is "U" and "최고 관리자" for any other type.
QString employeeTypeWord(const QString& belong, const QString& type);
inline const QString kAdminWord = QStringLiteral("최고 관리자");
inline const QString kRightsUserWord = QStringLiteral("권한 사용자");

// Rights letters: every value other than "N" reads as granted.
bool rightGranted(const QString& letter);
QString rightLetter(bool granted);  // "Y" / "N"
// The user type letter: "U" rights user, "A" administrator (any other stored value reads as "A").
bool isRightsUser(const QString& type);
QString typeLetter(bool rightsUser);

}  // namespace codewords
