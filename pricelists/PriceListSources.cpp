// The sources of price lists and stock files, their lists and their run settings.
#include "pricelists/PriceListSources.h"

#include <QList>

namespace pricelists {

namespace {

// With the name "Mico" this gives "Importing of Mico stock list failed."
QString importFailed(const QString& name)
{
    return QStringLiteral("Importing of ") + name + QStringLiteral(" stock list failed.");
}

QString updatePriceListFailed(const QString& name)
{
    return QStringLiteral("Updating of ") + name + QStringLiteral(" price list failed.");
}

// Builds one row per source for settingsOf to search. A field not set here keeps its default from
// SourceSettings. Placemakers must stay first, because settingsOf falls back to the first row.
QList<SourceSettings> makeSettings()
{
    using P = Policy;
    QList<SourceSettings> all;
    // Shared start for the trade suppliers' lists, with the same number of header lines for load
    // and update. With unmatchedFails, an update line whose item is not in stock counts as failed,
    // unless the user asked for new items to be created.
    const auto supplierList = [&](Source s, const QString& tag, const QString& name, int headers) {
        SourceSettings x{s, tag};
        x.loadHeaderLines = x.updateHeaderLines = headers;
        x.loadFailure = importFailed(name);
        x.updateFailure = updatePriceListFailed(name);
        x.unmatchedFails = true;
        x.needsSupplier = true;
        return x;
    };
    all << supplierList(Source::Placemakers, QStringLiteral("PL"), QStringLiteral("Placemakers"), 0);
    all << supplierList(Source::CartersGroups, QStringLiteral("CA"), QStringLiteral("Carters"), 0);
    // Both Carters sources share a tag and messages, but each needs its own row because the lookup
    // goes by source.
    all << supplierList(Source::CartersPlain, QStringLiteral("CA"), QStringLiteral("Carters"), 0);
    all << supplierList(Source::MasterTrade, QStringLiteral("MT"), QStringLiteral("MasterTrade"), 0);
    all << supplierList(Source::Mico, QStringLiteral("MI"), QStringLiteral("Mico"), 0);
    all << supplierList(Source::Wholesaler, QStringLiteral("KQ"), kWholesalerName, 0);
    SourceSettings ideal = supplierList(Source::IdealElectrical, QStringLiteral("IE"), QStringLiteral("Ideal Electrical"), 1);
    // Replaces only the update message; the load message made by the helper stays.
    ideal.updateFailure = QStringLiteral(
        "Updating of Ideal Electrical price list failed. Did you download this from the Ideal web site?");
    all << ideal;
    SourceSettings telfers = supplierList(Source::Telfers, QStringLiteral("TF"), QStringLiteral("Telfers"), 1);
    telfers.updateFailure = QStringLiteral("Updating of Telfer's price list failed.");
    // An update line without a matching item is passed over here, where the other supplier lists
    // fail it.
    telfers.unmatchedFails = false;
    all << telfers;

    SourceSettings chain{Source::ChainFull, QStringLiteral("WQ")};
    chain.loadHeaderLines = chain.updateHeaderLines = 1;
    // The run opens the file afresh for each pass and skips the header line each time. With two
    // passes it also tracks lines by number, so that a line is counted as passed over at most
    // once.
    chain.passes = 2;
    all << chain;
    SourceSettings pewter{Source::Pewterline, QStringLiteral("WQ")};
    pewter.loadHeaderLines = pewter.updateHeaderLines = 3;
    pewter.updateFailure = QStringLiteral("Updating of Pewterline price list failed.");
    all << pewter;
    // The run ends as failed for this source before it opens a file. The row is still needed,
    // because the run looks up its settings first and would otherwise get those of Placemakers.
    all << SourceSettings{Source::KlbGold, QString()};

    SourceSettings own{Source::OwnInventory, QString()};
    own.loadHeaderLines = own.updateHeaderLines = 1;
    own.loadFailure = QStringLiteral("Importing of Quillfens Inventory failed.");
    own.updateFailure = QStringLiteral("Updating of Quillfen's stock file failed.");
    // Without GST the run does not read the company's settings to set up the pricing.
    own.takesGst = false;
    all << own;
    SourceSettings myob{Source::Myob, QString()};
    myob.loadHeaderLines = myob.updateHeaderLines = 1;
    myob.loadFailure = QStringLiteral("Importing of MYOB stock file did not finish.");
    myob.updateFailure = QStringLiteral("Updating from MYOB export stock list failed.");
    myob.takesGst = false;
    all << myob;
    SourceSettings cashbook{Source::Cashbook, QString()};
    cashbook.loadHeaderLines = cashbook.updateHeaderLines = 1;
    cashbook.loadFailure = QStringLiteral("Importing of Cashbook Complete stock file did not finish.");
    cashbook.updateFailure = QStringLiteral("Updating from Cashbook Complete stock list failed.");
    all << cashbook;
    SourceSettings quickBooks{Source::QuickBooks, QString()};
    quickBooks.loadHeaderLines = quickBooks.updateHeaderLines = 1;
    // Under Continue each line is stored in a transaction of its own inside the run's, so a bad
    // line is undone alone and the rest are kept.
    quickBooks.loadPolicy = quickBooks.updatePolicy = P::Continue;
    // A failed line is reported by its item instead of the database's message, except when its
    // stock line or group could not be made.
    quickBooks.namesFailedItems = true;
    quickBooks.loadFailure = QStringLiteral("Importing of Quickbooks export stock file did not finish.");
    quickBooks.updateFailure = QStringLiteral("Updating from QuickBooks IIF to CSV stock list failed.");
    all << quickBooks;

    // Shared start for the book lists. Unlike the supplier lists, these differ in policy between
    // load and update, in whether an unmatched line fails, and in whether a file without data
    // lines is a success, so the caller states each one.
    const auto book = [&](Source s, const QString& tag, int headers, P load, P update, const QString& loadFailure,
                          const QString& updateFailure, bool unmatchedFails, bool emptyRunSucceeds) {
        SourceSettings x{s, tag};
        x.loadHeaderLines = x.updateHeaderLines = headers;
        x.loadPolicy = load;
        x.updatePolicy = update;
        x.loadFailure = loadFailure;
        x.updateFailure = updateFailure;
        x.unmatchedFails = unmatchedFails;
        x.needsSupplier = true;
        x.emptyRunSucceeds = emptyRunSucceeds;
        return x;
    };
    // Twelve lines are taken as headers before the first data line is read.
    all << book(Source::Edl, QStringLiteral("EDL"), 12, P::Continue, P::Continue,
                QStringLiteral("Some EDL items were not imported."),
                QStringLiteral("Updating of EDL stock list did not complete."), false, false);
    all << book(Source::GeneralPublisher, QStringLiteral("KY"), 0, P::Stop, P::Stop, importFailed(kGeneralPublisherName),
                QStringLiteral("Updating of ") + kGeneralPublisherName + QStringLiteral(" stock list did not complete."),
                false, false);
    all << book(Source::SecondPublisher, QStringLiteral("KW"), 0, P::Stop, P::Stop, importFailed(kSecondPublisherName),
                QStringLiteral("Updating of ") + kSecondPublisherName + QStringLiteral(" did not complete."), true, false);
    // The policies differ by mode: a load reads on past a failed line, while an update stops at
    // the first one and stores nothing. As unmatched lines fail here, one unknown item ends an
    // update unless new items may be created. A file with only its header line still completes.
    all << book(Source::ThirdPublisher, QStringLiteral("KZ"), 1, P::Continue, P::Stop, importFailed(kThirdPublisherName),
                QStringLiteral("Updating ") + kThirdPublisherName + QStringLiteral(" stock list failed."), true, true);
    // Reads on past failed lines in both modes, and an update passes over items the stock lacks.
    all << book(Source::RegionalPublisher, QStringLiteral("KX"), 1, P::Continue, P::Continue,
                importFailed(kRegionalPublisherName),
                QStringLiteral("Updating of ") + kRegionalPublisherName + QStringLiteral(" stock list failed."), false,
                true);
    return all;
}

// One choice of a source list. A null caption means that captionOf supplies the trading name.
struct Entry {
    Source source;
    const char* caption;
};

// The general list of the load screen, in its order.
const QList<Entry>& generalLoadList()
{
    // The order is what the user sees and also what sourceAt counts by, so moving an entry moves
    // its caption and its source together.
    static const QList<Entry> list = {
        {Source::Placemakers, "Placemakers"},
        {Source::CartersGroups, "Carters - with groups and sub-groups"},
        {Source::CartersPlain, "Carters - no groups or sub-groups"},
        {Source::MasterTrade, "MasterTrade/Corys/EquipSafety"},
        {Source::Mico, "Mico"},
        {Source::Wholesaler, nullptr},
        {Source::IdealElectrical, "Ideal Electrical"},
        {Source::ChainFull, "Ferrowick - with price breaks"},
        {Source::KlbGold, "KLBGold stock table"},
        {Source::Telfers, "Telfers (Redpath, Radcliff)"},
        {Source::Pewterline, "Ferrowick - NZ Pewterline prices"},
        {Source::OwnInventory, "Quillfens Inventory"},
        {Source::Myob, "MYOB retail basics - stock export file (CSV)"},
        {Source::Cashbook, "Cashbook Complete - stock file (CSV)"},
        {Source::QuickBooks, "QuickBooks IIF as CSV"},
    };
    return list;
}

const QList<Entry>& generalUpdateList()
{
    // CartersPlain and KlbGold are not offered for an update, so positions differ from the load
    // list: position 2 is CartersPlain there and MasterTrade here, and QuickBooks moves from 14 to
    // 12. A position therefore means something only together with its mode.
    static const QList<Entry> list = {
        {Source::Placemakers, "Placemakers"},
        {Source::CartersGroups, "Carters "},
        {Source::MasterTrade, "MasterTrade/Corys/EquipSafety"},
        {Source::Mico, "Mico"},
        {Source::Wholesaler, nullptr},
        {Source::IdealElectrical, "Ideal Electrical"},
        {Source::ChainFull, "Ferrowick/Tolvane - with price breaks"},
        {Source::Telfers, "Telfers (Redpaths, Radcliffs)"},
        {Source::Pewterline, "Ferrowick - NZ Pewterline"},
        {Source::OwnInventory, "Quillfen Systems Inventory"},
        {Source::Myob, "MYOB - stock import (CSV)"},
        {Source::Cashbook, "Cashbook Complete - stock (CSV)"},
        {Source::QuickBooks, "QuickBooks - IIF file to CSV"},
    };
    return list;
}

const QList<Entry>& bookLoadList()
{
    static const QList<Entry> list = {
        {Source::Edl, "Education Distributors Ltd"},
        {Source::GeneralPublisher, nullptr},
        {Source::SecondPublisher, nullptr},
        {Source::ThirdPublisher, nullptr},
        {Source::RegionalPublisher, nullptr},
    };
    return list;
}

const QList<Entry>& bookUpdateList()
{
    // The same sources in the same order as for a load; only the EDL caption is worded
    // differently.
    static const QList<Entry> list = {
        {Source::Edl, "Educational Distributors Ltd"},
        {Source::GeneralPublisher, nullptr},
        {Source::SecondPublisher, nullptr},
        {Source::ThirdPublisher, nullptr},
        {Source::RegionalPublisher, nullptr},
    };
    return list;
}

// The one place that picks a list, so that captions and positions are taken from the same one.
const QList<Entry>& listOf(Mode mode, bool books)
{
    if (books)
        return mode == Mode::Load ? bookLoadList() : bookUpdateList();
    return mode == Mode::Load ? generalLoadList() : generalUpdateList();
}

// The captions that are the trading names.
QString captionOf(const Entry& entry)
{
    if (entry.caption)
        return QLatin1String(entry.caption);
    // An entry added with a null caption needs a case here, or it shows as an empty line.
    switch (entry.source) {
    case Source::Wholesaler:
        return kWholesalerName;
    case Source::GeneralPublisher:
        return kGeneralPublisherName;
    case Source::SecondPublisher:
        return kSecondPublisherName;
    case Source::ThirdPublisher:
        return kThirdPublisherName;
    case Source::RegionalPublisher:
        return kRegionalPublisherName;
    default:
        return QString();
    }
}

} // namespace

// The table is built on the first call and lives until the program ends, so a caller may keep the
// reference, as Run does.
const SourceSettings& settingsOf(Source source)
{
    static const QList<SourceSettings> all = makeSettings();
    for (const SourceSettings& s : all) {
        if (s.source == source)
            return s;
    }
    // A source without a row gets the settings of Placemakers, so a new source needs its own row
    // in makeSettings.
    return all.first();
}

// The index of a caption is the position sourceAt expects, provided both are called with the same
// mode and books flag.
QStringList sourceCaptions(Mode mode, bool books)
{
    QStringList captions;
    for (const Entry& entry : listOf(mode, books))
        captions << captionOf(entry);
    return captions;
}

std::optional<Source> sourceAt(Mode mode, bool books, int position)
{
    const QList<Entry>& list = listOf(mode, books);
    // Covers the -1 that a combo box gives when nothing is chosen, as well as a position past the
    // end: with the five book sources, 4 is the last valid one and 5 gives no source.
    if (position < 0 || position >= list.size())
        return std::nullopt;
    return list.at(position).source;
}

bool isBookSource(Source source)
{
    // Rests on the order of the Source enum: the book sources must be declared from Edl onwards
    // and every other source before it.
    return source >= Source::Edl;
}

// Words the count of data lines handled so far in this pass and names the label it belongs on. The
// count includes lines that were passed over or failed, so it can exceed the number of items
// stored. A source without a counter of its own gets a default Counter.
Counter counterText(Source source, Mode mode, int pass, int handled)
{
    const QString n = QString::number(handled);
    if (mode == Mode::Load) {
        switch (source) {
        case Source::IdealElectrical:
        case Source::OwnInventory:
            return {Counter::FileLabel, QStringLiteral("Loading....please wait. ") + n + QStringLiteral(" records loaded.")};
        // Each pass has its own label, so the second pass, whose count starts again at 0, leaves
        // the first one's total standing.
        case Source::ChainFull:
            if (pass == 0)
                return {Counter::FirstCounter, QStringLiteral("Loading Ferrowick stock Look up. ") + n + QStringLiteral(" Loaded.")};
            return {Counter::SecondCounter, QStringLiteral("Loading Ferrowick price list. ") + n + QStringLiteral(" Loaded.")};
        case Source::Pewterline:
            return {Counter::FileLabel,
                    QStringLiteral("Loading Ferrowick Pewterline price list. ") + n + QStringLiteral(" Loaded.")};
        default:
            return {};
        }
    }
    // In an update only this source has counter texts, again one label for each pass.
    if (source == Source::ChainFull) {
        if (pass == 0)
            return {Counter::FirstCounter, QStringLiteral("Updating Ferrowick Price Look up. ") + n + QStringLiteral(" Updated.")};
        return {Counter::SecondCounter, QStringLiteral("Updating Ferrowick Price list. ") + n + QStringLiteral(" Updated.")};
    }
    return {};
}

} // namespace pricelists
