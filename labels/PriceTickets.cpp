// The seven price-ticket layouts. The Brother and Dymo tickets that are read along the label
// have their texts rotated; the two larger of them show the special price.
#include "labels/PriceTickets.h"

namespace labels {

namespace {

// Describes seven tickets as data, each with its label size, margins and three texts: stock code,
// description and price. What differs is how the price is shown: masked on three, padded on the
// two small rotated ones and special on two. priceTicketLayouts groups them by printer family and
// is the only way to them from outside. Designated initialisers must keep the order in which
// LayoutDef declares its members.
const LayoutDef kMaterialsTicket = {
    .className = "TMaterialsTicketForm", .stock = Stock::PB2840, .width = 40.0, .length = 28.0,
    .margins = {1, 1, 1, 0}, .previewMaximised = false,
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 1.9, 0.0, 21.7, 5.3, 12, Bold},
        {"QRDBText7", Shows::Field, "MATDESC", 1.9, 6.9, 34.1, 10.1, 8, Wraps},
        {"QRDBText1", Shows::MaskedPrice, "MATPRICE", 7.1, 18.5, 28.8, 6.6, 16, Bold | Right},
    }};

// The lines are stacked without overlap: the description starts at 10.8 and is 10.1 high, so it
// ends at 20.9, above the price at 22.5.
const LayoutDef kMaterialsPB6136Ticket = {
    .className = "TMaterialsPB6136TicketForm", .stock = Stock::PB6136, .width = 61.0, .length = 36.0,
    .margins = {1, 1, 1, 0},
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 1.9, 1.6, 21.7, 5.3, 12, Bold},
        {"QRDBText7", Shows::Field, "MATDESC", 1.9, 10.8, 54.0, 10.1, 10, Wraps},
        {"QRDBText1", Shows::MaskedPrice, "MATPRICE", 18.0, 22.5, 37.8, 8.7, 20, Bold | Right},
    }};

// The price's negative left belongs with its width: -11.6 + 22.5 puts its right edge at 10.9 on
// the 29 mm label, so changing the width alone moves that edge. Rotated lines stack across the
// label: the code's 25.9 less its height of 5.3 gives 20.6, where the description starts.
const LayoutDef kQL2930MaterialsTicket = {
    .className = "TQL2930MaterialsTicketForm", .stock = Stock::QL2930, .width = 29.0, .length = 30.5,
    .margins = {1, 1, 1, 0}, .title = "Brother QL-series price labels (29 * 30.5)",
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 25.9, 0.8, 17.2, 5.3, 10, Bold | Rotated},
        {"QRLabel1", Shows::Field, "MATDESC", 20.6, 0.8, 9.3, 4.0, 6, Rotated},
        {"QRDBText1", Shows::PaddedPrice, "MATPRICE", -11.6, 24.1, 22.5, 6.1, 12, Bold | Right | Rotated},
    }};

// The description is held to one line here, unlike on the other unrotated tickets, where it wraps.
const LayoutDef kMaterialsQL6230Ticket = {
    .className = "TMaterialsQL6230TicketForm", .stock = Stock::QL6230, .width = 62.0, .length = 30.5,
    .margins = {1, 1, 1, 0},
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 18.5, 2.6, 21.7, 5.3, 12, Bold | Centre},
        {"QRDBText7", Shows::Field, "MATDESC", 3.4, 7.7, 54.0, 10.1, 8, OneLine},
        {"QRDBText1", Shows::SpecialPrice, "MATPRICE", 23.5, 18.0, 33.6, 7.9, 18, Bold | Right},
    }};

const LayoutDef kMaterialsDY3257Ticket = {
    .className = "TMaterialsDY3257TicketForm", .stock = Stock::Dy3257, .width = 59.0, .length = 36.8,
    .margins = {1, 1, 1, 0},
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 1.9, 6.3, 21.7, 5.3, 12, Bold},
        {"QRDBText7", Shows::Field, "MATDESC", 1.9, 12.4, 53.2, 13.2, 8, Wraps},
        {"QRDBText1", Shows::MaskedPrice, "MATPRICE", 28.8, 27.3, 27.0, 6.3, 14, Bold | Right},
    }};

// The same reckoning as on the other rotated tickets: -23.3 + 33.6 puts the price's right edge at
// 10.3.
const LayoutDef kMaterialsDy3689Ticket = {
    .className = "TMaterialsDy3689TicketForm", .stock = Stock::Dy3689, .width = 38.1, .length = 90.8,
    .margins = {1, 1, 1, 0},
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 30.4, 5.3, 17.2, 4.5, 10, Bold | Rotated},
        {"QRDBText7", Shows::Field, "MATDESC", 19.1, 5.3, 59.5, 5.8, 8, Rotated},
        {"QRDBText1", Shows::SpecialPrice, "MATPRICE", -23.3, 80.2, 33.6, 7.9, 18, Bold | Right | Rotated},
    }};

// Here the price's right edge falls at -16.4 + 22.5 = 6.1, left of the description at 11.6.
const LayoutDef kDy1950MaterialsTicket = {
    .className = "TDy1950MaterialsTicketForm", .stock = Stock::Dy1950, .width = 25.0, .length = 50.0,
    .margins = {1, 1, 1, 0}, .title = "Dymo 450 -series price labels (19 * 51)",
    .controls = {
        {"QRDBText4", Shows::Field, "MATCODE", 16.9, 6.9, 17.2, 5.3, 10, Bold | Rotated},
        {"QRLabel1", Shows::Field, "MATDESC", 11.6, 6.9, 9.3, 4.0, 6, Rotated},
        {"QRDBText1", Shows::PaddedPrice, "MATPRICE", -16.4, 31.0, 22.5, 6.1, 12, Bold | Right | Rotated},
    }};

} // namespace

// The choice is built on the first call and lasts as long as the program, as do the layouts it
// points to, so a caller may keep the reference. A new layout has to be entered here to be
// reachable.
const LayoutChoice& priceTicketLayouts()
{
    static const LayoutChoice choice = {
        .brother = {&kQL2930MaterialsTicket, &kMaterialsQL6230Ticket},
        .zebra = {&kMaterialsTicket, &kMaterialsPB6136Ticket},
        .dymo = {&kMaterialsDY3257Ticket, &kMaterialsDy3689Ticket, &kDy1950MaterialsTicket},
    };
    return choice;
}

} // namespace labels
