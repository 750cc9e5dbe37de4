// The reprint dialog of saved GST returns.
#include "finreports/GSTRptForm.h"

#include <QHeaderView>
#include <QTableWidget>

#include "company/CompanySettings.h"
#include "finreports/GstPrint.h"
#include "platform/db/Error.h"
#include "platform/system/Display.h"
#include "platform/ui/Dialogs.h"

namespace finreports {

// Lists the company's saved GST returns in a grid and turns the chosen line into a printable
// document. resetChoices() loads returns_ and writes the grid in the same order, so a grid row
// number is also an index into returns_; selectedReturn() depends on that match. mayRun() and
// build() both go through selectedReturn(), but build() takes its result untested, so it must run
// only after mayRun() has said yes. The company's settings are read afresh for the list and again
// for the document.
TGSTRptForm::TGSTRptForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("GSTRptForm"),
                                .titlePrefix = QStringLiteral("G.S.T. Reprints for : "),
                                .helpContext = 770,
                                .previewCaption = GstReprintPreviewCaption,
                                .alreadyActiveText = QStringLiteral("The reprint preview is already active.  Reselect it."),
                                .stillActiveText = QStringLiteral("The reprint preview is still active.  Close it."),
                                .preview = {.zoom = report::PreviewOptions::Zoom::FitPage},
                                .previewText = QStringLiteral("&Reprint"),
                                .exitText = QStringLiteral("E&xit"),
                                .keepChoices = true})
{
    setActivation(ui::Activation::WindowReturn);
    setHelpFile(QStringLiteral("VXHelp40.chm"));
    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Beginning of period"), QStringLiteral("End of period")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    addGrowingRow(DBGrid1);
    // Printing goes through the reprint's preview.
    PrintBtn->hide();
    resize(320, 300);
}

void TGSTRptForm::resetChoices()
{
    try {
        const company::CompanySettings c = company::companySettings(connection(), iCoyCode);
        // The current basis, period and rate go along with the company code. The settings are read
        // inside the same try, so a failure of either read ends in the one message below.
        returns_ = savedGstReturns(connection(), iCoyCode, {c.gstBasis, c.gstPeriod, c.rate.toDouble()});
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        // Returns from an earlier load must not stay behind: with the list empty the grid gets no
        // rows, selectedReturn() finds nothing and mayRun() refuses.
        returns_.clear();
    }
    DBGrid1->setRowCount(int(returns_.size()));
    for (int i = 0; i < returns_.size(); ++i) {
        const QDate dates[] = {returns_[i].period.start, returns_[i].period.end};
        for (int column = 0; column < 2; ++column) {
            auto* item = new QTableWidgetItem(sys::shortDateText(dates[column]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setBackground(ui::MoneyGreenColour);
            DBGrid1->setItem(i, column, item);
        }
    }
    if (!returns_.isEmpty())
        selectReturn(0);
}

void TGSTRptForm::selectReturn(int index)
{
    // selectedReturn() reads the current row, not the highlight, so the current cell must be set
    // as well as the row selected.
    DBGrid1->setCurrentCell(index, 0);
    DBGrid1->selectRow(index);
}

std::optional<SavedGstReturn> TGSTRptForm::selectedReturn() const
{
    const int row = DBGrid1->currentRow();
    // The row is -1 while the grid has no current cell, as when no return was found.
    if (row < 0 || row >= returns_.size())
        return std::nullopt;
    return returns_.at(row);
}

bool TGSTRptForm::mayRun(Run)
{
    return selectedReturn().has_value();
}

report::Document TGSTRptForm::build()
{
    const SavedGstReturn chosen = *selectedReturn();
    const company::CompanySettings c = company::companySettings(connection(), iCoyCode);
    // Every saved return starting within the chosen period prints, as the return form does.
    const QList<SavedGstReturn> pages =
        savedGstReturnsStarting(connection(), iCoyCode, chosen.period, {c.gstBasis, c.gstPeriod, c.rate.toDouble()});
    // No due date is passed: with reprint set, drawReturn() works it out from the end of each
    // return's own period.
    return gstReturnPages(gstCompany(connection(), iCoyCode), pages, {.reprint = true});
}

} // namespace finreports
