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

// A screen with an invoice group ("invoice"), a report button with a text of its own, and a
// plain button; each click runs what the test sets.
class FailingScreen : public ui::Form {
public:
    FailingScreen() : ui::Form(nullptr)
    {
        auto* layout = new QVBoxLayout(this);
        auto* invoice = new QGroupBox(QStringLiteral("Invoice"), this);
        NextButton = new QToolButton(invoice);
        NextButton->setText(QStringLiteral(">"));
        (new QVBoxLayout(invoice))->addWidget(NextButton);
        ui::setRecordName(invoice, QStringLiteral("invoice"));
        PreviewButton = new QPushButton(QStringLiteral("Pre&View"), this);
        ui::setFailureText(PreviewButton, QStringLiteral("the report was not made"));
        PlainButton = new QPushButton(QStringLiteral("Bank transactions F9"), this);
        for (QWidget* w : {static_cast<QWidget*>(invoice), static_cast<QWidget*>(PreviewButton),
                           static_cast<QWidget*>(PlainButton)})
            layout->addWidget(w);
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(NextButton), static_cast<QAbstractButton*>(PreviewButton),
                                   static_cast<QAbstractButton*>(PlainButton)})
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
