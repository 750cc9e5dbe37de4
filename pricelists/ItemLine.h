// What one line of a price list or stock file says, once its layout has cut it: the item's code,
// the columns a load stores for it, what an update changes on the item it finds, and the stock
// line, group, supplier, sub-item or price breaks that go with it. A layout fills one of these;
// the run stores it, the same way for every source.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "platform/system/Money.h"
#include "pricelists/LineFields.h"
#include "pricelists/PriceListSources.h"
#include "stock/StockPricing.h"

namespace pricelists {

// Columns of a stock item (MATERIALS) that a line sets; those left empty are not touched.
struct ItemColumns {
    std::optional<QString> barcode;    // BARCODE
    std::optional<QString> desc;       // MATDESC
    std::optional<QString> units;      // UNITS
    std::optional<QString> line;       // STKLINE
    std::optional<QString> group;      // STKGROUP
    std::optional<QString> suppCode;   // SUPPCODE
    std::optional<QString> stockCode;  // STOCKCODE
    std::optional<QString> author;     // AUTHOR
    std::optional<QString> publisher;  // PUBLISHER
    std::optional<QString> srchName;   // SRCHNAME
    // Prices as read and worked out: the money columns take them to the cent, the buy price
    // (kept unrounded) as computed.
    std::optional<ListPrice> retail;       // MATPRICE
    std::optional<ListPrice> trade;        // MATCOST
    std::optional<ListPrice> buy;          // MATBUY
    std::optional<ListPrice> distributor;  // RETURNED
    std::optional<sys::Quantity> onHand;    // NOITEMS
    std::optional<sys::Quantity> onOrder;   // ITEMSTOCK
    std::optional<sys::Quantity> sold;      // ITEMSOLD
    std::optional<int> active;     // MATACTIVE
    std::optional<int> openStock;  // OPENSTK
    std::optional<int> hasItems;   // HASITEMS

    // The columns set, by field name, with the values as the table stores them.
    QVariantMap fields() const;
    // Every column in the order of names(): its value, or an invalid QVariant when not set.
    QVariantList values() const;
    static const QStringList& names();
    // Whether no column is set.
    bool isEmpty() const
    {
        return !barcode && !desc && !units && !line && !group && !suppCode && !stockCode && !author && !publisher
               && !srchName && !retail && !trade && !buy && !distributor && !onHand && !onOrder && !sold && !active
               && !openStock && !hasItems;
    }
};

// A row of the chain's price breaks (FERROWICKPL).
struct BreakRow {
    QString prodCode;
    ListPrice rrp;
    ListPrice price1;
    int break1 = 0;
    ListPrice price2;
    int break2 = 0;
    ListPrice price3;
};

struct ItemLine {
    enum Kind {
        Item,       // an item to store (load) or to find and change (update)
        Breaks,     // a row of price breaks
        PassOver,   // the line stores nothing and is not a failure
        EndOfList,  // the line marks the end of the list: the run reads no further
        Failed,     // the line cannot be read
    };
    Kind kind = Item;
    QString failure;  // why the line failed
    QString note;     // what the end of the list says to the user, if anything

    QString code;         // the item's code, by the key rule
    QString description;  // as read, for the messages that name the item
    // The update finds the item by STOCKCODE when this is set, else by its link key MATCODECOY.
    QString lookupStockCode;

    ItemColumns row;     // a new row's columns besides its keys and the columns of every new row
    ItemColumns change;  // update: set on the item found
    ItemColumns fill;    // update: set on the item found where that column is empty

    struct Line {
        QString name;
        QString desc;
    };
    struct Group {
        QString line;
        QString group;
        QString desc;
    };
    struct Supplier {
        QString code;
        QString name;
    };
    std::optional<Line> line;          // made before the item when missing
    std::optional<Group> group;        // made after the line when missing
    std::optional<Supplier> supplier;  // made after the item when missing
    QString subItem;                   // a sub-row (STKITEMS) with this description
    BreakRow breaks;

    static ItemLine failed(const QString& why)
    {
        ItemLine l;
        l.kind = Failed;
        l.failure = why;
        return l;
    }
    static ItemLine passOver()
    {
        ItemLine l;
        l.kind = PassOver;
        return l;
    }
};

// The options of the two screens that a run reads.
struct RunOptions {
    bool addGst = false;               // "Add G.S.T. to prices" / "Add G.S.T. to listed prices"
    QString supplierCode;              // the supplier code box
    bool createLinesAndGroups = true;  // Carters and Mico radio, MYOB and Cashbook check box
    bool byStockLine = false;          // MasterTrade: "By Stock Line and Group"
    QString stockLine;                 // MasterTrade: the line typed
    QString stockGroup;                // MasterTrade: the group shown for that line
    QString multiplier;                // chain: the conversion multiplier as typed
    bool linesAndGroups = false;       // own inventory: "Includes lines and groups"
    bool distributorPrice = false;     // own inventory: "Includes distributor price"
    bool stockLevels = false;          // own inventory update: "Include stock levels"
    bool updateLinesAndGroups = false; // own inventory update: "Update lines and groups"
    bool updateSupplierCodes = false;  // own inventory update: "Update supplier codes"
    bool createNewItems = false;       // update: "Create new items"
};

// A conversion multiplier as an exact fraction.
struct Multiplier {
    qint64 numerator = 0;
    qint64 denominator = 1;
    bool isPositive() const { return numerator > 0 && denominator > 0; }
};
// The multiplier typed (the workstation's separator or '.', up to six decimals); nullopt for
// anything else, an empty box included.
std::optional<Multiplier> readMultiplier(const QString& text);

// What a layout needs to know beyond the line: the run's mode and options and the company's GST.
struct LineContext {
    Mode mode = Mode::Load;
    int coyCode = 0;
    RunOptions options;
    stock::StockPricing pricing;  // the company's GST, by which GST-able prices gain it
    Multiplier multiplier;        // chain full list
    QString tag;            // the source's tag

    bool updating() const { return mode == Mode::Update; }
    // `price` as the GST option says (a GST-able price of the layout): with GST added when the
    // option is ticked and the company keeps its stock prices with GST; a company whose stock
    // prices exclude GST keeps the listed price, which is without it.
    ListPrice gst(const ListPrice& price) const;
    // `price` converted by the multiplier, with GST when the option is ticked (the chain's
    // prices always hold GST). Exact: rounded once, when stored. A price of 0 stays 0.
    ListPrice converted(const ListPrice& price, bool withGst) const;
    // The supplier-list code of item `code`: the code, "-", the source's tag.
    QString stockCode(const QString& code) const { return code + QLatin1Char('-') + tag; }
};

// The one key rule for an item's code read from a file, on load and on update alike: the
// letters a to z in capitals, cut to the width of MATCODE. Book codes are trimmed first.
QString itemCode(const QString& read, bool trim = false);

} // namespace pricelists
