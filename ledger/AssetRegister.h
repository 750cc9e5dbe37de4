// The asset register's rules: the sale line that disposes of an asset, saving an edited asset
// with its disposal, deleting an asset with its depreciation rows, and entering an asset bought
// in an earlier year with the depreciation it would have had in each year since (the back-fill,
// reckoned as the yearly run reckons a year).
#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>

#include "ledger/Depreciation.h"
#include "platform/system/Money.h"

namespace db {
class Connection;
class Table;
}

namespace ledger {

inline const QString SaveAssetFailedText = QStringLiteral("Save did not succeed.  Are all fields correct?");
inline const QString ConfirmDeleteAssetText = QStringLiteral("Confirm you wish to delete this asset.");

inline const QString NoChequeNumberText = QStringLiteral("You must enter a unique cheque/transaction number.");
inline const QString KeyInUseText = QStringLiteral("Cheque/transaction number is already in use. Enter another.");
inline const QString ChequeExistsText = QStringLiteral("This cheque exists in the ledger.");
inline const QString PurchaseDateText = QStringLiteral("The purchase date must be before  ");
inline const QString NoPurchasePriceText = QStringLiteral("Please enter a purchase price.");
inline const QString InvalidPriceText = QStringLiteral("You must enter a valid price.");
inline const QString PriceAboveZeroText = QStringLiteral("You must enter a price greater than zero.");
inline const QString NoRateText = QStringLiteral("Asset must have a depreciation rate.");
inline const QString ScheduleGeneratedText = QStringLiteral("Asset depreciation schedule generated.");
inline const QString ScheduleNotGeneratedText = QStringLiteral("Asset depreciation schedule not generated.");
inline const QString CouldNotSaveAssetText = QStringLiteral("Could not save the asset. Try again.");
inline const QString CheckFieldsText = QStringLiteral("Check that all the fields are correct.");

// The company's cash-journal line `key` as the sale of an asset: its amount less its GST, and
// its date. Nothing when the company has no such line.
struct SaleLine {
    sys::Money price;
    QDate date;
};
std::optional<SaleLine> saleLine(db::Connection& connection, int coy, const QString& key);


// The changes of one edit of an asset.
struct AssetEdit {
    enum class Disposal {
        Keep,      // the disposal fields stay as stored
        Sold,      // a sale line was picked in this edit
        Returned,  // back in the register: not disposed of, no sale price, no gain
    };
    QString description;
    QString method;                  // "SL" or "DV"
    sys::Percent rate;
    std::optional<QString> matCode;  // stored only while the asset is linked to inventory
    sys::Money value;
    sys::Percent domestic;
    Disposal disposal = Disposal::Keep;
    sys::Money salePrice;            // for Sold
    QDate saleDate;
    sys::Money gain;
};
// Writes the edit of the company's asset `key`. Throws db::Error (and writes nothing) when the
// row cannot be written.
void saveAsset(db::Connection& connection, int coy, const QString& key, const AssetEdit& edit);

// Removes the asset on which `items` (a cursor over DEPITEM on `connection`) stands, with all
// its depreciation rows, in one transaction; the cursor then stands on the asset after it (or
// the one before it at the end). Its sale line in the cash journal stays. Throws db::Error and
// removes nothing when a write fails.
void deleteAsset(db::Connection& connection, db::Table& items);

// One financial year of an asset bought before the current year: from the year begin (the
// purchase date in the first) to the year end, charged for `months` (0: a whole year).
struct EarlierYear {
    QDate begin;
    QDate end;
    int months = 0;
    QString key;  // "2013/2014"
};
// The years from the one the asset was bought in up to the year before `current`, on the
// financial year of `fields` (its first day and month); none when it was bought in the current
// year or later, or when the year's dates do not exist.
QList<EarlierYear> earlierYears(const YearFields& fields, const FinancialYear& current, QDate purchased);

// An asset bought in an earlier year, as typed.
struct EarlierAsset {
    QString chequeNo;
    QString description;
    QDate purchased;
    sys::Money price;
    QString method;  // "SL" or "DV"
    sys::Percent rate;
    sys::Percent domestic;
    QString matCode;  // empty when not linked to inventory
};

enum class EarlierAssetResult {
    Saved,
    NoChequeNumber,
    KeyInUse,
    NotBeforeYear,
    NoPrice,
    NoRate,
    InsertFailed,    // the asset could not be written: nothing was
    ScheduleFailed,  // its depreciation could not be written: neither was the asset
};

// The key of an asset entered without a purchase line: the company, the capital-purchase
// account, the cheque or transaction number and "1".
QString earlierAssetKey(int coy, const QString& capCode, const QString& chequeNo);

// Adds the asset to the company's register with one depreciation row for each year from its
// purchase to the year before the current one, its value lowered year by year and each year's
// depreciation added to that year's total, all in one transaction; checks in the order the
// screen reports them. `today` stands for the current year when the control record names none.
EarlierAssetResult addEarlierAsset(db::Connection& connection, int coy, const EarlierAsset& asset, QDate today);

} // namespace ledger
