// Job card numbering and keys: the next job-number suffix of a customer, the generated job bar
// code, the link keys written on a new card, and the job's contact row. Every place that creates
// a job card uses these: the job screens and the cards the customer screens raise alike.
#pragma once

#include <functional>

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
class Row;
}

namespace jobs {

// The successor of a customer's LASTJOBNO. Empty gives "1". Counts as a person counts: digits
// run 0-9 and letters A-Z with a carry into the character to the left ("19" -> "20",
// "EZ" -> "FA", "Z" -> "AA", "99" -> "100"); input that starts with a letter is upper-cased
// first. A character that is neither digit nor letter (older job numbers such as "1:") is
// advanced by one character code, without carry, so such customers keep unique numbers.
QString NextJobNumber(const QString& lastJobNo);

// The job number offered for a new card: customer code, "-", suffix.
QString jobNumberFor(const QString& cliCode, const QString& suffix);

// The body and check digit of a job bar code drawn as `draw`: the draw times 1000 in 32-bit
// wrapping arithmetic, made positive, written in decimal and padded with zeros on the right to
// twelve digits, then the EAN-13 check digit. Always thirteen digits.
QString jobBarCodeFromDraw(qint32 draw);

// The range of draws: lowest inclusive, highest exclusive.
inline constexpr qint32 kLowestBarCodeDraw = -1076661305;
inline constexpr qint32 kHighestBarCodeDraw = 333404103;

// A new job bar code for a card of company `coyCode`: a valid 13-digit EAN-13 number that no
// job card of the company carries (CLIJOBNO). `draw` supplies random draws in the range above;
// by default the system's random generator.
QString GenerateJobBarCode(db::Connection& connection, int coyCode,
                           const std::function<qint32()>& draw = {});

// The keys of a job card, computed from its job number, customer and company (never typed).
struct JobCardKeys {
    QString coyCode;     // company number as text
    QString clientCoy;   // CLICODE-coy
    QString linkCode;    // coy-0: cards are created at company level
    QString cliJobLink;  // JOBNO-LINKCODE
};
JobCardKeys jobCardKeys(int coyCode, const QString& cliCode, const QString& jobNo);

// Whether a job card is open, read from its JOBOPEN the same way on every screen, list and print:
// 0 is closed ("Job is closed" ticked); any other value (1, or a true written by another
// program) is open.
bool isJobCardOpen(const QVariant& jobOpen);
// The SQL condition that selects the open (or the closed) job cards by that rule, on the JOBOPEN
// column named `column` ("J.JOBOPEN").
QString jobCardOpenCondition(const QString& column, bool open);

// Fills a CLIJOBS row being appended with the values every new card starts with: keys and
// links, JOBOPEN 1, ENABLED 1, INVOICED 0, PRIORITY 0, STARTDATE today, ENDDATE today + 30 and
// the running totals at 0. Callers then set what their screen collected.
void setNewJobCard(db::Row& card, int coyCode, const QString& cliCode, const QString& jobNo,
                   const QDate& today);

// Takes the next job-number suffix of customer `cliCode` of the company: its LASTJOBNO is read
// and advanced by the job number rule inside the caller's write transaction (the counter routine
// of the data layer), passing over suffixes whose job number the customer's cards already carry,
// so two workstations never get one number and the counter never moves back. Returns the suffix
// now stored. Throws db::Error (ErrorKind::Missing when the customer is not on file).
QString takeJobNumber(db::Connection& connection, int coyCode, const QString& cliCode);

// The job contact row in CBINVCON: one row per job number among the customer's rows.
// Returns the contact's CONCODE, empty when the job has no contact row.
QString jobContactCode(db::Connection& connection, int coyCode, const QString& cliCode,
                       const QString& jobNo);
// Creates or updates the job's contact row to name contact `conCode`.
void saveJobContact(db::Connection& connection, int coyCode, const QString& cliCode,
                    const QString& jobNo, const QString& conCode);
// Makes the job's contact `conCode`: the row created or changed when it names another contact,
// removed when `conCode` is empty. Throws db::Error.
void setJobContact(db::Connection& connection, int coyCode, const QString& cliCode, const QString& jobNo,
                   const QString& conCode);
// Removes the job's contact row, if any (the contact it named is gone). Throws db::Error.
void removeJobContact(db::Connection& connection, int coyCode, const QString& cliCode, const QString& jobNo);

} // namespace jobs
