// Table files of the dBase kind that other programs of a site keep beside our data (the
// cash-manager program's table): the layout of their fields read from the file's header, and
// the file written anew with that layout and the rows given. Only the field types such programs
// use are written: character (C), numeric (N, F), date (D) and logical (L); a field of any other
// type is written blank. Text is read and written in the code page the header declares (its
// language driver byte), cp1252 when it declares none or one unknown here.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace db {

struct DbaseField {
    QString name;    // as stored, upper case
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

class DbaseFile {
public:
    // Reads the header of `path`; false (with errorText()) when it is no dBase table.
    bool readLayout(const QString& path);
    const QList<DbaseField>& fields() const { return fields_; }
    // The code page of its text, as iconv names it ("CP437").
    const char* codePage() const { return codePage_; }
    bool hasField(const QString& name) const;
    QString errorText() const { return error_; }

    // The rows of the file read (for checks and for tools); values by field name: text without
    // trailing blanks, numbers as doubles, dates as QDate, logicals as bool.
    bool readRows(const QString& path, QList<QVariantMap>& rows);

    // Writes the table anew at `path` with the layout read and `rows` (fields not given are
    // blank; names matched without case), under a temporary name renamed when complete, so that
    // a failure leaves the earlier file as it was. False (with errorText()) when it could not.
    bool write(const QString& path, const QList<QVariantMap>& rows, const QDate& today);

private:
    QByteArray header_;  // the header as read, up to and including its terminator
    QList<DbaseField> fields_;
    int recordLength_ = 1;
    const char* codePage_ = "CP1252";
    QString error_;
};

} // namespace db
