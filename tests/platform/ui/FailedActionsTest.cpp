// A database error that a screen's handler did not handle ends at the event loop: one message
// that says what failed, the screen as it was, and the program going on; a screen that fails
// while it opens is closed again.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/WriteFailure.h"
#include "support/TestFolders.h"

namespace {

// A screen with an invoice group ("invoice") and its Save button (F4 too), a report button with a
// text of its own, and a plain button; each click runs what the test sets.
class FailingScreen : public ui::Form {
public:
    FailingScreen() : ui::Form(nullptr)
    {
        auto* layout = new QVBoxLayout(this);
        auto* invoice = new QGroupBox(QStringLiteral("Invoice"), this);
        NextButton = new QToolButton(invoice);
        NextButton->setText(QStringLiteral(">"));
        SaveButton = new QPushButton(QStringLiteral("&Save F4"), invoice);
        auto* invoiceLayout = new QVBoxLayout(invoice);
        invoiceLayout->addWidget(NextButton);
        invoiceLayout->addWidget(SaveButton);
        setFunctionKeyButton(Qt::Key_F4, SaveButton);
        ui::setRecordName(invoice, QStringLiteral("invoice"));
        PreviewButton = new QPushButton(QStringLiteral("Pre&View"), this);
        ui::setFailureText(PreviewButton, QStringLiteral("the report was not made"));
        PlainButton = new QPushButton(QStringLiteral("Bank transactions F9"), this);
        for (QWidget* w : {static_cast<QWidget*>(invoice), static_cast<QWidget*>(PreviewButton),
                           static_cast<QWidget*>(PlainButton)})
            layout->addWidget(w);
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(NextButton), static_cast<QAbstractButton*>(SaveButton),
                                   static_cast<QAbstractButton*>(PreviewButton), static_cast<QAbstractButton*>(PlainButton)})
            connect(b, &QAbstractButton::clicked, this, [this] {
                ++clicks;
                if (action)
                    action();
            });
    }
    void FormShow() override
    {
        if (failShow)
            throw db::Error(QStringLiteral("server gone"), db::ErrorKind::ServerAway);
    }
    void FormActivate() override
    {
        ++activations;
        if (failActivate)
            throw db::Error(QStringLiteral("server gone"), db::ErrorKind::ServerAway);
    }

    QToolButton* NextButton;
    QPushButton* SaveButton;
    QPushButton* PreviewButton;
    QPushButton* PlainButton;
    std::function<void()> action;
    int clicks = 0;
    int activations = 0;
    bool failShow = false;
    bool failActivate = false;
};

class FailedActions : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(dynamic_cast<ui::Application*>(qApp), nullptr); }

    testing_support::TempFolders folders;
    ui::ScriptedDialogs dialogs;
};

TEST_F(FailedActions, AnErrorLeavingAHandlerIsOneMessageAndTheScreenGoesOn)
{
    FailingScreen screen;
    screen.show();
    QApplication::processEvents();
    const struct {
        QAbstractButton* button;
        db::ErrorKind kind;
        QString message;
    } cases[] = {
        {screen.NextButton, db::ErrorKind::ServerAway,
         "The database server cannot be reached: the invoice was not read."},
        {screen.PreviewButton, db::ErrorKind::ServerAway,
         "The database server cannot be reached: the report was not made."},
        {screen.PlainButton, db::ErrorKind::ServerAway,
         "The database server cannot be reached: \"Bank transactions\" could not be done."},
        {screen.NextButton, db::ErrorKind::Busy,
         "The data is in use on another workstation: the invoice was not read.  Please wait a moment and try again."},
        {screen.NextButton, db::ErrorKind::OutcomeUnknown, ui::OutcomeUnknownText},
        {screen.NextButton, db::ErrorKind::Missing, "The invoice was not read: no such table: CBINVOICE."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        dialogs.clear();
        screen.action = [&c] { throw db::Error(QStringLiteral("no such table: CBINVOICE"), c.kind); };
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(dialogs.beeps(), 1);
        EXPECT_TRUE(screen.isVisible());
    }
    // The same button works again once the data can be read.
    dialogs.clear();
    screen.action = nullptr;
    const int before = screen.clicks;
    QTest::mouseClick(screen.NextButton, Qt::LeftButton);
    EXPECT_EQ(screen.clicks, before + 1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    screen.hide();
}

TEST_F(FailedActions, AnErrorThatUndidAWriteSaysNothingWasSaved)
{
    auto connection = db::Connection::openFolder(folders.makeDataFolder());
    FailingScreen screen;
    screen.show();
    QApplication::processEvents();
    // A save that fails half way: its first row is written, the second fails; nothing stays.
    testing_support::failWrites(*connection, "CBSUPP", "INSERT", "NEW.SUPPCODE = 'TWO'");
    screen.action = [&] {
        db::Transaction transaction(*connection);
        connection->insert("CBSUPP", {{"COYNO", 1}, {"SUPPCODE", "ONE"}});
        connection->insert("CBSUPP", {{"COYNO", 1}, {"SUPPCODE", "TWO"}});
        transaction.commit();
    };
    QTest::mouseClick(screen.NextButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith("The invoice was not saved: ")) << dialogs.texts().first().toStdString();
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM CBSUPP").toInt(), 0);
    testing_support::allowWrites(*connection, "CBSUPP", "INSERT");

    // A read that fails after a save that worked was a failed read.
    dialogs.clear();
    screen.action = [&] {
        db::Transaction transaction(*connection);
        connection->insert("CBSUPP", {{"COYNO", 1}, {"SUPPCODE", "ONE"}});
        transaction.commit();
        connection->scalar("SELECT NOSUCHFIELD FROM CBSUPP");
    };
    QTest::mouseClick(screen.NextButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith("The invoice was not read: ")) << dialogs.texts().first().toStdString();
    EXPECT_EQ(connection->scalar("SELECT COUNT(*) FROM CBSUPP").toInt(), 1);
    screen.hide();
}

// The server cannot be reached in a Save: when nothing of it was saved, the message says the
// record was not saved (not "not read"), by the button or by its function key; when the action
// saved something before the server went (its posting, then the read that shows it), it says
// that whether it was saved is not known, here and where the screen shows the failure itself.
// The next action that saves nothing is told the server cannot be reached again.
TEST_F(FailedActions, AServerGoneInASaveSaysWhetherItWasSaved)
{
    auto connection = db::Connection::openFolder(folders.makeDataFolder());
    FailingScreen screen;
    screen.show();
    QApplication::processEvents();
    const auto save = [&] {
        db::Transaction transaction(*connection);
        connection->insert("CBSUPP", {{"COYNO", 1}, {"SUPPCODE", "ONE"}});
        transaction.commit();
    };
    const auto gone = [] { throw db::Error(db::ServerAwayMessage, db::ErrorKind::ServerAway); };
    const struct {
        const char* action;
        std::function<void()> press;
        std::function<void()> work;
        QString message;
    } cases[] = {
        {"Save, nothing saved", [&] { QTest::mouseClick(screen.SaveButton, Qt::LeftButton); }, gone,
         "The database server cannot be reached: the invoice was not saved."},
        {"F4, nothing saved", [&] { QTest::keyClick(&screen, Qt::Key_F4); }, gone,
         "The database server cannot be reached: the invoice was not saved."},
        {"Save, saved, then the read", [&] { QTest::mouseClick(screen.SaveButton, Qt::LeftButton); },
         [&] { save(); gone(); }, ui::OutcomeUnknownText},
        {"F4, saved, then the read", [&] { QTest::keyClick(&screen, Qt::Key_F4); }, [&] { save(); gone(); },
         ui::OutcomeUnknownText},
        {"another button, saved, then the read", [&] { QTest::mouseClick(screen.PlainButton, Qt::LeftButton); },
         [&] { save(); gone(); }, ui::OutcomeUnknownText},
        {"saved, the screen says the failure", [&] { QTest::mouseClick(screen.SaveButton, Qt::LeftButton); },
         [&] {
             save();
             try {
                 gone();
             } catch (const db::Error& e) {
                 ui::showWriteFailure(e, "The invoice was not saved.");
             }
         },
         ui::OutcomeUnknownText},
        {"the next action, nothing saved", [&] { QTest::mouseClick(screen.PlainButton, Qt::LeftButton); }, gone,
         "The database server cannot be reached: \"Bank transactions\" could not be done."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        dialogs.clear();
        screen.action = c.work;
        c.press();
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_TRUE(screen.isVisible());
    }
    screen.hide();
}

TEST_F(FailedActions, AScreenThatFailsWhileItOpensIsClosedAgain)
{
    for (const bool inShow : {true, false}) {
        SCOPED_TRACE(inShow ? "FormShow" : "FormActivate");
        dialogs.clear();
        FailingScreen screen;
        screen.failShow = inShow;
        screen.failActivate = !inShow;
        screen.show();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_FALSE(screen.isVisible());
        EXPECT_EQ(dialogs.texts(), QStringList{"The database server cannot be reached: the screen was not opened."});
        EXPECT_EQ(screen.activations, inShow ? 0 : 1);
    }
    // A screen that opened is not closed by a failure of a later activation.
    dialogs.clear();
    FailingScreen screen;
    screen.show();
    QApplication::processEvents();
    ASSERT_TRUE(screen.isVisible());
    screen.failActivate = true;
    screen.action = [&] { screen.runActivate(); };
    QTest::mouseClick(screen.PlainButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(dialogs.texts().size(), 1);
    screen.hide();
}

} // namespace
