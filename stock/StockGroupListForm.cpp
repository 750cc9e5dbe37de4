// The stock group pick list.
#include "stock/StockGroupListForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "stock/StockControlForm.h"
#include "stock/StockFormParts.h"
#include "stock/StockLines.h"

namespace stock {

// Steps through a company's stock lines, lists the groups of the current line and hands back the
// code of the group picked in sCodeHolder. The read-only line code box drives the screen:
// FormActivate and moveLine set its text, and its change signal runs LineCodeEditChange, which
// looks the code up in lineCodes_ and refills the grid. Where the text may stay the same, the
// handler is called directly. lineCodes_ and lineDescs_ share one index and are replaced together.
TStockGroupListForm::TStockGroupListForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("StockGroupListForm"))
{
    setWindowTitle(QStringLiteral("Select/View stock groups of :  "));
    auto* lineBox = new QGroupBox(QStringLiteral(" Current Stock Line "));
    LineCodeEdit = new QLineEdit;
    LineCodeEdit->setReadOnly(true);
    LineCodeEdit->setMaxLength(20);
    LineDescEdit = new QLineEdit;
    LineDescEdit->setReadOnly(true);
    auto* lineLayout = new QHBoxLayout(lineBox);
    lineLayout->addWidget(LineCodeEdit);
    lineLayout->addWidget(LineDescEdit, 1);
    lineLayout->addWidget(new ui::RecordNavigator(lineBox, ui::RecordNavigator::Step([this](int step) { moveLine(step); })));
    connect(LineCodeEdit, &QLineEdit::textChanged, this, [this] { LineCodeEditChange(); });

    DBGrid1 = new ui::DataGrid;
    DBGrid1->setColumns({{QStringLiteral("STKGRP"), QStringLiteral("Group Code"), 110},
                         {QStringLiteral("GRPDESC"), QStringLiteral("Description"), 320, 260}});
    DBGrid1->setTitleClicked([](int) {});
    const ListFoot foot = layOutPickList(this, lineBox, DBGrid1, [this] { BitBtn2Click(); }, [this] { NewBtnClick(); },
                                         [this] { ExitBtnClick(); });
    ExitBtn = foot.exit;
    BitBtn2 = foot.select;
    NewBtn = foot.add;
    resize(580, 440);
}

TStockGroupListForm::~TStockGroupListForm() = default;

void TStockGroupListForm::readLines()
{
    // Read into a local first: if the read throws, the two member lists still hold their old,
    // matching contents.
    CompanyLines lines = companyLines(connection(), iCoyCode);
    lineCodes_ = std::move(lines.codes);
    lineDescs_ = std::move(lines.descs);
}

void TStockGroupListForm::FormActivate()
{
    try {
        connection();
        setBackgroundColour(ui::WheatColour);
        const QString business =
            company::companySettings(connection(), iCoyCode).name;
        setWindowTitle(QStringLiteral("Select/View stock groups of :  ") + business);
        readLines();
        // The opener's line wins if it is not blank; otherwise the first line in code order, or
        // nothing when the company has no lines.
        const QString start = !sLineCode.trimmed().isEmpty() ? sLineCode.trimmed()
                                                             : (lineCodes_.isEmpty() ? QString() : lineCodes_.first());
        // QLineEdit sends no textChanged when the text is already the same, as on opening again at
        // the same line. FormClose has dropped the rows by then, so the grid has to be filled by a
        // direct call.
        if (LineCodeEdit->text() == start)
            LineCodeEditChange();
        else
            LineCodeEdit->setText(start);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TStockGroupListForm::FormClose()
{
    // The grid, the query and the connection are released in this order because each one uses the
    // next.
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

void TStockGroupListForm::LineCodeEditChange()
{
    const QString code = LineCodeEdit->text().trimmed();
    const int index = int(lineCodes_.indexOf(code));
    // For an unknown code the grid is emptied, but lineIndex_ keeps the last line found, so
    // moveLine goes on from there.
    if (index < 0) {
        LineDescEdit->setText(kGroupLineNotFound);
        listGroups(QString());
        return;
    }
    lineIndex_ = index;
    LineDescEdit->setText(lineDescs_.at(index));
    listGroups(code);
}

void TStockGroupListForm::listGroups(const QString& lineCode)
{
    // Guards against connection() being asked for while the form has none; the grid then stays as
    // it is.
    if (!hasConnection())
        return;
    showLineGroups(DBGrid1, rows_, connection(), iCoyCode, lineCode);
}

void TStockGroupListForm::moveLine(int step)
{
    if (lineCodes_.isEmpty())
        return;
    // Before a line has been found the index is -1 and counts as 0, so "next" goes to index 1.
    // Ordinary steps are clamped: with 5 lines, next from index 4 gives 5 and is held at 4.
    int index = lineIndex_ < 0 ? 0 : lineIndex_;
    if (step == -2)
        index = 0;
    else if (step == 2)
        index = int(lineCodes_.size()) - 1;
    else
        index = std::clamp(index + step, 0, int(lineCodes_.size()) - 1);
    // lineIndex_ is not set here; the text change does it through LineCodeEditChange. At either
    // end the text stays the same, so nothing is read again.
    LineCodeEdit->setText(lineCodes_.at(index));
}

void TStockGroupListForm::BitBtn2Click()
{
    const int row = DBGrid1->currentRow();
    if (row < 0)
        return;
    // Copied out of the grid before accept(), since FormClose drops the rows.
    sCodeHolder = DBGrid1->value(row, QStringLiteral("STKGRP")).toString();
    accept();
}

void TStockGroupListForm::ExitBtnClick()
{
    reject();
}

void TStockGroupListForm::NewBtnClick()
{
    {
        // The inner block destroys the maintenance form before the lines are read again.
        TStockControlForm maintenance(this);
        maintenance.iCoyCode = iCoyCode;
        ui::showModal(maintenance);
    }
    try {
        // Lines and groups may have changed in the meantime while the code box kept its text, so
        // the handler is called directly. If the current line was deleted or its code changed, it
        // shows kGroupLineNotFound over an empty grid.
        readLines();
        LineCodeEditChange();
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

} // namespace stock
