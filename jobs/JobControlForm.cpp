// The jobs hub.
#include "jobs/JobControlForm.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "jobs/ClientClockForm.h"
#include "jobs/JobNumbers.h"
#include "jobs/JobSheetForm.h"
#include "jobs/QORJobsForm.h"
#include "jobs/YUXQuickEntryForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/KeysetList.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenRegistry.h"

namespace jobs {

namespace {

// Lists one company's job cards in a grid and opens the other job screens from there. The opener
// sets iCoyCode, then FormActivate fills in the dates and company settings and calls readList,
// which turns the radio buttons and date boxes into one query; changing any of these runs it
// again. The search boxes query on their own and only move the selection. jobs_ owns the rows the
// grid shows, so the grid must let go of them before they are replaced. Row state travels as a
// colour: rowLook picks it, the grid hands it on as the background, and JobRowDelegate compares it
// to choose the text.
const QColor DueColour(255, 0, 0);

// Due open cards are drawn with white text on red, and the selected row with white on blue.
class JobRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The delegate learns a row's state only from its background colour, so these comparisons must
    // use the very colours that rowLook returns.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills the option from the index, text brush included, so the colour
        // changes have to come after it.
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QColor>() && background.value<QColor>() == DueColour) {
            option->palette.setColor(QPalette::Text, Qt::white);
            option->palette.setColor(QPalette::HighlightedText, Qt::white);
            // The highlight takes the row's own red, so a due card still looks due while it is
            // selected.
            option->palette.setColor(QPalette::Highlight, DueColour);
        } else if (background.canConvert<QColor>() && background.value<QColor>() == ui::ClosedRowColour) {
            // A closed card also keeps its colour when selected; black text matches the legend.
            option->palette.setColor(QPalette::Highlight, ui::ClosedRowColour);
            option->palette.setColor(QPalette::HighlightedText, Qt::black);
        } else {
            option->palette.setColor(QPalette::Highlight, ui::SelectedRowColour);
            option->palette.setColor(QPalette::HighlightedText, Qt::white);
        }
    }
};

// Accepts a real date or text that begins with yyyy-MM-dd; a time after the tenth character is cut
// off. A null or unreadable value gives an invalid date, which rowLook treats as no planned
// finish.
QDate dateOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace

// The date is tested before the state. Only an open card with a later planned finish, or with
// none, gets nullopt and is drawn normally.
std::optional<TJobControlForm::RowLook> TJobControlForm::rowLook(const QDate& endDate, bool open,
                                                                 const QDate& today)
{
    // With today the 10th, a finish on the 15th counts as due and one on the 16th does not. There
    // is no lower limit, so overdue cards fall in here too. The validity test keeps cards without
    // a date out of the comparison.
    if (endDate.isValid() && endDate <= today.addDays(5))
        return open ? RowLook{DueColour, true} : RowLook{ui::ClosedRowColour, false};
    if (!open)
        return RowLook{ui::ClosedRowColour, false};
    return std::nullopt;
}

// Builds and connects the widgets but reads no data, because iCoyCode is set only after
// construction; the first read belongs to FormActivate.
TJobControlForm::TJobControlForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("JobControlForm"), ui::Placement::PositionAndState)
{
    setBackgroundColour(ui::HubColour);
    // Takes the close button off the title bar; CloseBtn closes the form instead.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowTitle(QStringLiteral("Jobs control: "));
    resize(1000, 640);

    auto* selection = new QGroupBox(QStringLiteral("Jobs selection"), this);
    AllRadio = new QRadioButton(QStringLiteral("All jobs"), selection);
    OpenRadio = new QRadioButton(QStringLiteral("Open jobs"), selection);
    ClosedRadio = new QRadioButton(QStringLiteral("Closed jobs"), selection);
    AllRadio->setChecked(true);
    auto* group = new QButtonGroup(this);
    group->addButton(AllRadio);
    group->addButton(OpenRadio);
    group->addButton(ClosedRadio);
    auto* selLayout = new QHBoxLayout(selection);
    selLayout->addWidget(AllRadio);
    selLayout->addWidget(OpenRadio);
    selLayout->addWidget(ClosedRadio);
    // buttonClicked reports clicks only, not setChecked, so FormActivate can select AllRadio
    // without starting a read.
    connect(group, &QButtonGroup::buttonClicked, this, [this] { SelectionClick(); });

    const auto datePicker = [this] {
        auto* d = new QDateEdit(this);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    FromDatePicker = datePicker();
    ToDatePicker = datePicker();
    // Unlike the radio group, dateChanged also fires when code sets a date, which is why both
    // handlers look at activating_.
    connect(FromDatePicker, &QDateEdit::dateChanged, this, [this] { FromDateChange(); });
    connect(ToDatePicker, &QDateEdit::dateChanged, this, [this] { ToDateChange(); });

    JobSearchEdit = new QLineEdit(this);
    BarCodeSearchEdit = new QLineEdit(this);
    RegoSearchEdit = new QLineEdit(this);
    // The number passed is the index into the two arrays of SearchChange, so the three must keep
    // the same order. The search runs at each change of the text, not on Enter.
    connect(JobSearchEdit, &QLineEdit::textChanged, this, [this] { SearchChange(0); });
    connect(BarCodeSearchEdit, &QLineEdit::textChanged, this, [this] { SearchChange(1); });
    connect(RegoSearchEdit, &QLineEdit::textChanged, this, [this] { SearchChange(2); });

    JobsGrid = new ui::DataGrid(this);
    JobsGrid->setItemDelegate(new JobRowDelegate(JobsGrid));
    JobsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // CLINAME, PRIORITYTEXT, EMPNAME, PHONENUM and MOBILE are names given by the query in
    // readList; renaming one there means renaming it here.
    JobsGrid->setColumns({
        {QStringLiteral("CLINAME"), QStringLiteral("Name"), 150, 100},
        {QStringLiteral("JOBNO"), QStringLiteral("Job Card"), 90},
        {QStringLiteral("PRIORITYTEXT"), QStringLiteral("Priority"), 60},
        {QStringLiteral("EMPNAME"), QStringLiteral("Staff "), 150, 80},
        {QStringLiteral("BAYNO"), QStringLiteral("Bay No."), 56},
        {QStringLiteral("DESC"), QStringLiteral("Description"), 250},
        {QStringLiteral("CONTACT"), QStringLiteral("Contact"), 100},
        {QStringLiteral("STARTDATE"), QStringLiteral("Opened"), 80},
        {QStringLiteral("ENDDATE"), QStringLiteral("Planned finish"), 90},
        {QStringLiteral("WORKTYPE"), QStringLiteral("Work type"), 80},
        {QStringLiteral("LOCATION1"), QStringLiteral("Address"), 150},
        {QStringLiteral("LOCATION2"), QStringLiteral("Suburb"), 150},
        {QStringLiteral("LOCATION3"), QStringLiteral("City"), 150},
        {QStringLiteral("PHONENUM"), QStringLiteral("Phone No."), 90},
        {QStringLiteral("MOBILE"), QStringLiteral("Mobile"), 90},
    });
    // JOBOPEN is not a column of the grid but reaches the row through J.* in the query. The
    // current day is asked for at each call, so the colours follow the date while the form stays
    // open.
    JobsGrid->setRowColour([](const QVariantMap& row) -> std::optional<QColor> {
        const auto look = rowLook(dateOf(row.value(QStringLiteral("ENDDATE"))),
                                  jobs::isJobCardOpen(row.value(QStringLiteral("JOBOPEN"))), sys::today());
        if (look)
            return look->background;
        return std::nullopt;
    });
    connect(JobsGrid, &QAbstractItemView::doubleClicked, this, [this] { JobsGridDblClick(); });

    const auto button = [this](const char* caption, const char* hint = nullptr) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        if (hint)
            b->setToolTip(QString::fromLatin1(hint));
        return b;
    };
    CloseBtn = button("Close");
    MaintainBtn = button("Maintain Job cards", "Maintain job cards - including creating new ones");
    JobSheetsBtn = button("Job sheets");
    QuotesBtn = button("Quotes");
    CustomersBtn = button("Customers");
    InvoicesBtn = button("Invoices", "Maintain invoices for selected customer's jobs.");
    JobClockBtn = button("Job clock");
    NotesBtn = button("Job sheet notes");
    ScheduleBtn = button("Jobs schedule");
    LedgerBtn = button("Ledger entry");
    // Until a list of job cards shows.
    ScheduleBtn->setEnabled(false);
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    connect(MaintainBtn, &QPushButton::clicked, this, [this] { MaintainBtnClick(); });
    connect(JobSheetsBtn, &QPushButton::clicked, this, [this] { JobSheetsBtnClick(); });
    connect(QuotesBtn, &QPushButton::clicked, this, [this] { QuotesBtnClick(); });
    connect(CustomersBtn, &QPushButton::clicked, this, [this] { CustomersBtnClick(); });
    connect(InvoicesBtn, &QPushButton::clicked, this, [this] { InvoicesBtnClick(); });
    connect(JobClockBtn, &QPushButton::clicked, this, [this] { JobClockBtnClick(); });
    connect(NotesBtn, &QPushButton::clicked, this, [this] { NotesBtnClick(); });
    connect(ScheduleBtn, &QPushButton::clicked, this, [this] { ScheduleBtnClick(); });
    connect(LedgerBtn, &QPushButton::clicked, this, [this] { LedgerBtnClick(); });

    // The date range on one line and the three searches on the next, each search box as wide as
    // the others (the registration box was squeezed to a few pixels).
    auto* top = new QGridLayout;
    // The selection box spans both rows of column 0; the date range shares columns 1 to 6 with the
    // three label and box pairs below it.
    top->addWidget(selection, 0, 0, 2, 1);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("For jobs opened between"), this));
    range->addWidget(FromDatePicker);
    range->addWidget(new QLabel(QStringLiteral("and"), this));
    range->addWidget(ToDatePicker);
    range->addStretch();
    top->addLayout(range, 0, 1, 1, 6);
    top->addWidget(new QLabel(QStringLiteral("Search by job code"), this), 1, 1);
    top->addWidget(JobSearchEdit, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("Search by bar code :"), this), 1, 3);
    top->addWidget(BarCodeSearchEdit, 1, 4);
    top->addWidget(new QLabel(QStringLiteral("Search by registration No.:"), this), 1, 5);
    top->addWidget(RegoSearchEdit, 1, 6);
    for (QLineEdit* box : {JobSearchEdit, BarCodeSearchEdit, RegoSearchEdit})
        box->setMinimumWidth(90);
    for (int column : {2, 4, 6})
        top->setColumnStretch(column, 1);

    // The legend uses the same colour constants as the rows, but the five days in its caption are
    // plain text and must be changed together with rowLook.
    const auto legend = [this](const QColor& colour, const QColor& text, const char* caption) {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setAutoFillBackground(true);
        l->setStyleSheet(QStringLiteral("background-color: %1; color: %2; padding: 2px;")
                             .arg(colour.name(), text.name()));
        return l;
    };
    auto* legends = new QHBoxLayout;
    legends->addWidget(legend(ui::ClosedRowColour, Qt::black, "Closed card"));
    legends->addWidget(legend(DueColour, Qt::white, "Due (within 5 days) or overdue"));
    legends->addStretch();
    legends->addWidget(new QLabel(QStringLiteral("Double-click to edit the selected job card"), this));

    auto* buttons = new QGridLayout;
    const QList<QPushButton*> all = {MaintainBtn, JobSheetsBtn, QuotesBtn, CustomersBtn, InvoicesBtn,
                                     JobClockBtn, NotesBtn, ScheduleBtn, LedgerBtn, CloseBtn};
    // Five buttons to a row: the list's last entry, CloseBtn at index 9, lands in row 1, column 4.
    for (int i = 0; i < all.size(); ++i)
        buttons->addWidget(all[i], i / 5, i % 5);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(legends);
    layout->addWidget(JobsGrid, 1);
    layout->addLayout(buttons);
}

// Defined here because the header only forward-declares db::KeysetList, and unique_ptr needs the
// complete type to delete it.
TJobControlForm::~TJobControlForm() = default;

// Puts the form back to all jobs opened within 30 days either side of today, whatever was chosen
// before, and then reads the list once.
void TJobControlForm::FormActivate()
{
    // Holds back the date handlers. Without it each setDate could read the list, and a new first
    // date later than the old second one would be refused before the second is set.
    activating_ = true;
    try {
        connection();
        AllRadio->setChecked(true);
        const QDate today = sys::today();
        lastFrom_ = today.addDays(-30);
        lastTo_ = today.addDays(30);
        FromDatePicker->setDate(lastFrom_);
        ToDatePicker->setDate(lastTo_);
        const company::CompanySettings company = company::companySettings(connection(), iCoyCode);
        setWindowTitle(QStringLiteral("Jobs control: ") + company.name);
        // Kept for JobClockBtnClick, which refuses to open the clock while this is 0.
        dCharUnit = company.minutesPerChargeUnit;
        readList();
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
    // Stands after the catch so that the date handlers also work again when a database error cut
    // the start short.
    activating_ = false;
}

// Takes things down in order of use: the grid reads from the list and the list reads through the
// connection, so the connection goes last.
void TJobControlForm::FormClose()
{
    JobsGrid->clearSource();
    jobs_.reset();
    closeConnection();
}

// Builds the list anew from the radio buttons and date boxes and selects its first row. Database
// errors pass to the caller; FormActivate and SelectionClick both catch them.
void TJobControlForm::readList()
{
    // Without a connection the list and the schedule button stay as they are.
    if (!hasConnection())
        return;
    // The grid was given a bare pointer to the list, so it must drop it before reset() destroys
    // the object.
    JobsGrid->clearSource();
    jobs_.reset();
    // The cards newest start first, read a window at a time: a card searched for is found by a
    // seek, however many cards the range holds. The look-up columns are read with the list so
    // that the grid shows them row by row.
    QString condition = QStringLiteral("J.COYCODE = :iCoyCode");
    // All jobs adds no test of the state. Otherwise OpenRadio alone decides, since an unchecked
    // OpenRadio here means closed jobs.
    if (!AllRadio->isChecked())
        condition += QStringLiteral(" AND ") + jobs::jobCardOpenCondition(QStringLiteral("J.JOBOPEN"), OpenRadio->isChecked());
    // BETWEEN includes both ends, so cards opened on either chosen date are listed.
    condition += QStringLiteral(" AND (J.STARTDATE BETWEEN :dtStart AND :dtEnd)");
    // The look-ups are subqueries with LIMIT 1 rather than joins: a card without a matching client
    // or staff member stays listed with an empty name, and several matches cannot show a card
    // twice. A PRIORITY other than 1 or 2, null included, reads as Low, so the 0 that
    // setNewJobCard writes shows as Low.
    jobs_ = std::make_unique<db::KeysetList>(
        connection(),
        QStringLiteral(
            "SELECT J.*, "
            "(SELECT C.FULLNAME FROM CLIENTS C WHERE C.COYCODE = J.COYCODE AND C.CLICODE = J.CLICODE LIMIT 1) AS CLINAME, "
            "(SELECT T.EMPFULLNA FROM TIMCODE T WHERE T.COYCODE = J.COYCODE AND T.EMPCODE = J.EMPCODE LIMIT 1) AS EMPNAME, "
            "(SELECT W.PHONENUM FROM CLIWIP W WHERE W.CLIENTCOY = J.CLIENTCOY LIMIT 1) AS PHONENUM, "
            "(SELECT W.DESCR FROM CLIWIP W WHERE W.CLIENTCOY = J.CLIENTCOY LIMIT 1) AS MOBILE, "
            "CASE J.PRIORITY WHEN 1 THEN 'Medium' WHEN 2 THEN 'High' ELSE 'Low' END AS PRIORITYTEXT "
            "FROM CLIJOBS J"),
        condition, QStringLiteral("J.STARTDATE"), db::identity(QStringLiteral("J")), true);
    // The three names used in the condition must be bound before the grid starts to read the list.
    jobs_->bind(QStringLiteral("iCoyCode"), iCoyCode);
    jobs_->bind(QStringLiteral("dtStart"), FromDatePicker->date());
    jobs_->bind(QStringLiteral("dtEnd"), ToDatePicker->date());
    JobsGrid->setSource(jobs_.get());
    if (!JobsGrid->isEmpty())
        JobsGrid->setCurrentRow(0);
    // The jobs schedule opens only over a list of job cards.
    ScheduleBtn->setEnabled(!JobsGrid->isEmpty());
}

// Both date handlers end here too, so a failed read becomes a message and no database error
// escapes into Qt's signal handling.
void TJobControlForm::SelectionClick()
{
    try {
        readList();
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void TJobControlForm::FromDateChange()
{
    if (activating_)
        return;
    // Equal dates pass and give a range of one day. A refused date returns before the read, so the
    // grid goes on showing the range last read.
    if (ToDatePicker->date() < FromDatePicker->date()) {
        ui::beep();
        ui::refuse(QStringLiteral("The first date must be earlier than the second!"));
        return;
    }
    lastFrom_ = FromDatePicker->date();
    SelectionClick();
}

void TJobControlForm::ToDateChange()
{
    if (activating_)
        return;
    // The same test as in FromDateChange, seen from the other box.
    if (FromDatePicker->date() > ToDatePicker->date()) {
        ui::beep();
        ui::refuse(QStringLiteral("The second date must be later than the first!"));
        return;
    }
    lastTo_ = ToDatePicker->date();
    SelectionClick();
}

// Looks for the typed text anywhere in the field, across all cards of the company and not just
// those listed. If the card found lies outside the chosen dates or state, goToJob leaves the
// selection alone. kind is used as an index without a check and must be 0, 1 or 2.
void TJobControlForm::SearchChange(int kind)
{
    static const char* const fields[] = {"JOBNO", "CLIJOBNO", "REGIOID"};
    QLineEdit* boxes[] = {JobSearchEdit, BarCodeSearchEdit, RegoSearchEdit};
    const QString text = boxes[kind]->text().toUpper();
    // Emptying a box keeps the current selection instead of matching every card.
    if (text.isEmpty() || !hasConnection())
        return;
    try {
        // LIKE heeds the case of letters: the search matches the text as stored. The first card
        // found is the first the list shows (newest start first).
        const QString field = QString::fromLatin1(fields[kind]);
        db::Query find(connection());
        // The field name can be joined into the SQL because it comes from the fixed array above;
        // the typed text is bound. The ESCAPE character has to agree with the one containsPattern
        // uses.
        find.setSql(QStringLiteral("SELECT JOBNO FROM CLIJOBS WHERE COYCODE = :iCoyCode AND ")
                    + field + QStringLiteral(" LIKE :sSrch ESCAPE '\\' ORDER BY STARTDATE DESC, JOBNO"));
        find.bind(QStringLiteral("iCoyCode"), iCoyCode);
        find.bind(QStringLiteral("sSrch"), db::containsPattern(text, db::Wildcards::Typed));
        find.open();
        if (!find.isEmpty())
            goToJob(find.value(QStringLiteral("JOBNO")).toString().trimmed());
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void TJobControlForm::goToJob(const QString& jobNo)
{
    JobsGrid->findRow(QStringLiteral("JOBNO"), jobNo);  // a seek; not listed: the selection stays
}

// Gives an empty string when no row is selected, so callers can pass the result on without a test.
// It also serves fields that have no grid column, such as CLICODE and CLIENTCOY.
QString TJobControlForm::currentField(const QString& field) const
{
    if (JobsGrid->isEmpty() || JobsGrid->currentRow() < 0)
        return {};
    return JobsGrid->currentValue(field).toString().trimmed();
}

// Opens the form on the selected card. The job number is taken beforehand and sought again
// afterwards, to bring the selection back to the card that was edited.
void TJobControlForm::JobsGridDblClick()
{
    if (JobsGrid->isEmpty())
        return;
    const QString jobNo = currentField(QStringLiteral("JOBNO"));
    TQORJobsForm form(this);
    form.iCoyCode = iCoyCode;
    form.sCliCode = currentField(QStringLiteral("CLICODE"));
    form.sJobCard = jobNo;
    form.bBrowsing = false;
    form.bFrmControl = true;
    form.bEditing = true;
    ui::showModal(form);
    goToJob(jobNo);
}

// Hands over only the company, unlike the double-click, so no card is chosen for the form and an
// empty list is no obstacle.
void TJobControlForm::MaintainBtnClick()
{
    TQORJobsForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TJobControlForm::JobSheetsBtnClick()
{
    TJobSheetForm form(this);
    form.iCoyCode = iCoyCode;
    // Empty when no card is selected; the form opens all the same.
    form.sCliCode = currentField(QStringLiteral("CLICODE"));
    ui::showModal(form);
}

void TJobControlForm::QuotesBtnClick()
{
    ui::ScreenContext quotes(this, iCoyCode);
    // Quotes get CLIENTCOY, the key joining client and company, whereas InvoicesBtnClick passes
    // the plain CLICODE; the two are not interchangeable.
    quotes.code = currentField(QStringLiteral("CLIENTCOY"));
    ui::openScreen(QStringLiteral("Customer quotes"), quotes);
}

void TJobControlForm::CustomersBtnClick()
{
    ui::openScreen(QStringLiteral("Customers"), this, iCoyCode);
}

void TJobControlForm::InvoicesBtnClick()
{
    // Invoices belong to the selected card's customer, so with no card there is nothing to open.
    if (JobsGrid->isEmpty())
        return;
    ui::ScreenContext invoices(this, iCoyCode);
    invoices.code = currentField(QStringLiteral("CLICODE"));
    ui::openScreen(QStringLiteral("Customer invoices"), invoices);
}

void TJobControlForm::NotesBtnClick()
{
    ui::ScreenContext notes(this, iCoyCode);
    // A fixed code, so the notes do not depend on the selected card.
    notes.code = QStringLiteral("JOB");
    ui::openScreen(QStringLiteral("Standard notes"), notes);
}

void TJobControlForm::JobClockBtnClick()
{
    if (JobsGrid->isEmpty())
        return;
    // The unit is also still 0 when the company settings could not be read on the first
    // activation, so that case is refused as well.
    if (dCharUnit == 0) {
        ui::beep();
        ui::refuse(QStringLiteral("You need to set the charge unit in Company Control!"));
        return;
    }
    TClientClockForm form(this);
    form.iCoyCode = iCoyCode;
    form.sJobCard = currentField(QStringLiteral("JOBNO"));
    ui::showModal(form);
}

void TJobControlForm::ScheduleBtnClick()
{
    // readList already disables the button over an empty list; this repeats the rule for a direct
    // call, as the method is public.
    if (JobsGrid->isEmpty())
        return;
    ui::openScreen(QStringLiteral("Jobs timetable"), this, iCoyCode);
}

void TJobControlForm::LedgerBtnClick()
{
    TYUXQuickEntryForm form(this);
    form.iCoyCode = iCoyCode;
    ui::showModal(form);
}

void TJobControlForm::CloseBtnClick()
{
    close();
}

} // namespace jobs
