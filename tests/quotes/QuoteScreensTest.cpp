// The quote form and the line editor fit a 1024 x 768 screen. With QUOTE_SCREENSHOTS set to a
// folder, their pictures are written there for a look.
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>

#include "quotes/CBQuoteDetailsForm.h"
#include "tests/quotes/QuotesFixture.h"

namespace quotes_tests {
namespace {

// Shows a quote with three lines and a retained comment in its form, then opens the line editor
// from that form, and checks the smallest size each layout can shrink to. Both checks run on shown
// windows, and the pictures are taken after them. Without the environment variable the folder is
// empty and no file is written.
void keepPicture(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUOTE_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(name));
}

class QuoteScreens : public QuotesTest {};

TEST_F(QuoteScreens, TheFormAndTheLineEditorFitTheScreen)
{
    const quotes::QuoteRef q = newQuote();
    quotes::addQuoteLine(*connection, q, line("ANODE", 2, 230.00, 30.00, "Zinc anode, leg, Yamaha 90-115 hp"));
    quotes::addQuoteLine(*connection, q, line("", 1.5, 135.00, 17.61, "Labour: rig and test the new controls"));
    quotes::addQuoteLine(*connection, q, line("PACK", 1, 11.00, 1.43, "Service pack"));
    invoicing::retainComment(folder, q.quoteNo, "Prices held until Easter");

    auto form = openForm("SMI01", q.quoteNo);
    form->resize(1024, 768);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_LE(form->minimumSizeHint().width(), 1024);
    // minimumSizeHint leaves out the window frame, so the limit of 740 keeps 28 of the 768 pixels
    // for a title bar.
    EXPECT_LE(form->minimumSizeHint().height(), 740);
    keepPicture(*form, "quote-form.png");

    // The handler is set before EditLineBtnClick opens the editor. It checks the editor while it
    // is open and leaves through Cancel, so the quote line stays as it was.
    dialogs.onForm<quotes::TCBQuoteDetailsForm>([](quotes::TCBQuoteDetailsForm& editor) {
        editor.runShow();
        editor.show();
        EXPECT_LE(editor.minimumSizeHint().width(), 1024);
        EXPECT_LE(editor.minimumSizeHint().height(), 740);
        keepPicture(editor, "quote-line-editor.png");
        editor.CancelBtnClick();
        return int(QDialog::Rejected);
    });
    form->setCurrentLine(0);
    form->EditLineBtnClick();
    form->close();
}

} // namespace
} // namespace quotes_tests
