// The six job-label layouts. A job card without bar-code digits prints without bars.
#include "labels/JobTickets.h"

namespace labels {

namespace {

// Fixed print layouts for job labels, one constant per label stock. All set Rows::JobCard, so the
// key the chooser feeds in is a job number, and the fields are JOBNO, DESC and CLIJOBNO for the
// bars. jobTicketLayouts groups them by printer family for the chooser. On this narrow stock
// nothing is turned: the bars take 1.6 + 25.7 = 27.3 of the 29.0 width, which leaves little blank
// beside them, and they are drawn with NoQuietZones.
const LayoutDef kQL2930JobBarTicket = {
    .className = "TQL2930JobBarTicketForm", .stock = Stock::QL2930, .width = 29.0, .length = 30.5,
    .margins = {0, 0, 0, 0}, .title = "Brother QL-series price labels (29 * 30.5)", .previewMaximised = false,
    .rows = Rows::JobCard, .bottomAligned = true,
    .controls = {
        {"QRDBText4", Shows::Field, "JOBNO", 4.0, 1.6, 11.1, 5.3, 9, Bold},
        {"QRLabel1", Shows::Field, "DESC", 2.4, 6.1, 24.9, 7.4, 6, Wraps},
        {"QRImage1", Shows::BarCode, "CLIJOBNO", 1.6, 14.3, 25.7, 10.6, 6, NoQuietZones},
    }};

// The description ends at 4.5 + 5.8 = 10.3, exactly where the bars begin, so it is kept to one
// line.
const LayoutDef kJobQL6230BarTicket = {
    .className = "TJobQL6230BarTicketForm", .stock = Stock::QL6230, .width = 62.0, .length = 30.5,
    .margins = {1, 1, 1, 0}, .previewMaximised = false, .rows = Rows::JobCard,
    .controls = {
        {"QRDBText4", Shows::Field, "JOBNO", 19.3, 0.0, 12.2, 4.5, 10, Bold},
        {"QRDBText7", Shows::Field, "DESC", 4.0, 4.5, 55.8, 5.8, 8, OneLine},
        {"QRImage1", Shows::BarCode, "CLIJOBNO", 4.0, 10.3, 54.2, 13.8, 6},
    }};

// There is no price below the bars, so they can be 13.0 high and still end at 24.1 of 28.0.
const LayoutDef kJobPB2840BarTicket = {
    .className = "TJobPB2840BarTicketForm", .stock = Stock::PB2840, .width = 40.0, .length = 28.0,
    .margins = {1, 1, 1, 0}, .previewMaximised = false, .rows = Rows::JobCard,
    .controls = {
        {"QRDBText4", Shows::Field, "JOBNO", 1.9, 0.0, 9.8, 4.0, 8, Bold},
        {"QRDBText7", Shows::Field, "DESC", 1.9, 3.7, 34.1, 6.9, 6, Wraps},
        {"QRImage1", Shows::BarCode, "CLIJOBNO", 3.2, 11.1, 32.0, 13.0, 8},
    }};

// The description may wrap within its 7.7 height, ending at 15.4 before the bars at 16.1.
const LayoutDef kJobPB6136Ticket = {
    .className = "TJobPB6136TicketForm", .stock = Stock::PB6136, .width = 61.0, .length = 36.0,
    .margins = {1, 1, 1, 0}, .previewMaximised = false, .rows = Rows::JobCard,
    .controls = {
        {"QRDBText4", Shows::Field, "JOBNO", 1.9, 0.8, 15.3, 5.3, 12, Bold},
        {"QRDBText7", Shows::Field, "DESC", 1.9, 7.7, 54.0, 7.7, 8, Wraps},
        {"QRImage1", Shows::BarCode, "CLIJOBNO", 2.6, 16.1, 54.0, 14.3, 8},
    }};

// Description and bars touch at 11.6 + 6.1 = 17.7; a taller description box means moving the bars
// down.
const LayoutDef kJobDY3257BarTicket = {
    .className = "TJobDY3257BarTicketForm", .stock = Stock::Dy3257, .width = 59.0, .length = 36.8,
    .margins = {1, 1, 1, 0}, .rows = Rows::JobCard,
    .controls = {
        {"QRDBText4", Shows::Field, "JOBNO", 1.9, 4.8, 15.3, 5.3, 12, Bold},
        {"QRDBText7", Shows::Field, "DESC", 1.9, 11.6, 53.2, 6.1, 8, Wraps},
        {"QRImage1", Shows::BarCode, "CLIJOBNO", 1.9, 17.7, 53.2, 13.5, 8},
    }};

// Text widths run along the 90.8 length, while the bars' box is given as it lies: 14.6 across and
// 33.6 along, ending at 46.8 + 33.6 = 80.4.
const LayoutDef kJobDy3689BarTicket = {
    .className = "TJobDy3689BarTicketForm", .stock = Stock::Dy3689, .width = 38.1, .length = 90.8,
    .margins = {1, 1, 1, 0}, .previewMaximised = false, .rows = Rows::JobCard,
    .controls = {
        {"QRDBText4", Shows::Field, "JOBNO", 30.4, 5.3, 12.2, 4.5, 10, Bold | Rotated},
        {"QRDBText7", Shows::Field, "DESC", 25.4, 5.3, 59.5, 10.8, 8, Rotated},
        {"QRImage1", Shows::BarCode, "CLIJOBNO", 1.6, 46.8, 14.6, 33.6, 6, Rotated},
    }};

} // namespace

// The object is built on the first call and shared by later ones, so its address may be kept.
const LayoutChoice& jobTicketLayouts()
{
    // List order must follow the order wanted for the size buttons, as the chooser looks a layout
    // up by button index.
    static const LayoutChoice choice = {
        .brother = {&kQL2930JobBarTicket, &kJobQL6230BarTicket},
        .zebra = {&kJobPB2840BarTicket, &kJobPB6136Ticket},
        .dymo = {&kJobDY3257BarTicket, &kJobDy3689BarTicket},
    };
    return choice;
}

} // namespace labels
