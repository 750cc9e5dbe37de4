// The foreign currency of an invoice.
#include "invoicing/ForeignCurrenyForm.h"

#include <exception>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "invoicing/ForeignCurrency.h"
#include "platform/db/Connection.h"
#include "platform/report/Format.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace invoicing {

// Shows the currency and rate of one invoice and writes back what the user chooses. The opener
// must set company, customer and invoice number before the form is shown, because FormShow looks
// the row up by them and Save writes to the same row. Save turns the typed text into a rate and
// the selected row into a code, hands both to setForeignCurrency and closes the form; Cancel
// closes it without writing.
QString notANumberText(const QString& typed)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(typed);
}

TForeignCurrenyForm::TForeignCurrenyForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("ForeignCurrenyForm"))
{
    setWindowTitle(QStringLiteral("Foreign currency"));
    // No border icons: the form is left by Save or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    CurrencyList = new QListWidget(this);
    // Rows are added in the order of currencies(), so a row number is also an index into that
    // list. FormShow and SaveBtnClick rely on this; sorting the widget would pair names with the
    // wrong codes.
    for (const Currency& currency : currencies())
        CurrencyList->addItem(currency.listText);
    // The size hints are taken from the rows, so this has to come after the list is filled.
    CurrencyList->setMinimumHeight(CurrencyList->sizeHintForRow(0) * int(currencies().size()) + 6);
    CurrencyList->setMinimumWidth(CurrencyList->sizeHintForColumn(0) + 30);
    RateEdit = new ui::NumberBox(this);
    RateEdit->setAlignment(Qt::AlignRight);
    RateEdit->setMaximumWidth(110);
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    SaveBtn->setDefault(true);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Select currency"), this), 0, 0, Qt::AlignTop);
    grid->addWidget(CurrencyList, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Exchange rate (from NZD) :"), this), 1, 0);
    grid->addWidget(RateEdit, 1, 1, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    setBackgroundColour(ui::SeaGreenColour);
}

void TForeignCurrenyForm::FormShow()
{
    // Cleared at each show, so that an earlier save is not read as the result of this one.
    bSaved = false;
    QString code;
    double rate = 0;
    try {
        db::Connection& data = connection();
        const QVariantList key = {sInvoiceNo.trimmed(), sCliCode, QString::number(iCoyCode)};
        const QString where = QStringLiteral(" FROM CBINVOICE WHERE INVOICENO = ? AND CLICODE = ? AND COYCODE = ?");
        code = data.scalar(QStringLiteral("SELECT FORCURR") + where, key).toString().trimmed();
        rate = data.scalar(QStringLiteral("SELECT FCEXRATE") + where, key).toDouble();
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
    // An invoice without a currency starts on the first row with rate 0.00. Saving that unchanged
    // stores no currency, since a zero rate removes it.
    if (code.isEmpty()) {
        CurrencyList->setCurrentRow(0);
        RateEdit->setText(report::formatNumber(0, QStringLiteral("0.00")));
        CurrencyList->setFocus();
        return;
    }
    // A code that is not in the list leaves the list as it is.
    const int index = currencyIndex(code);
    if (index >= 0)
        CurrencyList->setCurrentRow(index);
    RateEdit->setText(report::formatNumber(rate, QStringLiteral("0.00")));
}

void TForeignCurrenyForm::SaveBtnClick()
{
    const QString typed = RateEdit->text().trimmed();
    double rate = 0;
    // A blank box counts as rate 0 and so removes the currency; other text must parse as a number
    // or the save is refused.
    if (!typed.isEmpty()) {
        bool ok = false;
        rate = RateEdit->number(&ok);
        if (!ok) {
            ui::refuse(notANumberText(typed));
            return;
        }
    }
    const int index = CurrencyList->currentRow();
    // With no row selected the code is empty, and setForeignCurrency then changes the rate alone.
    const QString code = index >= 0 && index < currencies().size() ? currencies().at(index).code : QString();
    try {
        setForeignCurrency(connection(), iCoyCode, sCliCode, sInvoiceNo, code, rate);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        // A failed write leaves the form open with the entries in place, and bSaved stays false.
        return;
    }
    bSaved = true;
    done(QDialog::Accepted);
}

void TForeignCurrenyForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace invoicing
