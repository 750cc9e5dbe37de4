// The percentage change of the stock hub's company's prices.
#include "pricelists/UpdatePricesForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgressDialog.h"
#include "platform/ui/WriteFailure.h"
#include "pricelists/PriceChange.h"
#include "stock/NewPriceBreaksForm.h"

namespace pricelists {

// Builds the controls and wires the two buttons. The starting percentage and the ticked coverage
// are left to FormActivate, so until that has run no radio button is checked.
TUpdatePricesForm::TUpdatePricesForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("UpdatePricesForm"), ui::Placement::Position)
{
    setHelpContext(400);
    setCloseWarning(QStringLiteral("The prices are being changed.  Wait for it to finish."));
    PercentEdit = new ui::NumberBox(this);
    auto* percentLabel = new QLabel(QStringLiteral("Percentage change :"), this);
    percentLabel->setBuddy(PercentEdit);
    auto* coverage = new QGroupBox(QStringLiteral("  Coverage  "), this);
    AllPricesRadio = new QRadioButton(QStringLiteral("All prices"), coverage);
    NotBuyRadio = new QRadioButton(QStringLiteral("Not buy price"), coverage);
    RetailOnlyRadio = new QRadioButton(QStringLiteral("Retail only"), coverage);
    RetailDistributorRadio = new QRadioButton(QStringLiteral("Retail and distributor"), coverage);
    // A QButtonGroup is exclusive by default: checking one coverage unchecks the others, so
    // ProceedBtnClick finds at most one checked.
    auto* choices = new QButtonGroup(coverage);
    auto* coverageLayout = new QVBoxLayout(coverage);
    for (QRadioButton* r : {AllPricesRadio, NotBuyRadio, RetailOnlyRadio, RetailDistributorRadio}) {
        choices->addButton(r);
        coverageLayout->addWidget(r);
    }
    ProceedBtn = new QPushButton(QStringLiteral("Proceed"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    // With auto-default left on, Enter typed in the percentage box could press a button of the
    // dialog, and Proceed starts a change of prices.
    ProceedBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);
    connect(ProceedBtn, &QPushButton::clicked, this, [this] { ProceedBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    auto* percentRow = new QHBoxLayout;
    percentRow->addWidget(percentLabel);
    percentRow->addWidget(PercentEdit);
    percentRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ProceedBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(percentRow);
    layout->addWidget(coverage);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(360, 280);
}

TUpdatePricesForm::~TUpdatePricesForm()
{
    // FormClose does the same; this covers a form destroyed without having been closed.
    closeConnection();
}

void TUpdatePricesForm::FormActivate()
{
    // Only the first activation sets the starting values. A later one would otherwise put 0.00 and
    // "All prices" back over the user's choices.
    if (activated_)
        return;
    activated_ = true;
    setWindowTitle(QStringLiteral("Stock price change utility."));
    setBackgroundColour(ui::WheatColour);
    PercentEdit->setText(QStringLiteral("0.00"));
    AllPricesRadio->setChecked(true);
}

void TUpdatePricesForm::FormClose()
{
    closeConnection();
}

void TUpdatePricesForm::ProceedBtnClick()
{
    // The text is kept beside the parsed value: the messages quote it as typed, while changePrices
    // gets the parsed percentage.
    const QString typed = PercentEdit->text();
    if (typed.trimmed().isEmpty())
        return;
    const std::optional<sys::Percent> percent = PercentEdit->percent();
    if (!percent) {
        ui::showError(stock::invalidNumberText(typed));
        return;
    }
    // The starting value 0.00 ends here, so Proceed on an untouched form does nothing and asks
    // nothing.
    if (percent->isZero())
        return;
    ui::beep();
    if (ui::confirm(QStringLiteral("This will update stock prices by ") + typed + QStringLiteral("%. Proceed?"),
                    ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    // AllPrices is the fallback, so its radio button needs no test of its own.
    Coverage coverage = Coverage::AllPrices;
    if (NotBuyRadio->isChecked())
        coverage = Coverage::NotBuyPrice;
    else if (RetailOnlyRadio->isChecked())
        coverage = Coverage::RetailOnly;
    else if (RetailDistributorRadio->isChecked())
        coverage = Coverage::RetailAndDistributor;

    // While busy_ is set, isEditing() reports work in progress. The buttons go off as well, so
    // that a click handled while the progress window is up can't start a second run.
    busy_ = true;
    ProceedBtn->setEnabled(false);
    CancelBtn->setEnabled(false);
    PriceChangeResult result;
    try {
        // The window lives only inside the try block, so it is gone before a result message
        // appears, after an exception too.
        ui::ProgressDialog window(QStringLiteral("Changing the prices..."), this);
        // changePrices reports its progress through the lambda, and carryOn's answer goes back to
        // it as the sign to continue or stop.
        result = changePrices(connection(), iCoyCode, *percent, coverage,
                              [&](int done, int total) { return window.carryOn(done, total); });
    } catch (const db::Error& e) {
        // A thrown error is stored in the result, so it is reported by the same branch as an error
        // that changePrices returns.
        result.error = e;
    }
    busy_ = false;
    ui::beep();
    if (result.done) {
        ui::showMessage(kPriceUpdateDone);
    } else if (result.cancelled) {
        ui::showWarning(kPriceUpdateFailed + QStringLiteral("\n\nCancelled: no price was changed."));
    } else {
        // The reason stays empty when the run failed without an error object; a busy database gets
        // the shared wording instead of its own message.
        QString why = result.error ? result.error->message() : QString();
        if (result.error && result.error->isBusy())
            why = ui::DataBusyText;
        ui::showWarning(kPriceUpdateFailed + QStringLiteral("\n\n") + why + QStringLiteral("\nNo price was changed."));
    }
    // Reached once the message box is dismissed. The form stays open with the percentage still in
    // its box, so another Proceed asks again and starts a further change.
    ProceedBtn->setEnabled(true);
    CancelBtn->setEnabled(true);
}

void TUpdatePricesForm::CancelBtnClick()
{
    close();
}

} // namespace pricelists
