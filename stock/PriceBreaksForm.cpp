// Changing or removing the volume discounts of a stock item.
#include "stock/PriceBreaksForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "stock/PriceBreaks.h"

namespace stock {

// Shows the stored price levels of one stock item and lets the user change the prices or remove
// the row. The constructor only builds and connects the controls; FormActivate reads the row named
// by context, so the opener has to fill context before the form is activated. That first
// activation also hands the stored row to shown_, and SaveBtnClick later passes its write through
// shown_ so that a change made elsewhere in between is noticed. A successful save or delete closes
// the form, while a refused or failed one leaves it open.
TPriceBreaksForm::TPriceBreaksForm(QWidget* parent)
    : ui::Form(parent, QString(), ui::Placement::None)
{
    Level1Label = new QLabel;
    Level2Label = new QLabel;
    Level3Label = new QLabel;
    Price1Edit = new ui::NumberBox;
    Price2Edit = new ui::NumberBox;
    Price3Edit = new ui::NumberBox;
    SaveBtn = new QPushButton(QStringLiteral("Save"));
    DeleteBtn = new QPushButton(QStringLiteral("Delete"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    auto* grid = new QGridLayout;
    grid->addWidget(Level1Label, 0, 0);
    grid->addWidget(Price1Edit, 0, 1);
    grid->addWidget(Level2Label, 1, 0);
    grid->addWidget(Price2Edit, 1, 1);
    grid->addWidget(Level3Label, 2, 0);
    grid->addWidget(Price3Edit, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(520, 170);
}

void TPriceBreaksForm::FormActivate()
{
    // Activation can happen again while the form is open; a second load would overwrite prices
    // being typed and replace the record that shown_ compares with.
    if (opened_)
        return;
    opened_ = true;
    setBackgroundColour(ui::WheatColour);
    PriceBreaks breaks;
    try {
        if (context.connection) {
            breaks = readPriceBreaks(*context.connection, context.coyCode, context.matCode);
            db::Query row(*context.connection);
            row.setSql(QStringLiteral("SELECT * FROM FERROWICKPL WHERE COYCODE = :coy AND PRODCODE = :code"));
            row.bind(QStringLiteral("coy"), context.coyCode);
            row.bind(QStringLiteral("code"), context.matCode.trimmed());
            row.open();
            shown_.show(row, row.eof() ? 0 : row.recordId());
        }
    } catch (const db::Error&) {
        // The breaks may have been read before the second query failed, so found is reset;
        // otherwise prices would be offered for saving with no stored record to compare them with.
        breaks.found = false;
    }
    // A missing row, a missing connection and a failed read all end here, with nothing to edit and
    // Save disabled.
    if (!breaks.found) {
        ui::refuse(kProductCodeNotFound);
        SaveBtn->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{Price1Edit, Price2Edit, Price3Edit})
            w->setVisible(false);
        return;
    }
    const auto level = [](QLabel* label, ui::NumberBox* box, bool shown, int from, sys::Money price) {
        label->setText(shown ? QString::number(from) + QStringLiteral(" + :") : QString());
        box->setVisible(shown);
        box->setMoney(price);
    };
    // A level is shown only when the row has it: the first by its price, the others by their
    // quantity. With PRICE1 set, BREAK1 = 5 and BREAK2 = 0 the labels read "1 + :" and "5 + :",
    // and the third box is hidden.
    level(Level1Label, Price1Edit, !breaks.price1.isZero(), 1, breaks.price1);
    level(Level2Label, Price2Edit, breaks.break1 != 0, breaks.break1, breaks.price2);
    level(Level3Label, Price3Edit, breaks.break2 != 0, breaks.break2, breaks.price3);
}

void TPriceBreaksForm::SaveBtnClick()
{
    sys::Money prices[3];
    const ui::NumberBox* boxes[3] = {Price1Edit, Price2Edit, Price3Edit};
    for (int i = 0; i < 3; ++i) {
        // A hidden box is a level the row lacks; its price stays at the default, which
        // changePriceBreakPrices does not write for such a level.
        if (!boxes[i]->isVisibleTo(this))
            continue;
        const std::optional<sys::Money> price = boxes[i]->money();
        // One unusable box refuses the whole save before anything is written, and blank text is
        // refused whatever money() makes of it.
        if (!price || boxes[i]->text().trimmed().isEmpty()) {
            ui::refuse(kPricesNotSaved);
            return;
        }
        prices[i] = *price;
    }
    bool saved = false;
    try {
        // Without a connection the test stops at its first half, saved stays false and the refusal
        // below is shown.
        if (context.connection
            && !shown_.save(*context.connection, [&] {
                   saved = changePriceBreakPrices(*context.connection, context.coyCode, context.matCode,
                                                  prices[0], prices[1], prices[2]);
               }))
            return;  // changed at another workstation: the user was told, the form keeps what was typed
    } catch (const db::Error&) {
        saved = false;
    }
    if (!saved) {
        ui::refuse(kPricesNotSaved);
        return;
    }
    close();
}

void TPriceBreaksForm::DeleteBtnClick()
{
    try {
        if (!context.connection || !deletePriceBreaks(*context.connection, context.coyCode, context.matCode)) {
            ui::refuse(kNothingToDelete);
            return;
        }
    } catch (const db::Error&) {
        ui::showWarning(kBreakNotDeleted);
        return;
    }
    close();
}

void TPriceBreaksForm::CancelBtnClick()
{
    close();
}

} // namespace stock
