// The seven item-ticket layouts. Each prints one ticket for every detail row with the bar code
// it is given; the rows carry no special price. The Brother 62 x 30.5 mm ticket prints the
// row's item code, the others its bar code as the code.
#include "labels/ItemTickets.h"

namespace labels {

namespace {

// Fixed print layouts for tickets of a stock item's detail rows, one constant per label stock. All
// of them ask for Rows::DetailRows and so name the ITEM fields and BARCODE, not the MAT fields of
// the stock item's own tickets. itemTicketLayouts groups them by printer family for the chooser,
// which selects by family and position. In this one the description and the price share a right
// edge: 1.9 + 34.1 and 6.1 + 29.9 both give 36.0.
const LayoutDef kMaterialsItemTicket = {
    .className = "TMaterialsItemTicketForm", .stock = Stock::PB2840, .width = 40.0, .length = 28.0,
    .margins = {1, 1, 1, 0}, .rows = Rows::DetailRows,
    .controls = {
        {"QRDBText4", Shows::Field, "BARCODE", 1.9, 0.0, 22.0, 5.3, 12, Bold},
        {"QRDBText7", Shows::Field, "ITEMDESC", 1.9, 6.9, 34.1, 10.1, 8, Wraps},
        {"QRDBText1", Shows::MaskedPrice, "ITEMPRICE", 6.1, 18.5, 29.9, 6.6, 16, Bold | Right},
    }};

// With no bars to print, the price gets 20 pt and a box 39.7 wide, still ending at 16.1 + 39.7 =
// 55.8 of the 61.0 width.
const LayoutDef kItemPB6136Ticket = {
    .className = "TItemPB6136TicketForm", .stock = Stock::PB6136, .width = 61.0, .length = 36.0,
    .margins = {1, 1, 1, 0}, .previewMaximised = false, .rows = Rows::DetailRows,
    .controls = {
        {"QRDBText4", Shows::Field, "BARCODE", 1.9, 1.6, 22.0, 5.3, 12, Bold},
        {"QRDBText7", Shows::Field, "ITEMDESC", 1.9, 10.8, 54.0, 10.1, 10, Wraps},
        {"QRDBText1", Shows::MaskedPrice, "ITEMPRICE", 16.1, 22.5, 39.7, 8.7, 20, Bold | Right},
    }};

// The controls are turned, so the lefts 25.9 and 20.6 put code and description side by side across
// the 29.0 width. The price's negative left is made up by its width: -11.6 + 22.5 = 10.9.
const LayoutDef kQL2930ItemsTicket = {
    .className = "TQL2930ItemsTicketForm", .stock = Stock::QL2930, .width = 29.0, .length = 30.5,
    .margins = {1, 1, 1, 0}, .title = "Brother QL-series price labels (29 * 30.5)", .previewMaximised = false,
    .rows = Rows::DetailRows,
    .controls = {
        {"QRDBText4", Shows::Field, "BARCODE", 25.9, 0.8, 16.9, 5.3, 10, Bold | Rotated},
        {"QRLabel1", Shows::Field, "ITEMDESC", 20.6, 0.8, 9.3, 4.0, 6, Rotated},
        {"QRDBText1", Shows::PaddedPrice, "ITEMPRICE", -11.6, 24.1, 22.5, 6.1, 12, Bold | Right | Rotated},
    }};

// The one layout here that reads ITEMCODE, so its rows must supply that field as well. It uses
// Shows::Price, since detail rows have no special price to show.
const LayoutDef kItemsQL6230Ticket = {
    .className = "TItemsQL6230TicketForm", .stock = Stock::QL6230, .width = 62.0, .length = 30.5,
    .margins = {1, 1, 1, 0}, .rows = Rows::DetailRows,
    .controls = {
        {"QRDBText4", Shows::Field, "ITEMCODE", 18.0, 0.0, 22.8, 5.3, 12, Bold | Centre},
        {"QRDBText7", Shows::Field, "ITEMDESC", 3.4, 6.3, 54.0, 10.1, 8, OneLine},
        {"QRDBText1", Shows::Price, "ITEMPRICE", 23.5, 18.0, 35.2, 8.7, 18, Bold | Right},
    }};

// The description box is 13.2 high, using the room bars would need, and ends at 12.4 + 13.2 =
// 25.6, above the price at 27.3.
const LayoutDef kItemsDY3257Ticket = {
    .className = "TItemsDY3257TicketForm", .stock = Stock::Dy3257, .width = 59.0, .length = 36.8,
    .margins = {1, 1, 1, 0}, .rows = Rows::DetailRows,
    .controls = {
        {"QRDBText4", Shows::Field, "BARCODE", 1.9, 6.3, 22.0, 5.3, 12, Bold},
        {"QRDBText7", Shows::Field, "ITEMDESC", 1.9, 12.4, 53.2, 13.2, 8, Wraps},
        {"QRDBText1", Shows::MaskedPrice, "ITEMPRICE", 27.5, 27.3, 28.3, 6.3, 14, Bold | Right},
    }};

// Its price is designed at 18 pt and printed at 12 pt.
const LayoutDef kItemsDy3689Ticket = {
    .className = "TItemsDy3689TicketForm", .stock = Stock::Dy3689, .width = 38.1, .length = 90.8,
    .margins = {1, 1, 1, 0}, .rows = Rows::DetailRows,
    .controls = {
        {"QRDBText4", Shows::Field, "BARCODE", 30.4, 5.3, 16.9, 4.5, 10, Bold | Rotated},
        {"QRDBText7", Shows::Field, "ITEMDESC", 19.1, 5.3, 59.5, 5.8, 8, Rotated},
        {"QRDBText1", Shows::Price, "ITEMPRICE", -24.9, 80.2, 35.2, 7.9, 12, Bold | Right | Rotated},
    }};

// The smallest stock across, at 25.0, so the text is turned to run along the 50.0 length. For the
// price, -17.5 + 23.5 = 6.0 brings its far edge back onto the label.
const LayoutDef kDy1950ItemsTicket = {
    .className = "TDy1950ItemsTicketForm", .stock = Stock::Dy1950, .width = 25.0, .length = 50.0,
    .margins = {1, 1, 1, 0}, .title = "Dymo 450 -series price labels (19 * 51)", .previewMaximised = false,
    .rows = Rows::DetailRows,
    .controls = {
        {"QRDBText4", Shows::Field, "BARCODE", 16.9, 6.9, 16.9, 5.3, 10, Bold | Rotated},
        {"QRLabel1", Shows::Field, "ITEMDESC", 11.6, 6.9, 9.3, 4.0, 6, Rotated},
        {"QRDBText1", Shows::PaddedPrice, "ITEMPRICE", -17.5, 31.0, 23.5, 6.1, 12, Bold | Right | Rotated},
    }};

} // namespace

// Hands out one shared object that lasts for the whole run; choosers keep only its address.
const LayoutChoice& itemTicketLayouts()
{
    // Position in a list is the index of the size button. Dymo alone has a third entry, so index 2
    // is valid for that family only.
    static const LayoutChoice choice = {
        .brother = {&kQL2930ItemsTicket, &kItemsQL6230Ticket},
        .zebra = {&kMaterialsItemTicket, &kItemPB6136Ticket},
        .dymo = {&kItemsDY3257Ticket, &kItemsDy3689Ticket, &kDy1950ItemsTicket},
    };
    return choice;
}

} // namespace labels
