// How the exchange files with other programs are written and read: the one place for their
// text rules. Lines end in CR LF and are in the Windows code page (cp1252); numbers are in the
// general form (up to 15 significant digits, no trailing zeros) with the workstation's decimal
// point; dates in the workstation's short date format, an empty date as 30 December 1899. A
// field that holds a comma or a double quote is quoted with its quotes doubled, so that a
// description with a quote, or an amount with a decimal comma, reads back whole.
//
// Every file is written under a temporary name and takes its real name only when complete, so a
// failed export never leaves a half file (or loses the earlier one).
#pragma once

#include <QDate>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include "platform/system/Money.h"

namespace maintenance {

// 12.5, 100, -3.25 (with the workstation's decimal point).
QString generalNumber(double value);
QString generalNumber(sys::Money amount);
// The short date; an empty date is 30 December 1899.
QString exchangeDate(const QDate& date);
// A date read back: the day-zero date and empty text are the empty date. `ok` false when the
// text is no date.
QDate readExchangeDate(const QString& text, bool* ok);

// A text field always in quotes (its quotes doubled).
QString quoted(const QString& text);
// A field written bare unless it holds a comma, a double quote or a line end.
QString bare(const QString& text);
// The fields of one line: quoted fields (a doubled quote is one quote) and bare ones.
QStringList splitFields(const QString& line);

// A text file written line by line under the rules above. Lines are put into the code page a
// batch at a time (as the file system takes them a block at a time): a line that cannot be
// written shows when its batch is written, at a later line or at commit().
class ExchangeFile {
public:
    explicit ExchangeFile(const QString& path);
    bool open();
    // False once anything could not be written.
    bool writeLine(const QString& line);
    // Gives the file its real name; false when it could not.
    bool commit();
    QString errorText() const { return file_.errorString(); }

private:
    bool writePending();

    QSaveFile file_;
    QString pending_;  // lines not yet written, each with its CR LF
    bool written_ = true;  // false once a batch could not be written
};

// The lines of a text file (CR LF or LF) in UTF-8 or the Windows code page, as the file says
// (platform/ini/CodePage); false when it cannot be read.
bool readExchangeLines(const QString& path, QStringList& lines);

} // namespace maintenance
