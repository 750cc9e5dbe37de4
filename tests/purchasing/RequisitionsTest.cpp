// Requisitions driven as the staff drive them: numbered from the stock-order counter between
// orders, lines drawing stock on hand down and giving it back, the draw-down tick of a saved
// requisition, the pick list's search, the printed requisition and the report, and the stock
// hub's button. With PAYABLES_SCREENSHOTS set to a folder, the screen's picture is written there.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <vector>

#include "platform/db/RowById.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateRange.h"
#include "purchasing/Requisition.h"
#include "purchasing/RequisitionForm.h"
#include "purchasing/RequisitionListForm.h"
#include "purchasing/RequisitionReport.h"
#include "purchasing/Requisitions.h"
#include "purchasing/RequisitionsDiaForm.h"
#include "stock/MaterialsForm.h"
#include "support/TestFolders.h"
#include "tests/purchasing/StockOrdersFixture.h"

namespace purchasing_tests {
namespace {

using purchasing::TRequisitionForm;

// Adds one item, TAPE with 10 on hand, to the stock order fixture, so that the stock sums below
// are easy to follow. PUMP starts with 3 on hand and ROPE with 0.
class RequisitionsTest : public StockOrdersTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, because addItem needs the database it prepares.
        StockOrdersTest::SetUp();
        addItem("TAPE", "ACME", "Rigging tape", 1.00, 2.00, 10, 0);
    }
    std::unique_ptr<TRequisitionForm> openScreen()
    {
        auto f = std::make_unique<TRequisitionForm>();
        f->iCoyCode = 1;
        f->runShow();
        return f;
    }
    // "Add F2", the boxes typed, "Save F4": the new requisition's number.
    QString addRequisition(TRequisitionForm& f, const QString& who, bool drawDown)
    {
        f.AddBtn->click();
        // The number is already in the box once Add is clicked, before anything is saved.
        const QString number = f.ReqNoEdit->text();
        f.WhoForEdit->setText(who);
        f.ReasonEdit->setText("Workshop use");
        f.DrawDownCheck->setChecked(drawDown);
        f.SaveBtn->click();
        // Being back in browsing is the sign that the save went through. A failure is reported
        // here, but the number is still returned.
        EXPECT_TRUE(f.bBrowsing);
        return number;
    }
    // The line entry must already be open, through AddLineBtn or EditLineBtn. The result is not
    // checked here, because one caller expects the save to fail.
    void typeLine(TRequisitionForm& f, const QString& code, const QString& quantity)
    {
        f.StockCodeEdit->setText(code);
        f.QuantityEdit->setText(quantity);
        f.SaveLineBtn->click();
    }
    // Does nothing unless PAYABLES_SCREENSHOTS is set, so a normal run writes no pictures.
    void screenshot(QWidget& w, const QString& name)
    {
        const QString shots = qEnvironmentVariable("PAYABLES_SCREENSHOTS");
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        w.grab().save(QDir(shots).filePath(name));
    }
};

// The counter starts at 41. The cancelled Add uses 42, the saved requisition 43 and the order
// after it 44, so requisitions and orders never share a number in this sequence.
TEST_F(RequisitionsTest, NumberedFromTheStockOrderCounterWithTheNumberLostToCancel)
{
    auto f = openScreen();
    EXPECT_EQ(f->windowTitle(), "Maintaining requisitions for :  Harbour Marine");
    EXPECT_FALSE(f->AddLineBtn->isEnabled()) << "no line is offered while the company has no requisition";
    f->AddBtn->click();
    EXPECT_EQ(f->ReqNoEdit->text(), "REQ-42");
    // The lines are hidden while a requisition is being added, as it has no stored row for them to
    // belong to yet.
    EXPECT_FALSE(f->LinesGrid->isVisible());
    f->CancelBtn->click();
    EXPECT_EQ(count("CBREQUISITION"), 0);
    EXPECT_EQ(addRequisition(*f, "Sam Smith", false), "REQ-43") << "the number taken by the cancelled Add stays used";
    // REQNOCOY is the number with the company's code after it.
    EXPECT_EQ(text("SELECT REQNOCOY FROM CBREQUISITION WHERE REQNO = 'REQ-43'"), "REQ-43-1");
    EXPECT_EQ(purchasing::takeStockOrderNo(*connection, 1), "44") << "an order takes the number after it";
    EXPECT_TRUE(f->AddLineBtn->isEnabled());

    // A line can never be stored without its requisition.
    const auto orphan = purchasing::saveRequisitionLine(*connection, 1, "REQ-99", 0, {"PUMP", sys::Quantity::whole(1)});
    EXPECT_EQ(orphan.result, purchasing::RequisitionLineResult::RequisitionMissing);
    EXPECT_EQ(count("CBREQDET"), 0);

    // Edit with nothing shown, and a saved requisition's boxes changed.
    f->EditBtn->click();
    f->ReasonEdit->setText("Boat show");
    f->SaveBtn->click();
    // The edit changed the row of REQ-43 and took no new number.
    EXPECT_EQ(text("SELECT REASON FROM CBREQUISITION WHERE REQNO = 'REQ-43'"), "Boat show");
}

TEST_F(RequisitionsTest, DrawDownTakesAndGivesBackStockOnHand)
{
    auto f = openScreen();
    const QString number = addRequisition(*f, "Sam Smith", true);
    // 10 -> 7 -> 5 -> 10: a new line, the line edited, the line deleted.
    f->AddLineBtn->click();
    EXPECT_EQ(f->LinePanel->title(), "Adding to requisition.");
    // 3 are drawn from the 10 on hand, which leaves 7. The panel then hides itself, and that is
    // how the tests tell a saved line from a refused one.
    typeLine(*f, "TAPE", "3");
    EXPECT_EQ(onHand("TAPE"), 7);
    EXPECT_TRUE(f->LinePanel->isHidden());
    ASSERT_EQ(f->lineCount(), 1);
    EXPECT_EQ(f->LinesGrid->value(0, "MATDESC").toString(), "Rigging tape");
    f->EditLineBtn->click();
    EXPECT_EQ(f->LinePanel->title(), "Editing requisition item.");
    // While a line is edited the form keeps the quantity it was saved with. Going from 3 to 5
    // moves only the difference, from 7 on hand to 5.
    EXPECT_EQ(f->dOldAmt, sys::Quantity::whole(3));
    f->QuantityEdit->setText("5");
    f->SaveLineBtn->click();
    EXPECT_EQ(onHand("TAPE"), 5);
    // Deleting gives back the 5 now on the line and not the 3 first typed: 5 + 5 = 10.
    f->DeleteLineBtn->click();
    EXPECT_EQ(onHand("TAPE"), 10);
    EXPECT_EQ(count("CBREQDET"), 0);

    // A line moved from one item to another: the first gets its 5 back, the second gives 3,
    // and stock on hand may go below nothing.
    f->AddLineBtn->click();
    typeLine(*f, "TAPE", "5");
    EXPECT_EQ(onHand("TAPE"), 5);
    f->EditLineBtn->click();
    // Both the item and the quantity change in one save. TAPE gets back its 5 and stands at 10
    // again, while PUMP gives 4 from its 3 and ends at -1.
    f->StockCodeEdit->setText("PUMP");
    f->QuantityEdit->setText("4");
    f->SaveLineBtn->click();
    EXPECT_EQ(onHand("TAPE"), 10);
    EXPECT_EQ(onHand("PUMP"), -1);

    // A quantity that is no number, and a code that names no item, save nothing.
    dialogs.clear();
    f->AddLineBtn->click();
    // The item is looked up as its code is typed, and an unknown code disables the save button.
    f->StockCodeEdit->setText("NOPE");
    EXPECT_EQ(f->DescLabel->text(), "Could not find that stock item.");
    EXPECT_FALSE(f->SaveLineBtn->isEnabled());
    // A valid code comes first, so that the button works again and the refusal can only be about
    // the quantity.
    f->StockCodeEdit->setText("TAPE");
    f->QuantityEdit->setText("three");
    f->SaveLineBtn->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Save did not succeed.  Try again."});
    EXPECT_FALSE(f->LinePanel->isHidden()) << "the line entry stays";
    f->CancelLineBtn->click();
    // The one line left is PUMP's, as neither attempt stored anything.
    EXPECT_EQ(count("CBREQDET"), 1);

    // The requisition deleted: its lines give their stock back, all in one go.
    f->DeleteBtn->click();
    EXPECT_EQ(count("CBREQUISITION", "REQNO = ?", {number}), 0);
    EXPECT_EQ(count("CBREQDET"), 0);
    EXPECT_EQ(onHand("PUMP"), 3);
    EXPECT_FALSE(f->AddLineBtn->isEnabled());
}

TEST_F(RequisitionsTest, TheDrawDownTickOfASavedRequisitionMovesItsLinesStock)
{
    auto f = openScreen();
    addRequisition(*f, "Sam Smith", false);
    f->AddLineBtn->click();
    typeLine(*f, "TAPE", "4");
    f->EditLineBtn->click();
    f->QuantityEdit->setText("6");
    f->SaveLineBtn->click();
    // Adding 4 and then changing it to 6 both leave the 10 alone, because the tick is off.
    EXPECT_EQ(onHand("TAPE"), 10) << "a requisition without draw-down moves no stock";

    // Ticked later, the lines are taken; unticked, given back; so a delete never makes stock up.
    f->EditBtn->click();
    f->DrawDownCheck->setChecked(true);
    f->SaveBtn->click();
    EXPECT_EQ(onHand("TAPE"), 4);
    f->EditBtn->click();
    f->DrawDownCheck->setChecked(false);
    f->SaveBtn->click();
    EXPECT_EQ(onHand("TAPE"), 10);
    f->EditBtn->click();
    f->DrawDownCheck->setChecked(true);
    f->SaveBtn->click();
    // Deleted while ticked, the line gives its 6 back, 4 to 10. If the tick had not drawn them
    // first, the delete would leave 16.
    f->DeleteBtn->click();
    EXPECT_EQ(onHand("TAPE"), 10);
}

TEST_F(RequisitionsTest, BrowsingShowsEachLineAndWarnsOfADiscontinuedItem)
{
    auto f = openScreen();
    const QString first = addRequisition(*f, "Sam Smith", false);
    f->AddLineBtn->click();
    // OLD is entered first so that it is the line on show when the screen is opened again.
    typeLine(*f, "OLD", "1");
    f->AddLineBtn->click();
    typeLine(*f, "ROPE", "2.5");
    const QString second = addRequisition(*f, "Kim Jones", false);

    // Clears what typing the lines may have logged, so that the warning checked below comes from
    // browsing.
    dialogs.clear();
    // A second form reads everything from the tables, so what it shows is what was stored and not
    // what the first form still holds.
    auto again = openScreen();
    EXPECT_EQ(again->ReqNoEdit->text(), first) << "the screen starts on the company's first requisition";
    EXPECT_EQ(again->WhoForEdit->text(), "Sam Smith");
    EXPECT_EQ(again->StockCodeEdit->text(), "OLD");
    // The warning comes just from showing the line: nothing has been clicked on this screen yet.
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "This item has been discontinued!"}));
    again->moveToLine(1);
    EXPECT_EQ(again->StockCodeEdit->text(), "ROPE");
    EXPECT_EQ(again->QuantityEdit->text(), "2.50");
    EXPECT_EQ(again->DescLabel->text(), "Mooring rope 12mm");
    // The step is relative, one requisition on. The second one has no lines, and the list must be
    // empty rather than keep those of the first.
    again->moveRequisition(1);
    EXPECT_EQ(again->ReqNoEdit->text(), second);
    EXPECT_EQ(again->lineCount(), 0);
    screenshot(*again, "requisition.png");
}

TEST_F(RequisitionsTest, ThePickListSearchesWhoTookTheStock)
{
    // The numbers run against the dates, REQ-7 being the oldest, so a list in date order cannot be
    // mistaken for one in number order.
    for (const auto& [number, who, day] : {std::tuple{"REQ-5", "Sam Smith", QDate(2028, 2, 29)},
                                           std::tuple{"REQ-6", "BLACKSMITH", QDate(2028, 1, 31)},
                                           std::tuple{"REQ-7", "Kim Jones", QDate(2027, 12, 31)}})
        insert("CBREQUISITION", {{"COYCODE", 1}, {"REQNO", number}, {"REQNOCOY", QString(number) + "-1"},
                                 {"WHOFOR", who}, {"REQDATE", day}});
    // Another company's requisition, whose name also matches the search below; it must stay out of
    // every list.
    insert("CBREQUISITION", {{"COYCODE", 2}, {"REQNO", "REQ-8"}, {"REQNOCOY", "REQ-8-2"}, {"WHOFOR", "Ann Smith"}});
    purchasing::TRequisitionListForm list;
    list.iCoyCode = 1;
    list.runShow();
    EXPECT_EQ(list.windowTitle(), "View/select stock order for : Harbour Marine");
    // Reads the rows afresh at each call, so it can be used again after each change of the search.
    const auto codes = [&] {
        QStringList shown;
        for (int row = 0; row < list.rowCount(); ++row)
            shown << list.codeAt(row);
        return shown;
    };
    EXPECT_EQ(codes(), (QStringList{"REQ-7", "REQ-6", "REQ-5"})) << "by date";
    // The spaces around the text are ignored, the case does not matter, and a match may be inside
    // a word, so BLACKSMITH is found. The results come in number order, where date order would put
    // REQ-6 first.
    list.SearchEdit->setText(" smi ");
    EXPECT_EQ(codes(), (QStringList{"REQ-5", "REQ-6"}));
    list.SearchEdit->clear();
    EXPECT_EQ(codes().size(), 3);
    // With the search cleared the list is by date again, and row 1, counted from 0, is REQ-6.
    list.moveTo(1);
    list.SelectButton->click();
    EXPECT_TRUE(list.bSelected);
    EXPECT_EQ(list.CodeHolder, "REQ-6");

    // "%" and "_" are looked for as typed, as in every other search: never as wildcards.
    insert("CBREQUISITION", {{"COYCODE", 1}, {"REQNO", "REQ-9"}, {"REQNOCOY", "REQ-9-1"},
                             {"WHOFOR", "Workshop_2 100%"}, {"REQDATE", QDate(2028, 2, 1)}});
    // In a LIKE pattern a bare "%" would match every name and "_" every name with at least one
    // character. Only REQ-9 has these characters in its name, so any other row in the list means
    // that the typed text acted as a pattern.
    for (const QString typed : {"%", "_", "0%"}) {
        list.SearchEdit->setText(typed);
        EXPECT_EQ(codes(), QStringList{"REQ-9"}) << typed.toStdString();
    }
}

TEST_F(RequisitionsTest, ThePrintedRequisitionAndTheReportBetweenTwoDates)
{
    auto f = openScreen();
    const QString number = addRequisition(*f, "Sam Smith", true);
    f->AddLineBtn->click();
    typeLine(*f, "PUMP", "2");
    addRequisition(*f, "Kim Jones", false);  // no lines: the report leaves it out of its check

    // The printed form needs both the company and the requisition's number before build is called.
    purchasing::TRequisition print(*connection);
    print.iCoyCode = 1;
    print.sReqNum = number;
    const QString pdf = QDir(folder).filePath("requisition.pdf");
    report::exportPdf(print.build(), pdf);
    const QString page = testing_support::pdfText(pdf);
    // The row of 44 underscores is the line to sign on.
    for (const QString& expected : {QString("Stock Requisitions Harbour Marine"), QString("29 February 2024"), number,
                                    QString("Sam Smith"), QString("Signature :"), QString(44, '_'),
                                    QString("Bilge pump 12V"), QString("2.00")})
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n" << page.toStdString();

    // "Print" previews it once; a second "Print" is refused while the preview is open.
    f->moveRequisition(-2);
    f->PrintBtnClick();
    ASSERT_TRUE(report::Preview::isOpen("Requisition"));
    dialogs.clear();
    // The preview from the first call is still open, so this one only beeps twice and tells the
    // user.
    f->PrintBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>", "The preview is already active.  Reselect it."}));
    // Closed by its title, as the preview is a window apart from the form, so that it does not
    // stay open for later tests.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Requisition")
            w->close();
    QCoreApplication::processEvents();

    purchasing::TRequisitionsDiaForm dialog;
    dialog.iCoyCode = 1;
    dialog.runShow();
    EXPECT_EQ(dialog.windowTitle(), "Requisitions report for : Harbour Marine");
    // The range offered is the 30 days that end on 29 February 2024, the date printed on the
    // requisition above.
    EXPECT_EQ(dialog.Dates->from().toString(Qt::ISODate), "2024-01-30");
    EXPECT_EQ(dialog.Dates->to().toString(Qt::ISODate), "2024-02-29");
    const QString reportPdf = QDir(folder).filePath("requisitions.pdf");
    report::exportPdf(dialog.build(), reportPdf);
    const QString listed = testing_support::pdfText(reportPdf);
    // Kim Jones is listed although that requisition has no lines: one requisition with lines is
    // enough for the whole range to be reported.
    for (const char* expected : {"Stock Requisition", "Requisitions between", "Sam Smith", "Kim Jones", "PUMP", "2.00"})
        EXPECT_TRUE(listed.contains(QLatin1String(expected))) << expected << "\n" << listed.toStdString();
    if (!qEnvironmentVariable("PAYABLES_SCREENSHOTS").isEmpty())
        QFile::copy(reportPdf, QDir(qEnvironmentVariable("PAYABLES_SCREENSHOTS")).filePath("requisitions.pdf"));

    // A range holding only requisitions without lines has nothing to report.
    connection->exec("DELETE FROM CBREQDET");
    dialogs.clear();
    dialog.PreviewBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "No requisitions between those dates."}));
    EXPECT_FALSE(report::Preview::isOpen("Requisitions"));
}

TEST_F(RequisitionsTest, AWriteThatFailsPartWayChangesNothing)
{
    using namespace purchasing;
    // The functions are called without the screen, so that their exceptions reach the test.
    const QString req = takeRequisitionNo(*connection, 1);
    // The last argument is true for a new requisition; the draw-down case below passes false to
    // change the stored one.
    ASSERT_EQ(saveRequisition(*connection, 1, req, {"Sam Smith", "Workshop use", QDate(2028, 2, 29), true}, true),
              RequisitionSave::Saved);
    // The ids are kept so that a case can act on one given line. The starting point for every case
    // is TAPE 10 - 3 = 7 and PUMP 3 - 1 = 2.
    const qint64 tape = saveRequisitionLine(*connection, 1, req, 0, {"TAPE", sys::Quantity::whole(3)}).id;
    const qint64 pump = saveRequisitionLine(*connection, 1, req, 0, {"PUMP", sys::Quantity::whole(1)}).id;
    ASSERT_EQ(onHand("TAPE"), 7);
    ASSERT_EQ(onHand("PUMP"), 2);

    // Each write meets a table that refuses it after its first rows are written: the
    // requisition, its lines and the stock on hand stay as they were.
    struct Case {
        const char* what;
        const char* table;
        const char* op;
        const char* when;
        std::function<void()> write;
    };
    // The conditions choose how far a write gets before it fails. When TAPE's line is moved to
    // ROPE, stock may go back to TAPE and the failure comes at ROPE; when draw-down is unticked,
    // only PUMP's stock is refused. An undo that covered just the last step would show up in the
    // counts.
    const std::vector<Case> cases{
        {"a new line whose item cannot be drawn down", "MATERIALS", "UPDATE", "",
         [&] { saveRequisitionLine(*connection, 1, req, 0, {"ROPE", sys::Quantity::whole(2)}); }},
        {"a line moved to an item that cannot be drawn down", "MATERIALS", "UPDATE", "NEW.MATCODE = 'ROPE'",
         [&] { saveRequisitionLine(*connection, 1, req, tape, {"ROPE", sys::Quantity::whole(4)}); }},
        {"a line deleted whose stock cannot go back", "MATERIALS", "UPDATE", "",
         [&] { deleteRequisitionLine(*connection, 1, req, pump); }},
        {"a line that cannot be deleted", "CBREQDET", "DELETE", "",
         [&] { deleteRequisitionLine(*connection, 1, req, pump); }},
        {"a requisition whose second line cannot be deleted", "CBREQDET", "DELETE", "OLD.MATCODE = 'PUMP'",
         [&] { deleteRequisition(*connection, 1, req); }},
        {"a requisition that cannot be deleted after its lines", "CBREQUISITION", "DELETE", "",
         [&] { deleteRequisition(*connection, 1, req); }},
        {"draw-down unticked while stock cannot go back", "MATERIALS", "UPDATE", "NEW.MATCODE = 'PUMP'",
         [&] { saveRequisition(*connection, 1, req, {"Sam Smith", "Workshop use", QDate(2028, 2, 29), false}, false); }},
    };
    // The cases share one requisition and are not set up again, so each relies on the one before
    // having changed nothing. A failure may therefore show again in the cases after it; the trace
    // names the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::failWrites(*connection, c.table, c.op, c.when);
        EXPECT_ANY_THROW(c.write());
        // Writes are allowed again before the next case, which may need this table to get as far
        // as its own failure.
        testing_support::allowWrites(*connection, c.table, c.op);
        EXPECT_EQ(count("CBREQUISITION"), 1);
        EXPECT_EQ(number("SELECT DRAWDOWN FROM CBREQUISITION"), 1);
        // The line is looked up by the id that its first save returned, so a line deleted and
        // written again under another id would be noticed.
        EXPECT_EQ(text("SELECT MATCODE FROM CBREQDET WHERE " + db::identity() + " = ?", {tape}), "TAPE");
        EXPECT_EQ(number("SELECT QUANTITY FROM CBREQDET WHERE " + db::identity() + " = ?", {tape}), 3);
        EXPECT_EQ(count("CBREQDET"), 2);
        EXPECT_EQ(onHand("TAPE"), 7);
        EXPECT_EQ(onHand("PUMP"), 2);
        EXPECT_EQ(onHand("ROPE"), 0);
    }
    // On the screen the staff are told, and the line stays theirs to save again.
    auto f = openScreen();
    ASSERT_EQ(f->ReqNoEdit->text(), req);
    f->AddLineBtn->click();
    // Only the save inside typeLine meets the failure. The log is cleared just before it, so the
    // beep and the message belong to that save.
    testing_support::failWrites(*connection, "MATERIALS", "UPDATE");
    dialogs.clear();
    typeLine(*f, "ROPE", "2");
    testing_support::allowWrites(*connection, "MATERIALS", "UPDATE");
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Save did not succeed.  Try again."}));
    EXPECT_FALSE(f->LinePanel->isHidden());
    EXPECT_EQ(count("CBREQDET"), 2);
    // Nothing is typed again: the entry kept ROPE and 2, and the same button now stores them. ROPE
    // goes from 0 to -2.
    f->SaveLineBtn->click();
    EXPECT_EQ(count("CBREQDET"), 3);
    EXPECT_EQ(onHand("ROPE"), -2);
    f->runClose();

    // Nothing is left locked or half-open: the delete goes through once the tables allow it.
    EXPECT_TRUE(deleteRequisition(*connection, 1, req));
    EXPECT_EQ(onHand("TAPE"), 10);
    EXPECT_EQ(onHand("PUMP"), 3);
    EXPECT_EQ(count("CBREQDET"), 0);
}

TEST_F(RequisitionsTest, OpenedFromTheStockHub)
{
    stock::TMaterialsForm hub;
    hub.iCoyCode = 1;
    hub.runShow();
    ASSERT_TRUE(hub.button("Requisitions")->isEnabled());
    // The hub is moved to PUMP first, so that the last check can tell whether the list lost its
    // place while the other screen was open.
    ASSERT_TRUE(hub.moveToItem("PUMP"));
    QString caption;
    // Registered before the click, because the hub's button opens the screen and waits for its
    // result. The caption is copied out, as the form is not at hand after the click.
    dialogs.onForm<TRequisitionForm>([&](TRequisitionForm& f) {
        f.runShow();
        caption = f.windowTitle();
        return int(QDialog::Rejected);
    });
    hub.button("Requisitions")->click();
    EXPECT_EQ(caption, "Maintaining requisitions for :  Harbour Marine");
    EXPECT_EQ(hub.currentItem()->matCode, "PUMP") << "the item list is held on its item";
}

} // namespace
} // namespace purchasing_tests
