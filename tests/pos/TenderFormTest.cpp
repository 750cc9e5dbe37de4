// The tender screen without a terminal's replies: cash tenders and their rounding, the touch
// pad, the card key without a terminal, the settings row a tender reads, Escape.
#include <cstring>

#include <QLabel>
#include <QTest>

#include "platform/db/TableFile.h"
#include "platform/ui/NumericKeypad.h"
#include "pos/EftposSettings.h"
#include "tests/pos/PosFixture.h"

namespace pos_tests {
namespace {

class TenderForm : public PosTest {};

void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

TEST_F(TenderForm, CashIsTenderedAgainstTheRoundedAmountDue)
{
    const struct {
        const char* due;
        const char* shown;    // the amount due as the screen shows and proposes it
        const char* typed;    // nullptr: the proposed amount is taken
        bool acceptable;
    } cases[] = {
        {"12.35", "12.30", nullptr, true},
        {"12.96", "13.00", nullptr, true},
        {"12.35", "12.30", "20", true},
        {"12.35", "12.30", "12.2", false},
        {"12.35", "12.30", "0", false},
    };
    for (const auto& c : cases) {
        pos::TTSPayForm form;
        open(form, "CASH", money(c.due));
        SCOPED_TRACE(std::string(c.due) + " " + (c.typed ? c.typed : ""));
        EXPECT_EQ(form.Label3->text(), QStringLiteral("Total due: $") + c.shown);
        EXPECT_EQ(form.Label1->text(), QStringLiteral("Tendering :"));
        EXPECT_EQ(form.Edit1->text(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(form.Edit2->isHidden());
        EXPECT_TRUE(form.ToPinpadBtn->isHidden());
        if (c.typed)
            typeInto(form.Edit1, c.typed);
        EXPECT_EQ(form.AcceptBtn->isEnabled(), c.acceptable);
        dialogs.clear();
        form.AcceptBtnClick();
        EXPECT_EQ(form.bAccept, c.acceptable);
        if (c.acceptable) {
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(form.dEdit1, c.typed ? *sys::parseMoney(c.typed) : money(c.shown));
        } else {
            EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", std::strcmp(c.typed, "0") == 0 ? pos::NoAmountText
                                                                                          : pos::LessThanDueText}));
            form.CancelBtnClick();
            EXPECT_EQ(form.result(), QDialog::Rejected);
            EXPECT_FALSE(form.bAccept);
        }
    }
}

TEST_F(TenderForm, TheTouchPadTypesIntoTheActiveBox)
{
    pos::TTSPayForm form;
    open(form, "CASH", money("12.35"));
    // A box holding an amount takes the digits after it; "Clear" starts it afresh.
    form.Keypad->press("5");
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("12.305"));
    form.ClearBtnClick();
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(form.AcceptBtn->isEnabled());
    for (const char* key : {"2", "0", ".", "5"})
        form.Keypad->press(key);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("20.5"));
    EXPECT_TRUE(form.AcceptBtn->isEnabled());
    dialogs.clear();
    form.Keypad->press(".");
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("20.5"));
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Not a valid part of a number."}));
    // The keys never take the focus from the box.
    EXPECT_EQ(form.Keypad->key("7")->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form.Keypad->keyTexts(), (QStringList{"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "."}));
    form.AcceptBtnClick();
    EXPECT_TRUE(form.bAccept);
    EXPECT_EQ(form.dEdit1, money("20.50"));
}

TEST_F(TenderForm, WithoutAWorkingTerminalTheCardKeyIsGone)
{
    const struct {
        const char* provider;
        const char* location;
    } cases[] = {
        {"", ""},                              // no settings row
        {"POSLink", "C:\\POSLink"},            // a provider without a terminal protocol
        {"Sektor Payments - Vault Not available yet.", "x"},
        {"payment express", "x"},              // compared exactly
        {"Payment Express", "/nowhere/pxpp_cfg.txt"},  // its configuration cannot be read
        {"NZEFTPOS", "/nowhere/"},             // its exchange folder is missing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        connection->exec("DELETE FROM QJGLOBAL");
        if (*c.provider)
            setEftpos(c.provider, c.location);
        pos::TTSPayForm form;
        open(form, "EFTPOS", money("15.00"));
        EXPECT_TRUE(form.ToPinpadBtn->isHidden());
        EXPECT_FALSE(form.ToPinpadBtn->isEnabled());
        EXPECT_TRUE(form.AcceptBtn->isHidden());
        EXPECT_FALSE(form.tender()->bEFTPOSOn);
        // "Cancel" leaves with nothing tendered.
        form.CancelBtnClick();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(form.bAccept);
    }
}

TEST_F(TenderForm, EscapeIsCancel)
{
    pos::TTSPayForm form;
    open(form, "CASH", money("10.00"));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.bAccept);
}

TEST_F(TenderForm, TheTenderReadsTheSettingsOfItsOwnCompanyPreferringTheWorkstationsCopy)
{
    // The shared table: the first row in company order is another company's, with EFTPOS on.
    SimulatedDps& terminal = dps();  // company 1: Payment Express
    setEftpos("Payment Express", terminal.configFile(), "OTHER", 0);
    connection->exec("UPDATE QJGLOBAL SET EFTPOSON = 0 WHERE COYCODE = 1");
    {
        pos::TTSPayForm form;
        open(form, "EFTPOS", money("15.00"));
        EXPECT_EQ(form.tender()->iEFTPOSProvNo, pos::Provider::None);
        form.CancelBtnClick();
    }
    // The workstation's copy holds company 2's row only: company 1 keeps the shared row.
    connection->exec("UPDATE QJGLOBAL SET COYCODE = 2 WHERE COYCODE = 0");
    connection->exec("DELETE FROM QJGLOBAL WHERE COYCODE = 1");
    db::exportTable(*connection, "QJGLOBAL", pos::localSettingsFile());
    setEftpos("Payment Express", terminal.configFile());
    EXPECT_FALSE(pos::localEftposSettings(1));
    EXPECT_EQ(pos::tenderEftposSettings(*connection, 1).merchantId, QStringLiteral("MERCH01"));
    // Its copy of company 1's row wins over the shared one.
    db::exportTable(*connection, "QJGLOBAL", pos::localSettingsFile());
    connection->exec("UPDATE QJGLOBAL SET EFTPOSON = 0, MERCHID = 'SHARED' WHERE COYCODE = 1");
    const pos::EftposSettings local = pos::tenderEftposSettings(*connection, 1);
    EXPECT_TRUE(local.eftposOn);
    EXPECT_EQ(local.merchantId, QStringLiteral("MERCH01"));
    pos::TTSPayForm form;
    open(form, "EFTPOS", money("15.00"));
    EXPECT_EQ(form.tender()->iEFTPOSProvNo, pos::Provider::PaymentExpress);
    EXPECT_FALSE(form.ToPinpadBtn->isHidden());
    EXPECT_TRUE(form.ToPinpadBtn->isEnabled());
    form.CancelBtnClick();
}

} // namespace
} // namespace pos_tests
