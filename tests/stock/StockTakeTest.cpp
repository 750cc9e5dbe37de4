// The stock receipt at the counter and the stock take as the staff use them: receiving goods by
// code and bar code, making the count sheet, entering counts (0 included), posting and clearing
// it, with failed writes and a cancelled posting; and the audit and stock value reports.
#include <cmath>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "StockFixture.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "stock/MaterialsForm.h"
#include "stock/NewPriceBreaksForm.h"
#include "stock/NewStockItems.h"
#include "stock/StkTakeAuditForm.h"
#include "stock/StockTake.h"
#include "stock/StockTakeForm.h"
#include "stock/StockQuantities.h"
#include "stock/StockTakeReports.h"
#include "support/DataFixture.h"
#include "support/LongList.h"
#include "support/ReportFit.h"

using namespace stock;
using stock_tests::StockTest;

namespace {

void closePreviews()
{
    // Guarded: deleting one window may delete another (its child) in the list.
    QList<QPointer<QWidget>> previews;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<report::PreviewWindow*>(w))
            previews << w;
    for (const QPointer<QWidget>& preview : previews)
        delete preview.data();
}

} // namespace

// ---- Stock receipt

class StockReceipt : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addCompany(2, "Other Shop");
        addItem("ROPE", {{"NOITEMS", -4}, {"BARCODE", "9300675024228"}});
        addItem("SHACKLE", {{"NOITEMS", 3}});
        addItem("CLEAT", {{"NOITEMS", 0}});
        addItem("WASHER", {{"NOITEMS", 1}}, 2);
        hub = std::make_unique<TMaterialsForm>();
        hub->iCoyCode = coy;
        hub->runShow();
        receipt = std::make_unique<TNewStockItems>(hub.get());
        receipt->context = hub->satelliteContext(hub->currentCode());
        receipt->runShow();
    }
    void TearDown() override
    {
        receipt.reset();
        hub.reset();
    }
    static void press(QWidget* box, int key, const QString& text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &event);
    }
    // Types `code` into the code box as a scanner does, key by key, ending with Enter.
    void scan(const QString& code)
    {
        receipt->ItemCodeEdit->clear();
        for (const QChar c : code)
            press(receipt->ItemCodeEdit, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toUpper().unicode() - 'A'),
                  QString(c));
        press(receipt->ItemCodeEdit, Qt::Key_Return);
    }
    void receive(const QString& code, const QString& quantity)
    {
        scan(code);
        receipt->NewItemsEdit->setText(quantity);
        receipt->AcceptBtnClick();
    }
    std::unique_ptr<TMaterialsForm> hub;
    std::unique_ptr<TNewStockItems> receipt;
};

TEST_F(StockReceipt, RaisesOnHandByTheReceiptRule)
{
    struct Case {
        const char* code;
        const char* received;
        double onHand;
    };
    const Case cases[] = {
        {"ROPE", "10", 10},     // -4 on hand starts again from what came in
        {"SHACKLE", "10", 13},  // 3 on hand adds
        {"CLEAT", "10", 10},
        {"SHACKLE", "-1", 12},  // a negative receipt follows the same rule
    };
    for (const Case& c : cases) {
        receive(c.code, c.received);
        EXPECT_EQ(itemField(c.code, "NOITEMS").toDouble(), c.onHand) << c.code << " " << c.received;
        // Ready for the next item: code empty, nothing chosen, "0.00".
        EXPECT_EQ(receipt->ItemCodeEdit->text(), "");
        EXPECT_EQ(receipt->NewItemsEdit->text(), "0.00");
        EXPECT_FALSE(receipt->AcceptBtn->isEnabled());
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(StockReceipt, ChoosesByCodeOrBarCodeWithinTheCompany)
{
    scan("9300675024228");
    EXPECT_TRUE(receipt->itemChosen());
    EXPECT_EQ(receipt->DescLabel->text(), "Item ROPE");
    EXPECT_EQ(hub->currentCode(), "ROPE");
    scan("shackle");
    EXPECT_EQ(hub->currentCode(), "SHACKLE");

    scan("WASHER");  // company 2's item
    EXPECT_EQ(receipt->DescLabel->text(), kItemNotFound);
    EXPECT_FALSE(receipt->AcceptBtn->isEnabled());
    receipt->NewItemsEdit->setText("5");
    receipt->AcceptBtnClick();
    EXPECT_EQ(itemField("WASHER", "NOITEMS", 2).toDouble(), 1);
    EXPECT_EQ(itemField("SHACKLE", "NOITEMS").toDouble(), 3);

    // A receipt of 0 writes nothing and keeps the item chosen.
    scan("SHACKLE");
    receipt->NewItemsEdit->setText("0");
    receipt->AcceptBtnClick();
    EXPECT_TRUE(receipt->itemChosen());
    EXPECT_EQ(itemField("SHACKLE", "NOITEMS").toDouble(), 3);
}

// A scanned bar code whose first digits are another item's code: nothing is chosen while the
// digits come in, and Enter books the item of the whole code.
TEST_F(StockReceipt, AScannedCodeIsLookedUpWhenItEnds)
{
    addItem("9300", {{"NOITEMS", 2}});
    hub->requery();
    const QString barCode = "9300675024228";
    for (int n = 1; n <= barCode.size(); ++n) {
        press(receipt->ItemCodeEdit, Qt::Key_0 + barCode.at(n - 1).digitValue(), barCode.mid(n - 1, 1));
        EXPECT_FALSE(receipt->itemChosen()) << n;
    }
    EXPECT_EQ(receipt->ItemCodeEdit->text(), barCode);
    EXPECT_TRUE(receipt->DescLabel->text().isEmpty());
    press(receipt->ItemCodeEdit, Qt::Key_Return);
    EXPECT_TRUE(receipt->itemChosen());
    EXPECT_EQ(hub->currentCode(), "ROPE");
    EXPECT_EQ(receipt->NewItemsEdit->text(), "0.00");
    receipt->NewItemsEdit->setText("6");
    press(receipt->NewItemsEdit, Qt::Key_Return);  // Enter accepts
    EXPECT_EQ(itemField("ROPE", "NOITEMS").toDouble(), 6);
    EXPECT_EQ(itemField("9300", "NOITEMS").toDouble(), 2);

    // Typing over a chosen code chooses nothing until it is looked up again.
    scan("SHACKLE");
    press(receipt->ItemCodeEdit, Qt::Key_Backspace);
    EXPECT_FALSE(receipt->itemChosen());
    EXPECT_TRUE(receipt->DescLabel->text().isEmpty());
}

// The receipt and the stock take find the company's item by its code, whatever its link key
// holds: an item whose link key is not in the usual form is still booked and counted.
TEST_F(StockReceipt, AnItemWhoseLinkKeyIsNotInTheUsualFormIsStillFound)
{
    connection->exec("UPDATE MATERIALS SET MATCODECOY = 'SHACKLE - 1' WHERE COYCODE = 1 AND MATCODE = 'SHACKLE'");
    receive("SHACKLE", "2");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(itemField("SHACKLE", "NOITEMS").toDouble(), 5);

    ASSERT_EQ(createStockTakeSheet(*connection, coy, {}), SheetResult::Created);
    connection->exec("UPDATE STKTAKE SET STKAMOUNT = 9 WHERE MATCODE = 'SHACKLE'");
    EXPECT_EQ(postStockTake(*connection, coy), PostResult::Posted);
    EXPECT_EQ(itemField("SHACKLE", "NOITEMS").toDouble(), 9);
}

TEST_F(StockReceipt, AFailedOrInvalidReceiptSaysSoAndKeepsTheScreen)
{
    scan("SHACKLE");
    receipt->NewItemsEdit->setText("-");
    receipt->AcceptBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({invalidNumberText("-")}));
    // A receipt of infinity was stored.
    for (const char* bad : {"inf", "1e400", "nan"}) {
        dialogs.clear();
        receipt->NewItemsEdit->setText(bad);
        receipt->AcceptBtnClick();
        EXPECT_EQ(dialogs.texts(), QStringList({invalidNumberText(bad)})) << bad;
    }
    try {
        receiveStock(*connection, coy, "SHACKLE", HUGE_VAL);
        ADD_FAILURE() << "a receipt of infinity was taken";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::BadValue);
    }
    EXPECT_EQ(itemField("SHACKLE", "NOITEMS").toDouble(), 3);
    dialogs.clear();

    failWrites("MATERIALS", "UPDATE");
    receipt->NewItemsEdit->setText("6");
    receipt->AcceptBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kReceiptNotSaved}));
    EXPECT_EQ(receipt->ItemCodeEdit->text(), "SHACKLE");
    EXPECT_EQ(receipt->NewItemsEdit->text(), "6");
    EXPECT_EQ(itemField("SHACKLE", "NOITEMS").toDouble(), 3);
}

// ---- Stock take

class StockTake : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addCompany(2, "Other Shop");
        addLine("DECK", "Deck gear");
        addLine("KITS", "Kits");
        addItem("ANCHOR", {{"NOITEMS", 7}, {"STKLINE", "DECK"}, {"BARCODE", "9300675024228"}, {"MATBUY", 11.5}});
        addItem("CHAIN", {{"NOITEMS", 5}, {"STKLINE", "DECK"}});
        addItem("ROPE", {{"NOITEMS", 3}, {"STKLINE", "DECK"}});
        addItem("SERVICE", {{"NOITEMS", 0}, {"NONSTOCK", 1}, {"STKLINE", "DECK"}});
        addItem("MOORKIT", {{"NOITEMS", 1}, {"STKLINE", "KITS"}, {"SUBGROUP", "PACKAGE"}});
        addItem("ANCHOR", {{"NOITEMS", 9}}, 2);
    }
    void TearDown() override
    {
        closePreviews();
        form.reset();
    }
    void openForm()
    {
        // The first handler registered answers every builder, so one reads the choice of the moment.
        dialogs.onForm<TStockTakeSelectionForm>([this](TStockTakeSelectionForm& builder) {
            builder.runShow();
            if (loadByLine_) {
                builder.ByLineRadio->setChecked(true);
                builder.ChoiceClick();
                builder.LineEdit->setText(loadLine_);
            }
            builder.CreateBtnClick();
            return int(QDialog::Rejected);
        });
        form = std::make_unique<TStockTakeForm>();
        form->iCoyCode = coy;
        form->runShow();
    }
    // The sheet builder as "Load from inventory" opens it, making a sheet of the choice.
    void load(bool byLine = false, const QString& line = {})
    {
        loadByLine_ = byLine;
        loadLine_ = line;
        form->LoadBtnClick();
    }
    void count(const QString& code, const QString& counted)
    {
        ASSERT_TRUE(form->moveToCode(code));
        form->EditBtnClick();
        form->CountEdit->setText(counted);
        form->SaveBtnClick();
    }
    QStringList sheetCodes(int coyCode = 1)
    {
        QStringList codes;
        db::Query q(*connection);
        q.add("SELECT MATCODE FROM STKTAKE WHERE COYCODE = :c ORDER BY MATCODE");
        q.bind("c", coyCode);
        for (q.open(); !q.eof(); q.next())
            codes << q.asString("MATCODE");
        return codes;
    }
    double counted(const QString& code)
    {
        return scalar("SELECT STKAMOUNT FROM STKTAKE WHERE COYCODE = 1 AND MATCODE = ?", {code}).toDouble();
    }
    std::unique_ptr<TStockTakeForm> form;
    bool loadByLine_ = false;
    QString loadLine_;
};

TEST_F(StockTake, ASheetIsMadeOnceFromStockItemsOnly)
{
    openForm();
    EXPECT_EQ(form->windowTitle(), "Carrying out stock take for:  Harbour Marine");
    form->EditBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({kNoCountsToEdit}));
    dialogs.clear();

    load();
    EXPECT_EQ(dialogs.texts(), QStringList({kSheetCreated}));
    // Non-stock items never; packages with "All".
    EXPECT_EQ(sheetCodes(), QStringList({"ANCHOR", "CHAIN", "MOORKIT", "ROPE"}));
    EXPECT_EQ(form->StockGrid->rowCount(), 4);
    EXPECT_EQ(scalar("SELECT NOITEMS FROM STKTAKE WHERE COYCODE = 1 AND MATCODE = 'ANCHOR'").toDouble(), 7);
    EXPECT_EQ(scalar("SELECT BARCODE FROM STKTAKE WHERE COYCODE = 1 AND MATCODE = 'ANCHOR'").toString(),
              "9300675024228");

    count("CHAIN", "4");
    dialogs.clear();
    load();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kSheetNotEmptyAll, "<beep>", kSheetNotCreated}));
    EXPECT_EQ(sheetCodes(), QStringList({"ANCHOR", "CHAIN", "MOORKIT", "ROPE"}));
    EXPECT_EQ(counted("CHAIN"), 4);
}

TEST_F(StockTake, ByLineLeavesPackagesOutAndRefusesALineOfPackages)
{
    openForm();
    load(true, "KITS");
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kNoItemsInLine, "<beep>", kSheetNotCreated}));
    EXPECT_TRUE(sheetCodes().isEmpty());
    dialogs.clear();
    load(true, "DECK");
    EXPECT_EQ(dialogs.texts(), QStringList({kSheetCreated}));
    EXPECT_EQ(sheetCodes(), QStringList({"ANCHOR", "CHAIN", "ROPE"}));
}

TEST_F(StockTake, CountsIncludingZeroArePostedAndTheSheetEmptied)
{
    openForm();
    load();
    count("ANCHOR", "7");  // recorded 7, counted 7
    count("CHAIN", "5");
    count("CHAIN", "0");   // re-counted and found empty: 0 is a count
    EXPECT_EQ(counted("CHAIN"), 0);
    EXPECT_EQ(form->StockGrid->currentValue("MATCODE").toString(), "CHAIN");
    EXPECT_FALSE(form->bEditing);
    count("ROPE", "12.5");
    // A count of infinity was stored: it is not a count.
    dialogs.clear();
    count("ROPE", "inf");
    EXPECT_EQ(dialogs.texts(), QStringList({invalidNumberText("inf")}));
    form->CancelBtnClick();
    EXPECT_THROW(saveStockCount(*connection, connection->scalar("SELECT ROW_ID FROM STKTAKE WHERE MATCODE = 'ROPE'").toLongLong(),
                                HUGE_VAL),
                 db::Error);
    EXPECT_EQ(counted("ROPE"), 12.5);
    // MOORKIT is never counted.
    dialogs.clear();

    // The sheet lists what the stock file holds beside what was counted.
    ASSERT_TRUE(form->moveToCode("CHAIN"));
    const auto title = [&](int column) { return form->StockGrid->model()->headerData(column, Qt::Horizontal).toString(); };
    EXPECT_EQ(title(2), "In stock");
    EXPECT_EQ(title(3), "Counted");
    EXPECT_EQ(form->StockGrid->currentValue("NOITEMS").toDouble(), 5);
    EXPECT_EQ(form->StockGrid->currentValue("STKAMOUNT").toDouble(), 0);
    EXPECT_EQ(form->StockGrid->model()->index(form->StockGrid->currentRow(), 2).data().toString(), "5");

    // Posting is asked for first; No posts nothing.
    dialogs.answer(ui::Answer::No);
    form->UpdateBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({kConfirmPostSheet.arg(4)}));
    EXPECT_EQ(sheetCodes().size(), 4);
    EXPECT_EQ(itemField("ROPE", "NOITEMS").toDouble(), 3);
    dialogs.clear();

    // Yes posts, and says what it did: four rows, three items changed (ANCHOR held 7 already).
    form->UpdateBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({kConfirmPostSheet.arg(4), kSheetPosted.arg(4).arg(3)}));
    EXPECT_EQ(itemField("ANCHOR", "NOITEMS").toDouble(), 7);
    EXPECT_EQ(itemField("CHAIN", "NOITEMS").toDouble(), 0);
    EXPECT_EQ(itemField("ROPE", "NOITEMS").toDouble(), 12.5);
    EXPECT_EQ(itemField("MOORKIT", "NOITEMS").toDouble(), 0);
    EXPECT_EQ(itemField("SERVICE", "NOITEMS").toDouble(), 0);
    EXPECT_EQ(itemField("ANCHOR", "NOITEMS", 2).toDouble(), 9);
    EXPECT_TRUE(sheetCodes().isEmpty());
    EXPECT_TRUE(form->StockGrid->isEmpty());
    EXPECT_EQ(form->CodeLabel->text(), "");

    dialogs.clear();
    form->UpdateBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kNoSheetToPost}));
}

TEST_F(StockTake, AnUnchangedItemIsNotWritten)
{
    openForm();
    load(true, "DECK");
    count("ANCHOR", "7");
    count("CHAIN", "5");
    count("ROPE", "3");
    dialogs.clear();
    // Every item on the sheet was counted as recorded: the posting writes no item at all.
    failWrites("MATERIALS", "UPDATE");
    form->UpdateBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({kConfirmPostSheet.arg(3), kSheetPosted.arg(3).arg(0)}));
    EXPECT_TRUE(sheetCodes().isEmpty());
}

// The counter sells and receives on another workstation while the sheet is open: each count is
// posted with what moved since the sheet recorded the item, and the posting names those items.
TEST_F(StockTake, WhatMovedWhileTheSheetWasOpenIsKeptAndNamed)
{
    openForm();
    load(true, "DECK");
    count("ANCHOR", "7");   // recorded 7, counted 7; one is sold afterwards
    count("CHAIN", "4");    // recorded 5, counted 4; nothing moves afterwards
    count("ROPE", "12.5");  // recorded 3, counted 12.5; 2 received afterwards
    auto counter = db::Connection::openFolder(folder);
    {
        db::Transaction sale(*counter);
        stock::sell(*counter, 1, "ANCHOR", sys::Quantity::whole(1));
        stock::moveOnHand(*counter, 1, "ROPE", sys::Quantity::whole(2));
        sale.commit();
    }
    dialogs.clear();
    form->UpdateBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({kConfirmPostSheet.arg(3), kSheetPosted.arg(3).arg(2),
                                            kMovedWhileCounting.arg("ANCHOR, ROPE")}));
    EXPECT_EQ(itemField("ANCHOR", "NOITEMS").toDouble(), 6);
    EXPECT_EQ(itemField("CHAIN", "NOITEMS").toDouble(), 4);
    EXPECT_EQ(itemField("ROPE", "NOITEMS").toDouble(), 14.5);
    EXPECT_EQ(itemField("ANCHOR", "NOITEMS", 2).toDouble(), 9);
}

TEST_F(StockTake, AFailedOrCancelledPostingChangesNothing)
{
    openForm();
    load(true, "DECK");
    count("ANCHOR", "2");
    count("ROPE", "8");
    dialogs.clear();

    // Cancelled half-way: nothing posted, the sheet and its counts kept.
    int calls = 0;
    EXPECT_EQ(postStockTake(*connection, coy, [&](int done, int total) {
                  EXPECT_EQ(total, 3);
                  return ++calls < 2 && done < total;
              }),
              PostResult::Cancelled);
    EXPECT_EQ(itemField("ANCHOR", "NOITEMS").toDouble(), 7);
    EXPECT_EQ(sheetCodes().size(), 3);

    // A write refused on the last item: nothing posted (the earlier items too), the sheet kept.
    testing_support::failWrites(*connection, "MATERIALS", "UPDATE", "OLD.MATCODE = 'ROPE'");
    form->UpdateBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({kConfirmPostSheet.arg(3), "<beep>", kPostingIncomplete}));
    EXPECT_EQ(itemField("ANCHOR", "NOITEMS").toDouble(), 7);
    EXPECT_EQ(itemField("CHAIN", "NOITEMS").toDouble(), 5);
    EXPECT_EQ(counted("ROPE"), 8);
    EXPECT_EQ(form->StockGrid->rowCount(), 3);

    // None of the sheet's items on file any more: nothing to post, and the counts are kept.
    connection->exec("DELETE FROM MATERIALS WHERE COYCODE = 1 AND STKLINE = 'DECK'");
    dialogs.clear();
    form->UpdateBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({kConfirmPostSheet.arg(3), "<beep>", kNoCountedItemFound}));
    EXPECT_EQ(counted("ROPE"), 8);
    EXPECT_EQ(form->StockGrid->rowCount(), 3);
}

TEST_F(StockTake, AFailedCreationLeavesEveryCompanysSheetAsItWas)
{
    addRow("STKTAKE", {{"COYCODE", 2}, {"MATCODE", "ANCHOR"}, {"NOITEMS", 9}, {"STKAMOUNT", 8}});
    testing_support::failWrites(*connection, "STKTAKE", "INSERT", "NEW.MATCODE = 'ROPE'");
    openForm();
    load();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kSheetNotCreated}));
    EXPECT_TRUE(sheetCodes().isEmpty());
    EXPECT_EQ(sheetCodes(2), QStringList({"ANCHOR"}));
    EXPECT_EQ(scalar("SELECT STKAMOUNT FROM STKTAKE WHERE COYCODE = 2").toDouble(), 8);
}

TEST_F(StockTake, ClearingEmptiesOnlyTheCompanysSheet)
{
    addRow("STKTAKE", {{"COYCODE", 2}, {"MATCODE", "ANCHOR"}, {"NOITEMS", 9}});
    openForm();
    load();
    dialogs.clear();
    dialogs.answer(ui::Answer::No);
    form->ClearBtnClick();
    EXPECT_EQ(sheetCodes().size(), 4);
    dialogs.answer(ui::Answer::Yes);
    form->ClearBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({kConfirmClearSheet, kConfirmClearSheet}));
    EXPECT_TRUE(sheetCodes().isEmpty());
    EXPECT_EQ(sheetCodes(2), QStringList({"ANCHOR"}));
    EXPECT_TRUE(form->StockGrid->isEmpty());
}

TEST_F(StockTake, ACountThatCannotBeSavedSaysSoAndStaysOpen)
{
    openForm();
    load();
    dialogs.clear();
    ASSERT_TRUE(form->moveToCode("ROPE"));
    form->EditBtnClick();
    EXPECT_EQ(form->CountEdit->text(), "00");
    EXPECT_FALSE(form->runClose());  // closing is refused while a count is entered
    dialogs.clear();
    failWrites("STKTAKE", "UPDATE");
    form->CountEdit->setText("6");
    form->SaveBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kCountNotSaved}));
    EXPECT_TRUE(form->bEditing);
    form->CancelBtnClick();
    EXPECT_FALSE(form->bEditing);
    EXPECT_EQ(counted("ROPE"), 0);
}

TEST_F(StockTake, SearchesMoveTheGridByBarCodeCodeAndDescription)
{
    openForm();
    load();
    form->CodeSearchEdit->setText("024228");
    EXPECT_EQ(form->currentCode(), "ANCHOR");
    EXPECT_EQ(form->BarCodeLabel->text(), "9300675024228");
    form->CodeSearchEdit->setText("op");
    EXPECT_EQ(form->currentCode(), "ROPE");
    form->DescSearchEdit->setText("item ch");
    EXPECT_EQ(form->currentCode(), "CHAIN");
}

// A sheet of a few thousand items (another company's between them): a search and a count far
// down the sheet go to the item by a seek, with a window of rows about it, and reading on from
// there to both ends shows every item once, by code.
TEST_F(StockTake, ALongSheetGoesToAnItemFarDownByASeek)
{
    for (const char* coy : {"1", "2"})
        connection->exec(QStringLiteral("INSERT INTO STKTAKE (COYCODE, MATCODE, BARCODE, MATDESC, NOITEMS, STKAMOUNT) "
                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                        "SELECT %1, 'P' || ((n.i * 7919) % 3000 + 10000), '', 'Part', 1, 0 FROM n")
                             .arg(QLatin1String(coy)));
    const QList<qint64> all = testing_support::recordIdsOnFile(
        *connection, "SELECT * FROM STKTAKE WHERE COYCODE = 1 ORDER BY MATCODE, " + db::identity());
    ASSERT_EQ(all.size(), 3000);
    openForm();
    form->resize(1024, 768);
    form->show();
    QCoreApplication::processEvents();
    ui::DataGrid* grid = form->StockGrid;

    form->CodeSearchEdit->setText("P12950");
    EXPECT_EQ(form->currentCode(), "P12950");
    EXPECT_LT(grid->model()->rowCount(), 300) << "the item searched for is found by a seek";
    testing_support::expectRowInViewAmong(grid, all, 2950);

    count("P12900", "4");
    EXPECT_EQ(counted("P12900"), 4);
    EXPECT_EQ(form->currentCode(), "P12900");
    EXPECT_LT(grid->model()->rowCount(), 300) << "the item counted is shown again by a seek";
    testing_support::expectRowInViewAmong(grid, all, 2900);

    EXPECT_EQ(testing_support::recordIdsShown(grid), all);
    EXPECT_EQ(form->currentCode(), "P12900");
}

// ---- Reports

class StockTakeReports : public StockTake {};

TEST_F(StockTakeReports, AuditTotalsAreThePlainSumsOfTheChosenRows)
{
    addRow("STKTAKE", {{"COYCODE", 1}, {"MATCODE", "CHAIN"}, {"MATDESC", "Chain"}, {"NOITEMS", 5}, {"STKAMOUNT", 4}});
    addRow("STKTAKE", {{"COYCODE", 1}, {"MATCODE", "ANCHOR"}, {"MATDESC", "Anchor"}, {"NOITEMS", 3}, {"STKAMOUNT", 3}});
    addRow("STKTAKE", {{"COYCODE", 2}, {"MATCODE", "ANCHOR"}, {"NOITEMS", 9}, {"STKAMOUNT", 1}});
    const QDate day(2024, 2, 29);
    const report::Document all = stockTakeAuditDocument(*connection, coy, AuditChoice::All, day);
    EXPECT_EQ(all.texts(report::BandKind::Detail), QStringList({"ANCHOR", "Anchor", "3.00", "3.00", "CHAIN", "Chain",
                                                                "5.00", "4.00"}));
    EXPECT_EQ(all.texts(report::BandKind::Summary), QStringList({"Totals :", "8.00", "7.00"}));
    EXPECT_TRUE(all.texts().contains("Stock take audit report - all entries."));
    const report::Document differ = stockTakeAuditDocument(*connection, coy, AuditChoice::Differences, day);
    EXPECT_EQ(differ.texts(report::BandKind::Summary), QStringList({"Totals :", "5.00", "4.00"}));
    EXPECT_TRUE(differ.texts().contains("Stock take audit report where inventory does not equal stock."));
    // Each heading and figure stays within its column, so none runs into the next.
    EXPECT_EQ(testing_support::textsWiderThanTheirBox(
                  all, {report::BandKind::ColumnHeader, report::BandKind::Detail, report::BandKind::Summary}),
              QStringList());

    // To PDF, as the preview saves it.
    const QString pdf = folder + "/audit.pdf";
    report::exportPdf(all, pdf);
    const QString text = testing_support::pdfText(pdf);
    for (const char* expected : {"Harbour Marine", "Stock Code", "Inventory Total", "Stock Take Total", "Totals :",
                                 "8.00", "7.00", "Page No.", "Printed on :"})
        EXPECT_TRUE(text.contains(expected)) << expected;
}

TEST_F(StockTakeReports, AnEmptySheetStillPrintsHeadingsAndZeroTotals)
{
    const report::Document doc = stockTakeAuditDocument(*connection, coy, AuditChoice::Differences, QDate(2024, 2, 29));
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.texts(report::BandKind::Summary), QStringList({"Totals :", "0.00", "0.00"}));
}

TEST_F(StockTakeReports, StockValueWithAndWithoutGst)
{
    connection->exec("DELETE FROM MATERIALS");
    addItem("ANCHOR", {{"NOITEMS", 2}, {"MATBUY", 11.5}});
    addItem("BUOY", {{"NOITEMS", -1}, {"MATBUY", 30}});
    addItem("SERVICE", {{"NOITEMS", 1}, {"MATBUY", 46}, {"NONSTOCK", 1}});
    addItem("ZERO", {{"NOITEMS", 0}, {"MATBUY", 5}});
    // Buy prices hold GST unless the company's stock prices exclude it; with GST off the rate
    // is not used.
    struct Case {
        int gstOn;
        double gst;
        int pricesExcludeTax;
        QStringList summary;
        QString anchorWith, anchorWithout;
    };
    const Case cases[] = {
        {1, 15, 0, {"Total value :", "69.00", "60.00"}, "23.00", "20.00"},
        {1, 15, 1, {"Total value :", "79.35", "69.00"}, "26.45", "23.00"},
        {1, 0, 0, {"Total value :", "69.00", "69.00"}, "23.00", "23.00"},
        {0, 15, 0, {"Total value :", "69.00", "69.00"}, "23.00", "23.00"},
    };
    for (const Case& c : cases) {
        connection->exec("UPDATE CBCNTRL SET GSTENABLED = ?, GSTPERCENT = ?, USETABLE1 = ? WHERE COYCODE = 1",
                         {c.gstOn, c.gst, c.pricesExcludeTax});
        const report::Document doc = stockValueDocument(*connection, coy, QDate(2024, 2, 29));
        EXPECT_EQ(doc.texts(report::BandKind::Summary), c.summary) << c.gst;
        const QStringList detail = doc.texts(report::BandKind::Detail);
        EXPECT_EQ(detail.mid(0, 5), QStringList({"ANCHOR", "Item ANCHOR", "2.00", c.anchorWith, c.anchorWithout}));
        EXPECT_TRUE(detail.contains("SERVICE"));
        EXPECT_FALSE(detail.contains("BUOY"));
        EXPECT_FALSE(detail.contains("ZERO"));
    }
    connection->exec("DELETE FROM MATERIALS");
    EXPECT_EQ(stockValueDocument(*connection, coy, QDate(2024, 2, 29)).pageCount(), 0);
}

TEST_F(StockTakeReports, OneReviewAtATimeAndAuditPrintPrints)
{
    openForm();
    form->StockValueBtnClick();
    EXPECT_TRUE(report::Preview::isOpen(kStockTakeReviewCaption));
    form->StockValueBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", kStockValueRunning}));
    dialogs.clear();
    form->ExitBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", kStockTakeReviewRunning}));
    closePreviews();

    TStkTakeAuditForm audit(form.get());
    audit.iCoyCode = coy;
    audit.runShow();
    EXPECT_TRUE(audit.DifferencesRadio->isChecked());
    dialogs.clear();
    // "Print" goes to the default printer, never to a preview while there is one; a computer
    // without a printer shows the audit in a preview instead, from which it is saved as a PDF.
    const QStringList audited =
        stockTakeAuditDocument(*connection, coy, AuditChoice::Differences, sys::today()).texts();
    ASSERT_FALSE(audited.isEmpty());
    QStringList shown;
    dialogs.onForm<report::PreviewWindow>([&](report::PreviewWindow& preview) {
        shown = preview.document().texts();
        return int(QDialog::Rejected);
    });
    {
        report::TestPrinters office({"Office laser"});
        audit.PrintBtnClick();
        ASSERT_EQ(office.printed.size(), 1);
        EXPECT_EQ(office.printed.first().printer, "Office laser");
        EXPECT_EQ(office.printed.first().doc.texts(), audited);
        EXPECT_TRUE(shown.isEmpty());
    }
    {
        report::TestPrinters none;
        audit.PrintBtnClick();
        EXPECT_EQ(shown, audited);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join("|"));
    }
    EXPECT_FALSE(report::Preview::isOpen(kStockTakeAuditCaption));
    dialogs.clear();
    audit.PreviewBtnClick();
    EXPECT_TRUE(report::Preview::isOpen(kStockTakeAuditCaption));
    audit.PreviewBtnClick();
    audit.ExitBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", kAuditAlreadyRunning, "<beep>", "<beep>",
                                          kStockTakeAuditStillRunning}));
    closePreviews();
}
