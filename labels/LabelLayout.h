// A label layout: the page of one label stock (millimetres, margins), its report title, how its
// preview opens, where its rows come from, and its controls as a table (box, font, justification,
// rotation, what each prints). Every label kind declares its layouts as such tables; LabelLayout
// builds one into a report of one page per label.
//
// A new layout:
//
//   const LayoutDef kTicket = {
//       .className = "TMaterialsTicketForm", .stock = Stock::PB2840, .width = 40.0, .length = 28.0,
//       .margins = {1, 1, 1, 0}, .title = "Horizontal Labels", .previewMaximised = false,
//       .rows = Rows::StockItem,
//       .controls = {
//           {"QRDBText4", Shows::Field, "MATCODE", 1.9, 0.0, 21.7, 5.3, 12, Bold},
//           {"QRDBText1", Shows::MaskedPrice, "MATPRICE", 7.1, 18.5, 28.8, 6.6, 16, Bold | Right},
//       }};
#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "labels/LabelItems.h"
#include "labels/LabelStocks.h"
#include "platform/report/Document.h"
#include "platform/report/Export.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"

namespace db {
class Connection;
class Query;
class Row;
}

namespace labels {

// The caption of every label preview window; the choosers' running guards look for it.
inline const QString kLabelCaption = QStringLiteral("Label");

// The fonts of label texts and of the digits under the bars (installed fonts stand in for them:
// Liberation Sans has Arial's letter widths, DejaVu Sans is the nearest sans to Tahoma).
inline const QString kLabelFont = QStringLiteral("Arial");
inline const QString kDigitsFont = QStringLiteral("Tahoma");

// What a control prints.
enum class Shows {
    Field,         // the field's text
    MaskedPrice,   // the price field with the mask "$0.00"
    Price,         // the price field in the currency format
    PaddedPrice,   // seven spaces, then the price field in the currency format
    SpecialPrice,  // the special-price text (12 pt while on special), else the price in the currency format
    BarCode,       // the EAN-13 picture of the field, as stored; none for an empty or unreadable code
    Composed,      // a text the layout makes of the row's fields (Control::compose)
};

// How a control is drawn; combined with |.
enum Style : unsigned {
    Plain = 0,
    Bold = 1u << 0,
    Right = 1u << 1,     // right-justified (left unless said)
    Centre = 1u << 2,
    Rotated = 1u << 3,   // texts run down the label, hung from the box's top edge; bars run top to bottom
    OneLine = 1u << 4,   // not wrapped: cut at the box's right edge
    Wraps = 1u << 5,     // a box of fixed size, wrapped at spaces
    NoQuietZones = 1u << 6,  // bar codes without the blank margins either side
};

struct Control {
    const char* name;    // QRDBText4, QRLabel1, QRImage1 ...
    Shows shows;
    const char* field;   // what it prints: MATCODE, MATDESC, MATPRICE, BARCODE ...
    double left, top, width, height;  // mm from the detail band's top-left corner
    double points;       // font size (bar codes: of the digits)
    unsigned style = Plain;
    QString (*compose)(const db::Row& row) = nullptr;  // what a Composed control prints
};

// Where a layout's rows come from.
enum class Rows {
    StockItem,   // the stock item named by the code (MATERIALS)
    DetailRows,  // the detail rows whose bar code is the code (STKITEMS)
    JobCard,     // the job card whose job number is the code (CLIJOBS)
};

struct LayoutDef {
    const char* className;
    Stock stock;
    double width = 0;    // the page as the label lies, mm
    double length = 0;
    report::Margins margins;
    const char* title = "Horizontal Labels";  // the report's title
    bool previewMaximised = true;
    Rows rows = Rows::StockItem;
    bool bottomAligned = false;  // the band sits at the foot of the page
    QList<Control> controls;
    // Where the rows come from when not a stock item's: an open query of the rows that the
    // company's `code` names (a customer, a supplier ...).
    std::unique_ptr<db::Query> (*source)(db::Connection& connection, int coyCode, const QString& code) = nullptr;
    report::ExportFormats exports = report::kAllFormats;  // what its preview saves as
};

// The layouts of one label kind, by family and then by the place of the size in that family's
// size group; a place beyond the group's last size chooses its last.
struct LayoutChoice {
    QList<const LayoutDef*> brother;
    QList<const LayoutDef*> zebra;
    QList<const LayoutDef*> dymo;

    const QList<const LayoutDef*>& sizes(Family family) const;
    const LayoutDef& at(Family family, int size) const;
};

// One layout fed with a company and a code, as a chooser creates it for one print or preview.
class LabelLayout {
public:
    explicit LabelLayout(const LayoutDef& def) : def_(def) {}

    int iCoyCode = 0;
    QString sMatCode;                         // the code to look up
    ItemCode codeKind = ItemCode::StockCode;  // which code sMatCode is (stock-item layouts)

    const LayoutDef& def() const { return def_; }
    QString className() const { return QString::fromLatin1(def_.className); }

    // The labels of the rows found, one page each (no row, no page). Prices on special are
    // judged on today's date. Throws db::Error.
    report::Document build(db::Connection& connection) const;
    // How its preview window opens.
    report::PreviewOptions previewOptions() const;

private:
    const LayoutDef& def_;
};

} // namespace labels
