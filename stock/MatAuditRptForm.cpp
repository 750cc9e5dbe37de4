// The stock-by-supplier dialogs.
#include "stock/MatAuditRptForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "purchasing/SupplierViewForm.h"
#include "stock/ReportRun.h"

namespace stock {

SupplierReportDialog::SupplierReportDialog(QWidget* parent, const Texts& texts)
    : ui::DataForm(parent, texts.section, ui::Placement::None), texts_(texts)
{
    setHelpContext(1270);
    setBackgroundColour(ui::WheatColour);
    SuppCodeEdit = new ui::CodeBox(this);
    ui::fitToColumn(SuppCodeEdit, QStringLiteral("CBSUPP"), QStringLiteral("SUPPCODE"));
    LookupBtn = new QToolButton(this);
    LookupBtn->setText(QStringLiteral("..."));
    SuppNameLabel = new QLabel(this);
    Navigator = new ui::RecordNavigator(this, ui::RecordNavigator::Cursor{
                                                  .count = [this] { return int(suppliers_.size()); },
                                                  .current = [this] { return current_; },
                                                  .moveTo = [this](int row) {
                                                      current_ = row;
                                                      SuppCodeEdit->setText(suppliers_.value(row));
                                                  }});
    SelectionGroup = new QGroupBox(QStringLiteral("  Report Selection  "), this);
    AllRadio = new QRadioButton(QStringLiteral("All"), SelectionGroup);
    InStockRadio = new QRadioButton(QStringLiteral("In stock"), SelectionGroup);
    FromNumberRadio = new QRadioButton(QStringLiteral("From selected number"), SelectionGroup);
    FromLabel = new QLabel(QStringLiteral("From :"), SelectionGroup);
    FromEdit = new ui::NumberBox(SelectionGroup);
    FromEdit->setMaximumWidth(80);
    auto* selection = new QGridLayout(SelectionGroup);
    selection->addWidget(AllRadio, 0, 0);
    selection->addWidget(InStockRadio, 1, 0);
    selection->addWidget(FromNumberRadio, 2, 0);
    selection->addWidget(FromLabel, 2, 1);
    selection->addWidget(FromEdit, 2, 2);
    PrintBtn = new QPushButton(QStringLiteral("Print"), this);
    PreviewBtn = new QPushButton(QStringLiteral("Preview"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);

    connect(SuppCodeEdit, &QLineEdit::textChanged, this, [this] { SuppCodeEditChange(); });
    connect(LookupBtn, &QToolButton::clicked, this, [this] { LookupBtnClick(); });
    for (QRadioButton* choice : {AllRadio, InStockRadio, FromNumberRadio})
        connect(choice, &QRadioButton::clicked, this, [this] { SelectionClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Supplier code :"), this), 0, 0);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(SuppCodeEdit);
    codeRow->addWidget(LookupBtn);
    codeRow->addWidget(Navigator);
    codeRow->addStretch();
    grid->addLayout(codeRow, 0, 1);
    grid->addWidget(SuppNameLabel, 1, 1);
    grid->addWidget(SelectionGroup, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PrintBtn);
    buttons->addWidget(PreviewBtn);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    grid->setRowStretch(3, 1);
    grid->addLayout(buttons, 4, 0, 1, 2);
    resize(520, 300);
}

SupplierReportDialog::~SupplierReportDialog() = default;

void SupplierReportDialog::FormActivate()
{
    // Activation repeats whenever the look-up or a message closes: the choices made stay.
    if (activated_)
        return;
    activated_ = true;
    AllRadio->setChecked(true);
    SelectionClick();
    try {
        const QString busName =
            connection().scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode}).toString().trimmed();
        setWindowTitle(texts_.titlePrefix + busName);
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT SUPPCODE FROM CBSUPP WHERE COYNO =:iCoyCode ORDER BY SUPPCODE"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.open();
        for (; !q.eof(); q.next())
            suppliers_ << q.asString(QStringLiteral("SUPPCODE")).trimmed();
        if (!suppliers_.isEmpty())
            Navigator->first();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void SupplierReportDialog::FormClose()
{
    closeConnection();
}

void SupplierReportDialog::SuppCodeEditChange()
{
    const QString code = SuppCodeEdit->text().trimmed();
    if (code.isEmpty() || !hasConnection()) {
        SuppNameLabel->clear();
        return;
    }
    try {
        const QVariant name = connection().scalar(QStringLiteral("SELECT BUSNAME FROM CBSUPP WHERE COYNO = ? AND SUPPCODE = ?"),
                                                  {iCoyCode, code});
        SuppNameLabel->setText(name.isValid() && !name.isNull() ? name.toString().trimmed()
                                                                : QStringLiteral("Supplier not found."));
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void SupplierReportDialog::LookupBtnClick()
{
    purchasing::TSupplierViewForm suppliers(this);
    suppliers.iCoyNo = iCoyCode;
    suppliers.BitBtn3->setEnabled(true);
    if (ui::showModal(suppliers) == QDialog::Accepted && !suppliers.sSelCode.isEmpty())
        SuppCodeEdit->setText(suppliers.sSelCode);
}

void SupplierReportDialog::SelectionClick()
{
    const bool fromNumber = FromNumberRadio->isChecked();
    FromLabel->setVisible(fromNumber);
    FromEdit->setVisible(fromNumber);
    if (fromNumber)
        FromEdit->setText(QStringLiteral("1"));
}

std::optional<double> SupplierReportDialog::minimumOnHand() const
{
    if (InStockRadio->isChecked())
        return 1.0;
    if (FromNumberRadio->isChecked())
        return FromEdit->number();
    return std::nullopt;
}

std::optional<report::Document> SupplierReportDialog::build()
{
    if (!hasConnection())
        return std::nullopt;
    const QString code = SuppCodeEdit->text().trimmed();
    try {
        if (!supplierHasStock(connection(), iCoyCode, code)) {
            if (beepsOnNoStock()) {
                ui::beep();
                ui::beep();
            }
            ui::showMessage(kNoSupplierStock);
            return std::nullopt;
        }
        const SupplierLayout chosen = layout();
        const std::optional<double> floor = minimumOnHand();
        return buildReport(this, 0, [&](const RowProgress& progress) {
            return supplierStockReport(connection(), iCoyCode, code, chosen, floor, {}, progress);
        });
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    return std::nullopt;
}

void SupplierReportDialog::run(bool preview)
{
    if (report::Preview::refuseIfOpen(texts_.caption, texts_.alreadyRunning))
        return;
    std::optional<report::Document> doc = build();
    if (!doc)
        return;
    report::PreviewOptions options;
    if (layout() == SupplierLayout::Books)
        options.exports = int(report::ExportFormat::Text) | int(report::ExportFormat::Csv) | int(report::ExportFormat::Pdf);
    // "By supplier" prints where it previews; the details print goes to the default printer.
    const bool ownPrinter = preview || layout() != SupplierLayout::Details;
    previewOrPrint(this, std::move(*doc), texts_.caption, preview, options,
                   ownPrinter ? printerAt(iPrintIdx) : report::PrinterChoice::systemDefault());
}

void SupplierReportDialog::PreviewBtnClick()
{
    run(true);
}

void SupplierReportDialog::PrintBtnClick()
{
    run(false);
}

void SupplierReportDialog::ExitBtnClick()
{
    if (report::Preview::refuseIfOpen(texts_.caption, texts_.stillRunning))
        return;
    close();
}

TMatAuditRptForm::TMatAuditRptForm(QWidget* parent)
    : SupplierReportDialog(parent, {.section = QStringLiteral("MatAuditRptForm"),
                                    .titlePrefix = QStringLiteral("Stock report by supplier for :  "),
                                    .caption = kStockAuditCaption,
                                    .alreadyRunning = kReportAlreadyRunning,
                                    .stillRunning = kStockAuditStillRunning})
{
}

} // namespace stock
