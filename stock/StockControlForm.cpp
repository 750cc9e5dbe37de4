// Stock line and group maintenance.
#include "stock/StockControlForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenLayout.h"
#include "stock/StockFormParts.h"
#include "stock/StockLines.h"

namespace stock {

namespace {

// Maintains a company's stock lines and the groups under the current line. The lines are held in
// memory as lineCodes_ and lineDescs_ with lineIndex_ as the position, while the groups come from
// the query groups_ shown in GroupGrid. readLines refreshes the lists, showLine then shows the
// line and reads its groups, and showGroup copies the current grid row into the editing boxes.
// setMode switches between browsing and changing a line or a group, and the two RecordMode objects
// set the buttons and boxes to match. After a save or delete the data is read again before it is
// shown.
QDateEdit* dateBox()
{
    auto* box = new QDateEdit;
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return box;
}

} // namespace

// Builds the controls first and the two RecordMode objects after them, because these are handed
// the finished widgets. The line's object comes before the group's, which is built on it.
TStockControlForm::TStockControlForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("StockControlForm"))
{
    setWindowTitle(QStringLiteral("Stock line maintenance for :  "));
    setCloseWarning(QStringLiteral("Save or cancel to exit."));

    LineBox = new QGroupBox(QStringLiteral(" Current Stock Line Configuration "));
    LineCodeEdit = new QLineEdit;
    LineCodeEdit->setMaxLength(20);
    LineDescEdit = new QLineEdit;
    LineDescEdit->setMaxLength(150);
    auto* lineGrid = new QGridLayout(LineBox);
    auto* codeLabel = new QLabel(QStringLiteral("Line Code : "));
    codeLabel->setBuddy(LineCodeEdit);
    auto* descLabel = new QLabel(QStringLiteral("Description :"));
    descLabel->setBuddy(LineDescEdit);
    lineGrid->addWidget(codeLabel, 0, 0);
    lineGrid->addWidget(LineCodeEdit, 0, 1);
    lineGrid->addWidget(descLabel, 1, 0);
    lineGrid->addWidget(LineDescEdit, 1, 1, 1, 3);
    lineGrid->setColumnStretch(3, 1);

    // The line navigator works through moveLine because the lines are an in-memory list; the group
    // navigator further down is attached to the grid itself.
    auto* lineNavigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) { moveLine(step); }));
    FirstLineBtn = lineNavigator->FirstButton;
    PriorLineBtn = lineNavigator->PriorButton;
    NextLineBtn = lineNavigator->NextButton;
    LastLineBtn = lineNavigator->LastButton;

    ExitBtn = new QPushButton(QStringLiteral("Exit"));
    NewBtn = new QPushButton(QStringLiteral("New"));
    EditBtn = new QPushButton(QStringLiteral("Edit"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    SaveBtn = new QPushButton(QStringLiteral("Save"));
    DeleteBtn = new QPushButton(QStringLiteral("Delete"));
    NewGroupBtn = new QPushButton(QStringLiteral("New group"));
    EditGroupBtn = new QPushButton(QStringLiteral("Edit group"));
    DeleteGroupBtn = new QPushButton(QStringLiteral("Delete group"));
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(NewGroupBtn, &QPushButton::clicked, this, [this] { NewGroupBtnClick(); });
    connect(EditGroupBtn, &QPushButton::clicked, this, [this] { EditGroupBtnClick(); });
    connect(DeleteGroupBtn, &QPushButton::clicked, this, [this] { DeleteGroupBtnClick(); });

    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(lineNavigator);
    lineButtons->addStretch();
    for (QPushButton* b : {NewBtn, EditBtn, CancelBtn, SaveBtn, DeleteBtn})
        lineButtons->addWidget(b);

    GroupGrid = new ui::DataGrid;
    // The field names are also the keys by which currentGroup and SaveGroupBtnClick read the grid,
    // so renaming one here means changing it there.
    GroupGrid->setColumns({{QStringLiteral("STKGRP"), QStringLiteral("Group Code"), 110},
                           {QStringLiteral("GRPDESC"), QStringLiteral("Description"), 320, 260}});
    GroupGrid->setTitleClicked([](int) {});
    // Moving through the grid refills the group boxes while browsing. During an edit, or while a
    // group is being written, that would overwrite what the user typed, so the change is ignored
    // then.
    GroupGrid->setRowChanged([this](int) {
        if (!writingGroup_ && mode_ == Mode::Browsing)
            showGroup();
    });
    GroupNavigator = new ui::RecordNavigator(nullptr, GroupGrid);
    auto* groupButtons = new QHBoxLayout;
    groupButtons->addWidget(GroupNavigator);
    groupButtons->addStretch();
    for (QPushButton* b : {NewGroupBtn, EditGroupBtn, DeleteGroupBtn})
        groupButtons->addWidget(b);

    GroupPanel = new QGroupBox(QStringLiteral("Adding new group."));
    GroupCodeEdit = new QLineEdit;
    GroupCodeEdit->setMaxLength(10);
    GroupDescEdit = new QLineEdit;
    GroupDescEdit->setMaxLength(200);
    TaxCheck = new QCheckBox(QStringLiteral("Sales tax enabled"));
    SaleOnCheck = new QCheckBox(QStringLiteral(" Sale on"));
    // clicked is used because it fires for the user's clicks and not for setChecked. With toggled,
    // showGroup would set off SaleOnCheckClick when it ticks the box for a stored sale.
    connect(SaleOnCheck, &QCheckBox::clicked, this, [this] { SaleOnCheckClick(); });
    PercentLabel = new QLabel(QStringLiteral("Percent :"));
    PercentEdit = new QLineEdit;
    PercentLabel->setBuddy(PercentEdit);
    SaleStartLabel = new QLabel(QStringLiteral("Sale between :"));
    SaleStartEdit = dateBox();
    SaleEndLabel = new QLabel(QStringLiteral("and :"));
    SaleEndEdit = dateBox();
    SaveGroupBtn = new QPushButton(QStringLiteral("Save group"));
    CancelGroupBtn = new QPushButton(QStringLiteral("Cancel"));
    connect(SaveGroupBtn, &QPushButton::clicked, this, [this] { SaveGroupBtnClick(); });
    connect(CancelGroupBtn, &QPushButton::clicked, this, [this] { CancelGroupBtnClick(); });
    auto* panel = new QGridLayout(GroupPanel);
    auto* groupCodeLabel = new QLabel(QStringLiteral("Code :"));
    groupCodeLabel->setBuddy(GroupCodeEdit);
    auto* groupDescLabel = new QLabel(QStringLiteral("Description :"));
    groupDescLabel->setBuddy(GroupDescEdit);
    panel->addWidget(groupCodeLabel, 0, 0);
    panel->addWidget(GroupCodeEdit, 0, 1);
    panel->addWidget(TaxCheck, 0, 2);
    panel->addWidget(groupDescLabel, 1, 0);
    panel->addWidget(GroupDescEdit, 1, 1, 1, 5);
    panel->addWidget(SaleOnCheck, 2, 0);
    panel->addWidget(PercentLabel, 2, 1);
    panel->addWidget(PercentEdit, 2, 2);
    panel->addWidget(SaleStartLabel, 3, 0);
    panel->addWidget(SaleStartEdit, 3, 1);
    panel->addWidget(SaleEndLabel, 3, 2);
    panel->addWidget(SaleEndEdit, 3, 3);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addStretch();
    panelButtons->addWidget(SaveGroupBtn);
    panelButtons->addWidget(CancelGroupBtn);
    panel->addLayout(panelButtons, 4, 0, 1, 6);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ExitBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LineBox);
    layout->addLayout(lineButtons);
    layout->addWidget(GroupGrid, 1);
    layout->addLayout(groupButtons);
    layout->addWidget(GroupPanel);
    layout->addLayout(bottom);
    resize(720, 620);
    // A new line has no groups to list: their list keeps its place, the line's boxes theirs.
    ui::keepPlaceWhenHidden({GroupGrid, GroupNavigator});

    // The line and its groups are edited one at a time, each with its own buttons; the
    // function keys act on the groups while the focus is on their list or buttons.
    lineMode_ = std::make_unique<ui::RecordMode>(this);
    lineMode_->setButtons({.add = NewBtn, .save = SaveBtn, .cancel = CancelBtn, .exit = ExitBtn});
    // Nothing is edited, deleted or given a group while the company has no line.
    const auto browsingALine = [this](ui::RecordMode::State s) {
        return s == ui::RecordMode::Browse && !lineCodes_.isEmpty();
    };
    // The rule looks at lineCodes_ when it is evaluated, not when it is set, so showLine calls
    // refresh after the lists may have changed.
    lineMode_->setButton(ui::RecordMode::EditButton, EditBtn, browsingALine);
    lineMode_->setButton(ui::RecordMode::DeleteButton, DeleteBtn, browsingALine);
    lineMode_->addBrowseWidget(lineNavigator);
    lineMode_->addEntryWidget(LineBox);
    // A line keeps its code once saved.
    lineMode_->setRule(LineCodeEdit, [](ui::RecordMode::State s) { return s == ui::RecordMode::Add; });
    // No entry box is named because the first one differs: NewBtnClick focuses the code,
    // EditBtnClick the description, as the code is fixed by then. The groups below follow the same
    // pattern.
    lineMode_->setFocusTargets(NewBtn, nullptr);
    groupMode_ = std::make_unique<ui::RecordMode>(this, *lineMode_);
    groupMode_->setButtons({.save = SaveGroupBtn, .cancel = CancelGroupBtn});
    // Editing or deleting needs a group in the grid as well as a line, whereas New group needs
    // just the line.
    const auto browsingAGroup = [this](ui::RecordMode::State s) {
        return s == ui::RecordMode::Browse && !lineCodes_.isEmpty() && groupCount() > 0;
    };
    groupMode_->setButton(ui::RecordMode::AddButton, NewGroupBtn, browsingALine);
    groupMode_->setButton(ui::RecordMode::EditButton, EditGroupBtn, browsingAGroup);
    groupMode_->setButton(ui::RecordMode::DeleteButton, DeleteGroupBtn, browsingAGroup);
    groupMode_->setBrowseWidgets({GroupGrid, GroupNavigator});
    // The boxes are registered one by one, unlike LineBox, and GroupCodeEdit is left out because
    // it follows its own rule: it can be typed in while adding and not while editing.
    for (QWidget* box : std::initializer_list<QWidget*>{GroupDescEdit, TaxCheck, SaleOnCheck, PercentEdit,
                                                        SaleStartEdit, SaleEndEdit})
        groupMode_->addEntryWidget(box);
    groupMode_->setRule(GroupCodeEdit, [](ui::RecordMode::State s) { return s == ui::RecordMode::Add; });
    groupMode_->setFocusTargets(GroupGrid, nullptr);
    // Set once both objects exist, since showPanels asks both of them for their state.
    lineMode_->setChanged([this](ui::RecordMode::State) { showPanels(); });
    groupMode_->setChanged([this](ui::RecordMode::State) { showPanels(); });
}

TStockControlForm::~TStockControlForm() = default;

// Reads the lines again on each activation and stays on the line that was shown if it still
// exists. The mode and the display are set after the try, so a database error still leaves the
// form in browsing.
void TStockControlForm::FormActivate()
{
    try {
        connection();
        setBackgroundColour(ui::WheatColour);
        const QString business =
            company::companySettings(connection(), iCoyCode).name;
        setWindowTitle(QStringLiteral("Stock line maintenance for :  ") + business);
        readLines(currentLine());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    setMode(Mode::Browsing);
    showLine();
}

// Releases things in the order they depend on each other: the grid lets go of its source, then the
// query goes, then the connection it was made on.
void TStockControlForm::FormClose()
{
    GroupGrid->clearSource();
    groups_.reset();
    closeConnection();
}

// Reloads the company's lines and settles lineIndex_. A line whose code equals keepCode becomes
// current; otherwise the old position is kept within range. The two lists are read by the same
// index and have to be replaced together.
void TStockControlForm::readLines(const QString& keepCode)
{
    CompanyLines lines = companyLines(connection(), iCoyCode);
    lineCodes_ = std::move(lines.codes);
    lineDescs_ = std::move(lines.descs);
    // indexOf looks for an exact match, so case and spaces in keepCode count.
    const int kept = int(lineCodes_.indexOf(keepCode));
    if (kept >= 0)
        lineIndex_ = kept;
    else
        lineIndex_ = lineCodes_.isEmpty() ? -1 : std::clamp(lineIndex_, 0, int(lineCodes_.size()) - 1);
}

// Gives an empty string when there is no current line, which DeleteBtnClick uses to stop early.
QString TStockControlForm::currentLine() const
{
    return lineIndex_ >= 0 && lineIndex_ < lineCodes_.size() ? lineCodes_.at(lineIndex_) : QString();
}

QString TStockControlForm::currentGroup() const
{
    const int row = GroupGrid->currentRow();
    return row >= 0 ? GroupGrid->value(row, QStringLiteral("STKGRP")).toString() : QString();
}

// Counts the rows the grid holds, so it is right for the current line once showLine has filled the
// grid.
int TStockControlForm::groupCount() const
{
    return GroupGrid->rowCount();
}

// Calls showGroup outright, so filling the boxes does not depend on the grid's row-change handler,
// which is silent outside browsing.
void TStockControlForm::moveToGroup(int row)
{
    GroupGrid->setCurrentRow(row);
    showGroup();
}

// Shows the line at lineIndex_ and reads its groups from the database, so calling it also picks up
// changes to the groups. Without a connection the line's own boxes are still set and the groups
// are left alone.
void TStockControlForm::showLine()
{
    const QString code = currentLine();
    LineCodeEdit->setText(code);
    LineDescEdit->setText(lineIndex_ >= 0 ? lineDescs_.at(lineIndex_) : QString());
    if (hasConnection()) {
        showLineGroups(GroupGrid, groups_, connection(), iCoyCode, code);
        showGroup();
    }
    // The button rules depend on the number of lines and groups, which may have just changed, so
    // both objects evaluate them again here.
    lineMode_->refresh();
    groupMode_->refresh();
}

// Sets the starting values of a new group: taxed, no sale, and a hidden range of today plus 30
// days, so 1 March gives 31 March. Ticking the sale box replaces that range with the shorter one
// from SaleOnCheckClick.
void TStockControlForm::resetGroupEditor()
{
    GroupCodeEdit->clear();
    GroupDescEdit->clear();
    SaleOnCheck->setChecked(false);
    PercentEdit->setText(QStringLiteral("00"));
    SaleStartEdit->setDate(sys::today());
    SaleEndEdit->setDate(SaleStartEdit->date().addDays(30));
    TaxCheck->setChecked(true);
    showSaleControls(false);
}

// Copies the current grid row into the group boxes, or sets the starting values when no row is
// current. The percentage and dates are read just for a group whose GRPSALE is 1.
void TStockControlForm::showGroup()
{
    const int row = GroupGrid->currentRow();
    if (row < 0) {
        resetGroupEditor();
        return;
    }
    const auto value = [&](const char* field) { return GroupGrid->value(row, QLatin1String(field)); };
    GroupCodeEdit->setText(value("STKGRP").toString());
    GroupDescEdit->setText(value("GRPDESC").toString());
    const bool saleOn = value("GRPSALE").toInt() == 1;
    SaleOnCheck->setChecked(saleOn);
    if (saleOn) {
        PercentEdit->setText(sys::fixedText(value("GRPPERCENT").toDouble(), 2));
        SaleStartEdit->setDate(value("SALESTART").toDate());
        SaleEndEdit->setDate(value("SALEEND").toDate());
    }
    // The tax setting is kept in STKSUBGRP as text: NO means untaxed, and any other value, a blank
    // one included, counts as taxed.
    TaxCheck->setChecked(value("STKSUBGRP").toString().trimmed() != QLatin1String("NO"));
    showSaleControls(saleOn);
}

// Changes visibility alone. The values stay in the hidden boxes, and SaveGroupBtnClick passes them
// on together with the state of the sale box.
void TStockControlForm::showSaleControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{PercentLabel, PercentEdit, SaleStartLabel, SaleStartEdit,
                                                      SaleEndLabel, SaleEndEdit})
        w->setVisible(on);
}

void TStockControlForm::SaleOnCheckClick()
{
    // Starting a sale suggests one week from today, so 1 March gives 8 March. Clearing the tick
    // hides the dates without changing them.
    if (SaleOnCheck->isChecked()) {
        SaleStartEdit->setDate(sys::today());
        SaleEndEdit->setDate(sys::today().addDays(7));
    }
    showSaleControls(SaleOnCheck->isChecked());
}

void TStockControlForm::setMode(Mode mode)
{
    // Taken before mode_ changes: a return to browsing has to go to the object that was being
    // edited, the groups' after a group and the line's otherwise.
    const bool wasGroup = mode_ == Mode::AddingGroup || mode_ == Mode::EditingGroup;
    mode_ = mode;
    switch (mode) {
    case Mode::AddingLine: lineMode_->setMode(ui::RecordMode::Add); break;
    case Mode::EditingLine: lineMode_->setMode(ui::RecordMode::Edit); break;
    case Mode::AddingGroup: groupMode_->setMode(ui::RecordMode::Add); break;
    case Mode::EditingGroup: groupMode_->setMode(ui::RecordMode::Edit); break;
    case Mode::Browsing:
        // The record just saved or cancelled takes the focus back.
        (wasGroup ? groupMode_ : lineMode_)->setMode(ui::RecordMode::Browse);
        break;
    }
}

// Runs whenever either RecordMode reports a change, and sets what is visible from the state of
// both. The title matters while the panel is shown; in browsing it is hidden, so the wording
// chosen then is not seen.
void TStockControlForm::showPanels()
{
    if (!lineMode_ || !groupMode_)
        return;
    // A new line has no groups yet; the group boxes show only while a group is changed.
    const bool addingLine = lineMode_->adding();
    GroupGrid->setVisible(!addingLine);
    GroupNavigator->setVisible(!addingLine);
    GroupPanel->setVisible(groupMode_->changing());
    GroupPanel->setTitle(groupMode_->editing() ? QStringLiteral("Editing group.") : QStringLiteral("Adding new group."));
}

// Moves lineIndex_, which counts from 0, and shows the line reached. Steps of -2 and 2 go to the
// ends; others stop there, so -1 on the first line gives clamp(-1, 0, size - 1) = 0.
void TStockControlForm::moveLine(int step)
{
    // Besides having nothing to show, an empty list would give std::clamp an upper limit of -1,
    // below the lower one.
    if (lineCodes_.isEmpty())
        return;
    if (step == -2)
        lineIndex_ = 0;
    else if (step == 2)
        lineIndex_ = int(lineCodes_.size()) - 1;
    else
        lineIndex_ = std::clamp(lineIndex_ + step, 0, int(lineCodes_.size()) - 1);
    showLine();
}

// Leaves lineIndex_ alone, so cancelling returns to the line shown before. The mode is set first
// because the code box is open for typing just while a line is being added.
void TStockControlForm::NewBtnClick()
{
    setMode(Mode::AddingLine);
    LineCodeEdit->clear();
    LineDescEdit->clear();
    LineCodeEdit->setFocus();
}

void TStockControlForm::EditBtnClick()
{
    if (lineIndex_ < 0)
        return;
    setMode(Mode::EditingLine);
    LineDescEdit->setFocus();
}

void TStockControlForm::SaveBtnClick()
{
    if (!hasConnection())
        return;
    const bool adding = mode_ == Mode::AddingLine;
    // An edit takes the code from the list, not from the box, so the row that is written is the
    // one on show.
    const QString code = adding ? LineCodeEdit->text() : currentLine();
    switch (saveStockLine(connection(), iCoyCode, adding, code, LineDescEdit->text())) {
    case LineResult::CodeRequired:
        ui::showWarning(kLineCodeRequired);
        return;
    // A duplicate ends the edit: the typed values are dropped and the earlier line is shown. A
    // missing code or a failed save keeps the form in editing, so the user can try again.
    case LineResult::Duplicate:
        ui::refuse(kDuplicateLine);
        setMode(Mode::Browsing);
        showLine();
        return;
    case LineResult::Failed:
        ui::showError(kLineNotSaved);
        return;
    case LineResult::Saved:
        break;
    }
    // The list is searched for the trimmed code, so one typed with a trailing space is looked for
    // without it. That makes the saved line current before showLine runs.
    readLines(code.trimmed());
    setMode(Mode::Browsing);
    showLine();
}

// lineIndex_ did not change during the edit, so showLine puts back the stored code and
// description, also after an abandoned new line.
void TStockControlForm::CancelBtnClick()
{
    setMode(Mode::Browsing);
    showLine();
}

void TStockControlForm::DeleteBtnClick()
{
    const QString code = currentLine();
    if (!hasConnection() || code.isEmpty())
        return;
    try {
        // A false result means the line still has groups; it is kept, and the display needs no
        // update.
        if (!deleteStockLine(connection(), iCoyCode, code)) {
            ui::showWarning(kLineHasGroups);
            return;
        }
        // With no code to keep, readLines holds the position: deleting B from A, B, C shows C at
        // index 1, and deleting C from the same list falls back to B.
        readLines(QString());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    showLine();
}

// The starting values are set after the switch to AddingGroup, when row changes in the grid no
// longer refill the boxes.
void TStockControlForm::NewGroupBtnClick()
{
    if (lineCodes_.isEmpty()) {
        ui::showWarning(kCreateLineFirst);
        return;
    }
    setMode(Mode::AddingGroup);
    resetGroupEditor();
    GroupCodeEdit->setFocus();
}

// The boxes already hold the current group, because showGroup filled them while browsing.
void TStockControlForm::EditGroupBtnClick()
{
    if (GroupGrid->currentRow() < 0)
        return;
    setMode(Mode::EditingGroup);
    GroupDescEdit->setFocus();
}

// Saves the group under the current line, then returns to browsing with that group selected. A
// failed save stays in editing with the typed values; a duplicate code drops them and shows the
// grid's current group again.
void TStockControlForm::SaveGroupBtnClick()
{
    if (!hasConnection())
        return;
    const bool adding = mode_ == Mode::AddingGroup;
    GroupEntries entries;
    // An edit uses the code of the current grid row, which therefore has to stay the same until
    // the save is done.
    entries.code = adding ? GroupCodeEdit->text() : currentGroup();
    entries.desc = GroupDescEdit->text();
    entries.taxed = TaxCheck->isChecked();
    entries.saleOn = SaleOnCheck->isChecked();
    entries.percent = PercentEdit->text();
    entries.saleStart = SaleStartEdit->date();
    entries.saleEnd = SaleEndEdit->date();
    // Keeps the row-change handler quiet while saveStockGroup runs, in case the grid reports a
    // change during the write.
    writingGroup_ = true;
    const GroupResult result = saveStockGroup(connection(), iCoyCode, currentLine(), adding, entries);
    writingGroup_ = false;
    switch (result) {
    case GroupResult::Duplicate:
        ui::showWarning(kDuplicateGroup);
        setMode(Mode::Browsing);
        showGroup();
        return;
    case GroupResult::Failed:
        ui::showError(kGroupNotSaved);
        return;
    case GroupResult::Saved:
        break;
    }
    const QString code = entries.code.trimmed();
    setMode(Mode::Browsing);
    showLine();
    // showLine has just read the groups again, so the saved one is found by its code. If no row
    // matches, the row showLine left current stays.
    for (int row = 0; row < GroupGrid->rowCount(); ++row)
        if (GroupGrid->value(row, QStringLiteral("STKGRP")).toString() == code) {
            moveToGroup(row);
            break;
        }
}

// The typed values are replaced from the grid row, without reading the database.
void TStockControlForm::CancelGroupBtnClick()
{
    setMode(Mode::Browsing);
    showGroup();
}

void TStockControlForm::DeleteGroupBtnClick()
{
    if (!hasConnection())
        return;
    const QString code = currentGroup();
    // Tested by row and not by code; with no row currentGroup has given an empty string, which is
    // not used.
    if (GroupGrid->currentRow() < 0) {
        ui::showWarning(kNoGroupToDelete);
        return;
    }
    try {
        // A false result means the group is in use; the message is shown and the grid stays as it
        // is.
        if (!deleteStockGroup(connection(), iCoyCode, currentLine(), code)) {
            ui::showWarning(kGroupInUse);
            return;
        }
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    showLine();
}

void TStockControlForm::ExitBtnClick()
{
    close();
}

} // namespace stock
