// The company letterhead and the document settings files.
#include "layouts/DocumentHeader.h"

#include <QDir>
#include <QFileInfo>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/system/NamesAndAddresses.h"
#include "platform/ui/Dialogs.h"

namespace layouts {

namespace {

// Turns a company's CBCNTRL row and the settings files of its data folder into a printable
// letterhead, and holds the row, address, date and font helpers that go with it. The
// DocumentHeader constructor reads the row and gives each line its design look; LoadLogo and
// ApplyInvoiceFormat then alter the public elements in place, and addTo prints whatever they hold
// at that moment. InvoiceFormat::read and write carry the letterhead settings to and from their
// file, while effectiveFormat works out the same fallbacks for a caller that needs the values
// without a document.
const QString kImages = QStringLiteral("images");
const QString kLogoFile = QStringLiteral("logo.bmp");

// Without `withSize` the size stays 0, which the rest of the code takes as "none chosen". The
// section and key names must match those in writeElement, or saved settings would not be read
// back.
ElementFormat readElement(const ini::IniFile& file, const QString& section, bool withSize)
{
    ElementFormat e;
    e.pos = file.readString(section, QStringLiteral("POS"));
    if (withSize)
        e.size = file.readInteger(section, QStringLiteral("size"), 0);
    e.style = file.readString(section, QStringLiteral("style"));
    return e;
}

void writeElement(ini::IniFile& file, const QString& section, const ElementFormat& e, bool withSize)
{
    file.writeString(section, QStringLiteral("POS"), e.pos);
    if (withSize)
        file.writeInteger(section, QStringLiteral("size"), e.size);
    file.writeString(section, QStringLiteral("style"), e.style);
}

// Alignment, size (a size of 0 keeps the design size: a 0-point font prints in the platform's
// default, which for this system is the design size) and style of one element.
void applyElement(const ElementFormat& format, LetterheadElement& element, bool withSize)
{
    // A position that alignmentOf does not know leaves the element's current alignment, which is
    // the design's on a fresh header.
    if (const auto alignment = alignmentOf(format.pos))
        element.alignment = *alignment;
    if (withSize && format.size > 0)
        element.font.setPointSize(format.size);
    // Empty or unknown letters change nothing here, so a bold design name stays bold.
    applyStyleLetters(format.style, element.font);
}

} // namespace

InvoiceFormat InvoiceFormat::read(const QString& dataPath)
{
    const ini::IniFile file(QDir(dataPath).filePath(InvoiceFormatFile));
    InvoiceFormat f;
    f.name = readElement(file, QStringLiteral("COYNAME"), true);
    f.description = readElement(file, QStringLiteral("DESC"), true);
    f.address = readElement(file, QStringLiteral("ADDR"), false);
    f.logoLoc = file.readString(QStringLiteral("LOGO"), QStringLiteral("LogoLoc"));
    f.logoPos = file.readString(QStringLiteral("LOGO"), QStringLiteral("LogoPos"));
    return f;
}

void InvoiceFormat::write(const QString& dataPath, bool withLogo) const
{
    ini::IniFile file(QDir(dataPath).filePath(InvoiceFormatFile));
    writeElement(file, QStringLiteral("COYNAME"), name, true);
    writeElement(file, QStringLiteral("DESC"), description, true);
    writeElement(file, QStringLiteral("ADDR"), address, false);
    // Without `withLogo` the logo fields of this object are ignored, whatever they hold.
    if (withLogo) {
        file.writeString(QStringLiteral("LOGO"), QStringLiteral("LogoLoc"), logoLoc);
        file.writeString(QStringLiteral("LOGO"), QStringLiteral("LogoPos"), logoPos);
    }
    file.save();
}

InvoiceFormat designFormat()
{
    InvoiceFormat f;
    f.name = {QStringLiteral("Center"), 14, QStringLiteral("B")};
    f.description = {QStringLiteral("Center"), 10, QStringLiteral("B")};
    f.address = {QStringLiteral("Right"), 10, QString()};
    return f;
}

// Resolves each setting on its own. A stored name of "Left", size 0 and style "I" gives "Left", 14
// points and "I": the size comes from the design, and the stored style replaces the design's bold
// instead of adding to it.
InvoiceFormat effectiveFormat(const InvoiceFormat& stored)
{
    const InvoiceFormat design = designFormat();
    // Printing applies no setting at all while the name has none (ApplyInvoiceFormat).
    if (stored.name.pos.isEmpty()) {
        InvoiceFormat f = design;
        // The design has no logo values to fall back on, so the stored ones pass through as they
        // are.
        f.logoLoc = stored.logoLoc;
        f.logoPos = stored.logoPos;
        return f;
    }
    const auto element = [](const ElementFormat& s, const ElementFormat& d) {
        // A throwaway font: applyStyleLetters is called only for its verdict on whether the
        // letters are known.
        QFont probe;
        ElementFormat e;
        e.pos = alignmentOf(s.pos) ? s.pos : d.pos;
        e.size = s.size > 0 ? s.size : d.size;
        e.style = applyStyleLetters(s.style, probe) ? s.style : d.style;
        return e;
    };
    InvoiceFormat f = stored;
    f.name = element(stored.name, design.name);
    f.description = element(stored.description, design.description);
    f.address = element(stored.address, design.address);
    return f;
}

// The letters are added in the fixed order B, I, U because applyStyleLetters compares whole
// strings: it knows "BI" but would refuse "IB".
QString styleLetters(bool bold, bool italic, bool underline)
{
    QString letters;
    if (bold)
        letters += u'B';
    if (italic)
        letters += u'I';
    if (underline)
        letters += u'U';
    return letters;
}

bool applyStyleLetters(const QString& letters, QFont& font)
{
    static const QStringList known = {QStringLiteral("B"), QStringLiteral("BI"), QStringLiteral("BIU"),
                                      QStringLiteral("BU"), QStringLiteral("I"), QStringLiteral("IU"),
                                      QStringLiteral("U")};
    // The empty string is not in the list either, so "no style" returns false and cannot be used
    // to remove bold.
    if (!known.contains(letters))
        return false;
    // All three attributes are set, not just those named, so "I" on a bold font leaves it italic
    // and no longer bold.
    font.setBold(letters.contains(u'B'));
    font.setItalic(letters.contains(u'I'));
    font.setUnderline(letters.contains(u'U'));
    return true;
}

std::optional<Qt::Alignment> alignmentOf(const QString& pos)
{
    if (pos == QLatin1String("Center"))
        return Qt::AlignHCenter;
    if (pos == QLatin1String("Left"))
        return Qt::AlignLeft;
    if (pos == QLatin1String("Right"))
        return Qt::AlignRight;
    return std::nullopt;
}

QFont documentFont(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Opens the query itself, so its parameters must be bound beforehand. When two fields share a name
// in any case, the first one's value is kept, unlike in the DocumentHeader constructor, where a
// later field overwrites an earlier one.
QVariantMap firstRow(db::Query& query)
{
    QVariantMap row;
    query.open();
    if (!query.isEmpty())
        for (const QString& field : query.fieldNames())
            if (!row.contains(field.toUpper()))
                row.insert(field.toUpper(), query.value(field));
    return row;
}

// The map lookup is case-sensitive, so `field` must be in capitals, as firstRow stores them. A
// field the row lacks gives an empty string.
QString rowText(const QVariantMap& row, const char* field)
{
    return row.value(QString::fromLatin1(field)).toString().trimmed();
}

QStringList customerAddress(const QVariantMap& row)
{
    return sys::addressLines({rowText(row, "POSTADDR1"), rowText(row, "POSTADDR2"), rowText(row, "POSTADDR3")},
                             {rowText(row, "ADDRESS1"), rowText(row, "ADDRESS2"), rowText(row, "ADDRESS3")},
                             rowText(row, "POSTZONE"));
}

QStringList customerAddress(const db::Row& row)
{
    // Only the address's fields are read (a statement run reads one customer's row a page), by
    // their names in any case; the last of two alike wins, a field the row lacks is empty.
    // A name is upper-cased once (a name already so is not copied) and then compared exactly.
    static const QLatin1String kNames[] = {QLatin1String("POSTADDR1"), QLatin1String("POSTADDR2"),
                                           QLatin1String("POSTADDR3"), QLatin1String("ADDRESS1"),
                                           QLatin1String("ADDRESS2"),  QLatin1String("ADDRESS3"),
                                           QLatin1String("POSTZONE")};
    QString texts[7];
    for (const QString& field : row.fieldNames()) {
        const QString upper = field.toUpper();
        for (int i = 0; i < 7; ++i)
            if (upper == kNames[i])
                texts[i] = row.value(field).toString().trimmed();
    }
    // The indexes follow the order of kNames: 0 to 2 postal, 3 to 5 street, 6 the post code.
    // Reordering the names means changing this line too.
    return sys::addressLines({texts[0], texts[1], texts[2]}, {texts[3], texts[4], texts[5]}, texts[6]);
}

QDate rowDate(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    // The first ten characters are the date part of ISO text, so a time after it is cut off. Empty
    // or other text gives an invalid QDate, which the caller has to expect.
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

QSizeF pictureSizeMm(const QImage& image)
{
    // The fallback is 96 dots per inch in dots per metre, about 3780, so a picture 96 pixels wide
    // without a stored resolution prints 25.4 mm wide. Each axis falls back separately.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
    return {image.width() / dpmX * 1000.0, image.height() / dpmY * 1000.0};
}

QString logoLoadFailedText(const QString& path)
{
    return QStringLiteral("Could not find logo  ") + path + QStringLiteral(".") + QStringLiteral(" ")
           + QStringLiteral("You need to reload!");
}

// The caption's spacing depends on the fax number: "Phone : 1 Fax : 2" with one, "Phone:  1"
// without.
QString DocumentHeader::phoneLine(const QString& phone, const QString& fax)
{
    if (!fax.isEmpty())
        return QStringLiteral("Phone : ") + phone + QStringLiteral(" ") + QStringLiteral("Fax :") + QStringLiteral(" ") + fax;
    return QStringLiteral("Phone:  ") + phone;
}

QString DocumentHeader::spacedPhoneLine(const QString& phone, const QString& fax)
{
    if (!fax.isEmpty())
        return QStringLiteral("Phone : ") + phone + QStringLiteral(" ") + QStringLiteral("Fax : ") + QStringLiteral(" ") + fax;
    return QStringLiteral("Phone : ") + phone;
}

// Replaces only the text, so the font and alignment survive and it may run before or after
// ApplyInvoiceFormat. The preprinted test is repeated because the company row is filled in either
// case.
void DocumentHeader::useSpacedPhoneLine()
{
    phone.text = preprinted_ ? QString() : spacedPhoneLine(companyText("PHONENO"), companyText("FAXNO"));
}

DocumentHeader::DocumentHeader(db::Connection& connection, int coyCode, bool preprinted)
    : connection_(connection), coyCode_(coyCode), preprinted_(preprinted)
{
    dataPath_ = QDir(connection.path()).absolutePath() + QDir::separator();
    db::Query q(connection);
    q.add(QStringLiteral("SELECT * FROM CBCNTRL"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.open();
    // Without a row company_ stays empty; LoadLogo tests for this when it picks the section of
    // Imageloc.ini.
    if (!q.isEmpty())
        for (const QString& field : q.fieldNames())
            company_.insert(field.toUpper(), q.value(field));

    // The design look; the texts are emptied on preprinted letterhead paper.
    const auto text = [this](const QString& s) { return preprinted_ ? QString() : s; };
    const InvoiceFormat design = designFormat();
    const auto designed = [](const QString& shown, const ElementFormat& look) {
        // Only bold is taken over from the style letters, which suffices for designFormat(): its
        // styles are "B" or empty. An italic or underlined design would need applyStyleLetters
        // here.
        return LetterheadElement{shown, documentFont(look.size, look.style.contains(u'B')),
                                 alignmentOf(look.pos).value_or(Qt::AlignLeft)};
    };
    name = designed(text(companyText("BUSNAME")), design.name);
    description = designed(text(companyText("COYDESC")), design.description);
    address1 = designed(text(companyText("ADDRESS1") + QStringLiteral(" ") + companyText("ADDRESS2")), design.address);
    address2 = designed(text(companyText("ADDRESS3")), design.address);
    phone = designed(text(phoneLine(companyText("PHONENO"), companyText("FAXNO"))), design.address);
    signature = designed(text(companyText("SIGNAME")), design.address);
}

QString DocumentHeader::companyText(const char* field) const
{
    return company_.value(QString::fromLatin1(field)).toString().trimmed();
}

// A missing field or a text that is no number gives 0.
int DocumentHeader::companyInt(const char* field) const
{
    return company_.value(QString::fromLatin1(field)).toInt();
}

void DocumentHeader::LoadLogo(LogoRule rule)
{
    // Cleared first, so that each early return below leaves no logo, even after an earlier call
    // had loaded one.
    logoVisible = false;
    logo = QImage();
    if (preprinted_ || rule == LogoRule::None)
        return;
    const QDir images(QDir(dataPath_).filePath(kImages));
    const QString picture = images.filePath(kLogoFile);
    // Every document asks for images/logo.bmp first, as the letterhead's rule says.
    if (!QFileInfo::exists(picture))
        return;
    if (rule == LogoRule::NamedFile) {
        // The picture the company's entry names; an entry naming a picture that is gone is
        // reported, and the document prints without one.
        const ini::IniFile locations(images.filePath(QStringLiteral("Imageloc.ini")));
        // The code from the company row names the section; the code given to the constructor
        // serves only when no row was found.
        const QString section = company_.isEmpty() ? QString::number(coyCode_) : QString::number(companyInt("COYCODE"));
        const QString named = locations.readString(section, QStringLiteral("Logo"));
        if (named.isEmpty())
            return;
        // Set before loading, so a failed load leaves the logo visible but null. addTo tests both
        // and prints nothing then.
        logoVisible = true;
        QImage loaded;
        if (!loaded.load(named)) {
            ui::beep();
            ui::showError(logoLoadFailedText(named));
            return;
        }
        logo = loaded;
        return;
    }
    logoVisible = true;
    if (rule == LogoRule::Switch) {
        const ini::IniFile locations(images.filePath(QStringLiteral("Imageloc.ini")));
        const QString section = company_.isEmpty() ? QString::number(coyCode_)
                                                   : QString::number(companyInt("COYCODE"));
        // Here the entry is only a switch: any text in it turns the logo on, and the picture is
        // still images/logo.bmp. Under NamedFile the same entry is the path to load.
        if (locations.readString(section, QStringLiteral("Logo")).isEmpty())
            return;  // visible, but holding no picture: nothing prints
    }
    QImage loaded;
    if (!loaded.load(picture)) {
        ui::beep();
        ui::showError(logoLoadFailedText(QDir::toNativeSeparators(picture)));
        return;
    }
    logo = loaded;
}

void DocumentHeader::ApplyInvoiceFormat(TaxCaptionKey taxKey)
{
    const InvoiceFormat format = InvoiceFormat::read(dataPath_);
    // An empty name position disables the whole file, including the description, address and logo
    // position; effectiveFormat has to follow the same test.
    if (!format.name.pos.isEmpty()) {
        applyElement(format.name, name, true);
        applyElement(format.description, description, true);
        // These four lines share the [ADDR] settings and keep their design size, since that
        // section has none.
        for (LetterheadElement* e : {&address1, &address2, &phone, &signature})
            applyElement(format.address, *e, false);
        bool ok = false;
        // The position is in 1/96 inch: "48" becomes 48 * 25.4 / 96 = 12.7 mm. Empty text fails
        // the conversion and so keeps the default left edge.
        const int pos = format.logoPos.trimmed().toInt(&ok);
        // A position that is not a whole number is left at the design place.
        if (!preprinted_ && ok)
            logoLeftMm = pos * 25.4 / 96.0;
    }
    // Stands outside the test above, so the country and tax caption are read even when no
    // letterhead setting applies.
    ReadIntSettings(taxKey);
}

void DocumentHeader::ReadIntSettings(TaxCaptionKey taxKey)
{
    const QString path = QDir(dataPath_).filePath(IntSettingsFile);
    // Emptied before the file test, so a missing file leaves no values from an earlier call. With
    // TaxCaptionKey::None the caption stays empty as well.
    sCountry.clear();
    sTaxType.clear();
    if (!QFileInfo::exists(path))
        return;
    const ini::IniFile file(path);
    sCountry = file.readString(QStringLiteral("Country"), QStringLiteral("Country"));
    if (taxKey == TaxCaptionKey::TaxType)
        sTaxType = file.readString(QStringLiteral("TaxType"), QStringLiteral("TaxType"));
    else if (taxKey == TaxCaptionKey::Label)
        sTaxType = file.readString(QStringLiteral("TaxLabel"), QStringLiteral("Label"));
}

QStringList DocumentHeader::FillNotesFooter(const QString& kind)
{
    QStringList lines;
    db::Query q(connection_);
    q.add(QStringLiteral("SELECT NOTE FROM INVNOTES"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    // COALESCE lets notes stored with a NULL department match the empty kind; a plain comparison
    // would leave them out.
    q.add(QStringLiteral("AND COALESCE(DEPTCODE, '') =:sCode"));
    q.add(QStringLiteral("ORDER BY ") + db::identity());  // the notes in the order they were written
    q.bind(QStringLiteral("iCoyCode"), coyCode_);
    q.bind(QStringLiteral("sCode"), kind);
    q.open();
    // Notes are trimmed but not dropped, so an empty note stays in the list as a blank line.
    for (q.first(); !q.eof(); q.next())
        lines << q.value(QStringLiteral("NOTE")).toString().trimmed();
    return lines;
}

// Each text label spans the full width, so the element's alignment places it across the whole
// band. The last line ends at 37.6 + 5.5 = 43.1 mm, above the grey rule at kLetterheadHeight.
void DocumentHeader::addTo(report::Band& band, double width) const
{
    const auto put = [&band, width](const LetterheadElement& e, double top, double height) {
        band.label(e.text, 0, top, width, height).font(e.font).align(e.alignment);
    };
    put(name, 0, 7);
    put(description, 8.5, 5.5);
    put(address1, 19.3, 5.5);
    put(address2, 25.4, 5.5);
    put(phone, 31.5, 5.5);
    put(signature, 37.6, 5.5);
    // The logo prints at its own size from pictureSizeMm, without being scaled to the band or kept
    // clear of the text lines.
    if (logoVisible && !logo.isNull()) {
        const QSizeF size = pictureSizeMm(logo);
        band.image(logo, logoLeftMm, logoTopMm, size.width(), size.height());
    }
}

} // namespace layouts
