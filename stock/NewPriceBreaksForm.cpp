// Creating the volume discounts of a stock item.
#include "stock/NewPriceBreaksForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScreenLayout.h"
#include "stock/PriceBreaks.h"

namespace stock {

QString invalidNumberText(const QString& text)
{
    return QStringLiteral("'") + text + QStringLiteral("' is not a valid number.");
}

TNewPriceBreaksForm::TNewPriceBreaksForm(QWidget* parent)
    : ui::Form(parent, QString(), ui::Placement::None)
{
    LevelsSpin = new QSpinBox;
    LevelsSpin->setRange(1, 3);
    FirstBreakSpin = new QSpinBox;
    FirstBreakSpin->setRange(1, 100);
    SecondBreakSpin = new QSpinBox;
    SecondBreakSpin->setRange(1, 500);
    FirstBreakLabel = new QLabel(QStringLiteral("First break"));
    SecondBreakLabel = new QLabel(QStringLiteral("Second break"));
    Level1Label = new QLabel(QStringLiteral("1+"));
    Level2Label = new QLabel;
    Level3Label = new QLabel;
    Price1Edit = new ui::NumberBox;
    Price2Edit = new ui::NumberBox;
    Price3Edit = new ui::NumberBox;
    SaveBtn = new QPushButton(QStringLiteral("Save"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    connect(LevelsSpin, &QSpinBox::valueChanged, this, [this] { LevelsSpinChange(); });
    connect(FirstBreakSpin, &QSpinBox::valueChanged, this, [this] { FirstBreakSpinChange(); });
    connect(SecondBreakSpin, &QSpinBox::valueChanged, this, [this] { SecondBreakSpinChange(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    auto* grid = new QGridLayout;
    auto* levelsLabel = new QLabel(QStringLiteral("How many price breaks?"));
    levelsLabel->setBuddy(LevelsSpin);
    grid->addWidget(levelsLabel, 0, 0);
    grid->addWidget(LevelsSpin, 0, 1);
    grid->addWidget(FirstBreakLabel, 1, 0);
    grid->addWidget(FirstBreakSpin, 1, 1);
    grid->addWidget(SecondBreakLabel, 2, 0);
    grid->addWidget(SecondBreakSpin, 2, 1);
    grid->addWidget(Level1Label, 0, 2);
    grid->addWidget(Price1Edit, 0, 3);
    grid->addWidget(Level2Label, 1, 2);
    grid->addWidget(Price2Edit, 1, 3);
    grid->addWidget(Level3Label, 2, 2);
    grid->addWidget(Price3Edit, 2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(560, 180);
    // Row by row as the screen reads: the count and the first price, each break and its price.
    ui::tabInScreenOrder(this);
}

void TNewPriceBreaksForm::FormActivate()
{
    if (opened_)
        return;
    opened_ = true;
    setBackgroundColour(ui::WheatColour);
    const QSignalBlocker quiet(LevelsSpin);
    LevelsSpin->setValue(1);
    levels_ = 1;
    showLevels(1);
    Price1Edit->setText(QStringLiteral("0.00"));
}

void TNewPriceBreaksForm::showLevels(int levels)
{
    Level2Label->setVisible(levels >= 2);
    Price2Edit->setVisible(levels >= 2);
    FirstBreakLabel->setVisible(levels >= 2);
    FirstBreakSpin->setVisible(levels >= 2);
    Level3Label->setVisible(levels >= 3);
    Price3Edit->setVisible(levels >= 3);
    SecondBreakLabel->setVisible(levels >= 3);
    SecondBreakSpin->setVisible(levels >= 3);
}

void TNewPriceBreaksForm::LevelsSpinChange()
{
    const int levels = LevelsSpin->value();
    const bool raisingToThree = levels == 3 && levels_ == 2;
    levels_ = levels;
    showLevels(levels);
    if (raisingToThree) {
        Price3Edit->setText(QStringLiteral("0.00"));
    } else {
        for (ui::NumberBox* box : {Price1Edit, Price2Edit, Price3Edit})
            box->setText(QStringLiteral("0.00"));
    }
    if (levels >= 2 && !raisingToThree) {
        FirstBreakSpin->setValue(2);
        FirstBreakSpinChange();
    }
    if (levels == 3) {
        SecondBreakSpin->setValue(FirstBreakSpin->value() + 1);
        SecondBreakSpinChange();
    }
}

void TNewPriceBreaksForm::FirstBreakSpinChange()
{
    Level2Label->setText(QString::number(FirstBreakSpin->value()) + QStringLiteral("+ :"));
    SecondBreakSpin->setValue(FirstBreakSpin->value() + 1);
}

void TNewPriceBreaksForm::SecondBreakSpinChange()
{
    Level3Label->setText(QString::number(SecondBreakSpin->value()) + QStringLiteral("+ :"));
}

void TNewPriceBreaksForm::SaveBtnClick()
{
    const QString first = Price1Edit->text().trimmed();
    if (first.isEmpty()) {
        ui::refuse(kFirstPriceRequired);
        return;
    }
    NewPriceBreaks breaks;
    breaks.matCode = context.matCode;
    breaks.rrp = dRRP;
    breaks.levels = levels_;
    breaks.break1 = FirstBreakSpin->value();
    breaks.break2 = SecondBreakSpin->value();
    const std::pair<ui::NumberBox*, sys::Money*> prices[] = {
        {Price1Edit, &breaks.price1}, {Price2Edit, &breaks.price2}, {Price3Edit, &breaks.price3}};
    for (int level = 0; level < levels_; ++level) {
        const std::optional<sys::Money> price = prices[level].first->money();
        if (!price) {
            ui::refuse(invalidNumberText(prices[level].first->text()));
            return;
        }
        *prices[level].second = *price;
    }
    if (!breaks.price1.isPositive()) {
        ui::refuse(kFirstPriceNotPositive);
        return;
    }
    bool saved = false;
    try {
        saved = context.connection && createPriceBreaks(*context.connection, context.coyCode, breaks);
    } catch (const db::Error&) {
        saved = false;
    }
    if (!saved) {
        ui::refuse(kPricesNotSaved);
        return;
    }
    close();
}

void TNewPriceBreaksForm::CancelBtnClick()
{
    close();
}

} // namespace stock
