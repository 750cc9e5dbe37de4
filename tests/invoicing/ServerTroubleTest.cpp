// Customer invoices when the database server has trouble: a restart under running forms (the
// posting after it succeeds, forms opened before it carry on and new ones open their tables),
// a save whose answer the server never sent back, which the screen reads again so that trying
// again never posts twice, and a server stopped, or silent and given up at the prompt, under
// open screens of every kind, whose failed actions end as one message while the program goes on.
// Restarts run on a server of the test's own.
#include <csignal>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "cashbook/CBBankTranForm.h"
#include "finreports/TrialBalanceForm.h"
#include "invoicing/BillingForm.h"
#include "invoicing/CBInvoiceDetailsForm.h"
#include "platform/db/NoAnswerPrompt.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/WriteFailure.h"
#include "purchasing/RequisitionListForm.h"
#include "shell/CBCoyOpsForm.h"
#include "stock/MaterialsForm.h"
#include "support/PrivateServer.h"
#include "support/ServerRelay.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

using invoicing::TBillingForm;
using invoicing::TCBInvoiceDetailsForm;

class InvoicingServerTrouble : public InvoicingTest {
protected:
    void SetUp() override
    {
        if (!testing_support::onServer())
            GTEST_SKIP() << "server trouble: tried on the server run";
        if (ownServer)
            server = std::make_unique<testing_support::PrivateServer>();
        InvoicingTest::SetUp();
        dialogs.onForm<TCBInvoiceDetailsForm>([this](TCBInvoiceDetailsForm& editor) {
            editor.runShow();
            editor.CodeEdit->setText(lineCode);
            editor.CodeEditChange();
            editor.SaveDetBitBtnClick();
            return editor.result();
        });
    }

    void TearDown() override
    {
        connection.reset();
        server.reset();
    }

    std::unique_ptr<TBillingForm> open()
    {
        auto form = std::make_unique<TBillingForm>();
        form->iCoyCode = 1;
        form->sClientCode = "SMI01";
        form->runShow();
        return form;
    }

    int lines(const QString& invoiceNo)
    {
        return count("INVDETAIL", "INVCLICOY = ?", {invoicing::InvoiceRef{1, "SMI01", invoiceNo}.linkKey()});
    }

    bool ownServer = false;
    QString lineCode = "A";
    std::unique_ptr<testing_support::PrivateServer> server;
};

class InvoicingServerRestart : public InvoicingServerTrouble {
protected:
    void SetUp() override
    {
        ownServer = true;
        InvoicingServerTrouble::SetUp();
    }
};

TEST_F(InvoicingServerRestart, APostingAfterARestartSucceedsAndOpenFormsCarryOn)
{
    auto before = open();
    ASSERT_TRUE(before->bBrowsing);
    before->AddBtnClick();
    before->SaveBtnClick();
    const QString first = before->InvNoEdit->text();

    server->restart();

    // A posting straight after the restart.
    const invoicing::InvoiceRef posted = newInvoice();
    invoicing::addLine(*connection, posted, line("B", 2, 10.00, 1.30));
    EXPECT_DOUBLE_EQ(invAmount(posted), 10.00);
    EXPECT_EQ(onHand("B"), 98);

    // The form opened before the restart: a line through its editor, a new invoice.
    before->AddLineBtnClick();
    EXPECT_EQ(lines(first), 1);
    EXPECT_EQ(before->DBGrid1->rowCount(), 1);
    before->AddBtnClick();
    before->SaveBtnClick();
    EXPECT_TRUE(before->bBrowsing);
    EXPECT_EQ(count("CBINVOICE"), 3);

    // Forms opened after it open their tables.
    auto after = open();
    EXPECT_TRUE(after->bBrowsing);
    stock::TMaterialsForm hub;
    hub.iCoyCode = 1;
    hub.runShow();
    EXPECT_TRUE(hub.tablesOpen());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    hub.runClose();
}

TEST_F(InvoicingServerTrouble, ASaveTheServerDidNotConfirmIsReadAgainAndNeverPostedTwice)
{
    testing_support::ServerRelay relay(testing_support::testServer().port);
    relay.useFor(folder);
    auto form = open();

    // A new invoice the server took: shown as saved.
    form->AddBtnClick();
    const QString number = form->InvNoEdit->text();
    relay.cutAtNextCommit();
    form->SaveBtnClick();
    ASSERT_TRUE(relay.cut());
    EXPECT_TRUE(form->bBrowsing);
    EXPECT_EQ(count("CBINVOICE", "INVOICENO = ?", {number}), 1);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();

    // A line the server took: posted once, whatever the editor was told.
    relay.cutAtNextCommit();
    form->AddLineBtnClick();
    EXPECT_TRUE(relay.cut());
    EXPECT_EQ(lines(number), 1);
    EXPECT_EQ(onHand("A"), 99);
    EXPECT_EQ(form->DBGrid1->rowCount(), 1);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();

    // A line the server never got: the editor says so; posting it again adds it once.
    relay.cutAtNextCommit(false);
    lineCode = "B";
    form->AddLineBtnClick();
    EXPECT_EQ(dialogs.texts(), QStringList{ui::ServerAwayText});
    EXPECT_EQ(lines(number), 1);
    form->AddLineBtnClick();
    EXPECT_EQ(lines(number), 2);
    EXPECT_EQ(onHand("B"), 99);
}

// The server stops around an invoice's Save: stopped before it, the Save says the invoice was not
// saved (not "was not read"); stopped right after it confirmed the Save, before the screen read the
// invoice again, the Save is on file and the screen says whether it was saved is not known, never
// that it was not saved. By the button and by its key alike.
TEST_F(InvoicingServerTrouble, ASaveSaysWhetherItWasSavedWhenTheServerStops)
{
    testing_support::ServerRelay relay(testing_support::testServer().port);
    relay.useFor(folder);
    auto form = open();
    form->show();
    QApplication::processEvents();
    const std::pair<const char*, std::function<void()>> presses[] = {
        {"the button", [&] { QTest::mouseClick(form->SaveBtn, Qt::LeftButton); }},
        {"its key", [&] { QTest::keyClick(form.get(), Qt::Key_F4); }},
    };
    for (const auto& [how, press] : presses) {
        SCOPED_TRACE(how);
        relay.up();
        form->AddBtnClick();
        const QString number = form->InvNoEdit->text();
        {
            auto other = db::Connection::openFolder(folder);
            relay.stopAfterNextCommit();
            other->exec("UPDATE CBCOY SET BUSNAME = BUSNAME WHERE COYCODE = 1");
        }
        ASSERT_TRUE(relay.cut());
        dialogs.clear();
        press();
        EXPECT_EQ(dialogs.texts(), QStringList{"The database server cannot be reached: the invoice was not saved."});
        EXPECT_EQ(count("CBINVOICE", "INVOICENO = ?", {number}), 0);

        relay.up();
        dialogs.clear();
        relay.stopAfterNextCommit();
        press();
        EXPECT_TRUE(relay.cut());
        EXPECT_EQ(dialogs.texts(), QStringList{ui::OutcomeUnknownText});
        EXPECT_EQ(count("CBINVOICE", "INVOICENO = ?", {number}), 1);
        relay.up();
        form->CancelBtnClick();
    }
    form->hide();
}

TEST_F(InvoicingServerRestart, AStoppedServerFailsTheActionOnEveryKindOfScreenNotTheProgram)
{
    newInvoice();
    newInvoice();
    insert("CBREQUISITION", {{"COYCODE", 1}, {"REQNO", "REQ-5"}, {"REQNOCOY", "REQ-5-1"}, {"WHOFOR", "Sam Smith"},
                             {"REQDATE", sys::today()}});
    // A record form, a list, a report dialog and the control panel, open on the screen.
    auto invoices = open();
    invoices->show();
    const QString shown = invoices->InvNoEdit->text();
    purchasing::TRequisitionListForm list;
    list.iCoyCode = 1;
    list.runShow();
    list.show();
    finreports::TTrialBalanceForm report;
    report.iCoyCode = 1;
    report.runShow();
    report.show();
    shell::TCBCoyOpsForm panel;
    panel.runShow();
    panel.show();
    // A screen the panel opens is shown as its modal loop shows it.
    dialogs.onForm<cashbook::TCBBankTranForm>([](cashbook::TCBBankTranForm& form) {
        form.show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        return form.result();
    });
    QApplication::processEvents();  // each screen's activation after its show
    ASSERT_EQ(list.rowCount(), 1);
    ASSERT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();

    server->down();
    const struct {
        const char* action;
        std::function<void()> act;
        QString message;
    } cases[] = {
        {"the invoice form's next invoice", [&] { QTest::mouseClick(invoices->InvoiceNavigator[2], Qt::LeftButton); },
         "The database server cannot be reached: the invoice was not read."},
        {"a search in a list", [&] { QTest::keyClicks(list.SearchEdit, "s"); },
         "The database server cannot be reached: the list was not read."},
        {"a report's preview", [&] { QTest::mouseClick(report.PreviewBtn, Qt::LeftButton); },
         "The database server cannot be reached: the report was not made."},
        {"the control panel's bank transactions", [&] { QTest::mouseClick(panel.BankTransactionsBtn, Qt::LeftButton); },
         "The database server cannot be reached: the screen was not opened."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        dialogs.clear();
        c.act();
        EXPECT_EQ(dialogs.texts(), QStringList{c.message}) << dialogs.texts().join("|").toStdString();
    }
    // Every screen is as it was.
    EXPECT_TRUE(invoices->isVisible() && list.isVisible() && report.isVisible() && panel.isVisible());
    EXPECT_EQ(invoices->InvNoEdit->text(), shown);
    EXPECT_EQ(list.rowCount(), 1);

    // Back up: the same actions work.
    server->up();
    dialogs.clear();
    QTest::mouseClick(invoices->InvoiceNavigator[2], Qt::LeftButton);
    EXPECT_NE(invoices->InvNoEdit->text(), shown);
    list.SearchEdit->setText("sam");
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    for (QWidget* screen : {static_cast<QWidget*>(invoices.get()), static_cast<QWidget*>(&list),
                            static_cast<QWidget*>(&report), static_cast<QWidget*>(&panel)})
        screen->hide();
}

// The stock hub's "Refresh totals" while the server is stopped says so in the program's words,
// not in the driver's; back up, it shows the totals again.
TEST_F(InvoicingServerRestart, TheStockHubsTotalsSayTheServerCannotBeReached)
{
    stock::TMaterialsForm hub;
    hub.iCoyCode = 1;
    hub.runShow();
    server->down();
    dialogs.clear();
    QTest::mouseClick(hub.button("Refresh totals"), Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{ui::ServerAwayText});
    server->up();
    dialogs.clear();
    QTest::mouseClick(hub.button("Refresh totals"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(hub.TotalItemsLabel->text().startsWith("Total items:")) << hub.TotalItemsLabel->text().toStdString();
    hub.runClose();
}

TEST_F(InvoicingServerTrouble, CancelAtASilentServerEndsTheActionNotTheProgram)
{
    struct PromptReset {
        ~PromptReset() { db::setNoAnswerPrompt(nullptr); }
    } reset;
    newInvoice();
    newInvoice();
    auto form = open();
    form->show();
    QApplication::processEvents();
    const QString shown = form->InvNoEdit->text();
    ui::installNoAnswerPrompt(std::chrono::milliseconds(50));
    // The form's server process stops as a hung server would; the user gives up waiting.
    const pid_t backend = pid_t(form->connection().scalar("SELECT pg_backend_pid() LIMIT 1").toLongLong());
    ASSERT_EQ(::kill(backend, SIGSTOP), 0);
    dialogs.answer(ui::Answer::Cancel);
    QTest::mouseClick(form->InvoiceNavigator[2], Qt::LeftButton);
    ::kill(backend, SIGCONT);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{ui::NoAnswerText, "The database server cannot be reached: the invoice was not read."}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->InvNoEdit->text(), shown);
    // The next action runs on a new session.
    dialogs.clear();
    QTest::mouseClick(form->InvoiceNavigator[2], Qt::LeftButton);
    EXPECT_NE(form->InvNoEdit->text(), shown);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    form->hide();
}

} // namespace
} // namespace invoicing_tests
