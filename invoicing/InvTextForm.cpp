// The invoice line text editor.
#include "invoicing/InvTextForm.h"

#include <QPlainTextEdit>

#include "layouts/InvoiceLineText.h"
#include "platform/ui/Dialogs.h"

namespace invoicing {

// Edits the extra text of one invoice line, one editor row for each stored line. The company
// number picks the file within the folder, and invoice and line number pick the entry, so the
// opener must set all three before the text loads.
TInvTextForm::TInvTextForm(QWidget* parent) : ui::TextEditorForm(parent, QStringLiteral("InvTextForm"))
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(10);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    placeEditor(Memo1, 1);
    resize(460, 300);
}

QString TInvTextForm::file() const
{
    return layouts::lineTextFile(folder(), sCoyCode.trimmed().toInt());
}

void TInvTextForm::loadText()
{
    QString fault;
    Memo1->setPlainText(layouts::readLineText(file(), sInvoice, iLineNo, &fault).join(u'\n'));
    if (!fault.isEmpty())
        ui::showWarning(fault);
}

void TInvTextForm::saveText()
{
    const QString text = Memo1->toPlainText();
    // Splitting an empty string would give one empty line, so an empty editor is passed on as no
    // lines.
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    layouts::writeLineText(file(), sInvoice, iLineNo, lines);
}

} // namespace invoicing
