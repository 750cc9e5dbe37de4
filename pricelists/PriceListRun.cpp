// The run of a price list or stock file: the checks before the file is read, the line loop with
// its policies, the storing of each line, and the one transaction around it all.
#include "pricelists/PriceListRun.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "pricelists/ListFile.h"
#include "pricelists/SourceLayouts.h"
#include "pricelists/StockStore.h"

namespace pricelists {

namespace {

// How often the run reports its progress (and may be cancelled), in lines.
const int kProgressEvery = 64;

// The sources whose load refuses a company that already has stock items.
bool needsEmptyStock(Source source)
{
    return source == Source::OwnInventory || source == Source::Myob || source == Source::Cashbook
           || source == Source::QuickBooks;
}

struct Cancelled {};

class Run {
public:
    Run(db::Connection& connection, const RunRequest& request, const ProgressFunction& progress)
        : connection_(connection),
          request_(request),
          settings_(settingsOf(request.source)),
          progress_(progress),
          store_(connection, request.coyCode),
          file_(request.path)
    {
        context_.mode = request.mode;
        context_.coyCode = request.coyCode;
        context_.options = request.options;
        context_.tag = settings_.tag;
    }

    RunResult run();

private:
    bool loading() const { return request_.mode == Mode::Load; }
    Policy policy() const { return loading() ? settings_.loadPolicy : settings_.updatePolicy; }
    int headerLines() const { return loading() ? settings_.loadHeaderLines : settings_.updateHeaderLines; }
    QString sourceFailure() const { return loading() ? settings_.loadFailure : settings_.updateFailure; }

    QString refusalBeforeReading();
    // Reads pass `pass`; false when the run ends here (failed, refused or cancelled).
    bool readPass(int pass);
    // Stores one line; false when it failed (the reason in `why`).
    bool store(const ItemLine& line, QString& why);
    void storeItem(const ItemLine& line);
    void makeLineAndGroup(const ItemLine& line);
    void lineFailed(int lineNumber, const QString& text);
    // Counts line `lineNumber` as passed over (or not) in the pass being read.
    void countPassedOver(int lineNumber, bool passedOver);
    void report(int pass, int handled);

    db::Connection& connection_;
    const RunRequest& request_;
    const SourceSettings& settings_;
    const ProgressFunction& progress_;
    StockStore store_;
    ListFile file_;
    LineContext context_;
    RunResult result_;
    bool stop_ = false;  // a line failed under the stop policy, or the file could not be read
    bool linePassedOver_ = false;  // the line just stored stored nothing by its layout's rule
    // A list read in several passes: by line number, what the passes so far did with the line.
    enum class LineState : std::uint8_t { Unread, PassedOver, Handled };
    std::vector<LineState> lineStates_;
};

QString Run::refusalBeforeReading()
{
    if (loading() && needsEmptyStock(request_.source) && store_.hasItems())
        return kInventoryExists;
    if (request_.source != Source::ChainFull)
        return QString();
    const auto multiplier = readMultiplier(request_.options.multiplier);
    if (loading()) {
        if (!multiplier || !multiplier->isPositive())
            return kMultiplierOrSupplier;
        if (store_.hasBreaks())
            return kBreaksAlreadyLoaded;
    } else {
        if (!multiplier || !multiplier->isPositive())
            return kEnterMultiplier;
        if (!store_.hasBreaks())
            return kBreaksNotLoaded;
    }
    context_.multiplier = *multiplier;
    return QString();
}

void Run::lineFailed(int lineNumber, const QString& text)
{
    ++result_.failedLines;
    if (result_.failures.size() < kFailuresKept)
        result_.failures.append({lineNumber, text});
}

void Run::countPassedOver(int lineNumber, bool passedOver)
{
    if (settings_.passes < 2) {
        if (passedOver)
            ++result_.passedOver;
        return;
    }
    // A line of a list read in several passes is passed over once, and only when no pass stored
    // (or failed) anything of it.
    if (lineNumber < 0)
        return;
    if (size_t(lineNumber) >= lineStates_.size())
        lineStates_.resize(size_t(lineNumber) + 1, LineState::Unread);
    LineState& state = lineStates_[size_t(lineNumber)];
    if (passedOver) {
        if (state == LineState::Unread) {
            state = LineState::PassedOver;
            ++result_.passedOver;
        }
        return;
    }
    if (state == LineState::PassedOver)
        --result_.passedOver;
    state = LineState::Handled;
}

void Run::report(int pass, int handled)
{
    if (!progress_)
        return;
    RunProgress p;
    p.pass = pass;
    p.passes = settings_.passes;
    p.handled = handled;
    p.bytesRead = file_.position();
    p.bytesTotal = file_.size();
    p.counter = counterText(request_.source, request_.mode, pass, handled);
    if (!progress_(p))
        throw Cancelled();
}

void Run::makeLineAndGroup(const ItemLine& line)
{
    if (line.line) {
        try {
            if (store_.ensureLine(line.line->name, line.line->desc))
                ++result_.linesCreated;
        } catch (const db::Error&) {
            throw db::Error(kLineNotCreated);
        }
    }
    if (line.group) {
        try {
            if (store_.ensureGroup(line.group->line, line.group->group, line.group->desc))
                ++result_.groupsCreated;
        } catch (const db::Error&) {
            throw db::Error(kGroupNotCreated);
        }
    }
}

void Run::storeItem(const ItemLine& line)
{
    makeLineAndGroup(line);
    store_.insertItem(line.code, line.row);
    ++result_.itemsStored;
    if (!line.subItem.isEmpty()) {
        store_.insertSubItem(line.code, line.subItem);
        ++result_.subItemsStored;
    }
    if (line.supplier && store_.ensureSupplier(line.supplier->code, line.supplier->name))
        ++result_.suppliersCreated;
}

bool Run::store(const ItemLine& line, QString& why)
{
    if (line.kind == ItemLine::Breaks) {
        if (loading()) {
            store_.insertBreaks(line.breaks);
            ++result_.breaksStored;
            return true;
        }
        switch (store_.storeBreaks(line.breaks, request_.options.createNewItems)) {
        case StockStore::BreakResult::Changed:
            ++result_.breaksChanged;
            break;
        case StockStore::BreakResult::Inserted:
            ++result_.breaksStored;
            break;
        default:
            linePassedOver_ = true;
            break;
        }
        return true;
    }
    if (loading()) {
        storeItem(line);
        return true;
    }
    makeLineAndGroup(line);
    const StockStore::ItemKey key = line.lookupStockCode.isEmpty() ? StockStore::ItemKey{false, line.code}
                                                                   : StockStore::ItemKey{true, line.lookupStockCode};
    if (store_.changeItem(key, line.change, line.fill)) {
        ++result_.itemsChanged;
        return true;
    }
    if (request_.options.createNewItems) {
        store_.insertItem(line.code, line.row);
        ++result_.itemsStored;
        return true;
    }
    if (settings_.unmatchedFails) {
        why = line.lookupStockCode.isEmpty()
                  ? QStringLiteral("item %1 is not in stock").arg(line.code)
                  : QStringLiteral("no stock item has the supplier's code %1").arg(line.lookupStockCode);
        return false;
    }
    linePassedOver_ = true;
    return true;
}

bool Run::readPass(int pass)
{
    if (!file_.open()) {
        result_.stopReason = file_.errorText();
        return false;
    }
    QString text;
    QStringList headers;
    while (headers.size() < headerLines() && file_.nextLine(text))
        headers << text;
    if (pass == 0) {
        const QString refusal = headerRefusal(request_.source, headers, context_);
        if (!refusal.isEmpty()) {
            result_.outcome = RunResult::Refused;
            result_.refusal = refusal;
            return false;
        }
    }
    int handled = 0;
    report(pass, handled);
    while (file_.nextLine(text)) {
        if (text.isEmpty()) {
            // The list ends at an empty line; lines after it are a list that was not read.
            const int emptyLine = file_.lineNumber();
            int unread = 0;
            while (file_.nextLine(text)) {
                if (!text.isEmpty())
                    ++unread;
            }
            if (unread > 0) {
                result_.stopReason = QStringLiteral("The list stops at the empty line %1: %2 line(s) after it were not read.")
                                         .arg(emptyLine)
                                         .arg(unread);
                return false;
            }
            break;
        }
        ++handled;
        // A list read in two passes holds its lines once.
        const bool firstPass = pass == 0;
        if (firstPass)
            ++result_.dataLines;
        const int lineNumber = file_.lineNumber();
        const ItemLine line = readLine(request_.source, pass, text, context_);
        if (line.kind == ItemLine::EndOfList) {
            if (firstPass)
                --result_.dataLines;
            if (!line.note.isEmpty() && !result_.notes.contains(line.note))
                result_.notes << line.note;
            break;
        }
        QString why;
        bool ok = true;
        linePassedOver_ = false;
        if (line.kind == ItemLine::Failed) {
            ok = false;
            why = failureText(request_.source, request_.mode, line);
        } else if (line.kind == ItemLine::PassOver) {
            linePassedOver_ = true;
        } else if (policy() == Policy::Continue) {
            // A line that cannot be stored is undone alone and the run reads on.
            db::Transaction lineWrites(connection_);
            try {
                ok = store(line, why);
                lineWrites.commit();
            } catch (const db::Error& e) {
                lineWrites.rollback();
                store_.forgetKnown();
                ok = false;
                why = e.message();
            }
            // A line or group that could not be made is said as such; any other failure names
            // the item.
            if (!ok && settings_.namesFailedItems && why != kLineNotCreated && why != kGroupNotCreated)
                why = failureText(request_.source, request_.mode, line);
        } else {
            try {
                ok = store(line, why);
            } catch (const db::Error& e) {
                if (e.isBusy() || e.kind() == db::ErrorKind::ServerAway || e.kind() == db::ErrorKind::OutcomeUnknown)
                    result_.error = e;
                ok = false;
                why = e.message();
            }
        }
        countPassedOver(lineNumber, ok && linePassedOver_);
        if (!ok) {
            lineFailed(lineNumber, why);
            if (policy() == Policy::Stop) {
                result_.sourceFailure = sourceFailure();
                result_.stopReason = QStringLiteral("Line %1: %2.").arg(lineNumber).arg(why);
                return false;
            }
        }
        if (handled % kProgressEvery == 0)
            report(pass, handled);
    }
    if (!file_.errorText().isEmpty()) {
        result_.stopReason = file_.errorText();
        return false;
    }
    report(pass, handled);
    return true;
}

RunResult Run::run()
{
    if (request_.source == Source::KlbGold) {
        result_.outcome = RunResult::Failed;
        return result_;
    }
    std::unique_ptr<db::Transaction> transaction;
    // A list writes every item and each of its indexes: their changed pages are kept until the
    // commit rather than written out and read back as the run goes.
    const db::LongWriteRun longRun(connection_);
    try {
        if (settings_.takesGst)
            context_.pricing = stock::StockPricing(company::companySettings(connection_, request_.coyCode));
        if (!file_.open()) {
            result_.outcome = RunResult::Failed;
            result_.stopReason = file_.errorText();
            return result_;
        }
        // Whether the stock file is empty (or the breaks not yet loaded) is asked inside the
        // run's write transaction, which no other workstation's can run beside: of two loads
        // started at once into one empty stock file, the second finds the first one's items.
        transaction = std::make_unique<db::Transaction>(connection_);
        const QString refusal = refusalBeforeReading();
        if (!refusal.isEmpty()) {
            result_.outcome = RunResult::Refused;
            result_.refusal = refusal;
            return result_;
        }
        const bool chain = request_.source == Source::ChainFull || request_.source == Source::Pewterline;
        if (chain && loading()) {
            try {
                if (store_.ensureSupplier(kChainSupplierCode, kChainSupplierName))
                    ++result_.suppliersCreated;
            } catch (const db::Error&) {
                result_.outcome = RunResult::Refused;
                result_.refusal = kMultiplierOrSupplier;
                return result_;
            }
        }
        for (int pass = 0; pass < settings_.passes; ++pass) {
            if (!readPass(pass)) {
                if (result_.outcome != RunResult::Refused)
                    result_.outcome = RunResult::Failed;
                return result_;
            }
        }
        if (result_.dataLines == 0 && !settings_.emptyRunSucceeds) {
            result_.outcome = RunResult::Failed;
            result_.sourceFailure = sourceFailure();
            result_.stopReason = QStringLiteral("The file holds no line to read.");
            return result_;
        }
        transaction->commit();
        result_.outcome = result_.failedLines > 0 ? RunResult::CompletedWithFailures : RunResult::Completed;
        if (result_.failedLines > 0 && !settings_.namesFailedItems)
            result_.sourceFailure = sourceFailure();
    } catch (const Cancelled&) {
        result_.outcome = RunResult::Cancelled;
    } catch (const db::Error& e) {
        result_.outcome = RunResult::Failed;
        result_.error = e;
        result_.stopReason = e.message();
    }
    return result_;
}

} // namespace

RunResult runPriceList(db::Connection& connection, const RunRequest& request, const ProgressFunction& progress)
{
    Run run(connection, request, progress);
    RunResult result = run.run();
    if (!result.succeeded()) {
        // Nothing of a run that did not succeed stays stored.
        result.itemsStored = result.itemsChanged = result.linesCreated = result.groupsCreated = 0;
        result.suppliersCreated = result.subItemsStored = result.breaksStored = result.breaksChanged = 0;
    }
    return result;
}

QString runSummary(const RunResult& result, Mode mode)
{
    QStringList parts;
    switch (result.outcome) {
    case RunResult::Refused:
        return QString();
    case RunResult::Cancelled:
        parts << QStringLiteral("Cancelled after %1 line(s).").arg(result.dataLines);
        break;
    case RunResult::Failed:
        if (!result.stopReason.isEmpty())
            parts << result.stopReason;
        break;
    default:
        break;
    }
    if (!result.succeeded()) {
        // A commit whose answer was lost may have been made: the screen says so instead.
        if (result.error && result.error->kind() == db::ErrorKind::OutcomeUnknown)
            return parts.join(QLatin1Char('\n'));
        parts << (mode == Mode::Load ? QStringLiteral("Nothing was stored: the stock file is as it was.")
                                     : QStringLiteral("Nothing was changed: the stock file is as it was."));
        return parts.join(QLatin1Char('\n'));
    }
    QStringList counts;
    counts << QStringLiteral("Lines read: %1").arg(result.dataLines);
    if (mode == Mode::Update)
        counts << QStringLiteral("items changed: %1").arg(result.itemsChanged);
    counts << QStringLiteral("items stored: %1").arg(result.itemsStored);
    if (result.breaksStored + result.breaksChanged > 0)
        counts << QStringLiteral("price breaks stored: %1").arg(result.breaksStored + result.breaksChanged);
    if (result.passedOver > 0)
        counts << QStringLiteral("lines passed over: %1").arg(result.passedOver);
    counts << QStringLiteral("lines failed: %1").arg(result.failedLines);
    parts << counts.join(QStringLiteral(", ")) + QLatin1Char('.');
    QStringList made;
    if (result.linesCreated > 0)
        made << QStringLiteral("stock lines: %1").arg(result.linesCreated);
    if (result.groupsCreated > 0)
        made << QStringLiteral("stock groups: %1").arg(result.groupsCreated);
    if (result.suppliersCreated > 0)
        made << QStringLiteral("suppliers: %1").arg(result.suppliersCreated);
    if (result.subItemsStored > 0)
        made << QStringLiteral("sub-items: %1").arg(result.subItemsStored);
    if (!made.isEmpty())
        parts << QStringLiteral("Created ") + made.join(QStringLiteral(", ")) + QLatin1Char('.');
    for (const LineFailure& f : result.failures)
        parts << QStringLiteral("Line %1: %2").arg(f.lineNumber).arg(f.text);
    if (result.failedLines > result.failures.size())
        parts << QStringLiteral("... and %1 more.").arg(result.failedLines - result.failures.size());
    return parts.join(QLatin1Char('\n'));
}

} // namespace pricelists
