// The company letterhead that opens every printed customer document, and the document
// settings it reads: the letterhead styles of InvoiceFormat.ini, the tax words of
// IntSettings.ini, the company logo (images/logo.bmp switched on by Imageloc.ini) and the
// standard note lines of INVNOTES that close a document.
#pragma once

#include <optional>

#include <QDate>
#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
class Query;
class Row;
}
namespace report {
class Band;
}

namespace layouts {

// One letterhead element's settings as InvoiceFormat.ini holds them.
struct ElementFormat {
    QString pos;    // "Center", "Left", "Right"; empty when none was chosen
    int size = 0;   // points; 0 when none was chosen
    QString style;  // "B", "BI", "BIU", "BU", "I", "IU", "U" or empty
};

// The letterhead settings file of a data folder.
struct InvoiceFormat {
    ElementFormat name;         // [COYNAME]
    ElementFormat description;  // [DESC]
    ElementFormat address;      // [ADDR] (no size)
    QString logoLoc;            // [LOGO] LogoLoc: "LEFT", "CENTER", "RIGHT"
    QString logoPos;            // [LOGO] LogoPos: left edge in 1/96 inch, as written

    // A missing file reads like a file without keys.
    static InvoiceFormat read(const QString& dataPath);
    // Writes every key; the [LOGO] keys only when `withLogo`. Throws std::runtime_error.
    void write(const QString& dataPath, bool withLogo) const;
};

// The letterhead as designed, before any settings: the name centred in 14 points bold, the
// description centred in 10 points bold, the address lines to the right in 10 points.
InvoiceFormat designFormat();
// What documents print by: the stored settings, with the design wherever none holds (all of
// them when the name has no position; a position not known, a size of 0, no style letters).
InvoiceFormat effectiveFormat(const InvoiceFormat& stored);

inline const QString InvoiceFormatFile = QStringLiteral("InvoiceFormat.ini");
inline const QString IntSettingsFile = QStringLiteral("IntSettings.ini");

// The style letters of ticked bold, italic and underline boxes ("" when none).
QString styleLetters(bool bold, bool italic, bool underline);
// Gives `font` the style that `letters` stand for; false (font unchanged) for any other value.
bool applyStyleLetters(const QString& letters, QFont& font);
// "Center", "Left" or "Right" as an alignment; nothing for any other value (case counts).
std::optional<Qt::Alignment> alignmentOf(const QString& pos);

// Which IntSettings.ini key gives a document's tax-number caption.
enum class TaxCaptionKey { None, TaxType, Label };
// When a document prints the company logo.
enum class LogoRule {
    Switch,    // images/logo.bmp, when Imageloc.ini holds the company's Logo entry
    FileOnly,  // images/logo.bmp whenever it exists
    NamedFile, // the picture that the company's Logo entry of Imageloc.ini names, when
               // images/logo.bmp is there
    None,      // never
};

// One printed text of the letterhead.
struct LetterheadElement {
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The letterhead of one document: built from the company control row, then styled. The
// operations run in the document's before-print step in this order: LoadLogo,
// ApplyInvoiceFormat (which ends with ReadIntSettings), FillNotesFooter.
class DocumentHeader {
public:
    // Reads the CBCNTRL row of `coyCode` (no row: every field empty or 0). `preprinted` is the
    // document's letterhead-paper flag: the company lines print empty and no logo prints.
    DocumentHeader(db::Connection& connection, int coyCode, bool preprinted);

    const QVariantMap& company() const { return company_; }
    QString companyText(const char* field) const;
    int companyInt(const char* field) const;
    QString dataPath() const { return dataPath_; }  // the data folder, with a trailing separator
    bool preprinted() const { return preprinted_; }

    void LoadLogo(LogoRule rule);
    void ApplyInvoiceFormat(TaxCaptionKey taxKey);
    void ReadIntSettings(TaxCaptionKey taxKey);
    // The company's note lines of `kind` (empty: invoices and statements; "QUOTE"; "JOB").
    QStringList FillNotesFooter(const QString& kind);

    QString sCountry;
    QString sTaxType;  // the tax-number caption from IntSettings.ini, empty when none

    LetterheadElement name;
    LetterheadElement description;
    LetterheadElement address1;
    LetterheadElement address2;
    LetterheadElement phone;
    LetterheadElement signature;
    bool logoVisible = false;
    QImage logo;               // null when no picture prints
    double logoLeftMm = 2.1;   // from the letterhead band's left edge
    double logoTopMm = 14.3;

    // The element texts as the company row gives them (the editor's preview shows these too).
    static QString phoneLine(const QString& phone, const QString& fax);
    // The phone line of the documents with a payment slip: "Phone : " phone " Fax :  " fax,
    // or "Phone : " phone without a fax number.
    static QString spacedPhoneLine(const QString& phone, const QString& fax);
    // Prints the phone line in that form (still empty on preprinted letterhead paper).
    void useSpacedPhoneLine();

    // Puts the letterhead into `band`, `width` mm wide: the six lines and the logo.
    void addTo(report::Band& band, double width) const;

private:
    db::Connection& connection_;
    int coyCode_;
    bool preprinted_;
    QString dataPath_;
    QVariantMap company_;
};

// What the customer documents' layouts share besides the letterhead: its height (the band is
// closed by a grey rule there), the design font, and the first row of a query read as a map.
inline constexpr double kLetterheadHeight = 47.4;
inline constexpr double kGreyRuleMm = 4 * 25.4 / 96;  // 4 pixels
// Arial of `points`, bold when asked (Liberation Sans where Arial is not installed).
QFont documentFont(double points = 10, bool bold = false);
// Opens `query` and returns its first row, field names in capitals (empty when there is none).
QVariantMap firstRow(db::Query& query);
// A field of such a row as trimmed text, and as a date (stored ISO text or a date).
QString rowText(const QVariantMap& row, const char* field);
QDate rowDate(const QVariant& value);
// The address lines of a customer's CLIWIP row (or a row holding its fields) as every customer
// document prints them: the postal address, else the street address, with the post code
// (sys::addressLines); at most three lines.
QStringList customerAddress(const QVariantMap& row);
QStringList customerAddress(const db::Row& row);

// The logo picture's printed size in mm (its own size, at its stored resolution or 96 dpi).
QSizeF pictureSizeMm(const QImage& image);
// The message for a logo picture that cannot be loaded.
QString logoLoadFailedText(const QString& path);

} // namespace layouts
