// The extra texts of invoice lines: one ini file per company in the data folder ("InvTxt" and
// the company code, ".ini"), a section per invoice number, and per line L the count key
// L + "Lines" with one key per text line.
//
// Text lines are written under L + "." + i (line 3: "3.0", "3.1" ... "3.10"), which no other
// line's key can equal. Files written before used L + "0" + i ("300", "301" ... "3010"), where
// text line 100 of line 1 and text line 0 of line 101 share the key "10100"; such texts are
// still read, and so is the single-line key L that quote to invoice writes.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace ini {
class IniFile;
}

namespace layouts {

// The file of company `coyCode` in `dataFolder`.
QString lineTextFile(const QString& dataFolder, int coyCode);

// The text of invoice line `lineNo`: the numbered form when its count is above 0 (missing
// items read as empty lines), else the single-line key as the only line (empty when missing).
// A negative count gives no line.
QStringList readLineText(const QString& file, const QString& invoiceNo, int lineNo);
// The same from a file already read (a print reads the file once for all its lines).
QStringList readLineText(const ini::IniFile& file, const QString& invoiceNo, int lineNo);

// Writes the numbered form: the count and one key per line, in place of every key the line had
// (a shorter or cleared text never prints the lines it no longer has). Throws
// std::runtime_error when the file cannot be written.
void writeLineText(const QString& file, const QString& invoiceNo, int lineNo, const QStringList& lines);

// Writes the single-line form of several lines' texts (line number -> text), as a quote
// turned into an invoice hands its lines' texts on. Throws std::runtime_error when the file
// cannot be written.
void writeSingleLineTexts(const QString& file, const QString& invoiceNo, const QMap<int, QString>& texts);

// Removes every key of a line's text (when the line or its invoice is deleted), so that a line
// added later under its number starts without text.
void removeLineText(const QString& file, const QString& invoiceNo, int lineNo);

} // namespace layouts
