// The invoice line text editor.
#include "invoicing/InvTextForm.h"

#include <exception>

#include <QDir>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "layouts/InvoiceLineText.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"

namespace invoicing {

TInvTextForm::TInvTextForm(QWidget* parent) : ui::Form(parent, QStringLiteral("InvTextForm"))
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(10);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Memo1, 1);
    outer->addLayout(buttons);
    resize(460, 300);
}

QString TInvTextForm::file() const
{
    return layouts::lineTextFile(sDir, sCoyCode.trimmed().toInt());
}

void TInvTextForm::FormActivate()
{
    // Activation repeats when a message box closes; the text typed so far stays.
    if (loaded_)
        return;
    loaded_ = true;
    sDir = QDir(sys::dataFolder()).absolutePath() + QDir::separator();
    setBackgroundColour(ui::SeaGreenColour);
    Memo1->setPlainText(layouts::readLineText(file(), sInvoice, iLineNo).join(u'\n'));
}

void TInvTextForm::SaveBtnClick()
{
    const QString text = Memo1->toPlainText();
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    try {
        layouts::writeLineText(file(), sInvoice, iLineNo, lines);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        return;
    }
    done(QDialog::Accepted);
}

void TInvTextForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace invoicing
