// The extra texts of invoice lines: one ini file per company in the data folder ("InvTxt" and
// the company code, ".ini"), a section per invoice number, and per line L either the count key
// L + "Lines" with text line i under L + "0" + i (line 3: "300", "301" ... "309", "3010"), or,
// when the count is missing or 0, the single key L (the form a quote turned into an invoice
// writes). Every workstation's program reads the file this way.
//
// The two forms share key names: line 1's first text line "100" is line 100's single key, and
// line 1's text line 100 and line 101's first are both "10100". So a line's text reads only the
// keys that are its own: a single key that another line's numbered text holds is no text of its
// line. Saving a line's text never takes another line's text: a single-line text under a key the
// new text needs moves to its line's numbered form first (read the same by every reader), a
// text that would need another line's numbered key is refused, and only the line's own keys are
// removed. Files written by earlier versions of this system with text line i under L + "." + i
// are still read, and rewritten in the file's form when the line is saved.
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
// items read as empty lines), else the single-line key as the only line (empty when missing or
// held by another line's numbered text). A negative count gives no line. A count above what the
// file holds (more lines than the invoice's section has keys, and beyond the line's last text
// line: a damaged file) reads only the lines the file holds, and `fault`, when given, says so
// in the words of lineCountFault() (empty otherwise).
QStringList readLineText(const QString& file, const QString& invoiceNo, int lineNo, QString* fault = nullptr);
// The same from a file already read (a print reads the file once for all its lines).
QStringList readLineText(const ini::IniFile& file, const QString& invoiceNo, int lineNo, QString* fault = nullptr);

// What the reader says of a line whose count (`written`) is more than the file holds (`held`).
QString lineCountFault(const QString& fileName, const QString& invoiceNo, int lineNo, int written, int held);

// Writes the numbered form under the file's lock: the count and one key per line, in place of
// every key of the line's own (a shorter or cleared text never prints the lines it no longer
// has). Throws std::runtime_error, in words for the user, when the file cannot be written or
// the text would take another line's keys (ini::IniBusy when another workstation holds the file).
void writeLineText(const QString& file, const QString& invoiceNo, int lineNo, const QStringList& lines);

// Writes several lines' texts (line number -> text) as a quote turned into an invoice hands its
// lines' texts on: the single-line form, or the numbered form of one line where the single key
// is another line's. Throws std::runtime_error when the file cannot be written.
void writeSingleLineTexts(const QString& file, const QString& invoiceNo, const QMap<int, QString>& texts);

// Removes the keys of a line's text (when the line or its invoice is deleted), so that a line
// added later under its number starts without text; keys another line's text holds stay.
void removeLineText(const QString& file, const QString& invoiceNo, int lineNo);

} // namespace layouts
