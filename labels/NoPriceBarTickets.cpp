// The six bar-code layouts without a price. An item without a bar code prints code and
// description only.
#include "labels/NoPriceBarTickets.h"

namespace labels {

namespace {

const LayoutDef kNoPriceBarTicket = {
    .className = "TNoPriceBarTicketForm", .stock = Stock::PB2840, .width = 40.0, .length = 28.0,
    .margins = {1, 1, 1, 0},
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 1.9, 0.0, 14.6, 4.0, 8, Bold},
        {"QRDBText7", Shows::Field, "MATDESC", 1.9, 3.7, 34.1, 10.6, 6, Wraps},
        {"QRImage1", Shows::BarCode, "BARCODE", 4.8, 15.9, 32.0, 8.2, 8},
    }};

// The description box ends at 7.7 + 14.0 = 21.7 and the bars start at 22.5, so a taller
// description would run into them.
const LayoutDef kPB6136NPBarTicket = {
    .className = "TPB6136NPBarTicketForm", .stock = Stock::PB6136, .width = 61.0, .length = 36.0,
    .margins = {1, 1, 1, 0},
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 1.9, 0.8, 21.7, 5.3, 12, Bold},
        {"QRDBText7", Shows::Field, "MATDESC", 1.9, 7.7, 54.0, 14.0, 8, Wraps},
        {"QRImage1", Shows::BarCode, "BARCODE", 6.3, 22.5, 51.1, 9.5, 8},
    }};

// Everything is turned to read along the label. The text boxes keep their unturned width and
// height (15.3 by 5.3), while the bar code's box is given as it lies: 15.1 across and 29.9 down,
// ending at 32.0 of 33.6.
const LayoutDef kQL2930NPBarTicket = {
    .className = "TQL2930NPBarTicketForm", .stock = Stock::QL2930, .width = 29.1, .length = 33.6,
    .margins = {0, 0, 0, 0}, .title = "Brother QL-series price labels (29 * 30.5)",
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 27.8, 2.1, 15.3, 5.3, 9, Bold | Rotated},
        {"QRLabel1", Shows::Field, "MATDESC", 23.5, 2.1, 9.3, 4.0, 6, Rotated},
        {"QRImage1", Shows::BarCode, "BARCODE", 3.7, 2.1, 15.1, 29.9, 8, Bold | Rotated | NoQuietZones},
    }};

const LayoutDef kQL6230NPBarTicket = {
    .className = "TQL6230NPBarTicketForm", .stock = Stock::QL6230, .width = 62.0, .length = 30.5,
    .margins = {1, 1, 1, 0},
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 19.3, 2.6, 17.2, 4.5, 10, Bold},
        {"QRDBText7", Shows::Field, "MATDESC", 4.0, 7.1, 55.8, 7.4, 8, OneLine},
        {"QRImage1", Shows::BarCode, "BARCODE", 4.0, 15.6, 54.2, 10.1, 8},
    }};

// The page lies on its side, with the long edge as its width, so no control is rotated.
const LayoutDef kMaterialsDY3257NPTicket = {
    .className = "TMaterialsDY3257NPTicketForm", .stock = Stock::Dy3257, .width = 59.0, .length = 36.8,
    .margins = {1, 1, 1, 0},
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 1.9, 6.3, 21.7, 5.3, 12, Bold},
        {"QRDBText7", Shows::Field, "MATDESC", 1.9, 12.4, 53.2, 7.7, 8, Wraps},
        {"QRImage1", Shows::BarCode, "BARCODE", 11.4, 21.7, 31.8, 10.3, 8},
    }};

// Here the page stands upright and the controls are rotated instead.
const LayoutDef kMaterialsDy3689BarNPTicket = {
    .className = "TMaterialsDy3689BarNPTicketForm", .stock = Stock::Dy3689, .width = 38.1, .length = 90.8,
    .margins = {1, 1, 1, 0},
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 30.4, 5.3, 17.2, 4.5, 10, Bold | Rotated},
        {"QRDBText7", Shows::Field, "MATDESC", 17.5, 5.3, 59.5, 13.2, 8, Rotated},
        {"QRImage1", Shows::BarCode, "BARCODE", 20.4, 33.3, 13.2, 54.2, 8, Rotated},
    }};

} // namespace

// Choosers keep the address of this result, so it has to be a static object. Within each family
// the smaller stock comes first, as in Stock.
const LayoutChoice& noPriceBarTicketLayouts()
{
    static const LayoutChoice choice = {
        .brother = {&kQL2930NPBarTicket, &kQL6230NPBarTicket},
        .zebra = {&kNoPriceBarTicket, &kPB6136NPBarTicket},
        .dymo = {&kMaterialsDY3257NPTicket, &kMaterialsDy3689BarNPTicket},
    };
    return choice;
}

} // namespace labels
