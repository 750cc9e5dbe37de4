// The workshop bookings calendar.
#include "jobs/QJPOSBookingsForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "company/CustomerCodes.h"
#include "company/LinkKeys.h"
#include "jobs/BookingCalendar.h"
#include "jobs/BookingNotesForm.h"
#include "jobs/BookingReports.h"
#include "jobs/BookingRules.h"
#include "jobs/ClearBookingsForm.h"
#include "jobs/ListPOSServicesForm.h"
#include "jobs/POSServiceForm.h"
#include "jobs/QORJobsForm.h"
#include "jobs/QuickEntryWidgets.h"
#include "jobs/ScreenDetails.h"
#include "jobs/SetServiceForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/mail/EmailOrderForm.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/ScreenRegistry.h"

namespace jobs {

namespace {

// Lime does double duty: setRowColour paints reminder rows with it, and the delegate compares a
// row's background with it to decide on the arrival cell. The legend under construction below
// reads the same constants, so a changed shade carries through to it.
const QColor Lime(0, 255, 0);
const QColor DueToday(222, 184, 135);
const QColor SkyBlue(166, 202, 240);
const QColor Yellow(255, 255, 0);
// These are positions in the list given to BookingsGrid->setColumns. The sort table in
// BookingsGridTitleClick also counts by position (0, 3 and 4), so moving or inserting a column
// means changing both places.
const int DateColumn = 2;
const int ArrivalColumn = 3;

// The arrival cell is sky blue unless the whole row shows a reminder.
class BookingRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills the text and background from the model first. The replacements
        // below have to come after it, or it would overwrite them.
        QStyledItemDelegate::initStyleOption(option, index);
        // A row without a colour of its own gives an invalid QColor here, which differs from Lime.
        // Plain, Yellow and DueToday rows therefore get the sky blue arrival cell.
        const QColor row = index.data(Qt::BackgroundRole).value<QColor>();
        if (index.column() == ArrivalColumn) {
            option->text = arrivalInWords(index.data().toString());
            if (row != Lime)
                option->backgroundBrush = SkyBlue;
        } else if (index.column() == DateColumn) {
            // The grid shows dates as dd/MM/yyyy; the bookings show the day in words.
            QDate day = QDate::fromString(index.data().toString(), QStringLiteral("dd/MM/yyyy"));
            // Text that does not parse as dd/MM/yyyy gets a second attempt through dateOf, the
            // same conversion the rest of the form uses for stored dates.
            if (!day.isValid())
                day = quick_entry::dateOf(index.data());
            option->text = QLocale().toString(day, QStringLiteral("dddd d MMMM yyyy"));
        }
        option->palette.setColor(QPalette::Text, Qt::black);
        option->palette.setColor(QPalette::Highlight, ui::SelectedRowColour);
        option->palette.setColor(QPalette::HighlightedText, Qt::white);
    }
};

// Tells a filled time box from a blank one. A QLineEdit with the mask 00:00:00 still returns its
// colons when nothing is typed, so "::" is not an empty string; looking for a digit gives false
// for "::" and true for "08:00:00".
bool hasTime(const QString& time)
{
    for (QChar c : time)
        if (c.isDigit())
            return true;
    return false;
}

} // namespace

// Builds the widgets, connects them and registers them with the record mode. It reads no data: the
// query, the clock and the first listing wait for FormActivate, and readDay returns at once as
// long as bookings_ is null.
TQJPOSBookingsForm::TQJPOSBookingsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("QJPOSBookingsForm"), ui::Placement::PositionAndState)
{
    setHelpContext(1720);
    setBackgroundColour(ui::HubColour);
    setCloseWarning(QStringLiteral("Cannot exit.  Either cancel or save."));
    resize(1000, 700);

    Calendar = new BookingCalendar(this);
    Calendar->setChanged([this] { CalendarChange(); });

    BookingsGrid = new ui::DataGrid(this);
    // A Qt view does not take ownership of its delegate, so the grid is passed as the parent to
    // have the delegate deleted with it.
    BookingsGrid->setItemDelegate(new BookingRowDelegate(BookingsGrid));
    // The day list is sorted by the database, not by the grid.
    TitleRow = new ui::BoldTitleHeader(BookingsGrid);
    BookingsGrid->setHorizontalHeader(TitleRow);
    connect(TitleRow, &QHeaderView::sectionClicked, this, [this](int column) { BookingsGridTitleClick(column); });
    // The keys are field names of the query in readDay. PHONENUM and SERVDESCR are not columns of
    // QJBOOKING but aliases of subqueries there, so renaming an alias would break its column here.
    BookingsGrid->setColumns({
        {QStringLiteral("PARTY"), QStringLiteral("Name"), 210, 240},
        {QStringLiteral("PHONENUM"), QStringLiteral("Phone #"), 100},
        {QStringLiteral("BOOKDATE"), QStringLiteral("Date"), 180},
        {QStringLiteral("ARRIVAL"), QStringLiteral("Arrival"), 90},
        {QStringLiteral("SERVDESCR"), QStringLiteral("Service"), 220},
        {QStringLiteral("JOBCARD"), QStringLiteral("Job Card"), 140},
        {QStringLiteral("NOTES"), QStringLiteral("Notes"), 250, 250},
    });
    // The tests run in order and the first match wins. Take a booking for 5 May with its reminder
    // on 4 May, seen on 5 May: with 4 May selected in the calendar the row is Yellow if TABLESTAT
    // is "Sent" and Lime if not; with 5 May selected both reminder tests fail and the row becomes
    // DueToday.
    BookingsGrid->setRowColour([this](const QVariantMap& row) -> std::optional<QColor> {
        const QDate today = sys::today();
        const QDate remDate = quick_entry::dateOf(row.value(QStringLiteral("REMDATE")));
        if (remDate == Calendar->selectedDate())
            return row.value(QStringLiteral("TABLESTAT")).toString().trimmed() == QLatin1String("Sent") ? Yellow : Lime;
        if (remDate == today)
            return Lime;
        if (quick_entry::dateOf(row.value(QStringLiteral("BOOKDATE"))) == today)
            return DueToday;
        return std::nullopt;
    });
    // Moving through the rows refills the entry fields only while browsing. During an add or edit
    // the same refill would replace what the user has typed.
    BookingsGrid->setRowChanged([this](int) {
        if (bBrowsing)
            showBooking();
    });

    NameSearchEdit = new QLineEdit(this);
    connect(NameSearchEdit, &QLineEdit::textChanged, this, [this] { NameSearchChange(); });
    ClockLabel = new QLabel(this);
    clock_ = new QTimer(this);
    // One tick a second, in milliseconds. The timer is only started in FormActivate and is stopped
    // again in FormClose.
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, [this] {
        ClockLabel->setText(QLocale().toString(sys::timeOfDay(), QLocale::ShortFormat));
    });

    const auto button = [this](const char* caption) {
        auto* b = new ui::TouchButton(QString::fromLatin1(caption), this);
        return static_cast<QPushButton*>(b);
    };
    BackBtn = button("Back");
    NewBtn = button("New booking");
    EditBtn = button("Edit ");
    DeleteBtn = button("Delete");
    ReminderBtn = button("Send   reminder");
    CustomersBtn = button("Maintain customers");
    ClearBtn = button("Clear bookings");
    JobCardBtn = button("Create job card");
    InvoiceBtn = button("Create Invoice");
    ByDateBtn = button("Bookings by date");
    ByServiceBtn = button("Bookings by service");
    StandardServicesBtn = button("Standard services");
    ServicesBtn = button("Services");
    // The invoice maintenance screen is not part of this system: the button stays disabled.
    MaintainInvoiceBtn = button("Maintain invoice");
    ServiceSearchEdit = new QLineEdit(this);
    LookupServicesBtn = new QPushButton(QStringLiteral("Lookup services"), this);
    connect(ServiceSearchEdit, &QLineEdit::textChanged, this, [this] { ServiceSearchChange(); });
    connect(LookupServicesBtn, &QPushButton::clicked, this, [this] { LookupServicesBtnClick(); });
    connect(StandardServicesBtn, &QPushButton::clicked, this, [this] { StandardServicesBtnClick(); });
    connect(ServicesBtn, &QPushButton::clicked, this, [this] { ServicesBtnClick(); });
    connect(ByDateBtn, &QPushButton::clicked, this, [this] { ByDateBtnClick(); });
    connect(ByServiceBtn, &QPushButton::clicked, this, [this] { ByServiceBtnClick(); });
    connect(BookingsGrid, &QAbstractItemView::doubleClicked, this, [this] { BookingsGridDblClick(); });
    connect(BackBtn, &QPushButton::clicked, this, [this] { BackBtnClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(ReminderBtn, &QPushButton::clicked, this, [this] { ReminderBtnClick(); });
    connect(CustomersBtn, &QPushButton::clicked, this, [this] { CustomersBtnClick(); });
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
    connect(JobCardBtn, &QPushButton::clicked, this, [this] { JobCardBtnClick(); });
    connect(InvoiceBtn, &QPushButton::clicked, this, [this] { InvoiceBtnClick(); });
    connect(MaintainInvoiceBtn, &QPushButton::clicked, this, [this] { MaintainInvoiceBtnClick(); });

    EditPanel = new QGroupBox(QStringLiteral("Maintain bookings"), this);
    NameEdit = new QLineEdit(EditPanel);
    NameEdit->setMaxLength(200);
    ArrivalEdit = new QLineEdit(EditPanel);
    // In a Qt mask a 0 allows a digit without requiring one, so the box can be left blank or half
    // filled. SaveBtnClick therefore has to check the time itself.
    ArrivalEdit->setInputMask(QStringLiteral("00:00:00"));
    ArrivalEdit->setToolTip(QStringLiteral("eg 1.00pm is 13:00:00."));
    ArrivalLabel = new QLabel(EditPanel);
    BookDatePicker = ui::longDateEdit(EditPanel);
    ServiceEdit = new QLineEdit(EditPanel);
    ServiceEdit->setMaxLength(20);
    ServicePickBtn = new QPushButton(QStringLiteral("..."), EditPanel);
    ServiceLabel = new QLabel(EditPanel);
    CustomerEdit = new ui::CodeBox(EditPanel);
    ui::fitToColumn(CustomerEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    CustomerPickBtn = new QPushButton(QStringLiteral("..."), EditPanel);
    NewClientBtn = new QPushButton(QStringLiteral("New"), EditPanel);
    NotesMemo = new QPlainTextEdit(EditPanel);
    NotesMemo->setMaximumHeight(70);
    ReminderCheck = new QCheckBox(QStringLiteral("Arrange reminder"), EditPanel);
    ReminderDatePicker = ui::longDateEdit(EditPanel);
    ReminderTimeEdit = new QLineEdit(EditPanel);
    ReminderTimeEdit->setInputMask(QStringLiteral("00:00:00"));
    ReminderTimeEdit->setToolTip(QStringLiteral("eg. 10.00am is 10:00:00"));
    ReminderLabel = new QLabel(EditPanel);
    SaveBtn = new QPushButton(QStringLiteral("Save"), EditPanel);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), EditPanel);
    connect(NameEdit, &QLineEdit::textChanged, this, [this] { NameEditChange(); });
    connect(ServiceEdit, &QLineEdit::textChanged, this, [this] { ServiceEditChange(); });
    connect(CustomerEdit, &QLineEdit::textChanged, this, [this] { CustomerEditChange(); });
    connect(ArrivalEdit, &QLineEdit::textChanged, this, [this] { ArrivalLabel->setText(arrivalInWords(ArrivalEdit->text())); });
    connect(ReminderTimeEdit, &QLineEdit::textChanged, this,
            [this] { ReminderLabel->setText(arrivalInWords(ReminderTimeEdit->text())); });
    // While adding, the reminder date follows the booking date at one day before: choosing 10 June
    // sets the reminder to 9 June. When an existing booking is shown or edited bAdding is false,
    // so its stored reminder date is left alone.
    connect(BookDatePicker, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (bAdding)
            ReminderDatePicker->setDate(d.addDays(-1));
    });
    // The toggled signal comes only when the tick really changes. Setting the box to the state it
    // already has does not run this, which is why NewBtnClick hides the three widgets itself.
    connect(ReminderCheck, &QCheckBox::toggled, this, [this](bool on) {
        ReminderDatePicker->setVisible(on);
        ReminderTimeEdit->setVisible(on);
        ReminderLabel->setVisible(on);
    });
    connect(ServicePickBtn, &QPushButton::clicked, this, [this] { ServicePickBtnClick(); });
    connect(CustomerPickBtn, &QPushButton::clicked, this, [this] { CustomerPickBtnClick(); });
    connect(NewClientBtn, &QPushButton::clicked, this, [this] { NewClientBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // The form fits a 1024 x 768 screen, also while a booking with a reminder is edited: the edit
    // panel sits under the day list, and long service names wrap in their label.
    ServiceLabel->setWordWrap(true);
    // With the Ignored policy the label's wish for width does not count, so a long service name
    // wraps within its cells and does not widen the panel.
    ServiceLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    NotesMemo->setMaximumHeight(56);
    ArrivalEdit->setMinimumWidth(80);
    ServiceEdit->setMinimumWidth(110);
    CustomerEdit->setMinimumWidth(110);
    for (QPushButton* pick : {ServicePickBtn, CustomerPickBtn})
        pick->setMaximumWidth(36);
    // The panel uses six columns, 0 to 5. Labels stand in columns 0 and 3, and column 5 takes the
    // spare width.
    auto* e = new QGridLayout(EditPanel);
    e->setVerticalSpacing(4);
    e->addWidget(new QLabel(QStringLiteral("Name :"), EditPanel), 0, 0);
    e->addWidget(NameEdit, 0, 1, 1, 5);
    e->addWidget(new QLabel(QStringLiteral("Time (24hr):"), EditPanel), 1, 0);
    e->addWidget(ArrivalEdit, 1, 1);
    e->addWidget(ArrivalLabel, 1, 2);
    e->addWidget(new QLabel(QStringLiteral("Date :"), EditPanel), 1, 3);
    e->addWidget(BookDatePicker, 1, 4, 1, 2);
    e->addWidget(new QLabel(QStringLiteral("Service :"), EditPanel), 2, 0);
    e->addWidget(ServiceEdit, 2, 1);
    e->addWidget(ServicePickBtn, 2, 2);
    e->addWidget(ServiceLabel, 2, 3, 1, 3);
    e->addWidget(new QLabel(QStringLiteral("Reg. Customer :"), EditPanel), 3, 0);
    e->addWidget(CustomerEdit, 3, 1);
    e->addWidget(CustomerPickBtn, 3, 2);
    e->addWidget(NewClientBtn, 3, 3);
    e->addWidget(new QLabel(QStringLiteral("Notes :"), EditPanel), 4, 0);
    e->addWidget(NotesMemo, 4, 1, 1, 5);
    e->addWidget(ReminderCheck, 5, 0, 1, 2);
    e->addWidget(new QLabel(QStringLiteral("Reminder - date :"), EditPanel), 5, 3);
    e->addWidget(ReminderDatePicker, 5, 4, 1, 2);
    e->addWidget(new QLabel(QStringLiteral("Time (24hr) :"), EditPanel), 6, 3);
    e->addWidget(ReminderTimeEdit, 6, 4);
    e->addWidget(ReminderLabel, 6, 5);
    auto* saveCancel = new QHBoxLayout;
    saveCancel->addStretch();
    saveCancel->addWidget(SaveBtn);
    saveCancel->addWidget(CancelBtn);
    e->addLayout(saveCancel, 7, 0, 1, 6);
    e->setColumnStretch(5, 1);

    auto* legends = new QHBoxLayout;
    // The legend takes its colours from the constants used for the rows, so the two cannot drift
    // apart.
    for (const auto& [colour, text] : {std::pair{Lime, "Reminder is due"}, {DueToday, "Due today"}}) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setStyleSheet(QStringLiteral("background-color: %1; padding: 2px;").arg(colour.name()));
        legends->addWidget(l);
    }
    legends->addWidget(new QLabel(QStringLiteral("F1 - help"), this));
    legends->addStretch();
    legends->addWidget(ClockLabel);

    auto* left = new QVBoxLayout;
    left->addWidget(Calendar);
    left->addWidget(new QLabel(QStringLiteral("Search by name :"), this));
    left->addWidget(NameSearchEdit);
    left->addWidget(new QLabel(QStringLiteral("List by service :"), this));
    auto* serviceSearch = new QHBoxLayout;
    serviceSearch->addWidget(ServiceSearchEdit, 1);
    serviceSearch->addWidget(LookupServicesBtn);
    left->addLayout(serviceSearch);
    left->addStretch();
    auto* buttons = new QGridLayout;
    // The order of this list is the order on screen, filled row by row. BackBtn is at index 13,
    // which gives row 13 / 3 = 4 and column 13 % 3 = 1, the middle of the fifth row.
    const QList<QPushButton*> all = {NewBtn, EditBtn, DeleteBtn, ReminderBtn, JobCardBtn, InvoiceBtn,
                                     ByDateBtn, ByServiceBtn, CustomersBtn, ClearBtn, StandardServicesBtn,
                                     ServicesBtn, MaintainInvoiceBtn, BackBtn};
    for (int i = 0; i < all.size(); ++i) {
        all[i]->setMinimumHeight(40);
        buttons->addWidget(all[i], i / 3, i % 3);  // three a row keep the form within a small screen
    }
    auto* right = new QVBoxLayout;
    right->addLayout(legends);
    right->addWidget(BookingsGrid, 1);
    right->addWidget(new QLabel(QStringLiteral("Double-click the selected booking to view the notes"), this));
    right->addWidget(EditPanel);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    // The bookings screen has no function keys of its own.
    using State = ui::RecordMode::State;
    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setFunctionKeys(false);
    // Designated initialisers must follow the order in which the struct declares its fields, so
    // these entries cannot be rearranged freely.
    mode_->setButtons({.add = NewBtn, .edit = EditBtn, .cancel = CancelBtn, .remove = DeleteBtn, .exit = BackBtn});
    // While adding, this test holds Save back until there is a name that is more than spaces. An
    // edit passes it at once. NameEditChange and CustomerEditChange also set the button directly
    // as the user types.
    mode_->setButton(ui::RecordMode::SaveAction, SaveBtn, [this](State s) {
        return s == ui::RecordMode::Edit || (s == ui::RecordMode::Add && !NameEdit->text().trimmed().isEmpty());
    });
    // The element type is spelled out because the list mixes several widget classes, from which
    // the compiler could not deduce a common pointer type.
    for (QWidget* w : std::initializer_list<QWidget*>{BookingsGrid, Calendar, ReminderBtn, NameSearchEdit, CustomersBtn,
                                                      ClearBtn, JobCardBtn, InvoiceBtn, ByDateBtn, ByServiceBtn,
                                                      ServiceSearchEdit, MaintainInvoiceBtn, LookupServicesBtn,
                                                      StandardServicesBtn, ServicesBtn})
        mode_->addBrowseWidget(w);
    mode_->addEntryWidget(EditPanel);
    mode_->setFocusTargets(BookingsGrid, ServiceEdit);
    // The edit panel shows only during an add or edit, which leaves its space to the day list
    // while browsing.
    mode_->setChanged([this](State s) { EditPanel->setVisible(s != ui::RecordMode::Browse); });
}

TQJPOSBookingsForm::~TQJPOSBookingsForm()
{
}

// Sets the form up once per opening. The form can become active again while a booking is being
// typed, and tablesOpen_ keeps that from resetting the flags and the fields. FormClose clears it,
// so the next opening starts afresh.
void TQJPOSBookingsForm::FormActivate()
{
    ClockLabel->clear();
    if (tablesOpen_)
        return;
    setWindowTitle(QStringLiteral("Maintain workshop bookings."));
    try {
        bookings_ = std::make_unique<db::Query>(connection());
        // Set only after the query has been created. If that throws, the flag stays false and the
        // next activation tries again.
        tablesOpen_ = true;
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
        return;
    }
    sOrder = QStringLiteral("ASC");
    // An empty field name means no title has been chosen, and readDay then lists by booking date
    // and arrival.
    orderField_.clear();
    // The flags come before the calendar is touched, because CalendarChange looks at bBrowsing
    // when the selected date changes. The readDay at the end fills the list whether or not
    // selecting today counted as a change.
    bBrowsing = true;
    bAdding = bEditing = false;
    Calendar->setSelectedDate(sys::today());
    clock_->start();
    readReportPrinter();
    setMode();
    readDay();
}

// Finds the printer for the two booking reports. A missing QJGLOBAL table or a database error
// leaves the present choice as it is, while a company without a row there is reset to no name and
// -1.
void TQJPOSBookingsForm::readReportPrinter()
{
    if (!connection().hasTable(QStringLiteral("QJGLOBAL")))
        return;
    try {
        db::Query settings(connection());
        settings.setSql(QStringLiteral("SELECT REPORTPRN FROM QJGLOBAL WHERE COYCODE = :iCoyCode"));
        settings.bind(QStringLiteral("iCoyCode"), iCoyCode);
        settings.open();
        if (settings.isEmpty()) {
            sA4Name.clear();
            iA4idx = -1;
            return;
        }
        sA4Name = settings.value(QStringLiteral("REPORTPRN")).toString().trimmed();
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
        return;
    }
    // The booking reports print on this printer; -1 (the default printer) when it is not installed.
    iA4idx = sA4Name.isEmpty() ? -1 : int(report::printerNames().indexOf(sA4Name));
}

// Returning false keeps the form open. BackBtnClick also calls this during an add or edit, purely
// for the beep and the message.
bool TQJPOSBookingsForm::FormCloseQuery()
{
    if (!bBrowsing) {
        ui::beep();
        ui::refuse(QStringLiteral("Cannot exit.  Either cancel or save."));
        return false;
    }
    return true;
}

// The order matters. The grid was given a bare pointer to the query, so it must let go before
// bookings_ is destroyed, and the query goes before the connection it was created on is closed.
void TQJPOSBookingsForm::FormClose()
{
    clock_->stop();
    BookingsGrid->clearSource();
    bookings_.reset();
    closeConnection();
    tablesOpen_ = false;
}

// A new date is ignored during an add or edit, because readDay ends in showBooking, which would
// write the selected row over the entry fields.
void TQJPOSBookingsForm::CalendarChange()
{
    if (bBrowsing)
        readDay();
}

void TQJPOSBookingsForm::BookingsGridTitleClick(int column)
{
    // The direction starts as ASC in FormActivate and is turned before it is used, so a first
    // click on Name lists from Z to A and a second click from A to Z.
    sOrder = sOrder == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    // Name, arrival and service re-read the day in the new direction; other titles only flip it.
    static const QHash<int, QString> sortFields = {{0, QStringLiteral("PARTY")},
                                                   {3, QStringLiteral("ARRIVAL")},
                                                   {4, QStringLiteral("SERVICE")}};
    TitleRow->setBoldSection(sortFields.contains(column) ? column : -1);
    if (!sortFields.contains(column))
        return;
    // The Service title sorts by the stored code, not by the description shown in that column:
    // readDay puts "B." before the field, and SERVDESCR does not exist in QJBOOKING.
    orderField_ = sortFields.value(column);
    // The new order moves rows about, so the current booking is found again by its id and not by
    // its row number.
    readDay(currentBookingId());
}

// Loads the bookings for the dates the calendar lists and chooses the current row. A showBookingId
// of 0 means no particular booking, and last asks for the bottom row. A service that is not empty
// narrows the list to matching POS bookings and puts the title sort aside in favour of arrival
// order.
void TQJPOSBookingsForm::readDay(qint64 showBookingId, bool last, const QString& service)
{
    if (!bookings_)
        return;
    try {
        bookings_->close();
        // Phone and description come from subqueries with LIMIT 1, so a booking gives exactly one
        // row even if two CLIWIP or QJSERVICE rows match; a join would repeat it. CLIENTCOY is the
        // customer code, a hyphen and the company, as in SMITH-3. The outer brackets around the
        // date tests keep the OR from letting in reminders of other companies. With only 3 June
        // listed, a booking for 4 June with its reminder on 3 June still appears.
        QString sql = QStringLiteral(
            "SELECT B.*, "
            "(SELECT W.PHONENUM FROM CLIWIP W WHERE W.CLIENTCOY = B.CLICODE || '-' || B.COYCODE LIMIT 1) AS PHONENUM, "
            "(SELECT S.SERVDESCR FROM QJSERVICE S WHERE S.COYCODE = B.COYCODE AND S.SERVCODE = B.SERVICE LIMIT 1) AS SERVDESCR "
            "FROM QJBOOKING B WHERE B.COYCODE = :iCoyCode "
            "AND ((B.BOOKDATE BETWEEN :dtFirst AND :dtLast) OR (B.REMDATE BETWEEN :dtFirst AND :dtLast)) ");
        if (service.isEmpty() && !orderField_.isEmpty())
            sql += QStringLiteral("ORDER BY B.%1 %2").arg(orderField_, sOrder);  // both from fixed lists
        else if (service.isEmpty())
            sql += QStringLiteral("ORDER BY B.BOOKDATE, B.ARRIVAL ASC");
        else
            sql += QStringLiteral("AND UPPER(B.SERVICE) LIKE UPPER(:sService) ESCAPE '\\' AND B.TYPE = :sServType ORDER BY B.ARRIVAL");
        bookings_->setSql(sql);
        // These two parameters exist only in the service form of the statement, so they are bound
        // under the same condition that put them there. The SQL names a backslash as the escape
        // character, and containsPattern has to escape with the same one.
        if (!service.isEmpty()) {
            bookings_->bind(QStringLiteral("sService"), db::containsPattern(service, db::Wildcards::Typed));
            bookings_->bind(QStringLiteral("sServType"), QStringLiteral("POS"));
        }
        bookings_->bind(QStringLiteral("iCoyCode"), iCoyCode);
        // Each date is used twice in the statement but bound once by name. BETWEEN includes both
        // ends, so the first and last listed days count.
        bookings_->bind(QStringLiteral("dtFirst"), Calendar->firstListed());
        bookings_->bind(QStringLiteral("dtLast"), Calendar->lastListed());
        bookings_->open();
        BookingsGrid->setSource(bookings_.get());
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
        return;
    }
    // With five rows the choice starts at row 0, last moves it to row 4, and a booking found by id
    // at row 2 overrides both. An id that is no longer listed leaves the earlier choice standing.
    // An empty list gives -1 on either path and no row is selected.
    int at = !BookingsGrid->isEmpty() ? 0 : -1;
    if (last)
        at = BookingsGrid->rowCount() - 1;
    for (int row = 0; showBookingId != 0 && row < BookingsGrid->rowCount(); ++row)
        if (BookingsGrid->value(row, QStringLiteral("BOOKINGID")).toLongLong() == showBookingId)
            at = row;
    if (at >= 0)
        BookingsGrid->setCurrentRow(at);
    // Called directly because an empty list has no row to select, and the new list may have a
    // different booking at the same row number. The entry fields and the customer buttons must
    // match the new list in both cases.
    showBooking();
}

// Returns 0 when the list is empty or no row is current. Callers treat 0 as "no booking", so it
// must never be the id of a real one.
qint64 TQJPOSBookingsForm::currentBookingId() const
{
    if (BookingsGrid->isEmpty() || BookingsGrid->currentRow() < 0)
        return 0;
    return BookingsGrid->currentValue(QStringLiteral("BOOKINGID")).toLongLong();
}

// The field need not be a visible column: the query selects B.*, so CLICODE or REMTIME can be read
// as well. A null value comes back as an empty string.
QString TQJPOSBookingsForm::currentText(const char* field) const
{
    return BookingsGrid->currentValue(QString::fromLatin1(field)).toString().trimmed();
}

// Copies the current booking into the entry fields, also while they are hidden. EditBtnClick
// relies on this: it only switches the mode, and the user goes on from the values placed here.
void TQJPOSBookingsForm::showBooking()
{
    // The grid's display columns are filled here, row by row, from the stored values.
    if (currentBookingId() == 0) {
        ServiceEdit->clear();
        NameEdit->clear();
        CustomerEdit->clear();
        NotesMemo->clear();
        bIsClient = false;
        setMode();
        return;
    }
    ServiceEdit->setText(currentText("SERVICE"));
    // setText signals only when the text differs. Two bookings in a row with the same service
    // would otherwise skip the lookup, so it is run here directly to refresh the label and
    // bHasStandServ.
    ServiceEditChange();
    NameEdit->setText(currentText("PARTY"));
    ArrivalEdit->setText(currentText("ARRIVAL"));
    CustomerEdit->setText(currentText("CLICODE"));
    // CustomerEditChange does nothing while browsing, so the flag is taken from the booking
    // itself: a customer code that is not blank counts as a regular customer.
    bIsClient = !currentText("CLICODE").isEmpty();
    BookDatePicker->setDate(quick_entry::dateOf(BookingsGrid->currentValue(QStringLiteral("BOOKDATE"))));
    NotesMemo->setPlainText(currentText("NOTES"));
    // The reminder tick is read from PARTYSIZE. Only the value 1 ticks the box; null converts to 0
    // and leaves it clear.
    ReminderCheck->setChecked(BookingsGrid->currentValue(QStringLiteral("PARTYSIZE")).toInt() == 1);
    ReminderTimeEdit->setText(currentText("REMTIME"));
    ReminderDatePicker->setDate(quick_entry::dateOf(BookingsGrid->currentValue(QStringLiteral("REMDATE"))));
    setMode();
}

// Turns the flags into the record mode and then settles the buttons that depend on the booking.
// bBrowsing is tested first and bAdding next, and what remains counts as an edit, so the flags
// have to be set before this is called.
void TQJPOSBookingsForm::setMode()
{
    const auto state = bBrowsing ? ui::RecordMode::Browse : bAdding ? ui::RecordMode::Add : ui::RecordMode::Edit;
    // Showing another booking keeps the focus where it is (the search boxes follow the typing).
    mode_->follow(state);
    JobCardBtn->setVisible(bIsClient);
    // An invoice needs both a regular customer and a service that has rows in QJMENU, which
    // ServiceEditChange counts. InvoiceBtnClick repeats the test.
    InvoiceBtn->setVisible(bIsClient && bHasStandServ);
    MaintainInvoiceBtn->setVisible(bIsClient);
}

void TQJPOSBookingsForm::NewBtnClick()
{
    if (!bBrowsing)
        return;
    // The flags change before the fields are cleared because clearing runs the change handlers.
    // Were the form still browsing, the emptied service box would be looked up and answered with
    // "Could not find this service."
    bBrowsing = false;
    bAdding = true;
    ServiceEdit->clear();
    CustomerEdit->clear();
    NameEdit->clear();
    // A starting value only. ServiceEditChange replaces it when the chosen service has a start
    // time of its own.
    ArrivalEdit->setText(QStringLiteral("08:00:00"));
    BookDatePicker->setDate(Calendar->selectedDate());
    NotesMemo->clear();
    // Cleared by hand, since ServiceEditChange returns early for a blank code during entry and
    // would leave the previous booking's description standing.
    ServiceLabel->clear();
    ReminderCheck->setChecked(false);
    // The date picker reports a change only when its date differs from the one it already held, so
    // the day before is also set here and not left to that signal.
    ReminderDatePicker->setDate(Calendar->selectedDate().addDays(-1));
    ReminderTimeEdit->setText(QStringLiteral("09:00:00"));
    ReminderDatePicker->hide();
    ReminderTimeEdit->hide();
    ReminderLabel->hide();
    setMode();
    ServiceEdit->setFocus();
}

void TQJPOSBookingsForm::EditBtnClick()
{
    if (!bBrowsing)
        return;
    // Without a current row there is no id for SaveBtnClick to update, so the edit is refused
    // before the mode changes.
    if (currentBookingId() == 0) {
        ui::refuse(QStringLiteral("No bookings for the selected date.  Change date?"));
        return;
    }
    bBrowsing = false;
    bEditing = true;
    setMode();
    ServiceEdit->setFocus();
}

void TQJPOSBookingsForm::DeleteBtnClick()
{
    const qint64 id = currentBookingId();
    if (!bBrowsing || id == 0)
        return;
    try {
        deleteBooking(connection(), id);
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
    // The list is read again after a failure too, so it shows what the database really holds. No
    // id is passed, and the first row becomes current.
    readDay();
}

// Checks the arrival time, gathers the fields into one BookingEntry and hands it to saveBooking.
// The mode changes only after that succeeds, so a refused or failed save leaves the user's entry
// on screen to be tried again.
void TQJPOSBookingsForm::SaveBtnClick()
{
    if (bBrowsing)
        return;
    const QString arrival = ArrivalEdit->text();
    if (!hasTime(arrival)) {
        if (!arrival.trimmed().isEmpty())
            ui::beep();
        ui::refuse(QStringLiteral("Please enter an arrival time."));
        return;
    }
    // Midnight counts as a time not filled in, so 00:00:00 is turned down although it has digits
    // and passes hasTime.
    if (arrival == QLatin1String("00:00:00")) {
        ui::beep();
        ui::refuse(QStringLiteral("Please enter an arrival time."));
        return;
    }
    const BookingEntry booking{.coyCode = iCoyCode,
                               .service = ServiceEdit->text(),
                               .party = NameEdit->text(),
                               .date = BookDatePicker->date(),
                               .notes = NotesMemo->toPlainText(),
                               .arrival = arrival,
                               .customer = CustomerEdit->text(),
                               .reminder = ReminderCheck->isChecked(),
                               .reminderDate = ReminderDatePicker->date(),
                               .reminderTime = ReminderTimeEdit->text()};
    qint64 id = currentBookingId();
    try {
        // An id of 0 asks for a new booking. For an edit it is the id of the current grid row,
        // which is why the row must not change while the panel is open.
        id = saveBooking(connection(), bAdding ? 0 : id, booking);
    } catch (const db::Error&) {
        ui::beep();
        ui::showFailure(QStringLiteral("Could not save this booking. Try again."));
        return;
    }
    // Kept aside because bAdding is cleared two lines further on, while the choice of row below
    // still needs it.
    const bool added = bAdding;
    bBrowsing = true;
    bAdding = bEditing = false;
    Calendar->setSelectedDate(sys::today());
    // After an add the bottom row becomes current. After an edit the booking is looked for by id,
    // and if today's list does not hold it the first row is taken.
    readDay(added ? 0 : id, added);
    setMode();
}

void TQJPOSBookingsForm::CancelBtnClick()
{
    // Browsing is restored before the fields are refilled. With bAdding still set, putting the old
    // service code back would make ServiceEditChange append its description to the notes and
    // change the arrival time.
    bBrowsing = true;
    bAdding = bEditing = false;
    showBooking();
    setMode();
}

void TQJPOSBookingsForm::BackBtnClick()
{
    if (!bBrowsing) {
        FormCloseQuery();
        return;
    }
    // Both booking reports open under BookingsCaption, so this one test covers either of them, and
    // only one can be previewed at a time.
    if (report::Preview::refuseIfOpen(BookingsCaption, QStringLiteral("A bookings preview is still active.  Close it.")))
        return;
    close();
}

void TQJPOSBookingsForm::ByDateBtnClick()
{
    if (report::Preview::refuseIfOpen(BookingsCaption, QStringLiteral("The preview is already active.  Reselect it.")))
        return;
    try {
        report::PreviewOptions options;
        // The formats are flags joined into one number, so each one named here is offered in the
        // preview. ByServiceBtnClick passes 0 and so names none.
        options.exports = int(report::ExportFormat::Csv) | int(report::ExportFormat::Pdf) | int(report::ExportFormat::Xlsx);
        // With -1 the printer option is left untouched, which keeps the default printer.
        if (iA4idx >= 0)
            options.printer = report::PrinterChoice::byIndex(iA4idx);
        report::Preview::show(buildBookingsByDate(connection(), iCoyCode, Calendar->selectedDate()), BookingsCaption,
                              options, this);
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TQJPOSBookingsForm::ByServiceBtnClick()
{
    if (report::Preview::refuseIfOpen(BookingsCaption, QStringLiteral("The preview is already active.  Reselect it.")))
        return;
    // The report is chosen by the text in the service search box, so there is nothing to build
    // from while that box is blank.
    if (ServiceSearchEdit->text().trimmed().isEmpty()) {
        ui::refuse(QStringLiteral("Please enter a reason code in the reason search field."));
        return;
    }
    try {
        report::PreviewOptions options;
        options.exports = 0;
        if (iA4idx >= 0)
            options.printer = report::PrinterChoice::byIndex(iA4idx);
        report::Preview::show(buildBookingsByService(connection(), iCoyCode, ServiceSearchEdit->text(),
                                                     Calendar->selectedDate()),
                              BookingsCaption, options, this);
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    } catch (const report::Error& e) {
        ui::showError(e.message());
    }
}

void TQJPOSBookingsForm::BookingsGridDblClick()
{
    if (currentBookingId() == 0)
        return;
    TBookingNotesForm notes(this);
    notes.sNotes = currentText("NOTES");
    ui::showModal(notes);
}

// Looks the code up on each change of the text, so a half-typed code may show "Could not find this
// service." until it is complete. A blank code is skipped during entry, but is looked up while
// browsing, so that a booking without a service does not keep the bHasStandServ of the one before.
void TQJPOSBookingsForm::ServiceEditChange()
{
    const QString code = ServiceEdit->text().trimmed();
    if (!hasConnection() || (!bBrowsing && code.isEmpty()))
        return;
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT * FROM QJSERVICE WHERE COYCODE = :iCoyCode AND SERVCODE = :sServCode"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sServCode"), code);
        q.open();
        if (q.isEmpty()) {
            ServiceLabel->setText(QStringLiteral("Could not find this service."));
            bHasStandServ = false;
        } else {
            sServStart = q.value(QStringLiteral("STARTTIME")).toString().trimmed();
            sServStop = q.value(QStringLiteral("STOPTIME")).toString().trimmed();
            const QString desc = q.value(QStringLiteral("SERVDESCR")).toString().trimmed();
            ServiceLabel->setText(desc);
            // Only a new booking takes over the service's values, so showing or editing a stored
            // one never alters it. A start time of 10:30:00 replaces the 08:00:00 from
            // NewBtnClick. The description is appended, so choosing a second service leaves both
            // descriptions in the notes.
            if (bAdding) {
                if (!sServStart.isEmpty())
                    ArrivalEdit->setText(sServStart);
                NotesMemo->appendPlainText(desc);
            }
            bHasStandServ = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM QJMENU WHERE COYCODE = ? AND SERVCODE = ?"),
                                                {iCoyCode, code}).toInt() > 0;
        }
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
    // setMode applies the same rule, but this lookup can finish without a call to setMode after
    // it. During an add or edit the button is left as it is.
    if (bBrowsing)
        InvoiceBtn->setVisible(bIsClient && bHasStandServ);
}

void TQJPOSBookingsForm::CustomerEditChange()
{
    if (bBrowsing || !hasConnection())
        return;
    const QString code = CustomerEdit->text().trimmed().toUpper();
    try {
        const QVariant name = connection().scalar(
            QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE COYCODE = ? AND CLICODE = ?"), {iCoyCode, code});
        // A customer whose FULLNAME is null is treated like a code that does not exist, because
        // there is no name to show for it.
        const bool found = name.isValid() && !name.isNull();
        bIsClient = found;
        // The customer's name is filled in only for a new booking with a blank name, so a name the
        // user has typed is not replaced.
        if (found && bAdding && NameEdit->text().trimmed().isEmpty())
            NameEdit->setText(name.toString().trimmed());
        SaveBtn->setEnabled(found);
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void TQJPOSBookingsForm::NameEditChange()
{
    if (!bBrowsing)
        SaveBtn->setEnabled(!NameEdit->text().trimmed().isEmpty());
}

// Searches the rows already loaded and goes to the first name containing the text, respecting
// capitals: "ann" finds "Joanne" but not "Ann". If nothing matches, the current row stays where it
// is.
void TQJPOSBookingsForm::NameSearchChange()
{
    const QString text = NameSearchEdit->text().trimmed();
    if (text.isEmpty())
        return;
    for (int row = 0; row < BookingsGrid->rowCount(); ++row) {
        if (BookingsGrid->value(row, QStringLiteral("PARTY")).toString().contains(text)) {
            BookingsGrid->setCurrentRow(row);
            return;
        }
    }
}

void TQJPOSBookingsForm::ServiceSearchChange()
{
    // Clearing the box passes an empty service, which brings back the full list in its usual or
    // chosen order.
    readDay(0, false, ServiceSearchEdit->text());
}

void TQJPOSBookingsForm::LookupServicesBtnClick()
{
    TListPOSServicesForm list(this);
    list.iCoyCode = iCoyCode;
    ui::showModal(list);
    // An empty code means nothing was chosen, and the search text then stays as it was. Setting a
    // new text runs ServiceSearchChange, so the list needs no separate reading here.
    if (!list.sServiceCode.isEmpty())
        ServiceSearchEdit->setText(list.sServiceCode);
}

void TQJPOSBookingsForm::NewClientBtnClick()
{
    // An existing booking that already names a customer may not be switched to a newly made one
    // here. A new booking may, whatever its customer box holds.
    if (!bAdding && !CustomerEdit->text().trimmed().isEmpty()) {
        ui::beep();
        ui::refuse(QStringLiteral(
            "New clients can only be created if the customer field is blank or you are adding a new booking."));
        return;
    }
    const QString code = company::addCustomerCode(this, iCoyCode);
    if (!code.isEmpty())
        CustomerEdit->setText(code);
}

void TQJPOSBookingsForm::StandardServicesBtnClick()
{
    TSetServiceForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TQJPOSBookingsForm::ServicesBtnClick()
{
    TPOSServiceForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TQJPOSBookingsForm::ServicePickBtnClick()
{
    TListPOSServicesForm list(this);
    list.iCoyCode = iCoyCode;
    ui::showModal(list);
    // Setting the code triggers ServiceEditChange, which brings in the description and, for a new
    // booking, the start time.
    if (!list.sServiceCode.isEmpty())
        ServiceEdit->setText(list.sServiceCode);
}

void TQJPOSBookingsForm::CustomerPickBtnClick()
{
    company::pickCustomerCode(this, iCoyCode, CustomerEdit);
}

void TQJPOSBookingsForm::CustomersBtnClick()
{
    ui::openScreen(QStringLiteral("Customers"), this, iCoyCode);
    // Names come from the booking but phone numbers from CLIWIP, so the list is read again in case
    // they were changed, keeping the same booking current.
    readDay(currentBookingId());
}

void TQJPOSBookingsForm::ClearBtnClick()
{
    TClearBookingsForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
    // The booking that was current may be among those cleared, so no id is passed.
    readDay();
}

void TQJPOSBookingsForm::JobCardBtnClick()
{
    // The id is noted before the job form opens. It names the booking to update and the row to
    // return to, whatever happens in the meantime.
    const qint64 id = currentBookingId();
    if (id == 0 || !bIsClient)
        return;
    const QString existing = currentText("JOBCARD");
    // One booking holds one job card number, so a second is refused before the form opens and the
    // stored number is not overwritten.
    if (!existing.isEmpty()) {
        ui::refuse(QStringLiteral("This booking already has a job card:  ") + existing);
        return;
    }
    TQORJobsForm form(this);
    form.iCoyCode = iCoyCode;
    form.sCliCode = CustomerEdit->text().trimmed().toUpper();
    form.sDesc = currentText("SERVDESCR");
    form.bFromClient = false;
    ui::showModal(form);
    // A job form closed without success leaves the booking untouched.
    if (form.bJobOk) {
        try {
            setBookingJobCard(connection(), id, form.sNewJobCard);
        } catch (const db::Error& e) {
            // The job card stands; the booking does not yet name it.
            ui::showError(e.message());
        }
    }
    readDay(id);
}

void TQJPOSBookingsForm::MaintainInvoiceBtnClick()
{
    if (!bIsClient)
        return;
    ui::ScreenContext invoices(this, iCoyCode);
    invoices.code = CustomerEdit->text().trimmed();
    ui::openScreen(QStringLiteral("Customer invoices"), invoices);
}

void TQJPOSBookingsForm::InvoiceBtnClick()
{
    const qint64 id = currentBookingId();
    if (id == 0 || !bIsClient || !bHasStandServ)
        return;
    const QString existing = currentText("RECEIPTNO");
    if (!existing.isEmpty()) {
        ui::refuse(QStringLiteral("An invoice has already been generated.  You need to modify invoice:  ") + existing);
        return;
    }
    ui::ScreenContext invoice(this, iCoyCode);
    // The details travel to the invoice screen as one BookingInvoice. Its last member starts empty
    // and is read back below as invNum, so detailsOf must name the same type that was stored here.
    invoice.details = BookingInvoice{CustomerEdit->text().trimmed().toUpper(), currentText("SERVDESCR"), currentText("JOBCARD"),
                                     currentText("SERVICE"), id, {}};
    ui::openScreen(QStringLiteral("Booking invoice"), invoice);
    // Without done no invoice number is taken over, and the list needs no new reading.
    if (!invoice.done)
        return;
    sInvNum = ui::detailsOf<BookingInvoice>(invoice).invNum;
    readDay(id);
}

// Writes a reminder for the current booking, lets the user send it from the e-mail form, and then
// passes the outcome to noteBookingReminder. A booking without a customer code is refused, because
// both the address lookup and the note afterwards need the customer's key.
void TQJPOSBookingsForm::ReminderBtnClick()
{
    const qint64 id = currentBookingId();
    const QString cliCode = id == 0 ? QString() : currentText("CLICODE");
    if (cliCode.isEmpty()) {
        ui::beep();
        ui::refuse(QStringLiteral("Please make sure the booking is for a regular customer."));
        return;
    }
    const QString clientCoy = company::linkKey(cliCode, iCoyCode);
    mail::TEmailOrderForm sender(this);
    sender.iCoyCode = iCoyCode;
    try {
        sender.sEmailAddress = connection().scalar(QStringLiteral("SELECT EMAILID FROM CLIWIP WHERE CLIENTCOY = ?"),
                                                   {clientCoy}).toString().trimmed();
    } catch (const db::Error&) {
        // No address on file: the e-mail form opens with the box empty, for the user to fill.
    }
    sender.sType = QStringLiteral("BOOKING");
    sender.bUseStandText = false;
    const QDate day = quick_entry::dateOf(BookingsGrid->currentValue(QStringLiteral("BOOKDATE")));
    // The text is built from the stored row, not from the entry fields. An arrival of 13:00:00
    // goes through arrivalInWords, so the message words the time as the grid does.
    sender.sText = currentText("PARTY") + QStringLiteral("\n\nYour booking for ") + currentText("NOTES")
                   + QStringLiteral("\nIs due on ") + QLocale().toString(day, QStringLiteral("dddd dd MMMM yyyy"))
                   + QStringLiteral(" At  ") + arrivalInWords(currentText("ARRIVAL"));
    sender.SubjectEdit->setText(QStringLiteral("Booking reminder"));
    ui::showModal(sender);
    try {
        // Called even when the form was closed without sending: bSent carries that, and sNewAddr
        // is passed along with it.
        noteBookingReminder(connection(), id, clientCoy, sender.sNewAddr, sender.bSent);
    } catch (const db::Error& e) {
        // The reminder went; what could not be noted is said.
        ui::showError(e.message());
    }
    // Reading the list again picks up a changed TABLESTAT, on which the choice between Lime and
    // Yellow depends.
    readDay(id);
}

} // namespace jobs
