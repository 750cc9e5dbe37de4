// The quote line text editor.
#include "quotes/QuoteTextForm.h"

#include <exception>

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"
#include "quotes/QuickQuotes.h"

namespace quotes {

TQuoteTextForm::TQuoteTextForm(QWidget* parent) : ui::Form(parent, QStringLiteral("QuoteTextForm"))
{
    setHelpContext(10);
    TextEdit = new QLineEdit(this);
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setAutoDefault(false);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(TextEdit);
    outer->addLayout(buttons);
    resize(520, 100);
}

QString TQuoteTextForm::file() const
{
    return quoteTextFile(sDir, sCoyCode.trimmed().toInt());
}

void TQuoteTextForm::FormActivate()
{
    // Activation repeats when a message box closes; the text typed so far stays.
    if (loaded_)
        return;
    loaded_ = true;
    sDir = QDir(sys::dataFolder()).absolutePath() + QDir::separator();
    setBackgroundColour(ui::SeaGreenColour);
    const QString text = readQuoteLineText(file(), sQuote, iLineNo);
    if (!text.isEmpty())
        TextEdit->setText(text);
    TextEdit->setFocus();
}

void TQuoteTextForm::SaveBtnClick()
{
    try {
        writeQuoteLineText(file(), sQuote, iLineNo, TextEdit->text());
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        return;
    }
    done(QDialog::Accepted);
}

void TQuoteTextForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace quotes
