// The budget screen.
#include "ledger/BudgetsCalcForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/AcctsListForm.h"
#include "ledger/BudgetsReportDialogForm.h"
#include "ledger/BusinessPlanForm.h"
#include "cashbook/FormLook.h"
#include "company/CompanySettings.h"
#include "company/LedgerAccounts.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/LongDateDelegate.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"

namespace ledger {

namespace {

// The ids are month counts, so periodChoice() goes straight into NewBudget::periodMonths, and what
// periodMonths() makes of a stored PERIODBRK picks the button without a table between them.
enum PeriodId { Monthly = 1, Quarterly = 3, SixMonthly = 6, TwelveMonths = 12 };
// Ids of the basis buttons only; saveNewBudget() turns them into a Basis, and takes Actuals only
// while a percentage criterion is chosen.
enum BasisId { ActualsBasis = 0, AverageBasis = 1 };

// A statistic as the screen shows it: at least two digits before the point.
QString statText(sys::Money amount)
{
    // The sign is taken off first so that it does not count as a digit. With two decimals in the
    // text, size - 3 is the number of digits before the point: "5.20" gives 1, so one zero is put
    // in front and the result is "05.20", or "-05.20" for a negative amount.
    QString text = amount.abs().text();
    const int point = text.size() - 3;
    if (point < 2)
        text.prepend(QString(2 - point, QLatin1Char('0')));
    return amount.isNegative() ? QLatin1Char('-') + text : text;
}

// The date boxes of the screen: the date written out without the weekday, so that two ranges
// fit side by side.
QDateEdit* budgetDateEdit(QWidget* parent)
{
    QDateEdit* edit = ui::longDateEdit(parent);
    ui::setDateFormat(edit, QStringLiteral("d MMMM yyyy"));
    return edit;
}

// Fills a group box with exclusive radio buttons whose ids carry the meaning of the choice, so a
// caller reads or sets the choice by id. The box becomes parent of the button group, the layout
// and the buttons and deletes them with itself.
QButtonGroup* radioGroup(QGroupBox* box, const QList<std::pair<QString, int>>& choices, bool across)
{
    auto* group = new QButtonGroup(box);
    // One branch is cast because pointers to the two layout classes have no common type that the
    // conditional could take by itself.
    QBoxLayout* layout = across ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(across ? 10 : 0);
    for (const auto& [text, id] : choices) {
        auto* radio = new QRadioButton(text, box);
        group->addButton(radio, id);
        layout->addWidget(radio);
    }
    return group;
}

// Selects a button by id. An id that the group does not hold changes nothing, so the earlier
// choice stays. Checking a button from code sends no idClicked, so the click handlers do not run;
// a caller that needs their effect must call it itself.
void check(QButtonGroup* group, int id)
{
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

// A number box's value for the checks of a save: blank, a number, or text that is none.
struct BoxNumber {
    // The defaults describe an empty box: blank, valid, value 0. A typed 0 has the same value but
    // blank is false, and saveNewBudget() treats the two differently.
    bool blank = true;
    bool valid = true;
    double value = 0;
};
// Only a box with text in it is parsed, so an empty one is not reported as an invalid number. When
// valid comes back false the value must not be used.
BoxNumber boxNumber(const ui::NumberBox* box)
{
    BoxNumber n;
    n.blank = box->text().trimmed().isEmpty();
    if (!n.blank)
        n.value = box->number(&n.valid);
    return n;
}

} // namespace

// Builds the widgets only. Nothing is read from the database until FormActivate().
TBudgetsCalcForm::TBudgetsCalcForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("BudgetsCalcForm"))
{
    cashbook::setAccountingHelp(this, 180);
    buildLayout();
}

TBudgetsCalcForm::~TBudgetsCalcForm() = default;

// Builds the boxes that describe how a new budget is worked out. buildLayout() has to call this
// before it connects signals and sets mode rules, because both use the widgets made here.
QWidget* TBudgetsCalcForm::buildCreationPanel()
{
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    StatusGroup = new QGroupBox(QStringLiteral("  Status  "), panel);
    StatusGroup->setToolTip(QStringLiteral("Define the status - only one budget can be active"));
    // The letters themselves are the ids: statusChoice() turns the id back into the character that
    // is saved, and showBudget() checks a button by the stored letter.
    StatusButtons = radioGroup(StatusGroup, {{QStringLiteral("Trial"), 'T'}, {QStringLiteral("Active"), 'A'},
                                             {QStringLiteral("Inactive"), 'I'}}, false);
    CriteriaGroup = new QGroupBox(QStringLiteral("  Criteria  "), panel);
    CriteriaGroup->setToolTip(QStringLiteral("Select the method to use calculating the budget"));
    CriteriaButtons = radioGroup(CriteriaGroup,
                                 {{QStringLiteral("Flat rate"), int(Criterion::FlatRate)},
                                  {QStringLiteral("Split Percent"), int(Criterion::SplitPercent)},
                                  {QStringLiteral("Set Amount"), int(Criterion::SetAmount)},
                                  {QStringLiteral("Manual Entry"), int(Criterion::ManualEntry)}},
                                 false);
    PeriodGroup = new QGroupBox(QStringLiteral("  Define Periods  "), panel);
    PeriodGroup->setToolTip(QStringLiteral("Define the periods you want the budget broken into"));
    PeriodButtons = radioGroup(PeriodGroup, {{QStringLiteral("Monthly"), Monthly}, {QStringLiteral("Quarterly"), Quarterly},
                                             {QStringLiteral("6-monthly"), SixMonthly},
                                             {QStringLiteral("12 months"), TwelveMonths}}, false);
    BasisGroup = new QGroupBox(QStringLiteral("  Calculation Basis  "), panel);
    BasisButtons = radioGroup(BasisGroup, {{QStringLiteral("Actuals"), ActualsBasis},
                                           {QStringLiteral("Average"), AverageBasis}}, true);
    // One box serves for the percentage, the first split percentage and the set amount;
    // criterionChanged() rewrites this caption to say which, and hides both for manual entry.
    AmountLabel = new QLabel(QStringLiteral("Percent :"), panel);
    AmountEdit = new ui::NumberBox(panel);
    AmountEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AmountEdit->setMaximumWidth(100);
    CurrYrCheck = new QCheckBox(QStringLiteral("Use current year transactions"), panel);
    CurrYrCheck->setToolTip(QStringLiteral("Check to use current year averages to calculate the budget"));

    // The second percentage and both date ranges sit on a widget of their own, so
    // criterionChanged() shows or hides them together with one call.
    SplitPanel = new QWidget(panel);
    auto* split = new QGridLayout(SplitPanel);
    split->setContentsMargins(0, 0, 0, 0);
    Split1Start = budgetDateEdit(SplitPanel);
    Split1End = budgetDateEdit(SplitPanel);
    Split2Start = budgetDateEdit(SplitPanel);
    Split2End = budgetDateEdit(SplitPanel);
    Percent2Label = new QLabel(QStringLiteral("Second Percent :"), SplitPanel);
    Percent2Edit = new ui::NumberBox(SplitPanel);
    Percent2Edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Percent2Edit->setMaximumWidth(100);
    split->addWidget(new QLabel(QStringLiteral("From :"), SplitPanel), 0, 0);
    split->addWidget(Split1Start, 0, 1);
    split->addWidget(new QLabel(QStringLiteral("To :"), SplitPanel), 0, 2);
    split->addWidget(Split1End, 0, 3);
    split->addWidget(Percent2Label, 1, 0, 1, 2);
    split->addWidget(Percent2Edit, 1, 2, 1, 2, Qt::AlignLeft);
    split->addWidget(new QLabel(QStringLiteral("From :"), SplitPanel), 2, 0);
    split->addWidget(Split2Start, 2, 1);
    split->addWidget(new QLabel(QStringLiteral("To :"), SplitPanel), 2, 2);
    split->addWidget(Split2End, 2, 3);

    grid->addWidget(StatusGroup, 0, 0);
    grid->addWidget(CriteriaGroup, 0, 1);
    grid->addWidget(PeriodGroup, 0, 2);
    auto* amount = new QHBoxLayout;
    amount->addWidget(AmountLabel);
    amount->addWidget(AmountEdit);
    amount->addSpacing(12);
    amount->addWidget(CurrYrCheck);
    amount->addStretch();
    grid->addLayout(amount, 1, 0, 1, 3);
    grid->addWidget(BasisGroup, 2, 0, 1, 3, Qt::AlignLeft);
    grid->addWidget(SplitPanel, 3, 0, 1, 3);
    return panel;
}

// Creates the widgets first, then the connections, and last the two RecordMode objects whose rules
// point at those widgets. The row and date handlers set up on the way use mode_, so nothing here
// may fill the grids or change a date before mode_ exists.
void TBudgetsCalcForm::buildLayout()
{
    auto dateBox = [](QWidget* parent) { return budgetDateEdit(parent); };

    StatsGroup = new QGroupBox(QStringLiteral(" Account Statistics  "), this);
    AcctCodeLabel = new QLabel(StatsGroup);
    AcctDescLabel = new QLabel(StatsGroup);
    AcctStatusLabel = new QLabel(StatsGroup);
    AcctTypeLabel = new QLabel(StatsGroup);
    DeptLabel = new QLabel(StatsGroup);
    PrevFromDate = dateBox(StatsGroup);
    PrevToDate = dateBox(StatsGroup);
    CurrFromDate = dateBox(StatsGroup);
    CurrToDate = dateBox(StatsGroup);
    TranTotalLabel = new QLabel(StatsGroup);
    MonthAvgToDateLabel = new QLabel(StatsGroup);
    PrevTotalLabel = new QLabel(StatsGroup);
    PrevMonthAvgLabel = new QLabel(StatsGroup);
    RenewBtn = new QPushButton(QStringLiteral("Renew"), StatsGroup);
    RenewBtn->setToolTip(QStringLiteral("Recalculate the statistical figures if dates changed."));
    RenewBtn->setAutoDefault(false);
    // The navigator has no data source: it steps through the list of account codes by position,
    // and showAccount() reads the account's row each time it moves.
    AcctNavigator = new ui::RecordNavigator(StatsGroup,
                                            {.count = [this] { return accountCount(); },
                                             .current = [this] { return accountIndex_; },
                                             .moveTo = [this](int index) { showAccount(index); }});
    AcctListBtn = new QToolButton(StatsGroup);
    AcctListBtn->setText(QStringLiteral("..."));
    AcctListBtn->setToolTip(QStringLiteral("View/select accounts"));
    // A long description or department name is cut at the group's edge, never widening the screen.
    for (QLabel* l : {AcctDescLabel, DeptLabel})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    {
        auto* g = new QGridLayout(StatsGroup);
        auto label = [this](const QString& text) { return new QLabel(text, StatsGroup); };
        auto* top = new QHBoxLayout;
        top->addWidget(AcctCodeLabel);
        top->addWidget(AcctDescLabel, 1);
        g->addLayout(top, 0, 0, 1, 4);
        auto* second = new QHBoxLayout;
        second->addWidget(AcctTypeLabel);
        second->addWidget(AcctStatusLabel);
        second->addWidget(DeptLabel, 1);
        g->addLayout(second, 1, 0, 1, 4);
        g->addWidget(label(QStringLiteral("Previous Year From :")), 2, 0);
        g->addWidget(PrevFromDate, 2, 1);
        g->addWidget(label(QStringLiteral("To :")), 2, 2);
        g->addWidget(PrevToDate, 2, 3);
        g->addWidget(label(QStringLiteral("Current Year from :")), 3, 0);
        g->addWidget(CurrFromDate, 3, 1);
        g->addWidget(label(QStringLiteral("To :")), 3, 2);
        g->addWidget(CurrToDate, 3, 3);
        // The figures in a grid of their own, so their captions do not widen the date columns.
        auto* figures = new QGridLayout;
        figures->addWidget(label(QStringLiteral("Transaction Total :")), 0, 0);
        figures->addWidget(TranTotalLabel, 0, 1);
        figures->addWidget(label(QStringLiteral("Monthly average to date :")), 0, 2);
        figures->addWidget(MonthAvgToDateLabel, 0, 3);
        figures->addWidget(label(QStringLiteral("Prev year total :")), 1, 0);
        figures->addWidget(PrevTotalLabel, 1, 1);
        figures->addWidget(label(QStringLiteral("Monthly average : ")), 1, 2);
        figures->addWidget(PrevMonthAvgLabel, 1, 3);
        figures->setColumnStretch(1, 1);
        figures->setColumnStretch(3, 1);
        g->addLayout(figures, 4, 0, 1, 4);
        auto* nav = new QHBoxLayout;
        nav->addWidget(AcctNavigator);
        nav->addWidget(AcctListBtn);
        nav->addStretch();
        nav->addWidget(RenewBtn);
        g->addLayout(nav, 5, 0, 1, 4);
    }

    BudgetGroup = new QGroupBox(QStringLiteral("  Existing Budgets   "), this);
    CodeEdit = new QLineEdit(BudgetGroup);
    ui::fitToColumn(CodeEdit, QStringLiteral("CBBUDCNTR"), QStringLiteral("BUDGCODE"));
    DescEdit = new QLineEdit(BudgetGroup);
    ui::fitToColumn(DescEdit, QStringLiteral("CBBUDCNTR"), QStringLiteral("DESCR"));
    // The description holds 250 characters; it scrolls in a box as wide as the group allows.
    DescEdit->setMinimumWidth(120);
    // Lifts any width limit on the box, so that the expanding size policy on the next line can
    // take effect.
    DescEdit->setMaximumWidth(QWIDGETSIZE_MAX);
    DescEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    StartDate = dateBox(BudgetGroup);
    FinishDate = dateBox(BudgetGroup);
    TotalCaption = new QLabel(QStringLiteral("Total budget :"), BudgetGroup);
    TotalLabel = new QLabel(BudgetGroup);
    BudgetGrid = new ui::DataGrid(BudgetGroup);
    BudgetGrid->setColumns({{QStringLiteral("BUDGCODE"), QStringLiteral("Code"), 60},
                            {QStringLiteral("DESCR"), QStringLiteral("Description"), 60, 40},
                            {QStringLiteral("STATUS"), QStringLiteral("Type"), 40},
                            {QStringLiteral("BUD_START"), QStringLiteral("Start date"), 75},
                            {QStringLiteral("BUD_FIN"), QStringLiteral("Finish Date"), 82},
                            ui::GridColumn::money(QStringLiteral("TOTAMOUNT"), QStringLiteral("Total Amount"), 92)});
    // Each move in the budget list reloads the fields and the periods. showBudget() itself ignores
    // the move while a new budget is being entered.
    BudgetGrid->setRowChanged([this](int) { showBudget(); });
    BudgetNavigator = new ui::RecordNavigator(BudgetGroup, BudgetGrid);
    {
        auto* g = new QGridLayout(BudgetGroup);
        auto label = [this](const QString& text) { return new QLabel(text, BudgetGroup); };
        g->addWidget(label(QStringLiteral("Code :")), 0, 0);
        g->addWidget(CodeEdit, 0, 1);
        g->addWidget(label(QStringLiteral("Description :")), 0, 2);
        g->addWidget(DescEdit, 0, 3);
        g->addWidget(label(QStringLiteral("Start :")), 1, 0);
        g->addWidget(StartDate, 1, 1);
        g->addWidget(label(QStringLiteral("Finish  :")), 1, 2);
        g->addWidget(FinishDate, 1, 3);
        g->addWidget(TotalCaption, 2, 0);
        g->addWidget(TotalLabel, 2, 1);
        g->addWidget(BudgetGrid, 3, 0, 1, 4);
        g->setContentsMargins(4, 4, 4, 4);
        g->addWidget(BudgetNavigator, 4, 0, 1, 4, Qt::AlignLeft);
        g->setColumnStretch(3, 1);
        g->setRowStretch(3, 1);
    }

    QWidget* creation = buildCreationPanel();

    DetailsGroup = new QGroupBox(QStringLiteral("  Budget Details  "), this);
    PeriodGrid = new ui::DataGrid(DetailsGroup);
    PeriodGrid->setColumns({{QStringLiteral("PERIOD_BEG"), QStringLiteral("From"), 130},
                            {QStringLiteral("PERIOD_END"), QStringLiteral("To"), 130},
                            ui::GridColumn::money(QStringLiteral("TAMOUNT"), QStringLiteral("Budgeted"), 80)});
    ui::showDates(PeriodGrid, 0, QStringLiteral("dd MMMM yyyy"));
    ui::showDates(PeriodGrid, 1, QStringLiteral("dd MMMM yyyy"));
    PeriodGrid->setRowChanged([this](int) { showPeriod(); });
    PeriodNavigator = new ui::RecordNavigator(DetailsGroup, PeriodGrid);
    PeriodFromDate = dateBox(DetailsGroup);
    PeriodToDate = dateBox(DetailsGroup);
    PeriodAmountEdit = new ui::NumberBox(DetailsGroup);
    PeriodAmountEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DetEditBtn = new QPushButton(QStringLiteral("Edit"), DetailsGroup);
    DetSaveBtn = new QPushButton(QStringLiteral("Save"), DetailsGroup);
    DetCancelBtn = new QPushButton(QStringLiteral("Cancel"), DetailsGroup);
    {
        auto* g = new QGridLayout(DetailsGroup);
        g->addWidget(PeriodGrid, 0, 0, 1, 6);
        g->setContentsMargins(4, 4, 4, 4);
        g->addWidget(PeriodNavigator, 1, 0, 1, 6, Qt::AlignLeft);
        g->addWidget(new QLabel(QStringLiteral("From :"), DetailsGroup), 2, 0);
        g->addWidget(PeriodFromDate, 2, 1);
        g->addWidget(new QLabel(QStringLiteral("To :"), DetailsGroup), 3, 0);
        g->addWidget(PeriodToDate, 3, 1);
        g->addWidget(new QLabel(QStringLiteral("Amount :"), DetailsGroup), 2, 2);
        g->addWidget(PeriodAmountEdit, 2, 3);
        auto* b = new QHBoxLayout;
        b->addStretch();
        for (QPushButton* button : {DetEditBtn, DetSaveBtn, DetCancelBtn}) {
            // In a dialog an auto-default button is pressed by Enter, which would make Enter in
            // the amount box act as a click on one of these.
            button->setAutoDefault(false);
            b->addWidget(button);
        }
        g->addLayout(b, 4, 0, 1, 6);
        g->setRowStretch(0, 1);
    }

    auto button = [this](const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
        return b;
    };
    ExitBtn = button(QStringLiteral("Exit"));
    NewBtn = button(QStringLiteral("New"));
    EditBtn = button(QStringLiteral("Edit"));
    SaveBtn = button(QStringLiteral("Save"));
    CancelBtn = button(QStringLiteral("Cancel"));
    DeleteBtn = button(QStringLiteral("Delete"));
    PrintBtn = button(QStringLiteral("Print Budgets"));
    BusPlanBtn = button(QStringLiteral("Business Plan"));
    BusPlanBtn->setToolTip(QStringLiteral("To print a business plan based on beginning and end dates"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {ExitBtn, NewBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn})
        buttons->addWidget(b);
    buttons->addSpacing(16);
    buttons->addWidget(PrintBtn);
    buttons->addWidget(BusPlanBtn);
    buttons->addStretch();

    StatusPanel1 = new QLabel(this);
    StatusPanel2 = new QLabel(this);
    StatusPanel1->setFrameShape(QFrame::Panel);
    StatusPanel2->setFrameShape(QFrame::Panel);
    auto* help = new QLabel(QStringLiteral("F1 - Help"), this);
    help->setStyleSheet(QStringLiteral("color: red"));

    // Tight spacing: the budget list needs every pixel of a 1024-wide screen for its six titles.
    auto* columns = new QGridLayout;
    columns->setSpacing(4);
    columns->addWidget(StatsGroup, 0, 0);
    columns->addWidget(BudgetGroup, 1, 0);
    columns->addWidget(creation, 0, 1);
    // Both boxes on the right are held to the creation panel's minimum width, which leaves the
    // spare width to the left column. The hint is taken here, before the split panel is hidden for
    // the first time, so it includes the room that panel needs.
    creation->setMaximumWidth(creation->minimumSizeHint().width());
    DetailsGroup->setMaximumWidth(creation->minimumSizeHint().width());
    columns->addWidget(DetailsGroup, 1, 1);
    columns->setRowStretch(1, 1);
    // The budget list takes the spare width: it has the most columns.
    columns->setColumnStretch(0, 1);
    auto* body = new QHBoxLayout;
    body->setSpacing(4);
    body->addLayout(columns, 1);
    body->addLayout(buttons);
    auto* status = new QHBoxLayout;
    status->addWidget(StatusPanel1, 1);
    status->addWidget(StatusPanel2, 1);
    status->addWidget(help);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addLayout(body, 1);
    outer->addLayout(status);

    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(RenewBtn, &QPushButton::clicked, this, [this] { RenewBtnClick(); });
    connect(AcctListBtn, &QToolButton::clicked, this, [this] { AcctListBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(BusPlanBtn, &QPushButton::clicked, this, [this] { BusPlanBtnClick(); });
    connect(DetEditBtn, &QPushButton::clicked, this, [this] { DetEditBtnClick(); });
    connect(DetSaveBtn, &QPushButton::clicked, this, [this] { DetSaveBtnClick(); });
    connect(DetCancelBtn, &QPushButton::clicked, this, [this] { DetCancelBtnClick(); });
    // The click signals come from the user alone. Code that changes the status or the criterion
    // with check() must call the handler, or criterionChanged(), for the rest of the screen to
    // follow.
    connect(StatusButtons, &QButtonGroup::idClicked, this, [this] { StatusGroupClick(); });
    connect(CriteriaButtons, &QButtonGroup::idClicked, this, [this] { CriteriaGroupClick(); });
    connect(CurrYrCheck, &QCheckBox::clicked, this, [this] { CurrYrCheckClick(); });
    // textEdited is not sent for setText(), so filling in the default code starts no lookup;
    // NewBtnClick() calls CodeEditChange() for that reason.
    connect(CodeEdit, &QLineEdit::textEdited, this, [this] { CodeEditChange(); });
    // dateChanged, unlike the click signals, also comes when code sets the date. The two date
    // handlers therefore test showing_ before they move other dates.
    connect(StartDate, &QDateEdit::dateChanged, this, [this] { StartDateChange(); });
    connect(Split1Start, &QDateEdit::dateChanged, this, [this] { Split1StartChange(); });

    // The budget: browsing, creating ("Add") or editing its description and status.
    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButtons({.add = NewBtn, .edit = EditBtn, .cancel = CancelBtn, .remove = DeleteBtn, .exit = ExitBtn});
    // A new budget can be saved once its code is free and no second active budget was refused; an
    // edited one needs only the latter, since its code cannot change. The rule reads plain flags,
    // so whoever changes bValidEntry or activeRefused_ must call mode_->refresh() for the button
    // to follow.
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn, [this](ui::RecordMode::State s) {
        return (s == ui::RecordMode::Add && bValidEntry && !activeRefused_)
            || (s == ui::RecordMode::Edit && !activeRefused_);
    });
    const auto browsing = [](ui::RecordMode::State s) { return s == ui::RecordMode::Browse; };
    const auto adding = [](ui::RecordMode::State s) { return s == ui::RecordMode::Add; };
    const auto changing = [](ui::RecordMode::State s) { return s != ui::RecordMode::Browse; };
    // The account, its date ranges and the selected budget are fixed outside browsing. A save
    // takes account_, statistics_ and the grid's current link as they stand, so a move during
    // entry would save against another record.
    for (QWidget* w : {static_cast<QWidget*>(AcctNavigator), static_cast<QWidget*>(AcctListBtn),
                       static_cast<QWidget*>(RenewBtn), static_cast<QWidget*>(PrevFromDate),
                       static_cast<QWidget*>(PrevToDate), static_cast<QWidget*>(CurrFromDate),
                       static_cast<QWidget*>(CurrToDate), static_cast<QWidget*>(BudgetGrid),
                       static_cast<QWidget*>(BudgetNavigator)})
        mode_->setRule(w, browsing);
    // These describe how the periods were made and are open only for a new budget. An edit changes
    // what saveBudget() takes, the description and the status.
    for (QWidget* w : {static_cast<QWidget*>(CodeEdit), static_cast<QWidget*>(StartDate),
                       static_cast<QWidget*>(FinishDate), static_cast<QWidget*>(CriteriaGroup),
                       static_cast<QWidget*>(PeriodGroup), static_cast<QWidget*>(BasisGroup),
                       static_cast<QWidget*>(AmountEdit), static_cast<QWidget*>(SplitPanel),
                       static_cast<QWidget*>(CurrYrCheck)})
        mode_->setRule(w, adding);
    mode_->setRule(DescEdit, changing);
    mode_->setRule(StatusGroup, changing);
    // Periods can be used only while the budget itself is being browsed and one is selected.
    // bCanEditDet is read when the rules are applied, so showBudget() refreshes the mode after
    // setting it.
    mode_->setRule(DetailsGroup, [this](ui::RecordMode::State s) { return s == ui::RecordMode::Browse && bCanEditDet; });
    mode_->setFocusTargets(BudgetGrid, nullptr);
    mode_->setChanged([this](ui::RecordMode::State) { applyMode(); });

    // A period's amount: browsing the periods or editing one.
    periodMode_ = std::make_unique<ui::RecordMode>(this, *mode_);
    periodMode_->setFunctionKeys(false);
    periodMode_->setButton(ui::RecordMode::EditButton, DetEditBtn);
    periodMode_->setButton(ui::RecordMode::SaveButton, DetSaveBtn);
    periodMode_->setButton(ui::RecordMode::CancelButton, DetCancelBtn);
    periodMode_->setBrowseWidgets({PeriodGrid, PeriodNavigator});
    periodMode_->setEntryWidgets({PeriodAmountEdit});
    periodMode_->setFocusTargets(PeriodGrid, PeriodAmountEdit);
    periodMode_->setChanged([this](ui::RecordMode::State) { applyMode(); });
    // The dates are for display in every mode: savePeriodAmount() changes an amount, not the range
    // it belongs to.
    PeriodFromDate->setEnabled(false);
    PeriodToDate->setEnabled(false);
    setEscapeButton(ExitBtn);
    resize(1000, 700);
}

// ---- Life cycle

void TBudgetsCalcForm::FormActivate()
{
    if (activated_)
        return;  // back from a list or report opened from here
    // Set before anything is read, so that a failure's message box, when closed, does not start
    // the loading over as the form becomes active again.
    activated_ = true;
    try {
        setWindowTitle(QStringLiteral("Maintaining Budgets for : ") + company::companySettings(connection(), iCoyCode).name);
        StatusPanel2->setText(QLocale().toString(sys::today(), QLocale::LongFormat));
        readAccounts();
        BasisGroup->hide();
        // The mode is set before the first account is shown, because showBudget(), historyTest()
        // and applyMode() all ask for it.
        mode_->setMode(ui::RecordMode::Browse);
        // A company without accounts gets -1, which takes showAccount() through its branch for no
        // account.
        showAccount(accountCodes_.isEmpty() ? -1 : 0);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TBudgetsCalcForm::FormClose()
{
    // The grids read from the queries and the queries from the connection, so they are let go in
    // that order: grid sources, then queries, then the connection.
    BudgetGrid->clearSource();
    PeriodGrid->clearSource();
    budgets_.reset();
    periods_.reset();
    closeConnection();
}

bool TBudgetsCalcForm::isEditing() const
{
    // Either mode counts: changing one period's amount leaves the budget's own mode in browsing,
    // and testing mode_ alone would miss it.
    return mode_->changing() || periodMode_->changing();
}

QString TBudgetsCalcForm::modeText() const
{
    if (periodMode_->changing())
        return QStringLiteral("Editing budget details.");
    if (mode_->adding())
        return QStringLiteral("Creating new budget.");
    if (mode_->editing())
        return QStringLiteral("Editing budget.");
    return QStringLiteral("Browsing budgets.");
}

// Copies the two modes into the form's flags and texts. It is the change callback of both modes,
// and showBudget() also calls it because the group title depends on whether the budget list is
// empty, not on the mode alone.
void TBudgetsCalcForm::applyMode()
{
    bAdding = mode_->adding();
    bEditing = mode_->editing();
    bEditDet = periodMode_->changing();
    bBrowsing = !bAdding && !bEditing && !bEditDet;
    StatusPanel1->setText(modeText());
    // "No Budgets Set" appears only when a list was read, is empty and no budget is being created;
    // before the first read the title stays at existing budgets.
    BudgetGroup->setTitle(bAdding || budgets_ == nullptr || !budgets_->isEmpty() ? QStringLiteral(" Existing Budgets ")
                                                                                 : QStringLiteral(" No Budgets Set "));
}

// ---- Accounts and their figures

void TBudgetsCalcForm::readAccounts()
{
    // Keeps only the full codes, in the order the navigator steps through them. An account's
    // position in this list is what accountIndex_ holds, so the list must not be reordered while
    // an account is shown.
    accountCodes_.clear();
    db::Query q(connection());
    q.setSql(QStringLiteral("SELECT FULLCODE FROM CBACCDET WHERE COYCODE = ? ORDER BY ACCTCODE, FULLCODE"));
    q.bind(1, QString::number(iCoyCode));
    q.open();
    for (; !q.eof(); q.next())
        accountCodes_ << q.asString(QStringLiteral("FULLCODE"));
}

// Loads one account and everything that hangs on it: labels, date ranges, totals, then its
// budgets. An index outside the list and an account that is no longer found both end in the same
// empty state, with accountIndex_ at -1.
void TBudgetsCalcForm::showAccount(int index)
{
    accountIndex_ = index;
    account_ = index >= 0 && index < accountCodes_.size() ? budgetAccount(connection(), iCoyCode, accountCodes_[index])
                                                          : BudgetAccount();
    if (!account_.found) {
        accountIndex_ = -1;
        AcctStatusLabel->setText(NoAccountsText);
        AcctTypeLabel->clear();
        AcctCodeLabel->clear();
        AcctDescLabel->clear();
        DeptLabel->clear();
        const QDate now = sys::today();
        statistics_ = AccountStatistics{};
        // Without an account the ranges are simply the last 365 days and the 365 before them. For
        // 10 March 2023 the current range starts on 10 March 2022, and the previous one runs from
        // 10 March 2021 to 9 March 2022, so the two do not overlap.
        statistics_.currentFrom = now.addDays(-365);
        statistics_.currentTo = now;
        statistics_.previousFrom = statistics_.currentFrom.addDays(-365);
        statistics_.previousTo = statistics_.currentFrom.addDays(-1);
    } else {
        AcctCodeLabel->setText(account_.acctCode);
        AcctDescLabel->setText(account_.description);
        // The code is trimmed before the comparison, so padding from the column does not matter.
        // Whatever is not EXP is shown as income.
        AcctTypeLabel->setText(account_.typeCode.trimmed() == QLatin1String("EXP") ? QStringLiteral("Expense")
                                                                                   : QStringLiteral("Income"));
        AcctStatusLabel->setText(account_.active ? QStringLiteral("Active") : QStringLiteral("Inactive"));
        const std::optional<company::Department> dept =
            company::departmentByLink(connection(), iCoyCode, account_.linkCode);
        // An account whose link leads to no department keeps the caption with nothing after it.
        DeptLabel->setText(QStringLiteral("Account belongs to : ")
                           + (dept ? dept->deptCode + QLatin1Char(' ') + dept->name : QString()));
        statistics_ = statisticsRanges(sys::today());
    }
    bHasDomestic = account_.hasDomestic;
    dBusPercent = sys::Percent::whole(account_.businessShare);
    sLinkCode = account_.linkCode;
    // Held as a double and cast back to qint64 wherever a link is built, which is exact for whole
    // numbers up to 2^53.
    iLastBudNo = double(account_.lastBudgetNo);
    for (auto [box, date] : {std::pair{CurrFromDate, statistics_.currentFrom}, {CurrToDate, statistics_.currentTo},
                             {PrevFromDate, statistics_.previousFrom}, {PrevToDate, statistics_.previousTo}}) {
        // Blocked for each box in turn, so putting in an account's ranges is not announced as a
        // change of date.
        const QSignalBlocker block(box);
        box->setDate(date);
    }
    // The boxes must already hold the new ranges, because computeStatistics() reads the dates from
    // them and not from statistics_. The budgets come last, as their defaults depend on whether
    // the figures show a history.
    computeStatistics();
    showBudgets();
}

// Takes the ranges from the date boxes, so the same method serves a newly shown account and the
// Renew button after the user has changed a date.
void TBudgetsCalcForm::computeStatistics()
{
    statistics_.currentFrom = CurrFromDate->date();
    statistics_.currentTo = CurrToDate->date();
    statistics_.previousFrom = PrevFromDate->date();
    statistics_.previousTo = PrevToDate->date();
    // With no account nothing is queried and the totals stay at the zeros that showAccount() put
    // there.
    if (account_.found)
        statistics_ = accountStatistics(connection(), iCoyCode, account_.fullCode, statistics_);
    TranTotalLabel->setText(statText(statistics_.currentTotal));
    MonthAvgToDateLabel->setText(statText(statistics_.currentAverage));
    PrevTotalLabel->setText(statText(statistics_.previousTotal));
    PrevMonthAvgLabel->setText(statText(statistics_.previousAverage));
    historyTest();
}

// Works out whether percentage budgets are possible for the account and offers the current-year
// box only for a new budget of such an account. It must run again after the figures or the mode
// change.
void TBudgetsCalcForm::historyTest()
{
    bHasHistory = account_.found && statistics_.hasHistory(bHasDomestic);
    const bool offered = bHasHistory && mode_->adding();
    CurrYrCheck->setVisible(offered);
    CurrYrCheck->setEnabled(offered);
    // The box may be hidden while still checked, and saveNewBudget() reads it without looking at
    // its visibility. Clearing it keeps a choice made for one account from reaching the budget of
    // an account without history.
    if (!bHasHistory)
        CurrYrCheck->setChecked(false);
}

void TBudgetsCalcForm::RenewBtnClick()
{
    try {
        computeStatistics();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TBudgetsCalcForm::PrintBtnClick()
{
    TBudgetsReportDialogForm dialog(this);
    dialog.iCoyCode = iCoyCode;
    ui::showModal(dialog);
}

void TBudgetsCalcForm::BusPlanBtnClick()
{
    TBusinessPlanForm dialog(this);
    dialog.iCoyCode = iCoyCode;
    ui::showModal(dialog);
}

// The chosen code is turned into a full code and looked up in the list read at activation.
// Cancelling, or choosing an account that is not in that list, leaves the screen as it was.
void TBudgetsCalcForm::AcctListBtnClick()
{
    const std::optional<QString> code = company::chooseLedgerAccount(this, iCoyCode);
    if (!code)
        return;
    const int index = accountCodes_.indexOf(company::accountFullCodeOf(connection(), iCoyCode, *code));
    if (index >= 0)
        showAccount(index);
}

// ---- Budgets and periods

void TBudgetsCalcForm::showBudgets()
{
    // Both grids drop their sources before the queries behind them are replaced; assigning a new
    // query below destroys the old one, which the grid would otherwise still point to.
    BudgetGrid->clearSource();
    PeriodGrid->clearSource();
    periods_.reset();
    budgets_ = std::make_unique<db::Query>(connection());
    budgets_->setSql(QStringLiteral("SELECT * FROM CBBUDCNTR WHERE COYCODE = ? AND FULLCODE = ? ORDER BY BUDGLINK"));
    budgets_->bind(1, QString::number(iCoyCode));
    budgets_->bind(2, account_.fullCode);
    budgets_->open();
    BudgetGrid->setSource(budgets_.get());
    if (!budgets_->isEmpty())
        BudgetGrid->selectFirst();
    // Called even when the list is empty, since that is the case in which the fields must be
    // filled with defaults and the totals hidden.
    showBudget();
}

// Brings the selected budget into the fields and loads its periods, or shows the defaults of the
// account when there is none. It sets bCanEdit and bCanEditDet, which the Edit, Delete and period
// handlers rely on.
void TBudgetsCalcForm::showBudget()
{
    // In Add mode the fields hold the user's entries, and a row change in the list must not
    // overwrite them.
    if (mode_->adding())
        return;
    const bool any = budgets_ && !budgets_->isEmpty() && BudgetGrid->currentRow() >= 0;
    bCanEdit = bCanEditDet = any;
    PeriodGrid->clearSource();
    periods_.reset();
    if (!any) {
        setDefaults();
        // Comes after setDefaults(), which writes 0.00 into this label.
        TotalLabel->clear();
        TotalCaption->hide();
        TotalLabel->hide();
        PeriodAmountEdit->setText(QStringLiteral("00.00"));
        // The rule for the period group depends on bCanEditDet, which has just changed without any
        // change of mode.
        mode_->refresh();
        applyMode();
        return;
    }
    // Marks the fields as being filled by code: the date handlers then move no other dates, and
    // criterionChanged() leaves the calculation basis alone.
    showing_ = true;
    auto value = [this](const char* field) { return BudgetGrid->currentValue(QString::fromLatin1(field)); };
    sBudgCode = value("BUDGCODE").toString();
    CodeEdit->setText(sBudgCode);
    DescEdit->setText(value("DESCR").toString());
    StartDate->setDate(value("BUD_START").toDate());
    FinishDate->setDate(value("BUD_FIN").toDate());
    const sys::Money total = db::moneyValue(value("TOTAMOUNT"), QStringLiteral("TOTAMOUNT"));
    dTotalBudget = total;
    dTotalBusBudget = db::moneyValue(value("BUSAMOUNT"), QStringLiteral("BUSAMOUNT"));
    TotalLabel->setText(total.text());
    TotalCaption->setVisible(!total.isZero());
    TotalLabel->setVisible(!total.isZero());
    const QString status = value("STATUS").toString().trimmed();
    bWasActive = status == QLatin1String("A");
    // A blank status shows as Trial. A letter without a button would leave the choice of the
    // budget shown before.
    check(StatusButtons, status.isEmpty() ? 'T' : status.at(0).unicode());
    const QString crit = value("BCRITERIA1").toString().trimmed();
    // Any other code, a blank one included, is shown as a set amount.
    const Criterion c = crit == QLatin1String("FR")   ? Criterion::FlatRate
                        : crit == QLatin1String("SP") ? Criterion::SplitPercent
                        : crit == QLatin1String("ME") ? Criterion::ManualEntry
                                                      : Criterion::SetAmount;
    check(CriteriaButtons, int(c));
    AmountEdit->setMoney(db::moneyValue(value("PERCENT1"), QStringLiteral("PERCENT1")));
    Percent2Edit->setMoney(db::moneyValue(value("PERCENT2"), QStringLiteral("PERCENT2")));
    Split1Start->setDate(value("PER1START").toDate());
    Split1End->setDate(value("PER1END").toDate());
    Split2Start->setDate(value("PER2START").toDate());
    Split2End->setDate(value("PER2END").toDate());
    const int months = periodMonths(value("PERIODBRK").toString());
    // periodMonths() gives 0 for a code it does not know, and the budget is then shown as monthly.
    check(PeriodButtons, months == 0 ? Monthly : months);
    // The button was set by code, so captions and visibility are brought in line by hand; false
    // keeps the message about missing history from appearing while the user only browses.
    criterionChanged(false);
    showing_ = false;

    periods_ = std::make_unique<db::Query>(connection());
    periods_->setSql(QStringLiteral("SELECT * FROM CBACCBUD WHERE BUDGLINK = ? ORDER BY PERIOD_BEG"));
    periods_->bind(1, value("BUDGLINK").toString());
    periods_->open();
    PeriodGrid->setSource(periods_.get());
    if (periods_->isEmpty()) {
        PeriodAmountEdit->setText(QStringLiteral("00.00"));
    } else {
        PeriodGrid->selectFirst();
        showPeriod();
    }
    mode_->refresh();
    applyMode();
}

// Puts the selected period into the boxes below the grid. The amount comes from BAMOUNT, whereas
// the grid's column shows TAMOUNT, so the two need not read the same.
void TBudgetsCalcForm::showPeriod()
{
    if (!periods_ || periods_->isEmpty() || PeriodGrid->currentRow() < 0)
        return;
    PeriodFromDate->setDate(PeriodGrid->currentValue(QStringLiteral("PERIOD_BEG")).toDate());
    PeriodToDate->setDate(PeriodGrid->currentValue(QStringLiteral("PERIOD_END")).toDate());
    PeriodAmountEdit->setMoney(db::moneyValue(PeriodGrid->currentValue(QStringLiteral("BAMOUNT")), QStringLiteral("BAMOUNT")));
}

// Fills the entry boxes for a new budget, and also for an account that has none, so it may depend
// on account_ and the figures but not on a selected row.
void TBudgetsCalcForm::setDefaults()
{
    showing_ = true;
    CodeEdit->setText(account_.acctCode);
    DescEdit->setText(account_.description);
    check(BasisButtons, AverageBasis);
    // All ranges count days from the start of the financial year. From 1 April 2022, adding 364
    // gives 31 March 2023; the first split ends on 30 September (182) and the second starts on 1
    // October (183), leaving no gap between them.
    const QDate start = financialYearStart(sys::today());
    StartDate->setDate(start);
    FinishDate->setDate(start.addDays(364));
    Split1Start->setDate(start);
    Split1End->setDate(start.addDays(182));
    Split2Start->setDate(start.addDays(183));
    Split2End->setDate(start.addDays(364));
    check(StatusButtons, 'T');
    check(PeriodButtons, Monthly);
    CurrYrCheck->setChecked(false);
    AmountEdit->setText(QStringLiteral("0.00"));
    Percent2Edit->setText(QStringLiteral("0.00"));
    TotalLabel->setText(QStringLiteral("0.00"));
    SplitPanel->hide();
    // Sets bHasHistory for the choice on the next line: a flat percentage needs past figures to
    // work on, so an account without them starts with a set amount.
    historyTest();
    setCriterion(bHasHistory ? Criterion::FlatRate : Criterion::SetAmount);
    showing_ = false;
}

Criterion TBudgetsCalcForm::criterion() const
{
    // checkedId() is -1 as long as no button has been checked, and casting that would give a value
    // outside the enum.
    const int id = CriteriaButtons->checkedId();
    return id < 0 ? Criterion::SetAmount : Criterion(id);
}

int TBudgetsCalcForm::periodChoice() const
{
    const int id = PeriodButtons->checkedId();
    return id < 0 ? Monthly : id;
}

QChar TBudgetsCalcForm::statusChoice() const
{
    const int id = StatusButtons->checkedId();
    return id < 0 ? QChar('T') : QChar(id);
}

// For choices made by code: checks the button and runs the follow-up that a click would have
// started, but without a message.
void TBudgetsCalcForm::setCriterion(Criterion c)
{
    check(CriteriaButtons, int(c));
    criterionChanged(false);
}

// Brings basis, captions and visible boxes in line with the chosen criterion. It may change the
// criterion itself, because a percentage cannot be used for an account without history. byUser
// says whether the user should be told about that.
void TBudgetsCalcForm::criterionChanged(bool byUser)
{
    const Criterion c = criterion();
    const bool percentage = c == Criterion::FlatRate || c == Criterion::SplitPercent;
    if (percentage) {
        historyTest();
        if (bHasHistory) {
            BasisGroup->setVisible(mode_->adding());
            // Picking a percentage criterion starts with Actuals, but not while the fields are
            // being filled, when the basis set by the caller has to stay.
            if (!showing_)
                check(BasisButtons, ActualsBasis);
        } else {
            // The message belongs to a click made during entry. In the other cases the switch to a
            // set amount happens silently.
            if (mode_->adding() && byUser)
                ui::refuse(NoHistoryText);
            check(CriteriaButtons, int(Criterion::SetAmount));
            check(BasisButtons, AverageBasis);
            BasisGroup->hide();
        }
    } else {
        BasisGroup->hide();
        check(BasisButtons, AverageBasis);
        CurrYrCheck->hide();
    }
    // Read again, since the branch above may have replaced a percentage with a set amount; using c
    // here would show the caption and the split panel of the refused choice.
    const Criterion now = criterion();
    AmountLabel->setText(now == Criterion::FlatRate       ? QStringLiteral("Percent :")
                         : now == Criterion::SplitPercent ? QStringLiteral("First percent :")
                                                          : QStringLiteral("Set amount :"));
    AmountLabel->setVisible(now != Criterion::ManualEntry);
    AmountEdit->setVisible(now != Criterion::ManualEntry);
    SplitPanel->setVisible(now == Criterion::SplitPercent);
}

void TBudgetsCalcForm::CriteriaGroupClick()
{
    criterionChanged(true);
}

void TBudgetsCalcForm::StatusGroupClick()
{
    // Each click starts afresh, so moving from a refused Active to Trial or Inactive makes saving
    // possible again.
    activeRefused_ = false;
    if (statusChoice() == 'A' && mode_->changing()) {
        // The budget must not count as a rival to itself: an edited one is excluded by its saved
        // link, a new one by the link it would get.
        const QString self = mode_->editing() ? BudgetGrid->currentValue(QStringLiteral("BUDGLINK")).toString()
                                              : newBudgetLink(CodeEdit->text(), sLinkCode, iCoyCode, qint64(iLastBudNo));
        if (otherActiveBudget(connection(), iCoyCode, account_.fullCode, self)) {
            ui::refuse(OneActiveText);
            // The button stays on Active, but Save is disabled until another status is clicked.
            // The check here only gives an early answer; the one that counts is made in the
            // transaction of the save.
            activeRefused_ = true;
        }
    }
    mode_->refresh();
}

void TBudgetsCalcForm::CurrYrCheckClick()
{
    if (CurrYrCheck->isChecked() && statistics_.currentAverage.isZero() && statistics_.previousTotal.isZero()) {
        ui::showMessage(NoCurrentYearText);
        // Unchecking from code sends no clicked signal, so this does not lead back into the
        // handler.
        CurrYrCheck->setChecked(false);
    }
}

// Runs with each edit of the code and tests the whole link the budget would get, not the code
// alone, so the same code can be used again once another part of the link differs.
void TBudgetsCalcForm::CodeEditChange()
{
    if (!mode_->adding())
        return;
    const QString link = newBudgetLink(CodeEdit->text(), sLinkCode, iCoyCode, qint64(iLastBudNo));
    // A code of blanks only is not looked up and does not count as taken.
    const bool taken = !CodeEdit->text().trimmed().isEmpty()
                    && connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CBBUDCNTR WHERE BUDGLINK = ?"), {link}).toInt() > 0;
    bValidEntry = !taken;
    // Save follows bValidEntry only through a refresh, which is done before the message so that
    // the button is already right behind it.
    mode_->refresh();
    if (taken) {
        ui::showMessage(CodeInUseText);
        CodeEdit->setFocus();
    }
}

void TBudgetsCalcForm::StartDateChange()
{
    // Keeps the budget at 365 days with both ends counted: a start of 1 July 2022 puts the finish
    // at 30 June 2023. The user can still change the finish afterwards, as only a new start moves
    // it.
    if (!showing_ && mode_->changing())
        FinishDate->setDate(StartDate->date().addDays(364));
}

void TBudgetsCalcForm::Split1StartChange()
{
    if (showing_ || !mode_->changing())
        return;
    // The first part gets 183 days and the second starts on the day after: 1 July 2022 gives an
    // end of 30 December and a second start of 31 December. The second end keeps its date.
    Split1End->setDate(Split1Start->date().addDays(182));
    Split2Start->setDate(Split1End->date().addDays(1));
}

// ---- Buttons

void TBudgetsCalcForm::ExitBtnClick()
{
    close();
}

// Prepares an empty budget for the shown account. An inactive account is allowed, but only after
// the user agrees.
void TBudgetsCalcForm::NewBtnClick()
{
    if (!account_.found)
        return;
    if (!account_.active && !ui::askYesNo(InactiveAccountText))
        return;
    PeriodGrid->clearSource();
    periods_.reset();
    bValidEntry = false;
    activeRefused_ = false;
    // Comes before the defaults, because historyTest(), criterionChanged() and CodeEditChange()
    // offer the creation choices, or do anything at all, only in Add mode.
    mode_->setMode(ui::RecordMode::Add);
    setDefaults();
    historyTest();
    // Tests the code that setDefaults() has put in. bValidEntry was cleared above, so without this
    // call Save would stay disabled until the user edited the code.
    CodeEditChange();
    // Runs a second time because showing_ is off by now. An account with history starts on the
    // flat rate, and this call moves its basis from Average to Actuals; one without history stays
    // with a set amount and Average.
    criterionChanged(false);
    CodeEdit->setFocus();
}

void TBudgetsCalcForm::EditBtnClick()
{
    if (!bCanEdit) {
        ui::refuse(CannotEditText);
        return;
    }
    // The code of a saved budget is fixed, so it counts as valid without a lookup.
    bValidEntry = true;
    activeRefused_ = false;
    mode_->setMode(ui::RecordMode::Edit);
}

void TBudgetsCalcForm::SaveBtnClick()
{
    if (mode_->adding())
        saveNewBudget();
    else if (mode_->editing())
        saveEditedBudget();
}

// Checks the entries, collects them into a NewBudget and hands it to createBudget(). Each refusal
// returns before the mode changes, so the user stays in Add mode and can correct the entry.
bool TBudgetsCalcForm::saveNewBudget()
{
    const Criterion chosen = criterion();
    const bool percentage = chosen == Criterion::FlatRate || chosen == Criterion::SplitPercent;
    const BoxNumber amount = boxNumber(AmountEdit);
    const BoxNumber second = boxNumber(Percent2Edit);
    // Both boxes are tested, whatever the criterion, so text left in a hidden second percentage
    // also stops the save. The pointer comparison picks the box whose text is quoted.
    for (const auto* n : {&amount, &second})
        if (!n->valid)
            return ui::refuse(QStringLiteral("'%1' is not a valid number.")
                                  .arg(n == &amount ? AmountEdit->text() : Percent2Edit->text()));
    // The button alone does not decide: a basis group hidden for a set amount or manual entry has
    // no say.
    const bool actuals = percentage && BasisButtons->checkedId() == ActualsBasis;
    if (actuals) {
        // A budget on actual figures is accepted with monthly periods only.
        if (periodChoice() != Monthly)
            return ui::refuse(ActualsMonthlyText);
        bool stop = false;
        if (!bHasHistory) {
            ui::refuse(NoAccountsHistoryText);
            setCriterion(Criterion::SetAmount);
            stop = true;
        } else if (!amount.blank && amount.value == 0) {
            ui::beep();
            stop = !ui::askYesNo(ConfirmActualsText);
        }
        // Skipped once something else has stopped the save, so the user does not get this message
        // on top of the earlier one.
        if (!stop && chosen == Criterion::SplitPercent && !second.blank && second.value == 0) {
            ui::refuse(SecondSplitText);
            stop = true;
        }
        if (stop)
            return ui::refuse(UnableToSaveText);
    } else {
        // The history is tested again at saving, and the criterion falls back to a set amount,
        // which needs no past figures.
        if (percentage && !bHasHistory) {
            ui::refuse(NoAccountsHistoryText);
            setCriterion(Criterion::SetAmount);
            return false;
        }
        if (percentage && !amount.blank && amount.value == 0)
            return ui::refuse(PercentAmountText);
        if (chosen == Criterion::SplitPercent && !second.blank && second.value == 0)
            return ui::refuse(SecondSplitText);
        // Without a domestic part an empty amount passes as 0 while a typed 0 stops the save. With
        // a domestic part and a business share above 0, both stop it; with a share of 0, neither
        // does.
        if (chosen == Criterion::SetAmount) {
            if (!bHasDomestic && !amount.blank && amount.value == 0)
                return false;
            if (bHasDomestic && dBusPercent > sys::Percent() && (amount.blank || amount.value == 0))
                return false;
        }
    }
    if (!bValidEntry)
        return ui::refuse(UnableToSaveText);

    NewBudget b;
    b.coy = iCoyCode;
    b.fullCode = account_.fullCode;
    b.code = CodeEdit->text();
    b.description = DescEdit->text();
    b.status = statusChoice();
    b.criterion = chosen;
    b.basis = actuals ? Basis::Actuals : Basis::Average;
    b.periodMonths = periodChoice();
    b.start = StartDate->date();
    b.finish = FinishDate->date();
    // The same box is money for a set amount and a percentage otherwise: 12.5 becomes an amount of
    // 12.50 per period or 12.5 percent. Manual entry also takes the second branch, with whatever
    // its hidden box holds.
    if (chosen == Criterion::SetAmount)
        b.setAmount = sys::Money::fromDouble(amount.value);
    else
        b.percent = sys::Percent::fromDouble(amount.value);
    b.secondPercent = sys::Percent::fromDouble(second.value);
    b.split1Start = Split1Start->date();
    b.split1End = Split1End->date();
    b.split2Start = Split2Start->date();
    b.split2End = Split2End->date();
    b.useCurrentYear = CurrYrCheck->isChecked();
    // The figures go along as last computed for the screen, so the averages the budget is built on
    // are the ones the user has seen.
    b.statistics = statistics_;
    try {
        const CreatedBudget created = createBudget(connection(), b);
        switch (created.result) {
        case BudgetResult::Saved: break;
        // Another workstation may have taken the link since the last keystroke. Clearing
        // bValidEntry disables Save until the code is edited and looked up again.
        case BudgetResult::CodeInUse:
            bValidEntry = false;
            mode_->refresh();
            ui::refuse(CodeInUseText);
            CodeEdit->setFocus();
            return false;
        // Save stays disabled until a status is clicked, which clears the flag in
        // StatusGroupClick().
        case BudgetResult::ActiveExists:
            activeRefused_ = true;
            mode_->refresh();
            return ui::refuse(OneActiveText);
        case BudgetResult::NoPeriods: return ui::refuse(UnableToGenerateText);
        // Covers a missing account and a link too long for its column, among others.
        default: return ui::refuse(UnableToSaveText);
        }
    } catch (const db::Error&) {
        // createBudget() writes all or nothing, so after an error the same entries can be saved
        // again.
        return ui::refuse(UnableToSaveText);
    }
    backToBrowsing();
    return true;
}

bool TBudgetsCalcForm::saveEditedBudget()
{
    try {
        // The list is disabled during an edit, so the current row is still the budget that the
        // edit began with.
        const BudgetResult r = saveBudget(connection(), BudgetGrid->currentValue(QStringLiteral("BUDGLINK")).toString(),
                                          DescEdit->text(), statusChoice());
        if (r == BudgetResult::ActiveExists) {
            activeRefused_ = true;
            mode_->refresh();
            return ui::refuse(OneActiveText);
        }
        if (r != BudgetResult::Saved)
            return ui::refuse(UnableToSaveText);
    } catch (const db::Error&) {
        return ui::refuse(UnableToSaveText);
    }
    backToBrowsing();
    return true;
}

void TBudgetsCalcForm::backToBrowsing()
{
    const int index = accountIndex_;
    bValidEntry = false;
    activeRefused_ = false;
    BasisGroup->hide();
    // Browsing must be set first: in Add mode showBudget() returns at once and the entry fields
    // would keep their contents. The account is then read anew, because a save changes its budget
    // link and counter, and the next new link is built from that counter.
    mode_->setMode(ui::RecordMode::Browse);
    showAccount(index);
}

void TBudgetsCalcForm::CancelBtnClick()
{
    bValidEntry = false;
    activeRefused_ = false;
    BasisGroup->hide();
    mode_->setMode(ui::RecordMode::Browse);
    // Nothing was written, so the account need not be read again; reloading its budgets puts the
    // saved values, or the defaults, back into the fields.
    showBudgets();
}

void TBudgetsCalcForm::DeleteBtnClick()
{
    if (!bCanEdit || BudgetGrid->currentRow() < 0)
        return;
    const QString link = BudgetGrid->currentValue(QStringLiteral("BUDGLINK")).toString();
    try {
        if (deleteBudget(connection(), link) != BudgetResult::Saved) {
            ui::refuse(CouldNotDeleteText);
            return;
        }
    } catch (const db::Error&) {
        ui::refuse(CouldNotDeleteText);
        return;
    }
    // The whole account is shown afresh, not just the list, since deleting a budget also changes
    // the account's link to it.
    showAccount(accountIndex_);
    mode_->setMode(ui::RecordMode::Browse);
}

void TBudgetsCalcForm::DetEditBtnClick()
{
    if (!bCanEditDet || !periods_ || periods_->isEmpty())
        return;
    periodMode_->setMode(ui::RecordMode::Edit);
}

// Saves one amount and reloads the budget, whose total changes with it, then returns to the same
// period.
void TBudgetsCalcForm::DetSaveBtnClick()
{
    // The amount comes back empty when the text is not a number, so nothing reaches the database
    // in that case.
    const std::optional<sys::Money> amount = PeriodAmountEdit->money();
    if (!amount) {
        ui::refuse(QStringLiteral("'%1' is not a valid number.").arg(PeriodAmountEdit->text()));
        return;
    }
    // The record id and both row positions are noted now, because the reload below replaces the
    // sources of both grids.
    const qint64 id = PeriodGrid->currentRecordId();
    const int row = PeriodGrid->currentRow();
    const int budgetRow = BudgetGrid->currentRow();
    try {
        if (savePeriodAmount(connection(), id, *amount) != BudgetResult::Saved) {
            ui::refuse(UnableToSaveText);
            return;
        }
    } catch (const db::Error&) {
        ui::refuse(UnableToSaveText);
        return;
    }
    periodMode_->setMode(ui::RecordMode::Browse);
    // The query is run again with the values already bound, to fetch the header's new total. The
    // rows are sorted by link, which this edit does not touch, so the noted row is still the same
    // budget.
    budgets_->close();
    budgets_->open();
    BudgetGrid->setSource(budgets_.get());
    BudgetGrid->setCurrentRow(budgetRow);
    // Reads the periods again and selects the first one; that is why the noted period row is set
    // only after this call. Periods are sorted by their start, which has not changed either.
    showBudget();
    PeriodGrid->setCurrentRow(row);
    showPeriod();
}

void TBudgetsCalcForm::DetCancelBtnClick()
{
    periodMode_->setMode(ui::RecordMode::Browse);
    // The entry was only in the box, so showing the selected period again puts the stored amount
    // back.
    showPeriod();
}

} // namespace ledger
