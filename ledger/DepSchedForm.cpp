// The depreciation schedule dialog.
#include "ledger/DepSchedForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "ledger/AllAssetsReport.h"
#include "ledger/AssetListForm.h"
#include "ledger/DepreciationSchedule.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"

namespace ledger {

namespace {

const QString NoAmount = QStringLiteral("0.00");

} // namespace

// Describes the lookup to the code box: DEPITEM is searched by SRCHCODE within COYCODE, with
// ITEMDESC as the text shown. The pick function runs the asset list as a modal dialog and gives
// back the key chosen there, or an empty string when the list is closed without accepting.
ui::CodeTable assetCodes()
{
    // The list offers every asset, pooled or not.
    const auto pick = [](QWidget* owner, int coyCode) {
        TAssetListForm list(owner);
        list.iCoyCode = coyCode;
        list.iPooled = 1;
        ui::showModal(list);
        return list.result() == QDialog::Accepted ? list.sPoolCode : QString();
    };
    return {QStringLiteral("DEPITEM"), QStringLiteral("SRCHCODE"), QStringLiteral("ITEMDESC"), QStringLiteral("COYCODE"),
            QStringLiteral("Code : "), pick};
}

TDepSchedForm::TDepSchedForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("DepSchedForm"),
                                .titlePrefix = QStringLiteral("Depreciation schedule reports for:  "),
                                .helpContext = 1450,
                                .previewCaption = AllAssetsReportCaption,
                                .alreadyActiveText = report::ReportAlreadyRunningText,
                                .stillActiveText = AssetsReportStillRunningText,
                                .preview = {.exports = int(report::ExportFormat::Pdf) | int(report::ExportFormat::Csv)
                                                       | int(report::ExportFormat::Text)
                                                       | int(report::ExportFormat::Xlsx)},
                                .printText = QStringLiteral("Print"),
                                .previewText = QStringLiteral("Preview"),
                                .exitText = QStringLiteral("Exit")})
{
    setActivation(ui::Activation::WindowReturn);
    setHelpFile(QStringLiteral("REZoda60.riz"));
    // CustomizeWindowHint drops the default title bar buttons and only the title is asked for
    // again, so the window has no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    AssetCheck = new QCheckBox(QStringLiteral("for selected asset"), this);
    addRow(AssetCheck);
    AssetGroup = new QGroupBox(QStringLiteral("  Asset  Item  "), this);
    Asset = addCodeChoice(assetCodes(), ui::CodeChoice::BoxKind::AsTyped, {}, AssetGroup);
    Asset->NameLabel->setMinimumWidth(480);
    // A description runs to 200 characters: room for it whole, on three lines.
    Asset->NameLabel->setWordWrap(true);
    Asset->NameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Three lines of text are reserved at once, so the rows below don't move when a long
    // description replaces a short one.
    Asset->NameLabel->setMinimumHeight(Asset->NameLabel->fontMetrics().lineSpacing() * 3 + 2);
    auto* values = new QHBoxLayout;
    PriceLabel = new QLabel(NoAmount, AssetGroup);
    ValueLabel = new QLabel(NoAmount, AssetGroup);
    values->addWidget(new QLabel(QStringLiteral("Purchase price:  "), AssetGroup));
    values->addWidget(PriceLabel);
    values->addSpacing(24);
    values->addWidget(new QLabel(QStringLiteral("Current value: "), AssetGroup));
    values->addWidget(ValueLabel);
    values->addStretch();
    // The unchecked cast relies on addCodeChoice having given AssetGroup a grid layout. The
    // amounts go in a new row under the code, in column 1.
    auto* inside = static_cast<QGridLayout*>(AssetGroup->layout());
    inside->addLayout(values, inside->rowCount(), 1);

    YearGroup = new QGroupBox(QStringLiteral("  Specify year  "), this);
    AllYearsRadio = new QRadioButton(QStringLiteral("All years"), YearGroup);
    SelectedYearRadio = new QRadioButton(QStringLiteral("Selected year"), YearGroup);
    YearList = new QComboBox(YearGroup);
    YearList->setMinimumContentsLength(9);
    auto* years = new QHBoxLayout(YearGroup);
    years->addWidget(AllYearsRadio);
    years->addWidget(SelectedYearRadio);
    years->addWidget(YearList);
    years->addStretch();
    addRow(YearGroup);

    // The handlers are connected after every control exists, so none of them can run on a
    // half-built dialog.
    Asset->changed = [this] { CodeEditChange(); };
    connect(AssetCheck, &QCheckBox::toggled, this, [this] { AssetCheckClick(); });
    // Both radio buttons share one parent and exclude each other, so a change to either one
    // toggles AllYearsRadio. One connection therefore covers both.
    connect(AllYearsRadio, &QRadioButton::toggled, this, [this] { YearRadioClick(); });
    connect(YearList, &QComboBox::currentTextChanged, this, [this] { YearListChange(); });
    resize(620, sizeHint().height());
}

// Brings the dialog back to all assets and all years. Signals are blocked where a handler would
// otherwise run on partly reset choices.
void TDepSchedForm::resetChoices()
{
    {
        const QSignalBlocker block(AssetCheck);
        AssetCheck->setChecked(false);
    }
    AssetGroup->setVisible(false);
    {
        const QSignalBlocker block(Asset->CodeBox);
        Asset->CodeBox->clear();
    }
    Asset->NameLabel->clear();
    PriceLabel->setText(NoAmount);
    ValueLabel->setText(NoAmount);
    sCode.clear();
    try {
        // The years are read once in the life of the dialog, so iCoyCode has to be set before the
        // first reset. If the read fails, the flag stays false and the next reset tries again.
        if (!yearsFilled_) {
            const QSignalBlocker block(YearList);
            YearList->addItems(scheduleYears(connection(), iCoyCode));
            yearsFilled_ = true;
        }
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    {
        // The latest year is the one most often asked for.
        const QSignalBlocker block(YearList);
        // With five years the index is 4; with an empty list it is -1, which Qt takes as no
        // selection.
        YearList->setCurrentIndex(YearList->count() - 1);
    }
    // This signal isn't blocked, but it fires only if the button was off. The two lines after it
    // give the same end state when it was already on.
    AllYearsRadio->setChecked(true);
    YearList->setVisible(false);
    sSelectedYear.clear();
}

// Unticking only hides the group: sCode keeps its value, and build() ignores it while the box is
// clear.
void TDepSchedForm::AssetCheckClick()
{
    AssetGroup->setVisible(AssetCheck->isChecked());
    if (AssetCheck->isChecked())
        Asset->setCode(Asset->current());
}

void TDepSchedForm::CodeEditChange()
{
    sCode = Asset->code();
    if (sCode.isEmpty()) {
        Asset->NameLabel->clear();
        return;
    }
    // After a database error the row stays empty, so the failure message is followed by the same
    // not-found display as for an unknown code.
    QVariantMap row;
    try {
        row = Asset->find(sCode);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    if (row.isEmpty()) {
        Asset->NameLabel->setText(AssetNotFoundText);
        PriceLabel->setText(NoAmount);
        ValueLabel->setText(NoAmount);
        return;
    }
    Asset->NameLabel->setText(row.value(QStringLiteral("ITEMDESC")).toString().trimmed());
    PriceLabel->setText(db::moneyValue(row.value(QStringLiteral("PUR_PRICE")), QStringLiteral("PUR_PRICE")).text());
    ValueLabel->setText(db::moneyValue(row.value(QStringLiteral("CUR_VALUE")), QStringLiteral("CUR_VALUE")).text());
}

// Runs when all years is switched on and when it is switched off, then has YearListChange set
// sSelectedYear to suit.
void TDepSchedForm::YearRadioClick()
{
    YearList->setVisible(SelectedYearRadio->isChecked());
    YearListChange();
}

// An empty sSelectedYear stands for every year, so the text in the list counts only while the
// selected-year button is on.
void TDepSchedForm::YearListChange()
{
    sSelectedYear = SelectedYearRadio->isChecked() ? YearList->currentText() : QString();
}

// The buttons are asked again here, so a code or year left over from an earlier choice can't
// narrow the report. Empty strings mean no restriction.
report::Document TDepSchedForm::build()
{
    TAllAssetsReport report;
    report.iCoyCode = iCoyCode;
    report.sYearSelected = SelectedYearRadio->isChecked() ? sSelectedYear : QString();
    report.sAssetCode = AssetCheck->isChecked() ? sCode : QString();
    return report.build(connection());
}

} // namespace ledger
