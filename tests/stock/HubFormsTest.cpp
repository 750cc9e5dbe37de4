// The stock hub as a user works it: the list, its colours and order, searches, totals, modes,
// deleting under the guards, and the item, styles, price-break and picture screens it opens.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "StockFixture.h"
#include "platform/db/Query.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "stock/FerrowickBarCodeForm.h"
#include "stock/ItemImageForm.h"
#include "stock/MaterialsForm.h"
#include "stock/NewPriceBreaksForm.h"
#include "stock/PriceBreaks.h"
#include "stock/PriceBreaksForm.h"
#include "stock/StockConfigForm.h"
#include "stock/StockItemsForm.h"
#include "stock/StockMainForm.h"
#include "support/TabStops.h"

using namespace stock;
using stock_tests::StockTest;

class StockHub : public StockTest {
protected:
    // A hub of company 1, shown.
    std::unique_ptr<TMaterialsForm> openHub(bool fromCash = true)
    {
        auto hub = std::make_unique<TMaterialsForm>();
        hub->iCoyCode = coy;
        hub->bfrmCash = fromCash;
        hub->runShow();
        return hub;
    }
    static QStringList codes(TMaterialsForm& hub)
    {
        QStringList shown;
        for (int row = 0; row < hub.StockGrid->rowCount(); ++row)
            shown << hub.StockGrid->value(row, "MATCODE").toString();
        return shown;
    }
};

// Escape leaves the small dialogs of the stock screens as their Cancel does, from whichever box
// holds the focus.
TEST_F(StockHub, EscapeLeavesThePriceBreaksAndTheBarCodePrompt)
{
    addItem("ROPE10", {{"MATDESC", "Rope"}, {"MATPRICE", 5.5}});
    addItem("CHAIN", {{"MATDESC", "Chain"}});
    addRow("FERROWICKPL", {{"COYCODE", coy}, {"PRODCODE", "CHAIN"}, {"BREAK1", 3}, {"PRICE1", 2.0}});
    auto hub = openHub();  // the price breaks work on the item and connection the stock screen gives them
    TPriceBreaksForm breaks;
    breaks.context = hub->satelliteContext("CHAIN");
    TNewPriceBreaksForm newBreaks;
    newBreaks.context = hub->satelliteContext("ROPE10");
    TFerrowickBarCodeForm barCode;
    for (ui::Form* form : std::initializer_list<ui::Form*>{&breaks, &newBreaks, &barCode}) {
        SCOPED_TRACE(form->windowTitle().toStdString());
        dialogs.clear();
        form->runShow();
        form->show();
        QApplication::setActiveWindow(form);
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : form;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(focused, &escape);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), QDialog::Rejected);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    }
    EXPECT_EQ(count("FERROWICKPL"), 1) << "nothing saved or deleted";
}

// Another workstation changes an item's price breaks while this one's price breaks form shows
// them: the save says so and writes nothing; seen, saving again replaces the change.
TEST_F(StockHub, TwoDesksChangingOneItemsPriceBreaksOverwriteNothingUnseen)
{
    addRow("FERROWICKPL", {{"COYCODE", coy}, {"PRODCODE", "CHAIN"}, {"BREAK1", 3}, {"PRICE1", 2.0}, {"PRICE2", 1.9}});
    auto hub = openHub();
    TPriceBreaksForm breaks;
    breaks.context = hub->satelliteContext("CHAIN");
    breaks.runShow();
    connection->exec("UPDATE FERROWICKPL SET PRICE2 = 1.8 WHERE PRODCODE = 'CHAIN'");
    breaks.Price1Edit->setText("2.10");
    breaks.SaveBtnClick();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith("Another workstation changed this price break after this screen "
                                                  "showed it:\n    Second price: now 1.80 (shown here: 1.90)\n"))
        << dialogs.texts().first().toStdString();
    EXPECT_DOUBLE_EQ(scalar("SELECT PRICE1 FROM FERROWICKPL WHERE PRODCODE = 'CHAIN'").toDouble(), 2.0);

    breaks.SaveBtnClick();
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT PRICE1 FROM FERROWICKPL WHERE PRODCODE = 'CHAIN'").toDouble(), 2.1);
    EXPECT_DOUBLE_EQ(scalar("SELECT PRICE2 FROM FERROWICKPL WHERE PRODCODE = 'CHAIN'").toDouble(), 1.9);
}

// New price breaks are typed row by row as the screen reads: the count and the first price,
// then each break and its price. A price typed after the count lands in the price, whole.
TEST_F(StockHub, NewPriceBreaksAreTypedRowByRow)
{
    auto hub = openHub();
    TNewPriceBreaksForm form;
    form.context = hub->satelliteContext("ROPE10");
    form.runShow();
    form.show();
    form.LevelsSpin->setValue(3);
    testing_support::expectTabOrder({{form.LevelsSpin, "how many price breaks"},
                                     {form.Price1Edit, "first price"},
                                     {form.FirstBreakSpin, "first break"},
                                     {form.Price2Edit, "second price"},
                                     {form.SecondBreakSpin, "second break"},
                                     {form.Price3Edit, "third price"},
                                     {form.SaveBtn, "Save"},
                                     {form.CancelBtn, "Cancel"}});
    form.LevelsSpin->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.LevelsSpin, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "9.90");
    EXPECT_EQ(form.Price1Edit->text(), "9.90");
    EXPECT_EQ(form.FirstBreakSpin->value(), 2);
    form.hide();
}

TEST_F(StockHub, AnEmptyCompanyHasNothingToEditOrView)
{
    auto hub = openHub();
    EXPECT_EQ(hub->windowTitle(), "Stock management for :  Harbour Marine");
    EXPECT_EQ(hub->StockGrid->rowCount(), 0);
    hub->EditBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "There are no stock items to edit."}));
    hub->StockGridDblClick();
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(hub->TotalValueLabel->text(), "Total value:  0.00");
    EXPECT_FALSE(hub->button("Item styles")->isEnabled());
}

TEST_F(StockHub, ListsTotalsSortsAndSearches)
{
    addItem("ROPE10", {{"MATDESC", "Rope 10 mm"}, {"MATPRICE", 5.0}, {"MATBUY", 2.0}, {"NOITEMS", 10}});
    addItem("ANCHOR", {{"MATDESC", "Anchor 5 kg"}, {"MATPRICE", 80.0}, {"MATBUY", 50.0}, {"NOITEMS", 2},
                       {"BARCODE", "9300675024228"}, {"SRCHNAME", "ANC-5"}});
    addItem("CHART", {{"MATDESC", "Chart, harbour"}, {"MATPRICE", 20.0}, {"NOITEMS", 3}, {"NONSTOCK", 1}});
    auto hub = openHub();
    EXPECT_EQ(codes(*hub), QStringList({"ROPE10", "ANCHOR", "CHART"}));
    EXPECT_TRUE(hub->TotalValueLabel->text().isEmpty()) << "the list is shown first, the totals after it is drawn";
    QCoreApplication::processEvents();
    EXPECT_EQ(hub->TotalValueLabel->text(), "Total value:  120.00");
    EXPECT_EQ(hub->TotalItemsLabel->text(), "Total items:  12.00");
    EXPECT_EQ(hub->TotalRetailLabel->text(), "Total retail value : 210.00");

    hub->StockGridTitleClick(2);  // "Price": descending first
    EXPECT_EQ(codes(*hub), QStringList({"ANCHOR", "CHART", "ROPE10"}));
    EXPECT_EQ(hub->TitleRow->boldSection(), 2);
    hub->StockGridTitleClick(3);  // "In stock" toggles the order but does not sort
    EXPECT_EQ(hub->TitleRow->boldSection(), -1);
    hub->StockGridTitleClick(2);
    EXPECT_EQ(codes(*hub), QStringList({"ANCHOR", "CHART", "ROPE10"}));  // descending again
    hub->StockGridTitleClick(2);
    EXPECT_EQ(codes(*hub), QStringList({"ROPE10", "CHART", "ANCHOR"}));

    hub->CodeSearchEdit->setText("9300675024228");  // no such code: the bar code finds it
    hub->CodeGoBtnClick();
    EXPECT_EQ(hub->currentCode(), "ANCHOR");
    hub->DescSearchEdit->setText("harb");
    EXPECT_EQ(hub->currentCode(), "CHART");
    hub->AltSearchEdit->setText("nc-");
    EXPECT_EQ(hub->currentCode(), "ANCHOR");
    hub->DescSearchEdit->setText("nothing like it");
    EXPECT_EQ(hub->currentCode(), "ANCHOR");
    hub->ClrBtnClick();
    EXPECT_TRUE(hub->DescSearchEdit->text().isEmpty());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// More than two windows of items with runs of equal prices: Ctrl+End reaches the list's last
// item in the order of entry and in a title's order, and a search moves to its item, far down
// or near the top, in either order.
TEST_F(StockHub, ALongListEndsAndFindsItsItemsInEveryOrder)
{
    {
        db::Transaction transaction(*connection);
        for (int i = 0; i < 260; ++i)
            addItem(QStringLiteral("P%1").arg((i * 37) % 260, 3, 10, QLatin1Char('0')),
                    {{"MATDESC", QStringLiteral("Part %1").arg(i)}, {"MATPRICE", double(i / 10)}});
        transaction.commit();
    }
    const auto plain = [&](const QString& order) {
        QStringList got;
        db::Query q(*connection);
        q.setSql("SELECT MATCODE FROM MATERIALS WHERE COYCODE = 1 ORDER BY " + order);
        q.open();
        for (; !q.eof(); q.next())
            got << q.asString("MATCODE");
        return got;
    };
    const auto ctrlEnd = [](TMaterialsForm& hub) {
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(hub.StockGrid, &end);
    };
    auto hub = openHub();
    ctrlEnd(*hub);
    EXPECT_EQ(hub->currentCode(), plain("ROW_ID").last());
    EXPECT_TRUE(hub->moveToItem("P001"));  // entered near the end
    EXPECT_EQ(hub->currentCode(), "P001");
    EXPECT_TRUE(hub->moveToItem("P037"));  // the second item entered
    EXPECT_EQ(hub->currentCode(), "P037");
    // The first item entered holding the typed text, in the order of entry and in a title's
    // order: text every item holds, text only an item past the first two hundred entered holds.
    const auto firstHolding = [&](const QString& typed) {
        db::Query q(*connection);
        q.setSql("SELECT MATCODE FROM MATERIALS WHERE COYCODE = 1 AND UPPER(MATDESC) LIKE UPPER(:sText) ORDER BY ROW_ID");
        q.bind("sText", "%" + typed + "%");
        q.open();
        return q.asString("MATCODE");
    };
    for (const QString typed : {"Part 205", "art", "Part 1", "Pa"}) {
        hub->DescSearchEdit->setText(typed);
        EXPECT_EQ(hub->currentCode(), firstHolding(typed)) << qPrintable(typed);
    }
    EXPECT_EQ(firstHolding("Part 205"), QStringLiteral("P%1").arg(205 * 37 % 260, 3, 10, QLatin1Char('0')));

    hub->StockGridTitleClick(2);  // "Price": descending, equal prices in the order entered
    const QStringList byPrice = plain("MATPRICE DESC, ROW_ID");
    EXPECT_EQ(hub->currentCode(), byPrice.first());
    ctrlEnd(*hub);
    EXPECT_EQ(hub->currentCode(), byPrice.last());
    for (const QString typed : {"art 2", "Part 259"}) {
        hub->DescSearchEdit->setText(typed);
        EXPECT_EQ(hub->currentCode(), firstHolding(typed)) << qPrintable(typed);
    }
    hub->CodeSearchEdit->setText("P130");
    hub->CodeGoBtnClick();
    EXPECT_EQ(hub->currentCode(), "P130");
    EXPECT_FALSE(hub->moveToItem("NOSUCH"));
    EXPECT_EQ(hub->currentCode(), "P130");
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// One or two letters typed into the description search, full-width ones among them, in every
// order the list takes: the hub moves to the first item entered holding them, whether one of the
// first two hundred entered does or only an item entered after them; text no item holds leaves
// the hub where it was.
TEST_F(StockHub, ShortDescriptionSearchesFindTheFirstItemEnteredInEveryOrder)
{
    {
        db::Transaction transaction(*connection);
        for (int i = 0; i < 260; ++i) {
            QString desc = QStringLiteral("Part %1").arg(i);
            if (i == 3)
                desc = QStringLiteral("\uFF21nchor part 3");  // a full-width A
            else if (i == 230 || i == 250)
                desc = QStringLiteral("Quay part %1").arg(i);
            else if (i == 240)
                desc = QStringLiteral("\uFF38 part 240");  // a full-width X
            addItem(QStringLiteral("P%1").arg((i * 37) % 260, 3, 10, QLatin1Char('0')),
                    {{"MATDESC", desc}, {"MATPRICE", double(i / 10)}});
        }
        transaction.commit();
    }
    const auto firstHolding = [&](const QString& typed) {
        db::Query q(*connection);
        q.setSql("SELECT MATCODE FROM MATERIALS WHERE COYCODE = 1 AND UPPER(MATDESC) LIKE UPPER(:sText) ORDER BY ROW_ID");
        q.bind("sText", "%" + typed + "%");
        q.open();
        return q.eof() ? QString() : q.asString("MATCODE");
    };
    const auto entered = [](int i) { return QStringLiteral("P%1").arg((i * 37) % 260, 3, 10, QLatin1Char('0')); };
    // The fixture holds what the cases say of it.
    EXPECT_EQ(firstHolding("q"), entered(230));
    EXPECT_EQ(firstHolding("\uFF38"), entered(240));
    EXPECT_EQ(firstHolding("\uFF21"), entered(3));
    EXPECT_TRUE(firstHolding("zq").isEmpty());

    auto hub = openHub();
    // -1: the order of entry; otherwise the title clicked, each click turning the order about.
    for (const int title : {-1, 0, 0, 1, 1, 2, 2}) {
        if (title >= 0)
            hub->StockGridTitleClick(title);
        SCOPED_TRACE(title < 0 ? std::string("order of entry") : "title " + std::to_string(title) + " " + hub->sSortOrder.toStdString());
        for (const QString typed : {"a", "rt", "\uFF21", "q", "Qu", "\uFF38", "y "}) {
            hub->StockGrid->selectFirst();
            hub->DescSearchEdit->setText(typed);
            EXPECT_EQ(hub->currentCode(), firstHolding(typed.trimmed())) << qPrintable(typed);
        }
        hub->DescSearchEdit->clear();
        hub->StockGrid->selectLast();
        const QString before = hub->currentCode();
        hub->DescSearchEdit->setText("zq");
        EXPECT_EQ(hub->currentCode(), before) << "no item holds it";
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// An item far down a list of more than two windows edited through "Edit" and saved: the hub
// stays on it and shows what was saved, in the order of entry and in a title's order where the
// new price moves it, and the totals count the new price; an edit left unsaved changes nothing.
TEST_F(StockHub, AnItemEditedFarDownIsShownAsSavedWhereverTheListPutsIt)
{
    {
        db::Transaction transaction(*connection);
        for (int i = 0; i < 260; ++i)
            addItem(QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')),
                    {{"MATDESC", QStringLiteral("Part %1").arg(i)}, {"MATPRICE", double(i % 7)}, {"NOITEMS", 1}});
        transaction.commit();
    }
    QString price;
    bool save = true;
    dialogs.onForm<TStockMainForm>([&](TStockMainForm& form) {
        form.runShow();
        form.RetailEdit->setText(price);
        if (save)
            form.SaveBtnClick();
        return int(QDialog::Accepted);
    });
    const auto shownPrice = [](TMaterialsForm& hub) {
        return hub.StockGrid->value(hub.StockGrid->currentRow(), "MATPRICE").toDouble();
    };
    struct Case {
        const char* name;
        int title;  // -1: the order of entry
        const char* code;
        const char* price;
        bool save;
    };
    const Case cases[] = {
        {"order of entry", -1, "P250", "12.34", true},
        {"price order, moved to the top", 2, "P200", "99.99", true},
        {"left unsaved", -1, "P240", "55.55", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hub = openHub();
        if (c.title >= 0)
            hub->StockGridTitleClick(c.title);
        ASSERT_TRUE(hub->moveToItem(c.code));
        const double before = shownPrice(*hub);
        price = QString::fromLatin1(c.price);
        save = c.save;
        hub->EditBtnClick();
        QCoreApplication::processEvents();
        EXPECT_EQ(hub->currentCode(), c.code);
        const double stored = scalar(QStringLiteral("SELECT MATPRICE FROM MATERIALS WHERE MATCODE = '%1'").arg(c.code)).toDouble();
        EXPECT_DOUBLE_EQ(stored, c.save ? QString::fromLatin1(c.price).toDouble() : before);
        EXPECT_DOUBLE_EQ(shownPrice(*hub), stored);
        const double retail = scalar("SELECT SUM(NOITEMS * MATPRICE) FROM MATERIALS WHERE COYCODE = 1").toDouble();
        EXPECT_EQ(hub->TotalRetailLabel->text(), "Total retail value : " + sys::Money::fromDouble(retail).text());
        if (c.title >= 0) {
            hub->StockGrid->selectFirst();
            EXPECT_EQ(hub->currentCode(), c.code) << "the dearest item heads the list";
        }
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

// A search by part of a description or search name finds the first item entered that has it,
// here the one that every other index of the company's items puts last.
TEST_F(StockHub, AContainsSearchLandsOnTheFirstItemEntered)
{
    addItem("ZZ1", {{"MATDESC", "Zinc harbour cleat"}, {"SRCHNAME", "ZH-9"}, {"MATPRICE", 90.0}, {"NOITEMS", 9},
                    {"NONSTOCK", 1}, {"STOCKCODE", "Z9"}, {"MATBUY", 50.0}});
    for (int i = 0; i < 5; ++i)
        addItem(QStringLiteral("A%1").arg(i), {{"MATDESC", QStringLiteral("Anchor for harbour %1").arg(i)},
                                               {"SRCHNAME", QStringLiteral("AH-%1").arg(i)}, {"MATPRICE", double(i)},
                                               {"NOITEMS", i}, {"STOCKCODE", QStringLiteral("A%1").arg(i)}});
    connection->prepareFolder();  // the engine's statistics, as a folder has them once opened
    auto hub = openHub();
    hub->StockGrid->selectLast();
    hub->DescSearchEdit->setText("harb");
    EXPECT_EQ(hub->currentCode(), "ZZ1");
    hub->StockGrid->selectLast();
    hub->AltSearchEdit->setText("h-");
    EXPECT_EQ(hub->currentCode(), "ZZ1");
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(StockHub, ModesShapeTheButtons)
{
    auto hub = openHub();
    EXPECT_EQ(hub->button("Stock line buttons"), nullptr);
    EXPECT_EQ(hub->button("Stock lines")->text(), "Stock line buttons");  // the counter's settings are here
    EXPECT_FALSE(hub->button("Items on layby")->isVisibleTo(hub.get()));
    EXPECT_FALSE(hub->SalesOptionsBox->isVisibleTo(hub.get()));
    EXPECT_FALSE(hub->button("Item styles")->isVisibleTo(hub.get()));  // not clothing mode
    hub.reset();

    addRow("QJGLOBAL", {{"COYCODE", coy}, {"CLOTHING", 1}, {"HASOPTIONS", 1}});
    hub = openHub(false);
    EXPECT_TRUE(hub->button("Item styles")->isVisibleTo(hub.get()));
    EXPECT_TRUE(hub->button("Options buttons")->isVisibleTo(hub.get()));
    EXPECT_FALSE(hub->button("Package items")->isVisibleTo(hub.get()));
    EXPECT_EQ(hub->PackageLegend->text(), "Has options");
    EXPECT_TRUE(hub->SalesOptionsBox->isVisibleTo(hub.get()));
    hub.reset();

    addRow("STKCNTRL", {{"COYCODE", coy}, {"STKKEY", "MAIN"}, {"BOOKLIST", 1}});
    hub = openHub();
    EXPECT_TRUE(hub->bHasBooks);
    EXPECT_FALSE(hub->button("Item styles")->isVisibleTo(hub.get()));
    EXPECT_FALSE(hub->button("Suppliers - details")->isVisibleTo(hub.get()));
    EXPECT_EQ(hub->iPrinterId, -1);
}

// Book mode turned on and off again in the stock settings: the hub's buttons follow as soon as
// the settings close.
TEST_F(StockHub, TheButtonsFollowBookModeAsSoonAsTheSettingsClose)
{
    addRow("QJGLOBAL", {{"COYCODE", coy}, {"CLOTHING", 1}});
    bool books = true;
    dialogs.onForm<TStockConfigForm>([&books](TStockConfigForm& settings) {
        settings.runShow();
        settings.EditBtnClick();
        settings.KeyEdit->setText("MAIN");
        settings.BookCheck->setChecked(books);
        settings.SaveBtnClick();
        settings.runClose();
        return int(QDialog::Rejected);
    });
    auto hub = openHub();
    EXPECT_TRUE(hub->button("Item styles")->isVisibleTo(hub.get()));
    hub->StockConfigBtnClick();
    EXPECT_TRUE(hub->bHasBooks);
    EXPECT_FALSE(hub->button("Item styles")->isVisibleTo(hub.get()));
    EXPECT_FALSE(hub->button("Suppliers - details")->isVisibleTo(hub.get()));
    books = false;
    hub->StockConfigBtnClick();
    EXPECT_FALSE(hub->bHasBooks);
    EXPECT_TRUE(hub->button("Item styles")->isVisibleTo(hub.get()));
    EXPECT_TRUE(hub->button("Suppliers - details")->isVisibleTo(hub.get()));
    EXPECT_FALSE(hub->SalesOptionsBox->isVisibleTo(hub.get()));  // still opened from a control panel
}

TEST_F(StockHub, DeletingFollowsTheGuardsInOrder)
{
    addItem("ORDERED");
    addItem("INVOICED");
    addItem("SPARE");
    addRow("ORDDETAIL", {{"COYCODE", coy}, {"STOCKNO", "ORDERED"}, {"ORDNUM", "42"}});
    addRow("INVDETAIL", {{"COYCODE", coy}, {"STOCKNO", "INVOICED"}});
    auto hub = openHub();

    ASSERT_TRUE(hub->moveToItem("ORDERED"));
    hub->DeleteBtnClick();  // refused before any question
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "<beep>", kItemHasOrders}));

    dialogs.clear();
    ASSERT_TRUE(hub->moveToItem("INVOICED"));
    hub->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({kConfirmDelete, "Cannot Delete!  Code INVOICED is in use."}));

    dialogs.clear();
    ASSERT_TRUE(hub->moveToItem("SPARE"));
    dialogs.answer(ui::Answer::No);
    hub->DeleteBtnClick();
    EXPECT_EQ(count("MATERIALS", "MATCODE = 'SPARE'"), 1);
    dialogs.answer(ui::Answer::Yes);
    hub->DeleteBtnClick();
    EXPECT_EQ(count("MATERIALS", "MATCODE = 'SPARE'"), 0);
    EXPECT_EQ(codes(*hub), QStringList({"ORDERED", "INVOICED"}));
}

TEST_F(StockHub, RemovingEveryComponentLetsAPackageGo)
{
    addItem("KIT1", {{"SUBGROUP", "PACKAGE"}});
    addItem("SCALE", {{"LINKCODE", "SC"}});
    auto hub = openHub();
    ASSERT_TRUE(hub->moveToItem("SCALE"));
    EXPECT_EQ(hub->kindEditorRefusal(KindEditor::Package), kWeighingNoPackage);
    EXPECT_EQ(hub->kindEditorRefusal(KindEditor::Combo), kWeighingNoCombo);
    ASSERT_TRUE(hub->moveToItem("KIT1"));
    EXPECT_TRUE(hub->kindEditorRefusal(KindEditor::Package).isEmpty());
    EXPECT_EQ(hub->kindEditorRefusal(KindEditor::Combo), kDefinedAsPackage);

    hub->DeleteBtnClick();
    EXPECT_TRUE(dialogs.saw(kCannotDeletePackage));
    hub->applyKindEditorResult(KindEditor::Package, false, true);
    EXPECT_EQ(itemField("KIT1", "SUBGROUP").toString(), "");
    dialogs.answer(ui::Answer::Yes);
    hub->DeleteBtnClick();
    EXPECT_EQ(count("MATERIALS", "MATCODE = 'KIT1'"), 0);
}

TEST_F(StockHub, StylesTotalBecomesTheItemsStock)
{
    addRow("QJGLOBAL", {{"COYCODE", coy}, {"CLOTHING", 1}});
    addItem("KIT1", {{"SUBGROUP", "PACKAGE"}});
    addItem("SHIRT", {{"MATDESC", "Shirt", }, {"NOITEMS", 9}});
    auto hub = openHub();
    ASSERT_TRUE(hub->moveToItem("KIT1"));
    EXPECT_FALSE(hub->button("Item styles")->isEnabled());
    hub->ItemStylesBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kNoStylesForPackage}));

    dialogs.onForm<TStockItemsForm>([](TStockItemsForm& styles) {
        styles.runShow();
        EXPECT_EQ(styles.windowTitle(), "Operating on details of:  SHIRT Shirt");
        styles.dNoOfItems = 3.5;
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(hub->moveToItem("SHIRT"));
    hub->ItemStylesBtnClick();
    EXPECT_DOUBLE_EQ(itemField("SHIRT", "NOITEMS").toDouble(), 3.5);
    EXPECT_EQ(itemField("SHIRT", "HASITEMS").toInt(), 1);
    EXPECT_EQ(hub->currentCode(), "SHIRT");
}

TEST_F(StockHub, VolumeDiscountsOpenTheRightForm)
{
    addItem("ROPE10", {{"MATDESC", "Rope"}, {"MATPRICE", 5.5}});
    addItem("CHAIN", {{"MATDESC", "Chain"}});
    addRow("FERROWICKPL", {{"COYCODE", coy}, {"PRODCODE", "CHAIN"}, {"AUTOORDER", 1}, {"BREAK1", 3}, {"PRICE1", 2.0}});
    auto hub = openHub();
    ASSERT_TRUE(hub->moveToItem("CHAIN"));
    hub->VolumeDiscountsBtnClick();
    EXPECT_EQ(dialogs.log(), QStringList({"<beep>", kBucketPricingSet}));

    dialogs.onForm<TNewPriceBreaksForm>([](TNewPriceBreaksForm& form) {
        form.runShow();
        EXPECT_EQ(form.windowTitle(), "Creating new price breaks/volume discounts for:  ROPE10 : Rope");
        EXPECT_EQ(form.dRRP, sys::Money::fromCents(550));
        form.LevelsSpin->setValue(2);
        EXPECT_EQ(form.FirstBreakSpin->value(), 2);
        form.FirstBreakSpin->setValue(10);
        EXPECT_EQ(form.Level2Label->text(), "10+ :");
        form.Price1Edit->setText("5.00");
        form.Price2Edit->setText("4.50");
        form.LevelsSpin->setValue(3);  // raising to three resets only the third price
        EXPECT_EQ(form.Price1Edit->text(), "5.00");
        EXPECT_EQ(form.Price3Edit->text(), "0.00");
        EXPECT_EQ(form.SecondBreakSpin->value(), 11);
        form.LevelsSpin->setValue(2);  // lowering resets every price
        EXPECT_EQ(form.Price1Edit->text(), "0.00");
        form.FirstBreakSpin->setValue(10);
        form.Price1Edit->setText("");
        form.SaveBtnClick();
        form.Price1Edit->setText("0");
        form.SaveBtnClick();
        form.Price1Edit->setText("5.00");
        form.Price2Edit->setText("4.50");
        form.SaveBtnClick();
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(hub->moveToItem("ROPE10"));
    hub->VolumeDiscountsBtnClick();
    EXPECT_TRUE(dialogs.saw(kFirstPriceRequired));
    EXPECT_TRUE(dialogs.saw(kFirstPriceNotPositive));
    const PriceBreaks breaks = readPriceBreaks(*connection, coy, "ROPE10");
    ASSERT_TRUE(breaks.found);
    EXPECT_EQ(breaks.price1, sys::Money::whole(5));
    EXPECT_EQ(breaks.break1, 10);
    EXPECT_EQ(breaks.price2, sys::Money::fromCents(450));
    EXPECT_EQ(breaks.break2, 0);
    EXPECT_EQ(breaks.rrp, sys::Money::fromCents(550));

    dialogs.onForm<TPriceBreaksForm>([](TPriceBreaksForm& form) {
        form.runShow();
        EXPECT_EQ(form.Level1Label->text(), "1 + :");
        EXPECT_EQ(form.Level2Label->text(), "10 + :");
        EXPECT_FALSE(form.Price3Edit->isVisibleTo(&form));
        form.Price2Edit->setText("4.25");
        form.SaveBtnClick();
        return int(QDialog::Accepted);
    });
    hub->VolumeDiscountsBtnClick();
    EXPECT_EQ(readPriceBreaks(*connection, coy, "ROPE10").price2, sys::Money::fromCents(425));
}

TEST(ChainBarCodePrompt, SavesOnlyFromFourCharacters)
{
    TFerrowickBarCodeForm prompt;
    prompt.runShow();
    EXPECT_FALSE(prompt.SaveBtn->isEnabled());
    prompt.BarCodeEdit->setText("123");
    EXPECT_FALSE(prompt.SaveBtn->isEnabled());
    prompt.BarCodeEdit->setText("1234");
    EXPECT_TRUE(prompt.SaveBtn->isEnabled());
    EXPECT_EQ(prompt.sBarCode, "1234");
    prompt.BarCodeEdit->clear();
    EXPECT_FALSE(prompt.SaveBtn->isEnabled());
    EXPECT_EQ(prompt.sBarCode, "1234");
}

TEST_F(StockHub, APictureThatCannotBeReadLeavesAnEmptyFrameOnce)
{
    const QString missing = folders.path("pictures/gone.png");
    addItem("ROPE10", {{"IMAGELOC", missing}});
    auto hub = openHub();
    dialogs.onForm<TItemImageForm>([&](TItemImageForm& form) {
        form.runShow();
        form.runActivate();  // the message box closing activates the form again
        EXPECT_FALSE(form.pictureShown());
        form.ClearBtnClick();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(hub->moveToItem("ROPE10"));
    hub->ImageBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList({"Could not find picture  " + missing + ". You need to reload!"}));
    EXPECT_EQ(itemField("ROPE10", "IMAGELOC").toString(), "");
}

TEST_F(StockHub, PicturesNamedOnlyInTheOlderIniAreTakenOver)
{
    addItem("ROPE10");
    const QString picture = folders.path("rope.png");
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    QDir(folder).mkpath("images");
    {
        QFile ini(QDir(folder).filePath("images/Imageloc.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[ROPE10-1]\nImageLoc=%1\n").arg(picture).toUtf8());
    }
    auto hub = openHub();
    dialogs.onForm<TItemImageForm>([&](TItemImageForm& form) {
        form.runShow();
        EXPECT_TRUE(form.pictureShown());
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(hub->moveToItem("ROPE10"));
    hub->ImageBtnClick();
    EXPECT_EQ(itemField("ROPE10", "IMAGELOC").toString(), picture);
}

// In a title's order, a description search from the list's end shows the item found in the
// middle of the list's view with about a screenful read either side of it; the rest comes as
// the user scrolls, in the title's order.
TEST_F(StockHub, ADescriptionFoundInATitlesOrderIsShownInViewWithAScreenfulEitherSide)
{
    for (int i = 0; i < 300; ++i)
        addItem(QStringLiteral("W%1").arg(i, 4, 10, QLatin1Char('0')),
                {{"MATDESC", i % 3 ? QStringLiteral("brass valve %1").arg(i) : QStringLiteral("zinc anode %1").arg(i)}});
    auto hub = openHub();
    hub->resize(1024, 768);
    QApplication::processEvents();
    hub->StockGridTitleClick(0);  // by code, descending
    hub->StockGrid->selectLast();
    hub->StockGrid->selectLast();  // at the end already: nothing more is read
    QApplication::processEvents();
    const int held = hub->StockGrid->model()->rowCount();
    EXPECT_LE(held, 100);
    hub->DescSearchEdit->setText("zinc anode 150");
    QApplication::processEvents();
    ASSERT_EQ(hub->currentCode(), "W0150");
    ui::DataGrid* grid = hub->StockGrid;
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()))) << "the item found is in view";
    EXPECT_GT(grid->rowAt(0), 0) << "rows above it are shown too";
    EXPECT_LT(grid->model()->rowCount(), 100) << "a screenful either side, not a batch more";
    QStringList up{hub->currentCode()};
    for (int i = 0; i < 40; ++i) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(grid, &key);
        up.prepend(hub->currentCode());
    }
    QStringList wanted;
    for (int i = 190; i >= 150; --i)
        wanted << QStringLiteral("W%1").arg(i, 4, 10, QLatin1Char('0'));
    EXPECT_EQ(up, wanted);
}
