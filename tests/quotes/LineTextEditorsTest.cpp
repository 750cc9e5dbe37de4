// The two line text editors, the invoice's and the quote's, stand on one editor base: each is
// reached by Tab in the order of its screen, and a text that cannot be written is said once while
// the form stays open with what was typed, until a later save writes it.
#include <functional>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "invoicing/InvTextForm.h"
#include "layouts/InvoiceLineText.h"
#include "quotes/QuoteTextForm.h"
#include "tests/quotes/QuotesFixture.h"

namespace quotes_tests {
namespace {

class LineTextEditors : public QuotesTest {};

// One editor as its test drives it.
struct Editor {
    std::unique_ptr<ui::TextEditorForm> form;
    QWidget* box = nullptr;
    std::function<void(const QString&)> type;
    std::function<QString()> shown;
};

struct Case {
    const char* name;
    QString file;                          // the company's text file in the data folder
    std::function<Editor()> open;          // the editor of line 2, its fields set as its opener does
    std::function<QString()> stored;       // line 2's stored text
};

TEST_F(LineTextEditors, AFailedSaveKeepsTheFormAndTheTypedTextUntilASaveWrites)
{
    const QuoteRef q = newQuote();
    const Case cases[] = {
        {"invoice", layouts::lineTextFile(folder, 1),
         [] {
             auto form = std::make_unique<invoicing::TInvTextForm>();
             form->sCoyCode = "1";
             form->iLineNo = 2;
             form->sInvoice = "1043";
             QPlainTextEdit* memo = form->Memo1;
             return Editor{std::move(form), memo, [memo](const QString& t) { memo->setPlainText(t); },
                           [memo] { return memo->toPlainText(); }};
         },
         [this] { return layouts::readLineText(layouts::lineTextFile(folder, 1), "1043", 2).join('\n'); }},
        {"quote", quotes::quoteTextFile(folder, 1),
         [&q] {
             auto form = std::make_unique<quotes::TQuoteTextForm>();
             form->sCoyCode = "1";
             form->iLineNo = 2;
             form->sQuote = q.quoteNo;
             QLineEdit* box = form->TextEdit;
             return Editor{std::move(form), box, [box](const QString& t) { box->setText(t); },
                           [box] { return box->text(); }};
         },
         [&] { return quotes::readQuoteLineText(quotes::quoteTextFile(folder, 1), q.quoteNo, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        Editor editor = c.open();
        ui::TextEditorForm& form = *editor.form;

        // Tab follows the screen: the text, "Save", "Cancel".
        QList<QWidget*> tabs;
        for (QWidget* w = editor.box; tabs.size() < 3; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                tabs << w;
        EXPECT_EQ(tabs, (QList<QWidget*>{editor.box, form.SaveBtn, form.CancelBtn}));

        // A folder where the file should be: the file cannot be written.
        ASSERT_TRUE(QDir().mkpath(c.file));
        form.show();
        QApplication::processEvents();
        editor.type("Antifoul both hulls");
        form.SaveBtnClick();
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages().at(0).kind, ui::MessageKind::Error);
        EXPECT_TRUE(dialogs.messages().at(0).text.contains(c.file)) << dialogs.messages().at(0).text.toStdString();
        EXPECT_TRUE(form.isVisible()) << "a failed save keeps the form open";
        form.runActivate();  // the message box closing activates the form again
        EXPECT_EQ(editor.shown(), "Antifoul both hulls");

        ASSERT_TRUE(QDir(c.file).removeRecursively());
        form.SaveBtnClick();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), int(QDialog::Accepted));
        EXPECT_EQ(dialogs.messages().size(), 1) << "a save that wrote says nothing";
        EXPECT_EQ(c.stored(), "Antifoul both hulls");
    }
}

// Text indented with blanks, or with blanks after it, opens again as it was typed.
TEST_F(LineTextEditors, BlanksAtTheEndsOfATextSurviveTheSave)
{
    const QuoteRef q = newQuote();
    const QString typed = "    Antifoul   both hulls  ";
    {
        invoicing::TInvTextForm form;
        form.sCoyCode = "1";
        form.iLineNo = 2;
        form.sInvoice = "1043";
        form.runShow();
        form.Memo1->setPlainText(typed + "\n  second");
        form.SaveBtnClick();
    }
    {
        quotes::TQuoteTextForm form;
        form.sCoyCode = "1";
        form.iLineNo = 2;
        form.sQuote = q.quoteNo;
        form.runShow();
        form.TextEdit->setText(typed);
        form.SaveBtnClick();
    }
    invoicing::TInvTextForm invoiceForm;
    invoiceForm.sCoyCode = "1";
    invoiceForm.iLineNo = 2;
    invoiceForm.sInvoice = "1043";
    invoiceForm.runShow();
    EXPECT_EQ(invoiceForm.Memo1->toPlainText(), typed + "\n  second");
    quotes::TQuoteTextForm quoteForm;
    quoteForm.sCoyCode = "1";
    quoteForm.iLineNo = 2;
    quoteForm.sQuote = q.quoteNo;
    quoteForm.runShow();
    EXPECT_EQ(quoteForm.TextEdit->text(), typed);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

} // namespace
} // namespace quotes_tests
