// Customer invoices when the database server has trouble: a restart under running forms (the
// posting after it succeeds, forms opened before it carry on and new ones open their tables),
// and a save whose answer the server never sent back, which the screen reads again so that
// trying again never posts twice. Restarts run on a server of the test's own.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "invoicing/BillingForm.h"
#include "invoicing/CBInvoiceDetailsForm.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/WriteFailure.h"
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

} // namespace
} // namespace invoicing_tests
