// The line layouts of every source: one function per source that cuts one data line into an
// ItemLine (what a load stores, what an update changes), built from the shared field steps.
// Reading the file, storing and the policies are the run's (PriceListRun.h), the same for all.
#pragma once

#include <QString>
#include <QStringList>

#include "pricelists/ItemLine.h"

namespace pricelists {

// One data line of `source` in pass `pass` (the chain's full list is read twice: price breaks,
// then items).
ItemLine readLine(Source source, int pass, const QString& text, const LineContext& context);

// Why the header lines of a file show that it does not hold what the options say; empty when
// they do (or when the source does not look at them).
QString headerRefusal(Source source, const QStringList& headerLines, const LineContext& context);

// The message of a line that failed, as the source words it.
QString failureText(Source source, Mode mode, const ItemLine& line);

// Per family (each in its own unit).
ItemLine readSupplierLine(Source source, const QString& text, const LineContext& context);
ItemLine readChainLine(Source source, int pass, const QString& text, const LineContext& context);
ItemLine readStockFileLine(Source source, const QString& text, const LineContext& context);
ItemLine readBookLine(Source source, const QString& text, const LineContext& context);
QString ownInventoryHeaderRefusal(const QStringList& headerLines, const LineContext& context);

// Reads the numbers of a line, keeping the first that fails.
class NumberReader {
public:
    ListPrice price(const QString& field, const QString& what);
    // A price that must be there: an empty field fails too.
    ListPrice requiredPrice(const QString& field, const QString& what);
    sys::Quantity quantity(const QString& field, const QString& what);
    int whole(const QString& field, const QString& what);
    bool ok() const { return failure_.isEmpty(); }
    const QString& failure() const { return failure_; }

private:
    void fail(const QString& what, const QString& field);
    QString failure_;
};

} // namespace pricelists
