// The job card list.
#include "jobs/ListJobsForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "jobs/JobNumbers.h"
#include "jobs/QORJobsForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/MarkedRowDelegate.h"

namespace jobs {

namespace {

// Shows the company's job cards with their customers, for browsing or for picking one card. The
// opener sets the company and, to limit the list, a customer key in sClientCoy; activation then
// loads the list, and typing in one of three search boxes reloads it. All loading goes through
// readList, which swaps the query behind the grid and then refreshes the Select button. The chosen
// job number is left in sCliJobNo, and the dialog result tells the opener whether one was chosen.
// This colour is shared by the closed rows and their legend, so the two stay alike.
const QColor kClosedBackground(255, 0, 0);

} // namespace

TListJobsForm::TListJobsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ListJobsForm"))
{
    setWindowTitle(QStringLiteral("List Client Jobs"));
    setBackgroundColour(ui::HubColour);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({
        {.field = QStringLiteral("FULLNAME"), .title = QStringLiteral("Name"), .width = 150},
        {.field = QStringLiteral("JOBNO"), .title = QStringLiteral("Job Card"), .width = 100, .minWidth = 100},
        {.field = QStringLiteral("CLIJOBNO"), .title = QStringLiteral("Bar code"), .width = 110},
        {.field = QStringLiteral("DESC"), .title = QStringLiteral("Description"), .width = 450, .minWidth = 250},
        {.field = QStringLiteral("STARTDATE"), .title = QStringLiteral("Date opened"), .width = 100},
        {.field = QStringLiteral("ENDDATE"), .title = QStringLiteral("Planned finish"), .width = 105},
    });
    // Returning no colour leaves an open card with the grid's normal background.
    DBGrid1->setRowColour([](const QVariantMap& row) -> std::optional<QColor> {
        if (!jobs::isJobCardOpen(row.value(QStringLiteral("JOBOPEN"))))
            return kClosedBackground;
        return std::nullopt;
    });
    // The callback uses SelectButton, which is created further down. The grid has no source until
    // readList runs, well after construction.
    DBGrid1->setRowChanged([this](int) { updateSelectButton(); });
    DBGrid1->setItemDelegate(new ui::MarkedRowDelegate(
        DBGrid1, [grid = DBGrid1](int row) { return !jobs::isJobCardOpen(grid->value(row, QStringLiteral("JOBOPEN"))); },
        kClosedBackground, Qt::white));

    ClosedLegend = new QLabel(QStringLiteral("Job card is closed"), this);
    // Without this a label does not paint its own background, and the red of the palette would not
    // show.
    ClosedLegend->setAutoFillBackground(true);
    QPalette legend = ClosedLegend->palette();
    legend.setColor(QPalette::Window, kClosedBackground);
    legend.setColor(QPalette::WindowText, Qt::white);
    ClosedLegend->setPalette(legend);

    CliCodeSearchEdit = new QLineEdit(this);
    LNameSearchEdit = new QLineEdit(this);
    BarCodeSearchEdit = new QLineEdit(this);
    connect(CliCodeSearchEdit, &QLineEdit::textChanged, this, [this] { CliCodeSearchEditChange(); });
    connect(LNameSearchEdit, &QLineEdit::textChanged, this, [this] { LNameSearchEditChange(); });
    connect(BarCodeSearchEdit, &QLineEdit::textChanged, this, [this] { BarCodeSearchEditChange(); });
    // QLineEdit has no signal for gaining focus, so the event is caught in eventFilter.
    CliCodeSearchEdit->installEventFilter(this);

    auto* searches = new QGridLayout;
    searches->addWidget(new QLabel(QStringLiteral("Search Customer Code"), this), 0, 0);
    searches->addWidget(CliCodeSearchEdit, 1, 0);
    searches->addWidget(new QLabel(QStringLiteral("Search Last Name"), this), 0, 1);
    searches->addWidget(LNameSearchEdit, 1, 1);
    searches->addWidget(new QLabel(QStringLiteral("Search bar code :"), this), 0, 2);
    searches->addWidget(BarCodeSearchEdit, 1, 2);

    auto* buttons = new QHBoxLayout;
    // The buttons step as the grid's keys do, reading only as far as the row they move to; the
    // Select button follows the row.
    auto* navigator = new ui::RecordNavigator(this, DBGrid1);
    navigator->setMoved([this] { updateSelectButton(); });
    buttons->addWidget(navigator);
    buttons->addSpacing(16);
    buttons->addWidget(ClosedLegend);
    buttons->addStretch();
    SelectButton = new QPushButton(QStringLiteral("Select"), this);
    NewJobButton = new QPushButton(QStringLiteral("New Job"), this);
    ExitButton = new QPushButton(QStringLiteral("Exit"), this);
    buttons->addWidget(SelectButton);
    buttons->addWidget(NewJobButton);
    buttons->addWidget(ExitButton);
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButtonClick(); });
    connect(ExitButton, &QPushButton::clicked, this, [this] { ExitButtonClick(); });
    connect(NewJobButton, &QPushButton::clicked, this, [this] { NewJobButtonClick(); });
    // A double click acts on the grid, not on the button, so the button's state has to be tested
    // here to keep another customer's card from being selected.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (SelectButton->isEnabled())
            SelectButtonClick();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searches);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(1000, 560);
}

TListJobsForm::~TListJobsForm() = default;

void TListJobsForm::FormActivate()
{
    // An empty sClientCoy lists the cards of all the company's customers; any other value limits
    // the first list to that customer.
    setWindowTitle(sClientCoy.isEmpty() ? QStringLiteral("List of all jobs.")
                                        : QStringLiteral("Jobs list for a selected customer."));
    readList(Search::None, QString());
}

// The order matters: the grid drops its pointer to the query, the query is destroyed, and then the
// connection it was using is closed.
void TListJobsForm::FormClose()
{
    DBGrid1->clearSource();
    jobs_.reset();
    closeConnection();
}

// Loads the cards for one kind of search. A search covers all customers of the company even when
// sClientCoy is set, so the list may show cards that cannot be selected; updateSelectButton deals
// with those.
void TListJobsForm::readList(Search search, const QString& text)
{
    try {
        auto query = std::make_unique<db::Query>(connection());
        query->add(QStringLiteral("SELECT C.FULLNAME, C.LNAME, J.* FROM CLIENTS C, CLIJOBS J"));
        query->add(QStringLiteral("WHERE C.COYCODE=:iCoyCode"));
        // This switch adds the condition and the one below binds its value. A new kind of search
        // needs a case in both, with the same parameter name.
        switch (search) {
        case Search::None:
            if (!sClientCoy.isEmpty())
                query->add(QStringLiteral("AND C.CLIENTCOY =:sClientCoy"));
            break;
        case Search::CustomerCode:
            // Both sides are upper-cased so that case does not matter. The C++ literal puts a
            // single backslash in the SQL, which lets a pattern contain a literal % or _.
            query->add(QStringLiteral("AND UPPER(C.CLICODE) LIKE UPPER(:clicode) ESCAPE '\\'"));
            break;
        case Search::LastName:
            query->add(QStringLiteral("AND UPPER(C.LNAME) LIKE UPPER(:lname) ESCAPE '\\'"));
            break;
        case Search::BarCode:
            query->add(QStringLiteral("AND UPPER(J.CLIJOBNO) LIKE UPPER(:sBarCode) ESCAPE '\\'"));
            break;
        }
        query->add(QStringLiteral("AND J.CLIENTCOY = C.CLIENTCOY"));
        query->bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
        const QString pattern = db::containsPattern(text.trimmed(), db::Wildcards::Typed);
        switch (search) {
        case Search::None:
            if (!sClientCoy.isEmpty())
                query->bind(QStringLiteral("sClientCoy"), sClientCoy);
            break;
        case Search::CustomerCode:
            query->bind(QStringLiteral("clicode"), pattern);
            break;
        case Search::LastName:
            query->bind(QStringLiteral("lname"), pattern);
            break;
        case Search::BarCode:
            query->bind(QStringLiteral("sBarCode"), pattern);
            break;
        }
        // The new query is opened while jobs_ still holds the old one, so a failure here leaves
        // the previous list on screen. The grid is switched over before the assignment destroys
        // the old query, and never points at a deleted source.
        query->open();
        DBGrid1->setSource(query.get());
        jobs_ = std::move(query);
        moveTo(0);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    // Runs after a failure too, so the button matches whatever row is current.
    updateSelectButton();
}

// Keeps one search in force at a time. Typing "SMI" as a last name while the code box holds "A1"
// empties the code box and reads the list once, by last name. Blank text or spaces alone bring
// back the unsearched list.
void TListJobsForm::searchChanged(QLineEdit* box, Search search)
{
    if (clearing_)
        return;
    if (box->text().trimmed().isEmpty()) {
        readList(Search::None, QString());
        return;
    }
    // Clearing a box that holds text sends its textChanged signal, which leads back into this
    // method. The flag makes those nested calls return at once; without it each cleared box would
    // reload the list.
    clearing_ = true;
    for (QLineEdit* other : {CliCodeSearchEdit, LNameSearchEdit, BarCodeSearchEdit})
        if (other != box)
            other->clear();
    clearing_ = false;
    readList(search, box->text());
}

void TListJobsForm::CliCodeSearchEditChange()
{
    searchChanged(CliCodeSearchEdit, Search::CustomerCode);
}

void TListJobsForm::LNameSearchEditChange()
{
    searchChanged(LNameSearchEdit, Search::LastName);
}

void TListJobsForm::BarCodeSearchEditChange()
{
    searchChanged(BarCodeSearchEdit, Search::BarCode);
}

// If the last name box held text, clearing it fires its change handler, which reloads the list
// without a search. If it was already empty, nothing is read.
void TListJobsForm::CliCodeSearchEditEnter()
{
    LNameSearchEdit->clear();
}

bool TListJobsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CliCodeSearchEdit && event->type() == QEvent::FocusIn)
        CliCodeSearchEditEnter();
    // The event is passed on rather than swallowed, so the box still takes the focus normally.
    return ui::Form::eventFilter(watched, event);
}

// With sClientCoy empty the button is enabled throughout. Otherwise the current row's CLIENTCOY
// must equal it, spaces at the ends ignored, so a search hit from another customer disables the
// button.
void TListJobsForm::updateSelectButton()
{
    const int row = currentRow();
    const bool ours = row >= 0 && valueAt(row, QStringLiteral("CLIENTCOY")) == sClientCoy.trimmed();
    SelectButton->setEnabled(sClientCoy.trimmed().isEmpty() || ours);
}

void TListJobsForm::NewJobButtonClick()
{
    // The job card's fields have to be set before showModal, which returns once that form is
    // closed. The list is then read again whatever the outcome, so that a new card appears in it.
    TQORJobsForm jobCard(this);
    jobCard.iCoyCode = iCoyCode;
    jobCard.sCliCode.clear();
    jobCard.bFromClient = false;
    jobCard.SearchJobsBtn->setEnabled(false);
    ui::showModal(jobCard);
    readList(Search::None, QString());
}

void TListJobsForm::SelectButtonClick()
{
    // The job number is stored before done() ends the dialog, because FormClose empties the grid
    // it is read from.
    sCliJobNo = valueAt(currentRow(), QStringLiteral("JOBNO"));
    done(QDialog::Accepted);
}

void TListJobsForm::ExitButtonClick()
{
    // sCliJobNo is left as it was, so the opener has to go by the dialog result and not by that
    // field.
    done(QDialog::Rejected);
}

void TListJobsForm::moveTo(int row)
{
    DBGrid1->setCurrentRow(row);  // reads only up to the row; no row there: the selection stays
    // Called directly because the grid need not report a row change when the row is already
    // current or does not exist.
    updateSelectButton();
}

QString TListJobsForm::valueAt(int row, const QString& field) const
{
    // A negative row means that no row is current. It yields empty text, which never matches a
    // customer key in updateSelectButton.
    if (row < 0)
        return QString();
    return DBGrid1->value(row, field).toString().trimmed();  // empty past the last row
}

} // namespace jobs
