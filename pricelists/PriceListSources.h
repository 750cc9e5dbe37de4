// The sources a price list or stock file can come from: the two lists the load and update screens
// offer (the general list, or the book list for a bookshop), each source's tag and its settings
// for a run (header lines, what a failed line does, messages, whether it needs a supplier code
// and takes the GST option). The screens find a source by its place in the list they show; the
// reader of a run finds everything else here.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace pricelists {

enum class Source {
    Placemakers,      // PL, fixed width
    CartersGroups,    // CA, with lines and groups
    CartersPlain,     // CA, without lines and groups (load only)
    MasterTrade,      // MT
    Mico,             // MI
    Wholesaler,       // KQ, the electrical wholesaler
    IdealElectrical,  // IE
    ChainFull,        // WQ, the chain's full list with price breaks
    KlbGold,          // another program's stock table: no reader (load only)
    Telfers,          // TF
    Pewterline,       // WQ, the chain's Pewterline list
    OwnInventory,     // this system's inventory export
    Myob,             // MYOB retail stock export
    Cashbook,         // Cashbook Complete stock file
    QuickBooks,       // QuickBooks IIF item list saved as CSV
    Edl,              // educational book distributor
    GeneralPublisher, // KY, fixed width
    SecondPublisher,  // KW
    ThirdPublisher,   // KZ
    RegionalPublisher // KX
};

enum class Mode { Load, Update };

// What a failed line does to the run: ends it, or the run reads on.
enum class Policy { Stop, Continue };

// The trading names the book and wholesaler captions and messages carry.
inline const QString kWholesalerName = QStringLiteral("Quaystone Electrical");
inline const QString kGeneralPublisherName = QStringLiteral("Yarrowby Books");
inline const QString kSecondPublisherName = QStringLiteral("Wexcombe Press");
inline const QString kThirdPublisherName = QStringLiteral("Azurine Books");
inline const QString kRegionalPublisherName = QStringLiteral("Coastal Range Publishers");

// The chain's supplier, created by its loads.
inline const QString kChainSupplierCode = QStringLiteral("FERROWICK");
inline const QString kChainSupplierName = QStringLiteral("Tolvane Distribution");

struct SourceSettings {
    Source source;
    QString tag;                  // the source tag of STOCKCODE; empty when the source has none
    int loadHeaderLines = 0;      // lines read and discarded at the top of the file
    int updateHeaderLines = 0;
    Policy loadPolicy = Policy::Stop;
    Policy updatePolicy = Policy::Stop;
    QString loadFailure;          // the source's own message when a load fails on a line
    QString updateFailure;        // the same for an update
    bool unmatchedFails = false;  // update: a code not in stock fails its line (without "Create new items")
    bool needsSupplier = false;   // the load asks for the supplier code of the list
    bool emptyRunSucceeds = false;  // a run that read no data line counts as a success
    bool takesGst = true;         // the GST option raises the prices its layout marks
    int passes = 1;               // times the file is read in one run
    bool namesFailedItems = false;  // each failed line's own message names its item instead
};

const SourceSettings& settingsOf(Source source);

// The captions of the two screens' lists, in list order.
QStringList sourceCaptions(Mode mode, bool books);
// The source at a place of a list; nullopt outside the list.
std::optional<Source> sourceAt(Mode mode, bool books, int position);

bool isBookSource(Source source);

// The counter a run shows while it reads: the text and the label it goes in.
struct Counter {
    enum Where { FileLabel, FirstCounter, SecondCounter, None };
    Where where = None;
    QString text;
};
// What the screen shows after `handled` lines of pass `pass` (0 or 1).
Counter counterText(Source source, Mode mode, int pass, int handled);

// The hint the load screen shows for the stock table of the other program.
inline const QString kKlbGoldHint = QStringLiteral("Look in : C:\\KLBELS\\Data\\STOCK.DBF or similar.");

} // namespace pricelists
