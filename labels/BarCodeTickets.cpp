// The six bar-code ticket layouts. An item without a bar code prints its ticket without bars.
#include "labels/BarCodeTickets.h"

namespace labels {

namespace {

// Fixed print layouts for a stock item's bar-code ticket, one constant per label stock, with no
// drawing code of their own. Each lists its controls as a name, what the control shows, the row's
// field, then left, top, width and height in millimetres, the font size and flags.
// barCodeTicketLayouts gathers pointers to the constants by printer family, and a chooser picks
// one by family and position. Here the description ends at 3.7 + 6.9 = 10.6, just above the bars
// at 11.1.
const LayoutDef kMaterialsBarTicket = {
    .className = "TMaterialsBarTicketForm", .stock = Stock::PB2840, .width = 40.0, .length = 28.0,
    .margins = {1, 1, 1, 0},
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 1.9, 0.0, 14.6, 4.0, 8, Bold},
        {"QRDBText7", Shows::Field, "MATDESC", 1.9, 3.7, 34.1, 6.9, 6, Wraps},
        {"QRImage1", Shows::BarCode, "BARCODE", 4.8, 11.1, 32.0, 8.2, 6, Bold},
        {"QRDBText1", Shows::MaskedPrice, "MATPRICE", 9.0, 20.1, 27.0, 6.1, 14, Bold | Right},
    }};

// The bands are stacked from fixed tops, so a taller box needs the ones below moved: the
// description ends at 7.7 + 7.7 = 15.4 above bars at 16.1, which end at 25.6 above the price at
// 26.5.
const LayoutDef kMaterialsPB6136BarTicket = {
    .className = "TMaterialsPB6136BarTicketForm", .stock = Stock::PB6136, .width = 61.0, .length = 36.0,
    .margins = {1, 1, 1, 0},
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 1.9, 0.8, 21.7, 5.3, 12, Bold},
        {"QRDBText7", Shows::Field, "MATDESC", 1.9, 7.7, 54.0, 7.7, 8, Wraps},
        {"QRImage1", Shows::BarCode, "BARCODE", 1.9, 16.1, 51.1, 9.5, 8},
        {"QRDBText1", Shows::MaskedPrice, "MATPRICE", 28.8, 26.5, 27.0, 6.3, 14, Bold | Right},
    }};

// The length is 33.9 because the turned bars run down to 2.6 + 29.9 = 32.5. The price has a
// negative left, but -17.2 + 27.0 = 9.8 falls inside the 29.1 width, so left and width have to be
// changed together.
const LayoutDef kQL2930MaterialsBarTicket = {
    .className = "TQL2930MaterialsBarTicketForm", .stock = Stock::QL2930, .width = 29.1, .length = 33.9,
    .margins = {0, 0, 0, 0}, .title = "Brother QL-series price labels (29 * 30.5)",
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 27.8, 1.6, 15.3, 5.3, 9, Bold | Rotated},
        {"QRLabel1", Shows::Field, "MATDESC", 23.5, 1.6, 9.3, 4.0, 6, Rotated},
        {"QRImage1", Shows::BarCode, "BARCODE", 10.6, 2.6, 9.0, 29.9, 6, Rotated},
        {"QRDBText1", Shows::PaddedPrice, "MATPRICE", -17.2, 22.8, 27.0, 6.1, 14, Bold | Right | Rotated},
    }};

// The description is held to one line because its 4.5 box ends at 11.6, close above the bars at
// 12.2. Bars and price share a right edge at 58.2.
const LayoutDef kMaterialsQL6230BarTicket = {
    .className = "TMaterialsQL6230BarTicketForm", .stock = Stock::QL6230, .width = 62.0, .length = 30.0,
    .margins = {0, 0, 0, 0},
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 22.0, 2.6, 17.2, 4.5, 10, Bold},
        {"QRDBText7", Shows::Field, "MATDESC", 4.0, 7.1, 55.8, 4.5, 8, OneLine},
        {"QRImage1", Shows::BarCode, "BARCODE", 4.0, 12.2, 54.2, 8.7, 6},
        {"QRDBText1", Shows::SpecialPrice, "MATPRICE", 31.2, 20.6, 27.0, 6.1, 14, Bold | Right},
    }};

// The bars stop at 1.9 + 34.1 = 36.0 and the price is aligned right to 55.8, which lets the two
// share the foot of the ticket side by side.
const LayoutDef kMaterialsDY3257BarTicket = {
    .className = "TMaterialsDY3257BarTicketForm", .stock = Stock::Dy3257, .width = 59.0, .length = 36.8,
    .margins = {1, 1, 1, 0},
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 1.9, 6.3, 21.7, 5.3, 12, Bold},
        {"QRDBText7", Shows::Field, "MATDESC", 1.9, 12.4, 53.2, 6.1, 8, Wraps},
        {"QRImage1", Shows::BarCode, "BARCODE", 1.9, 19.3, 34.1, 10.3, 8},
        {"QRDBText1", Shows::MaskedPrice, "MATPRICE", 28.8, 27.3, 27.0, 6.3, 14, Bold | Right},
    }};

// Turned text gives its width along the label's length: the 59.5 of the description would not fit
// across 38.1. The turned bars give their box as it lies on the label, 13.2 across and 29.1 along,
// ending at 58.5 + 29.1 = 87.6 of 90.8.
const LayoutDef kMaterialsDy3689BarTicket = {
    .className = "TMaterialsDy3689BarTicketForm", .stock = Stock::Dy3689, .width = 38.1, .length = 90.8,
    .margins = {1, 1, 1, 0},
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 30.4, 5.3, 17.2, 4.5, 10, Bold | Rotated},
        {"QRDBText7", Shows::Field, "MATDESC", 19.1, 5.3, 59.5, 5.8, 8, Rotated},
        {"QRImage1", Shows::BarCode, "BARCODE", 20.4, 58.5, 13.2, 29.1, 8, Rotated},
        {"QRDBText1", Shows::SpecialPrice, "MATPRICE", -23.3, 80.2, 33.6, 7.9, 18, Bold | Right | Rotated},
    }};

} // namespace

// The returned reference stays valid for the whole run, so a chooser may keep a pointer to it.
const LayoutChoice& barCodeTicketLayouts()
{
    // The order within a family is the order of the size buttons, and the first entry is the size
    // a chooser opens on. A new stock needs its constant above and its pointer in the right list
    // here.
    static const LayoutChoice choice = {
        .brother = {&kQL2930MaterialsBarTicket, &kMaterialsQL6230BarTicket},
        .zebra = {&kMaterialsBarTicket, &kMaterialsPB6136BarTicket},
        .dymo = {&kMaterialsDY3257BarTicket, &kMaterialsDy3689BarTicket},
    };
    return choice;
}

} // namespace labels
