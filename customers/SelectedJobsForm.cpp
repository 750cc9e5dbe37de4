// The job cards of a customer.
#include "customers/SelectedJobsForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "jobs/JobNumbers.h"
#include "jobs/QORJobsForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/MarkedRowDelegate.h"

namespace customers {

namespace {

// Lists job cards joined to their customers in a grid, for the whole company or, when sClientCoy
// is set, for one customer. The opener fills iCoyCode and sClientCoy before activation;
// FormActivate then runs the query and hands it to the grid. The grid reads from jobs_, so it is
// detached before that query is replaced or freed. The current row supplies the codes with which
// the job card form is opened.
const QColor kClosedBackground(255, 0, 0);

} // namespace

TSelectedJobsForm::TSelectedJobsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ListJobsForm"))
{
    setWindowTitle(QStringLiteral("List Client Jobs"));
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({
        {.field = QStringLiteral("JOBNO"), .title = QStringLiteral("Job Card"), .width = 100},
        {.field = QStringLiteral("CLIJOBNO"), .title = QStringLiteral("Bar code"), .width = 110},
        {.field = QStringLiteral("DESC"), .title = QStringLiteral("Description"), .width = 330, .minWidth = 330},
        {.field = QStringLiteral("STARTDATE"), .title = QStringLiteral("Date opened"), .width = 100},
        {.field = QStringLiteral("ENDDATE"), .title = QStringLiteral("Planned completion"), .width = 100},
    });
    DBGrid1->setRowColour([](const QVariantMap& row) -> std::optional<QColor> {
        if (!jobs::isJobCardOpen(row.value(QStringLiteral("JOBOPEN"))))
            return kClosedBackground;
        return std::nullopt;
    });
    // The delegate and the row colour callback above use the same JOBOPEN test and the same
    // background, so a change to what counts as closed has to reach both.
    DBGrid1->setItemDelegate(new ui::MarkedRowDelegate(
        DBGrid1, [grid = DBGrid1](int row) { return !jobs::isJobCardOpen(grid->value(row, QStringLiteral("JOBOPEN"))); },
        kClosedBackground, Qt::white));
    ClosedLegend = new QLabel(QStringLiteral("Job card is closed"), this);
    ClosedLegend->setAutoFillBackground(true);
    QPalette legend = ClosedLegend->palette();
    legend.setColor(QPalette::Window, kClosedBackground);
    legend.setColor(QPalette::WindowText, Qt::white);
    ClosedLegend->setPalette(legend);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    EditJobBtn = new QPushButton(QStringLiteral("Edit job"), this);
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(EditJobBtn, &QPushButton::clicked, this, [this] { EditJobBtnClick(); });

    auto* top = new QHBoxLayout;
    top->addWidget(ClosedLegend);
    top->addStretch();
    top->addWidget(ExitBtn);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new ui::RecordNavigator(this, DBGrid1));
    bottom->addStretch();
    bottom->addWidget(EditJobBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);
    resize(800, 460);
}

TSelectedJobsForm::~TSelectedJobsForm() = default;

void TSelectedJobsForm::FormActivate()
{
    setBackgroundColour(ui::HubColour);
    // The position is taken before the source is cleared, so that a reload can return to it.
    const int keep = DBGrid1->currentRow();
    try {
        connection();
        // The grid lets go of the old query before the assignment to jobs_ destroys it.
        DBGrid1->clearSource();
        jobs_ = std::make_unique<db::Query>(connection());
        jobs_->add(QStringLiteral("SELECT * FROM CLIENTS C, CLIJOBS J"));
        jobs_->add(QStringLiteral("WHERE C.COYCODE=:iCoyCode"));
        if (!sClientCoy.isEmpty())
            jobs_->add(QStringLiteral("AND C.CLIENTCOY =:sClientCoy"));
        // Without this condition every selected customer would be paired with every job card.
        jobs_->add(QStringLiteral("AND J.CLIENTCOY = C.CLIENTCOY"));
        jobs_->bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
        // Bound only when the clause was added above: the two tests must stay alike, or the
        // parameters would no longer match the text.
        if (!sClientCoy.isEmpty())
            jobs_->bind(QStringLiteral("sClientCoy"), sClientCoy);
        jobs_->open();
        DBGrid1->setSource(jobs_.get());
        // An empty grid is skipped because std::clamp needs an upper bound not below the lower
        // one. With 5 rows, a kept row 7 becomes 4 and -1 becomes 0.
        if (!DBGrid1->isEmpty())
            DBGrid1->setCurrentRow(std::clamp(keep, 0, DBGrid1->rowCount() - 1));
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    if (!sClientCoy.isEmpty())
        setWindowTitle(QStringLiteral("Jobs list for a selected client."));
}

void TSelectedJobsForm::FormClose()
{
    // The order matters: the grid drops the query, the query is destroyed, and the connection it
    // ran on is closed last.
    DBGrid1->clearSource();
    jobs_.reset();
    closeConnection();
}

void TSelectedJobsForm::EditJobBtnClick()
{
    // Without a row there are no codes to open the job form with.
    if (DBGrid1->isEmpty())
        return;
    jobs::TQORJobsForm form(this);
    form.iCoyCode = iCoyCode;
    form.sCliCode = DBGrid1->currentValue(QStringLiteral("CLICODE")).toString();
    form.sJobCard = DBGrid1->currentValue(QStringLiteral("JOBNO")).toString();
    ui::showModal(form);
}

void TSelectedJobsForm::ExitBtnClick()
{
    done(QDialog::Accepted);
}

} // namespace customers
