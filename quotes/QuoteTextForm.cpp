// The quote line text editor.
#include "quotes/QuoteTextForm.h"

#include <QLineEdit>
#include <QPushButton>

#include "quotes/QuickQuotes.h"

namespace quotes {

// Edits the extra text of one quote line: the opener sets company code, quote number and line
// number first, since both loading and saving find the text by them.
TQuoteTextForm::TQuoteTextForm(QWidget* parent) : ui::TextEditorForm(parent, QStringLiteral("QuoteTextForm"))
{
    setHelpContext(10);
    TextEdit = new QLineEdit(this);
    placeEditor(TextEdit, 0);
    CancelBtn->setAutoDefault(false);
    resize(520, 100);
}

QString TQuoteTextForm::file() const
{
    return quoteTextFile(folder(), sCoyCode.trimmed().toInt());
}

void TQuoteTextForm::loadText()
{
    const QString text = readQuoteLineText(file(), sQuote, iLineNo);
    // With no stored text the box keeps what it holds.
    if (!text.isEmpty())
        TextEdit->setText(text);
    TextEdit->setFocus();
}

void TQuoteTextForm::saveText()
{
    writeQuoteLineText(file(), sQuote, iLineNo, TextEdit->text());
}

} // namespace quotes
