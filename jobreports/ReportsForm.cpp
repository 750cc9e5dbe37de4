// The job-costing reports menu.
#include "jobreports/ReportsForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "debtors/ClientAgedDebtorsForm.h"
#include "debtors/DebtReportDiaForm.h"
#include "debtors/PaymentsReportForm.h"
#include "debtors/WRoffReportsDiaForm.h"
#include "jobreports/AllDisbRptForm.h"
#include "jobreports/AllOverheadForm.h"
#include "jobreports/AllPltLedgerFm.h"
#include "jobreports/AllTimeSheetFm.h"
#include "jobreports/ClientJCBalancesForm.h"
#include "jobreports/ClientTSRptDia.h"
#include "jobreports/EmpJobCodeRptForm.h"
#include "jobreports/JobsStartFinishDiaForm.h"
#include "jobreports/ManBalancesRptForm.h"
#include "jobreports/PltJobCodeRptForm.h"
#include "jobreports/SelEmplRptForm.h"
#include "jobreports/SelOverheadForm.h"
#include "jobreports/SelPltRptForm.h"
#include "jobreports/SelectDisbLedgerForm.h"
#include "jobreports/WIPRptForm.h"
#include "jobreports/WorkTypeDiaForm.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace jobreports {

namespace {

// Builds a three-column menu from one table and turns each press into a modal report dialog. The
// constructor walks kButtons, places a button for each row, wires it to that row's handler and
// files it in buttons_ by number, where the tab order and the caption list find it again. Handlers
// 2 to 21 pass their dialog class to open(), which hands on iCoyCode, so the company must be set
// before a button is pressed. Activation puts that company's name in the title, and closing the
// form closes its connection.
struct ButtonDef {
    int number;
    const char* caption;
    int column;  // 1 to 3
    int row;     // 1 to 7
    void (TReportsForm::*click)();
};

// The numbers must run from 2 to 21 without gap or repeat, because the tab order and
// buttonCaptions() look up each one and use the result unchecked. They do not follow the
// positions: 16 sits in column 1, row 4, between 4 and 5. Column 3 starts at row 2, so its top
// cell stays empty.
const ButtonDef kButtons[] = {
    {2, "All timesheet entries", 1, 1, &TReportsForm::AdvSmoothButton2Click},
    {3, "Selected timesheet entries", 1, 2, &TReportsForm::AdvSmoothButton3Click},
    {4, "Timesheet entries by activity", 1, 3, &TReportsForm::AdvSmoothButton4Click},
    {5, "Selected material items", 1, 5, &TReportsForm::AdvSmoothButton5Click},
    {6, "Materials ledger", 1, 6, &TReportsForm::AdvSmoothButton6Click},
    {7, "All plant ledger entries", 1, 7, &TReportsForm::AdvSmoothButton7Click},
    {8, "Plant ledger - selected items", 2, 1, &TReportsForm::AdvSmoothButton8Click},
    {9, "Selected plant item by activity", 2, 2, &TReportsForm::AdvSmoothButton9Click},
    {10, "All overheads", 2, 3, &TReportsForm::AdvSmoothButton10Click},
    {11, "Selected overheads", 2, 4, &TReportsForm::AdvSmoothButton11Click},
    {12, "Ledger balances", 2, 5, &TReportsForm::AdvSmoothButton12Click},
    {13, "Work in progress", 3, 2, &TReportsForm::AdvSmoothButton13Click},
    {14, "Aged debtors", 2, 7, &TReportsForm::AdvSmoothButton14Click},
    {15, "Debtor's balances", 2, 6, &TReportsForm::AdvSmoothButton15Click},
    {16, "Timesheet entries", 1, 4, &TReportsForm::AdvSmoothButton16Click},
    {17, "Jobs schedule", 3, 5, &TReportsForm::AdvSmoothButton17Click},
    {18, "Jobs management", 3, 3, &TReportsForm::AdvSmoothButton18Click},
    {19, "Jobs by work type", 3, 4, &TReportsForm::AdvSmoothButton19Click},
    {20, "Payments made", 3, 6, &TReportsForm::AdvSmoothButton20Click},
    {21, "Write offs", 3, 7, &TReportsForm::AdvSmoothButton21Click},
};

} // namespace

TReportsForm::TReportsForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("ReportsForm"), ui::Placement::None)
{
    setHelpContext(1000);
    setBackgroundColour(ui::HubColour);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addStretch();
    auto* back = new QPushButton(QStringLiteral("Back"), this);
    back->setAutoDefault(false);
    back->setMinimumSize(100, 40);
    connect(back, &QPushButton::clicked, this, [this] { AdvSmoothButton1Click(); });
    // Number 1 is not used in kButtons; with Back filed under it, the tab order starts here.
    buttons_.insert(1, back);
    top->addWidget(back);
    outer->addLayout(top);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    for (const ButtonDef& def : kButtons) {
        auto* b = new ui::TouchButton(QString::fromLatin1(def.caption), this);
        // The lambda keeps its own copy of the row's member pointer and calls it on this menu.
        connect(b, &QPushButton::clicked, this, [this, click = def.click] { (this->*click)(); });
        // The table counts positions from 1 and the grid from 0: button 14, at column 2, row 7,
        // goes to grid row 6, column 1.
        grid->addWidget(b, def.row - 1, def.column - 1);
        buttons_.insert(def.number, b);
    }
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    // Stretch 1 gives the grid the spare height, so the row with Back stays at its own height.
    outer->addLayout(grid, 1);
    // Tab follows the buttons' numbers.
    for (int number = 1; number < 21; ++number)
        setTabOrder(buttons_.value(number), buttons_.value(number + 1));
    resize(840, 520);
}

// Compares the whole caption, case included, so "Timesheet entries" does not find "All timesheet
// entries". Returns null when nothing matches. The hash has no fixed order, so two buttons sharing
// a caption would make the result unpredictable.
QPushButton* TReportsForm::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (b->text() == caption)
            return b;
    return nullptr;
}

QStringList TReportsForm::buttonCaptions() const
{
    QStringList captions;
    // Counts through the numbers instead of iterating the hash, which would give the captions in
    // no fixed order; "Back" comes first.
    for (int number = 1; number <= 21; ++number)
        captions << buttons_.value(number)->text();
    return captions;
}

void TReportsForm::FormActivate()
{
    setBackgroundColour(ui::HubColour);
    // The name is read before the title is set, so a database error leaves the old title standing,
    // is shown to the user and does not stop the menu from opening.
    try {
        setWindowTitle(QStringLiteral("Gearwell Reports for :  ") + company::companySettings(connection(), iCoyCode).name);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TReportsForm::FormClose()
{
    closeConnection();
}

template <class T>
void TReportsForm::open()
{
    // The dialog lives on the stack and is gone when open() returns, so nothing may keep a pointer
    // to it. T needs a constructor taking a parent and a public iCoyCode, which has to be set
    // before the dialog is shown.
    T dialog(this);
    dialog.iCoyCode = iCoyCode;
    ui::showModal(dialog);
}

void TReportsForm::AdvSmoothButton1Click()
{
    close();
}

// The handlers from here on differ only in the dialog class. A further report needs a handler, a
// row in kButtons and a higher bound in the two loops that stop at 21.
void TReportsForm::AdvSmoothButton2Click()
{
    open<TAllTimeSheetFm>();
}

void TReportsForm::AdvSmoothButton3Click()
{
    open<TSelEmplRptForm>();
}

void TReportsForm::AdvSmoothButton4Click()
{
    open<TEmpJobCodeRptForm>();
}

void TReportsForm::AdvSmoothButton5Click()
{
    open<TSelectDisbLedgerForm>();
}

void TReportsForm::AdvSmoothButton6Click()
{
    open<TAllDisbRptForm>();
}

void TReportsForm::AdvSmoothButton7Click()
{
    open<TAllPltLedgerFm>();
}

void TReportsForm::AdvSmoothButton8Click()
{
    open<TSelPltRptForm>();
}

void TReportsForm::AdvSmoothButton9Click()
{
    open<TPltJobCodeRptForm>();
}

void TReportsForm::AdvSmoothButton10Click()
{
    open<TAllOverheadForm>();
}

void TReportsForm::AdvSmoothButton11Click()
{
    open<TSelOverheadForm>();
}

void TReportsForm::AdvSmoothButton12Click()
{
    open<TClientJCBalancesForm>();
}

void TReportsForm::AdvSmoothButton13Click()
{
    open<TWIPRptForm>();
}

void TReportsForm::AdvSmoothButton14Click()
{
    open<debtors::TClientAgedDebtorsForm>();
}

void TReportsForm::AdvSmoothButton15Click()
{
    open<debtors::TDebtReportDiaForm>();
}

void TReportsForm::AdvSmoothButton16Click()
{
    open<TClientTSRptDia>();
}

void TReportsForm::AdvSmoothButton17Click()
{
    open<TJobsStartFinishDiaForm>();
}

void TReportsForm::AdvSmoothButton18Click()
{
    open<TManBalancesRptForm>();
}

void TReportsForm::AdvSmoothButton19Click()
{
    open<TWorkTypeDiaForm>();
}

void TReportsForm::AdvSmoothButton20Click()
{
    open<debtors::TPaymentsReportForm>();
}

void TReportsForm::AdvSmoothButton21Click()
{
    open<debtors::TWRoffReportsDiaForm>();
}

} // namespace jobreports
