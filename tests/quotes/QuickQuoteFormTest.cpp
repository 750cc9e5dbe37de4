// The quick quote form driven as a user would: adding and cancelling a quote, saving by key,
// the refusals for a closed customer and a customer without quotes, finding customers, deleting
// quotes and lines, the retained comment, the close refusal, the quote pick list and the text
// editor, and a header save that fails.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QTest>

#include "invoicing/InvoiceRecords.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/DataGrid.h"
#include "quotes/ClientQuoteSrchForm.h"
#include "quotes/QuoteTextForm.h"
#include "tests/quotes/QuotesFixture.h"

namespace quotes_tests {
namespace {

using quotes::QuoteRef;

class QuickQuoteFormTest : public QuotesTest {};

// Quotes and invoices draw on one counter, LASTINV. Add writes the new value at once, before the
// quote is saved, so a cancelled quote leaves a gap in the numbers and no later document can get
// the same one.
TEST_F(QuickQuoteFormTest, AddTakesANumberThatCancelDoesNotGiveBack)
{
    const QuoteRef first = newQuote();
    auto form = openForm();
    EXPECT_EQ(form->windowTitle(), "Quotes/estimates maintenance for : HM Harbour Marine Services");
    EXPECT_EQ(form->QuoteIdEdit->text(), first.quoteNo);
    EXPECT_EQ(form->ModeLabel->text(), "Browsing quotes.");

    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_TRUE(form->isAdding());
    EXPECT_EQ(form->ModeLabel->text(), "Adding quote.");
    EXPECT_EQ(form->QuoteIdEdit->text(), "QUO-1044");
    // The quote runs for 30 days, not for a calendar month: from 31 January 2028, 29 days reach
    // the leap day and the thirtieth is 1 March.
    EXPECT_EQ(form->ValidToPicker->date(), QDate(2028, 3, 1));
    EXPECT_EQ(form->DatePicker->date(), QDate(2028, 1, 31));
    // These fixed texts stand for a quote not yet saved; once it is stored, an empty quote reads
    // 0.00.
    EXPECT_EQ(form->TotalEdit->text(), "0000.00");
    EXPECT_EQ(form->TaxEdit->text(), "00.00");
    // Lines need a stored quote to belong to, and a change of customer would pull the new quote
    // from under its owner, so both groups are off until the quote is saved or cancelled.
    EXPECT_FALSE(form->DetailsGroup->isEnabled());
    EXPECT_FALSE(form->CustomerGroup->isEnabled());
    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1"), 1044);

    // Keys of the other mode do nothing while adding.
    QTest::keyClick(form.get(), Qt::Key_F2);
    // A second F2 that got through would have moved the counter to 1045.
    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1"), 1044);

    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(form->isBrowsing());
    EXPECT_EQ(form->QuoteIdEdit->text(), first.quoteNo);
    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1"), 1044);
    // The invoice takes 1045 although no quote 1044 was saved.
    EXPECT_EQ(invoicing::takeInvoiceNumber(*connection, 1), "1045");
}

TEST_F(QuickQuoteFormTest, ANewQuoteIsSavedByKeyAndShown)
{
    auto form = openForm();
    // isVisibleTo asks whether the grid would show if the form did. isVisible would be false for a
    // form not yet on screen, whatever the state of the grid.
    EXPECT_FALSE(form->DBGrid1->isVisibleTo(form.get())) << "a customer without quotes shows no lines";
    EXPECT_FALSE(form->DetailsGroup->isEnabled());
    form->AddBtnClick();
    form->OrderNoEdit->setText("PO-123456789012345678901");
    // The typed text has 24 characters and the field keeps the first 20.
    EXPECT_EQ(form->OrderNoEdit->text(), "PO-12345678901234567") << "as long as the invoice's order number";
    form->DescEdit->setText("Repower: 90 hp four-stroke");
    form->ValidToPicker->setDate(QDate(2026, 2, 28));
    // The key goes to the description field, where a user's cursor would be, so F4 has to work
    // from inside a field and not just on the form itself.
    QTest::keyClick(form->DescEdit, Qt::Key_F4);
    EXPECT_TRUE(form->isBrowsing());
    EXPECT_EQ(form->QuoteIdEdit->text(), "QUO-1043");
    // The stored key is quote number, customer code and company, joined by hyphens.
    const QString key = "QUO-1043-SMI01-1";
    EXPECT_EQ(text("SELECT QUDESC FROM CBQUOTES WHERE CLIQUOTECO = ?", {key}), "Repower: 90 hp four-stroke");
    // The order number from the form is stored in the column JOBNO.
    EXPECT_EQ(text("SELECT JOBNO FROM CBQUOTES WHERE CLIQUOTECO = ?", {key}), "PO-12345678901234567");
    EXPECT_EQ(text("SELECT CURRTO FROM CBQUOTES WHERE CLIQUOTECO = ?", {key}), "2026-02-28");
    EXPECT_EQ(number("SELECT QUAMOUNT FROM CBQUOTES WHERE CLIQUOTECO = ?", {key}), 0);
    EXPECT_TRUE(form->DetailsGroup->isEnabled());
    EXPECT_TRUE(form->DBGrid1->isVisibleTo(form.get()));
    EXPECT_EQ(form->TotalEdit->text(), "0.00");

    // Editing rewrites the header.
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_EQ(form->ModeLabel->text(), "Editing quote.");
    form->DescEdit->setText("Repower");
    form->SaveBtnClick();
    EXPECT_EQ(text("SELECT QUDESC FROM CBQUOTES WHERE CLIQUOTECO = ?", {key}), "Repower");
    // Still one row: saving in edit mode updates the stored header instead of adding a second one.
    EXPECT_EQ(count("CBQUOTES"), 1);
}

TEST_F(QuickQuoteFormTest, AClosedCustomerMayBeBrowsedButGetsNoNewQuoteLineOrInvoice)
{
    const QuoteRef q = newQuote("BRO02");
    // The quote and its line are written through the record functions, which the closed account
    // does not stop. The refusals below therefore come from the form, and there is a real quote
    // with a line to refuse on.
    quotes::addQuoteLine(*connection, q, line("", 1, 23, 3));
    auto form = openForm("BRO02");
    EXPECT_EQ(form->CustomerLabel->text(), "BRO02 Anne Brown is closed.");
    EXPECT_EQ(form->QuoteIdEdit->text(), q.quoteNo);

    // Each action is tried by button and, for adding a quote or a line, by key as well, since both
    // ways must meet the same check. A new way to start one of them belongs in this table.
    const struct {
        std::function<void()> press;
        QString message;
    } refusals[] = {
        {[&] { form->AddBtnClick(); }, quotes::kClosedNoQuote},
        {[&] { QTest::keyClick(form.get(), Qt::Key_F2); }, quotes::kClosedNoQuote},
        {[&] { form->AddLineBtnClick(); }, quotes::kClosedNoLines},
        {[&] { QTest::keyClick(form.get(), Qt::Key_F10); }, quotes::kClosedNoLines},
        {[&] { form->CreateInvoiceBtnClick(); }, quotes::kClosedNoInvoice},
    };
    for (const auto& r : refusals) {
        dialogs.clear();
        r.press();
        // The log holds sounds and messages in order, so this also fixes that the beep comes first
        // and that nothing else is said.
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", r.message}));
        EXPECT_TRUE(form->isBrowsing());
    }
    // 1043 is the number of the existing quote: the refusal comes before a number is taken, so
    // trying to add leaves no gap.
    EXPECT_EQ(number("SELECT LASTINV FROM CBCNTRL WHERE COYCODE = 1"), 1043);
    EXPECT_EQ(count("CBINVOICE"), 0);
}

TEST_F(QuickQuoteFormTest, ACustomerWithoutQuotes)
{
    auto form = openForm();
    EXPECT_FALSE(form->hasQuote());
    EXPECT_FALSE(form->EditBtn->isEnabled());
    EXPECT_FALSE(form->DeleteBtn->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_F6);  // its key does nothing either
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // The handlers are called directly, which works whatever state their buttons are in. Each must
    // notice by itself that there is no quote and return without a message or a form.
    form->CreateInvoiceBtnClick();
    form->EmailBtnClick();
    form->PrintBtnClick();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_TRUE(dialogs.formsShown().isEmpty());
}

TEST_F(QuickQuoteFormTest, NoCustomerAtAll)
{
    // With the customers gone, an empty code has nothing to fall back on and the form opens
    // without a customer.
    connection->exec("DELETE FROM CLIENTS");
    auto form = openForm("");
    form->AddBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", quotes::kNoClientForQuote}));
    // An unknown code still opens the form; the label says that nothing was found and the customer
    // line stays blank.
    auto missing = openForm("NOSUCH");
    EXPECT_EQ(missing->FindResultLabel->text(), quotes::kNotFound);
    EXPECT_TRUE(missing->CustomerLabel->text().isEmpty());
}

TEST_F(QuickQuoteFormTest, FindingCustomersByCodeAndName)
{
    addCustomer("SMI02", "Peter Smithers");
    const QuoteRef q = newQuote("BRO02");
    auto form = openForm("SMI02");
    // Setting the text is enough to search; there is no button to press. Lower case finds the
    // upper case code, and the form moves to that customer's quotes as well.
    form->CodeSearchEdit->setText("bro");
    EXPECT_EQ(form->sCliCode, "BRO02");
    EXPECT_EQ(form->QuoteIdEdit->text(), q.quoteNo);
    form->CodeSearchEdit->setText("zzz");
    EXPECT_EQ(form->sCliCode, "BRO02") << "no match leaves the customer";
    form->CodeSearchEdit->setText("smi");
    // Both SMI01 and SMI02 hold the text, so the order of the codes decides.
    EXPECT_EQ(form->sCliCode, "SMI01") << "the first code that holds the text";
    EXPECT_TRUE(form->FindResultLabel->text().isEmpty());
    // The name is Peter Smithers, so the match may lie inside the name and ignores case.
    form->NameSearchEdit->setText("smithers");
    EXPECT_EQ(form->sCliCode, "SMI02");
    EXPECT_EQ(form->AddressMemo->toPlainText(), "PO Box 9\nPort Chalmers 9023");  // no third line
}

TEST_F(QuickQuoteFormTest, NavigatingQuotesAndDeletingOne)
{
    const QuoteRef first = newQuote();
    const QuoteRef second = newQuote();
    // The line amount includes its tax: 115.00 with 15.00 tax gives 100.00 without it, as the
    // three totals below show.
    quotes::addQuoteLine(*connection, second, line("", 1, 115.00, 15.00));
    auto form = openForm();
    EXPECT_EQ(form->QuoteIdEdit->text(), first.quoteNo);
    form->moveQuote(2);
    EXPECT_EQ(form->QuoteIdEdit->text(), second.quoteNo);
    EXPECT_EQ(form->TotalEdit->text(), "115.00");
    EXPECT_EQ(form->TaxEdit->text(), "15.00");
    EXPECT_EQ(form->ExclEdit->text(), "100.00");
    EXPECT_EQ(form->lineCount(), 1);

    dialogs.answer(ui::Answer::No);
    form->DeleteBtnClick();
    EXPECT_EQ(count("CBQUOTES"), 2);
    dialogs.answer(ui::Answer::Yes);
    form->DeleteBtnClick();
    // Both presses are in the list, so the question was asked each time, and only the answer Yes
    // deleted the quote.
    EXPECT_EQ(dialogs.texts(), (QStringList{quotes::kConfirmDeleteQuote, quotes::kConfirmDeleteQuote}));
    EXPECT_EQ(count("CBQUOTES"), 1);
    // The line goes with its quote; a row left in QUOTEDET would have no header.
    EXPECT_EQ(count("QUOTEDET"), 0);
    EXPECT_EQ(form->QuoteIdEdit->text(), first.quoteNo);
}

TEST_F(QuickQuoteFormTest, LinesAreDeletedWithoutAskingAndTheTotalsFollow)
{
    const QuoteRef q = newQuote();
    quotes::addQuoteLine(*connection, q, line("", 1, 115.00, 15.00));
    quotes::addQuoteLine(*connection, q, line("", 1, 23.00, 3.00));
    auto form = openForm();
    // Rows count from 0 here, so this is the line of 115.00. Deleting it by F12 takes the total
    // from 138.00 to 23.00.
    form->setCurrentLine(0);
    QTest::keyClick(form.get(), Qt::Key_F12);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(form->lineCount(), 1);
    EXPECT_EQ(form->TotalEdit->text(), "23.00");
    form->DeleteLineBtnClick();
    EXPECT_EQ(form->TotalEdit->text(), "0.00");
    // With no line left each action gives its own answer. Editing just points to the Add button,
    // without the beep that the other two give.
    const struct {
        std::function<void()> press;
        QStringList log;
    } refusals[] = {
        {[&] { form->DeleteLineBtnClick(); }, {"<beep>", quotes::kNoDetailsToDelete}},
        {[&] { form->EditLineBtnClick(); }, {quotes::kClickAddForLine}},
        {[&] { form->TextBtnClick(); }, {"<beep>", quotes::kNoLineForText}},
    };
    for (const auto& r : refusals) {
        dialogs.clear();
        r.press();
        EXPECT_EQ(dialogs.log(), r.log);
    }
}

// The texts file cannot be written (it is made immutable, which holds even for root): the line
// and the quote are deleted all the same, and the form says which texts stayed behind.
TEST_F(QuickQuoteFormTest, DeletesStandWhenTheTextsCannotFollow)
{
    const QuoteRef q = newQuote();
    quotes::addQuoteLine(*connection, q, line("", 1, 115.00, 15.00));
    quotes::addQuoteLine(*connection, q, line("", 1, 23.00, 3.00));
    const QString file = quotes::quoteTextFile(folder, 1);
    // Both lines get a text, so there is something to remove for the line delete and again for the
    // quote delete.
    quotes::writeQuoteLineText(file, q.quoteNo, 1, "One");
    quotes::writeQuoteLineText(file, q.quoteNo, 2, "Two");
    auto form = openForm();
    // Holds the file locked for the rest of the test. The destructor lifts the flag on every way
    // out, including a skip or a failed ASSERT; otherwise the file could not be removed with the
    // test's folder.
    struct Immutable {
        QString path;
        // Members are initialised in the order they are declared, so path must stay above this
        // one: the command reads it. A chattr that is missing or refused gives a value other than
        // 0 and leaves set false.
        bool set = QProcess::execute("chattr", {"+i", path}) == 0;
        ~Immutable()
        {
            if (set)
                QProcess::execute("chattr", {"-i", path});
        }
    } locked{file};
    // Without the flag the file could be written, the messages below would not come, and the test
    // would fail for a reason that has nothing to do with the form.
    if (!locked.set)
        GTEST_SKIP() << "no immutable files here";

    form->setCurrentLine(0);
    form->DeleteLineBtnClick();
    // The delete of the line itself went through, so the message is about its text alone, and row
    // count and total have already followed.
    EXPECT_EQ(dialogs.texts(), QStringList{quotes::kLineDeletedTextKept.arg("1")});
    EXPECT_EQ(form->lineCount(), 1);
    EXPECT_EQ(form->TotalEdit->text(), "23.00");
    dialogs.clear();
    dialogs.answer(ui::Answer::Yes);
    form->DeleteBtnClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{quotes::kConfirmDeleteQuote, quotes::kQuoteDeletedTextsKept.arg("2")}));
    EXPECT_EQ(count("CBQUOTES"), 0);
    EXPECT_EQ(count("QUOTEDET"), 0);
}

TEST_F(QuickQuoteFormTest, TheRetainedCommentFollowsTheTick)
{
    const QuoteRef q = newQuote();
    auto form = openForm();
    form->CommentMemo->setPlainText("Prices held until Easter");
    // click() toggles the box and emits clicked as a user's press would; setChecked would change
    // the tick without that signal.
    form->RetainCheck->click();
    EXPECT_EQ(invoicing::retainedComment(folder, q.quoteNo), "Prices held until Easter");
    // A second form on the same quote has to read the comment from the data folder, which shows
    // that it was stored and not just kept on the first form.
    auto again = openForm();
    EXPECT_EQ(again->CommentMemo->toPlainText(), "Prices held until Easter");
    EXPECT_TRUE(again->RetainCheck->isChecked());
    again->RetainCheck->click();
    // Taking the tick away removes the stored comment and also empties the box on the form.
    EXPECT_EQ(invoicing::retainedComment(folder, q.quoteNo), "");
    EXPECT_TRUE(again->CommentMemo->toPlainText().isEmpty());
}

TEST_F(QuickQuoteFormTest, LeavingIsRefusedWhileAQuoteIsOpen)
{
    auto form = openForm();
    form->AddBtnClick();
    // A new quote not yet saved holds the form open. Once it is cancelled, the same call is
    // allowed.
    EXPECT_FALSE(form->runClose());
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", quotes::kCannotExit}));
    form->CancelBtnClick();
    EXPECT_TRUE(form->runClose());
}

TEST_F(QuickQuoteFormTest, AFailedHeaderSaveSaysSoAndStaysInAddMode)
{
    auto form = openForm();
    form->AddBtnClick();
    form->DescEdit->setText("Repower");
    failWrites("CBQUOTES", "INSERT");
    form->SaveBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", quotes::kQuoteNotSaved}));
    // Staying in add mode keeps the typed text and the number already taken, so the user can
    // simply save again.
    EXPECT_TRUE(form->isAdding());
    allowWrites("CBQUOTES", "INSERT");
    form->SaveBtnClick();
    EXPECT_TRUE(form->isBrowsing());
    // The second save used the same number, so the failed one did not cost another.
    EXPECT_EQ(count("CBQUOTES", "QUOTENO = 'QUO-1043'"), 1);

    // A number that another quote holds meanwhile is refused and stays used.
    form->AddBtnClick();
    // No WHERE is needed with a single quote on file. It is renamed from QUO-1043 to QUO-1044, the
    // number that the form took for the quote now being added.
    connection->exec("UPDATE CBQUOTES SET QUOTENO = 'QUO-1044'");
    dialogs.clear();
    form->SaveBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", quotes::kDuplicateQuoteNumber}));
    EXPECT_TRUE(form->isAdding());
}

TEST_F(QuickQuoteFormTest, ThePickListFindsAQuoteOfAnyCustomer)
{
    const QuoteRef mine = newQuote("SMI01");
    const QuoteRef theirs = newQuote("BRO02");
    // Gives the second quote a date of its own, so the search by date can land on one row only.
    connection->exec("UPDATE CBQUOTES SET QUDATE = '2026-02-27' WHERE QUOTENO = ?", {theirs.quoteNo});
    auto form = openForm();
    // Sets what happens when the list opens; it runs inside QuoteSearchBtnClick below and so must
    // be in place before that call.
    dialogs.onForm<quotes::TClientQuoteSrchForm>([&](quotes::TClientQuoteSrchForm& list) {
        list.runShow();
        EXPECT_EQ(list.windowTitle(), "Listing quotes for :  Harbour Marine Services");
        // The form was opened for SMI01, but the list holds the quotes of both customers.
        EXPECT_EQ(list.rowCount(), 2);
        EXPECT_EQ(list.DatePicker->date(), QDate(2028, 1, 31));
        list.NumberEdit->setText("QUO-9");
        list.NumberBtnClick();
        EXPECT_EQ(list.currentRow(), 0) << "no match leaves the row";
        list.DatePicker->setDate(QDate(2026, 2, 27));
        list.DateBtnClick();
        EXPECT_EQ(list.currentRow(), 1);
        list.NumberEdit->setText(mine.quoteNo);
        list.NumberBtnClick();
        EXPECT_EQ(list.currentRow(), 0);
        list.moveTo(1);
        list.SelectBtnClick();
        return int(QDialog::Accepted);
    });
    form->QuoteSearchBtnClick();
    // Choosing a quote of another customer moves the form to that customer too, not just to the
    // quote.
    EXPECT_EQ(form->sCliCode, "BRO02");
    EXPECT_EQ(form->QuoteIdEdit->text(), theirs.quoteNo);
}

TEST_F(QuickQuoteFormTest, TheTextEditorKeepsOneLineOfTextPerLine)
{
    const QuoteRef q = newQuote();
    quotes::addQuoteLine(*connection, q, line("", 1, 10, 1.3));
    quotes::addQuoteLine(*connection, q, line("", 1, 10, 1.3));
    auto form = openForm();
    // Row 1 of the grid is the second line, and the editor receives it as line number 2.
    form->setCurrentLine(1);
    dialogs.onForm<quotes::TQuoteTextForm>([](quotes::TQuoteTextForm& editor) {
        editor.runShow();
        EXPECT_EQ(editor.windowTitle(), "Text for quote item.");
        EXPECT_EQ(editor.iLineNo, 2);
        EXPECT_TRUE(editor.TextEdit->text().isEmpty());
        editor.SaveBtnClick();  // an empty text writes no key
        return int(QDialog::Accepted);
    });
    form->TextBtnClick();
    const QString file = quotes::quoteTextFile(folder, 1);
    // Both lines lack a text and the empty one was not written, so the file was not even created.
    EXPECT_FALSE(QFile::exists(file));

    // Opened without the quote form, so the fields that form would set are set here before runShow
    // reads the stored text.
    quotes::TQuoteTextForm editor;
    editor.sCoyCode = "1";
    editor.iLineNo = 2;
    editor.sQuote = q.quoteNo;
    editor.runShow();
    editor.TextEdit->setText("Antifoul both hulls");
    editor.SaveBtnClick();
    EXPECT_EQ(quotes::readQuoteLineText(file, q.quoteNo, 2), "Antifoul both hulls");
    quotes::TQuoteTextForm reopened;
    reopened.sCoyCode = "1";
    reopened.iLineNo = 2;
    reopened.sQuote = q.quoteNo;
    reopened.runShow();
    EXPECT_EQ(reopened.TextEdit->text(), "Antifoul both hulls");
    // Clearing the box and then cancelling must leave the stored text alone; a cancel that saved
    // would have emptied it.
    reopened.TextEdit->clear();
    reopened.CancelBtnClick();
    EXPECT_EQ(quotes::readQuoteLineText(file, q.quoteNo, 2), "Antifoul both hulls");
}

// A company with a few thousand quotes, another company's between them: the pick list finds a
// quote by number and the first quote of a date by a seek, shows it in view among its
// neighbours in entry order, each row on the colour of its place among the company's quotes,
// and hands out each quote once read on from there.
TEST_F(QuickQuoteFormTest, ThePickListFindsAQuoteAmongThousandsByASeek)
{
    const QuoteRef mine = newQuote("SMI01");
    // Copies the one existing quote 3000 times as Q1 to Q3000. Each fourth goes to company 2, so
    // the list has to step over rows that lie between its own. The amount grows with the number.
    connection->exec("INSERT INTO CBQUOTES (COYCODE, LINKCODE, CLICODE, JOBNO, CLIENTCOY, QUOTENO, CLIQUOTECO, QUDESC, "
                     "QUDATE, QUAMOUNT, CURRTO) "
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                     "SELECT CASE WHEN n.i % 4 = 0 THEN 2 ELSE Q.COYCODE END, Q.LINKCODE, Q.CLICODE, Q.JOBNO, Q.CLIENTCOY, "
                     "'Q' || n.i, 'Q' || n.i || '-SMI01-1', Q.QUDESC, Q.QUDATE, Q.QUAMOUNT + n.i, Q.CURRTO "
                     "FROM CBQUOTES Q, n");
    // Two quotes of the leap day: the earlier one entered is found.
    connection->exec("UPDATE CBQUOTES SET QUDATE = '2028-02-29' WHERE QUOTENO IN ('Q2501', 'Q2601')");
    // Looks up by number alone, across companies, which works because no two quotes here share a
    // number.
    const auto idOf = [&](const QString& number) {
        return scalar("SELECT " + db::identity() + " FROM CBQUOTES WHERE QUOTENO = ?", {number}).toLongLong();
    };
    QList<qint64> all;
    {
        // The expected list comes straight from the table in entry order, and the grid is later
        // compared with it row by row.
        db::Query q(*connection);
        q.setSql("SELECT * FROM CBQUOTES WHERE COYCODE = 1 ORDER BY " + db::identity());
        q.open();
        for (; !q.eof(); q.next())
            all.append(q.recordId());
    }
    // One first quote plus 3000 copies less the 750 of company 2 makes 2251. If this is off, the
    // places worked out below are off too.
    ASSERT_EQ(all.size(), 1 + 3000 - 750);

    auto form = openForm();
    dialogs.onForm<quotes::TClientQuoteSrchForm>([&](quotes::TClientQuoteSrchForm& list) {
        list.resize(1024, 768);
        list.runShow();
        // The list is really shown and its events handled, because the check for a row in view
        // needs a laid out grid with a true size.
        list.show();
        QCoreApplication::processEvents();
        ui::DataGrid* grid = list.DBGrid1;
        EXPECT_EQ(grid->currentRecordId(), all.first());
        EXPECT_LT(grid->model()->rowCount(), 300) << "opening reads a window, not the company's quotes";
        // Checks one search result: the right quote, few rows read, the row in view, and five
        // neighbours on either side with their colours. Its ASSERT leaves just this lambda, so the
        // rest of the script still runs.
        const auto findsAt = [&](qint64 id, const char* what) {
            SCOPED_TRACE(what);
            const qsizetype place = all.indexOf(id);
            // Q2001 is at place 1501: the first quote and 1500 of the 2000 copies before it belong
            // to company 1. That lies far past the rows read on opening, so the grid cannot
            // already hold it.
            ASSERT_GT(place, 1000);
            EXPECT_EQ(grid->currentRecordId(), id);
            EXPECT_LT(grid->model()->rowCount(), 300) << "found by a seek";
            QCoreApplication::processEvents();
            EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()).center()));
            // The row counts within the rows the grid has read, while place counts among all of
            // the company's quotes. The two differ, so neighbours are matched by their distance
            // from the found quote.
            const int row = grid->currentRow();
            for (int k = -5; k <= 5; ++k) {
                EXPECT_EQ(grid->recordId(row + k), all.value(place + k)) << k;
                // Record numbers count from 1: odd ones sky blue.
                const QVariant colour = grid->model()->data(grid->model()->index(row + k, 0), Qt::BackgroundRole);
                // The colour must come from the place among all quotes, not from the grid row.
                // Q2001 at place 1501 is record 1502, even and not blue; the next one is 1503 and
                // blue. Colouring by grid row could flip the stripes after a search.
                EXPECT_EQ(colour.value<QColor>() == QColor(166, 202, 240), (place + k + 1) % 2 == 1)
                    << k << " " << colour.value<QColor>().name().toStdString();
            }
        };
        list.NumberEdit->setText("Q2001");
        list.NumberBtnClick();
        findsAt(idOf("Q2001"), "by number");
        list.DatePicker->setDate(QDate(2028, 2, 29));
        list.DateBtnClick();
        findsAt(idOf("Q2501"), "by date");
        // Another company's quote, and a number not on file, leave the row.
        for (const char* number : {"Q2000", "Q9999"}) {
            // Q2000 exists but belongs to company 2, as 2000 divides by 4; Q9999 does not exist at
            // all. Both count as not found.
            list.NumberEdit->setText(number);
            list.NumberBtnClick();
            EXPECT_EQ(grid->currentRecordId(), idOf("Q2501")) << number;
        }

        // Read on to both ends from there: every quote once, in order.
        QList<qint64> shown;
        // Starts at the company's first quote although the last search stood at Q2501, so the
        // quotes before it must come as well as those after it, with none missing or repeated
        // where the parts join.
        for (int r = 0; r < list.rowCount(); ++r)
            shown.append(grid->recordId(r));
        EXPECT_EQ(shown, all);
        // Searches once more after the full read, so that the quote handed back is a known one.
        list.NumberEdit->setText("Q2001");
        list.NumberBtnClick();
        list.SelectBtnClick();
        return int(QDialog::Accepted);
    });
    form->QuoteSearchBtnClick();
    EXPECT_EQ(form->QuoteIdEdit->text(), "Q2001");
    EXPECT_NE(mine.quoteNo, "Q2001");
}

} // namespace
} // namespace quotes_tests
