// Building a label layout's table into a report: one detail band the size of the label's
// printable area, so that every row found prints on a page of its own.
#include "labels/LabelLayout.h"

#include <algorithm>
#include <vector>

#include <QFont>

#include "company/CompanySettings.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "stock/StockPricing.h"

namespace labels {

namespace {

// The size of a special-price text while the item is on special.
constexpr double kSpecialPoints = 12;

// Right is tested before Centre, so a style holding both is right-justified. For example Bold |
// Right is 3, and 3 & Right is 2, which gives AlignRight; Plain is 0 and falls through to the
// left.
Qt::Alignment justification(unsigned style)
{
    if (style & Right)
        return Qt::AlignRight;
    if (style & Centre)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Values of one row as its label prints them.
class RowTexts {
public:
    // Keeps its own copy of the pricing, so build() can pass a temporary. The day is fixed here
    // once, so the special-price text and its font size are judged on the same date for every row.
    RowTexts(const stock::StockPricing& pricing, const QDate& today) : pricing_(pricing), today_(today) {}

    sys::Money price(const db::Row& row, const char* field) const
    {
        return ticketPrice(pricing_, row, row.asMoney(QLatin1String(field)));
    }
    // The special goes through ticketPrice with the same row as the ordinary price, so "Was" and
    // "now" are on the same tax basis. No special stays nullopt.
    std::optional<sys::Money> special(const db::Row& row) const
    {
        const std::optional<sys::Money> price = specialOn(row, today_);
        return price ? std::optional(ticketPrice(pricing_, row, *price)) : std::nullopt;
    }
    // Returns a QVariant because a masked price must stay a number for the "$0.00" mask that
    // build() sets on its item; the other kinds are finished text. Bar codes are drawn by build()
    // without coming here.
    QVariant text(const Control& control, const db::Row& row) const
    {
        switch (control.shows) {
        case Shows::Field:
            return row.asString(QLatin1String(control.field));
        case Shows::MaskedPrice:
            return price(row, control.field).toDouble();
        case Shows::Price:
            return sys::currencyText(price(row, control.field));
        case Shows::PaddedPrice:
            return kPricePadding + sys::currencyText(price(row, control.field));
        case Shows::SpecialPrice:
            return specialPriceText(price(row, control.field), special(row));
        case Shows::Composed:
            return control.compose ? control.compose(row) : QString();
        case Shows::BarCode:
            break;
        }
        return row.asString(QLatin1String(control.field));
    }

private:
    stock::StockPricing pricing_;
    QDate today_;
};

} // namespace

// Dymo is returned after the switch, so that every path gives a list. The reference is to a member
// and lasts only as long as this LayoutChoice.
const QList<const LayoutDef*>& LayoutChoice::sizes(Family family) const
{
    switch (family) {
    case Family::BrotherQL:
        return brother;
    case Family::ZebraLP:
        return zebra;
    case Family::Dymo400:
        break;
    }
    return dymo;
}

// With three layouts, size 5 gives place 2 and size -1 (no button chosen) gives place 0. The
// family needs at least one layout: with an empty list the upper bound would be -1, below the
// lower one, which std::clamp does not allow.
const LayoutDef& LayoutChoice::at(Family family, int size) const
{
    const QList<const LayoutDef*>& layouts = sizes(family);
    return *layouts.at(std::clamp(size, 0, int(layouts.size()) - 1));
}

// Opens the rows, sizes one detail band to the page, turns each control into a bar code or text
// item on it, and then lets the report build the pages. The items hold functions that fetch their
// value from the row being printed, so the table is walked once, however many rows there are.
report::Document LabelLayout::build(db::Connection& connection) const
{
    const RowTexts texts(stock::StockPricing(company::companySettings(connection, iCoyCode)), sys::today());

    report::Report label;
    label.setCustomPage(def_.width, def_.length, def_.margins);
    label.setTitle(QLatin1String(def_.title));
    // A layout's own source function comes before `rows`, which is then ignored. Only the stock
    // item lookup is told codeKind; the others have one meaning for the code.
    if (def_.source)
        label.setSource(def_.source(connection, iCoyCode, sMatCode));
    else if (def_.rows == Rows::DetailRows)
        label.setSource(detailRows(connection, iCoyCode, sMatCode));
    else if (def_.rows == Rows::JobCard)
        label.setSource(jobCardRows(connection, iCoyCode, sMatCode));
    else
        label.setSource(stockItemRows(connection, iCoyCode, sMatCode, codeKind));

    report::Band& band = label.detail();
    // A page 28 mm long with a top margin of 1 mm and no bottom margin gets a band of 27 mm. That
    // fills the printable length, so the next row has to start a new page.
    band.setHeight(def_.length - def_.margins.top - def_.margins.bottom);
    band.alignToBottom(def_.bottomAligned);
    // Special-price texts change size with the item, so they are resized as each row prints.
    std::vector<std::pair<report::TextItem, double>> specials;
    for (const Control& control : def_.controls) {
        if (control.shows == Shows::BarCode) {
            QFont digits(kDigitsFont);
            digits.setPointSizeF(control.points);
            digits.setBold(control.style & Bold);
            const QString field = QLatin1String(control.field);
            // The field name is captured by value, so the function does not depend on the loop's
            // variables. The quiet zones are on unless the style turns them off, hence the
            // negation.
            band.barcode([field](const db::Row& row) { return QVariant(row.asString(field)); }, control.left,
                         control.top, control.width, control.height)
                .digitsFont(digits)
                .topToBottom(control.style & Rotated)
                .quietZones(!(control.style & NoQuietZones));
            continue;
        }
        QFont font(kLabelFont);
        font.setPointSizeF(control.points);
        font.setBold(control.style & Bold);
        // The control is copied into the function, but `texts` is held by reference: it is a local
        // of build(), so the function may run only until build() returns.
        report::TextItem item = band.text([&texts, control](const db::Row& row) { return texts.text(control, row); },
                                          control.left, control.top, control.width, control.height);
        item.font(font).align(justification(control.style));
        if (control.shows == Shows::MaskedPrice)
            item.mask(QStringLiteral("$0.00"));
        // Only one of these applies, in this order: a rotated text ignores Wraps and OneLine, and
        // Wraps wins over OneLine.
        if (control.style & Rotated)
            item.rotate270();
        else if (control.style & Wraps)
            item.wrap(true, false);
        else if (control.style & OneLine)
            item.clip();
        // The designed size is kept beside the item, because the item's own size is overwritten as
        // rows print.
        if (control.shows == Shows::SpecialPrice)
            specials.emplace_back(item, control.points);
    }
    if (!specials.empty()) {
        // The items are shared by all rows, so the size is set for every row, not only for
        // specials. A 16 point text goes to 12 for an item on special and must return to 16 for
        // the next one that is not.
        band.onPrint([&texts, &specials](const db::Row& row) {
            const bool onSpecial = texts.special(row).has_value();
            for (auto& [item, points] : specials)
                item.size(onSpecial ? kSpecialPoints : points);
        });
    }
    return label.build();
}

report::PreviewOptions LabelLayout::previewOptions() const
{
    report::PreviewOptions options;
    options.zoom = def_.previewMaximised ? report::PreviewOptions::Zoom::MaximisedWholePage
                                         : report::PreviewOptions::Zoom::FitPage;
    // Asked for at each call, so a printer taken in the chooser since the last preview is the one
    // used.
    options.printer = report::PrinterChoice::current();
    options.exports = def_.exports;
    return options;
}

} // namespace labels
