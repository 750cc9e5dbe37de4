// The aged debtors report dialog.
#include "debtors/ClientAgedDebtorsForm.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "debtors/AgedDebtReportForm.h"
#include "debtors/DebtorAgeing.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

TClientAgedDebtorsForm::TClientAgedDebtorsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ClientAgedDebtorsForm"))
{
    setWindowTitle(QStringLiteral("Aged Debtors Analysis Report"));
    setHelpContext(1420);
    setWindowFlags((windowFlags() | Qt::WindowMinMaxButtonsHint)
                   & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));

    DatePicker = new QDateEdit(this);
    DatePicker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    DatePicker->setCalendarPopup(true);
    PrintBtn = new QPushButton(QStringLiteral("Print "), this);
    PreviewBtn = new QPushButton(QStringLiteral("Preview"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    PrintBtn->setDefault(true);
    PreviewBtn->setAutoDefault(false);
    ExitBtn->setAutoDefault(false);
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* date = new QHBoxLayout;
    date->addWidget(new QLabel(QStringLiteral("Due date ending :"), this));
    date->addWidget(DatePicker, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("F1 - Help"), this));
    buttons->addStretch();
    buttons->addWidget(PrintBtn);
    buttons->addWidget(PreviewBtn);
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(date);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(440, 150);
}

TClientAgedDebtorsForm::~TClientAgedDebtorsForm() = default;

void TClientAgedDebtorsForm::FormActivate()
{
    setBackgroundColour(ui::SeaGreenColour);
    DatePicker->setDate(sys::today());
    try {
        if (!work_) {
            work_ = std::make_unique<db::Table>(connection(), QStringLiteral("QORDEBT"));
            work_->open();
        }
    } catch (const db::Error& e) {
        work_.reset();
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
}

void TClientAgedDebtorsForm::FormClose()
{
    work_.reset();
    closeConnection();
}

void TClientAgedDebtorsForm::run(bool preview)
{
    if (report::Preview::refuseIfOpen(DebtorsCaption, DebtorsPreviewActiveText))
        return;
    const QDate endDate = DatePicker->date();
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        sKeyCode = runDebtorAgeing(connection(), iCoyCode, endDate);
        TAgedDebtReportForm rep;
        rep.iCoyCode = iCoyCode;
        rep.sKeyCode = sKeyCode;
        rep.endDate = endDate;
        report::Document doc = rep.build(connection());
        QApplication::restoreOverrideCursor();
        if (doc.pageCount() > 0) {
            if (preview) {
                report::PreviewOptions options;
                options.modal = true;
                report::Preview::show(std::move(doc), DebtorsCaption, options, this);
            } else {
                report::print(doc);
            }
        }
    } catch (const db::Error& e) {
        QApplication::restoreOverrideCursor();
        ui::showError(e.message());
    } catch (const report::Error& e) {
        QApplication::restoreOverrideCursor();
        ui::showError(e.message());
    }
    try {
        removeAgeingRun(connection(), sKeyCode);
        emptyAgeingTable(connection(), work_.get());
    } catch (const db::Error&) {
        // The run's rows stay behind under their own key, which no reader asks for again.
    }
}

void TClientAgedDebtorsForm::PrintBtnClick() { run(false); }

void TClientAgedDebtorsForm::PreviewBtnClick() { run(true); }

void TClientAgedDebtorsForm::ExitBtnClick()
{
    if (report::Preview::refuseIfOpen(DebtorsCaption, DebtorsPreviewStillActiveText))
        return;
    close();
}

void openAgedDebtorsReport(int coyCode, QWidget* parent)
{
    TClientAgedDebtorsForm form(parent);
    form.iCoyCode = coyCode;
    ui::showModal(form);
}

} // namespace debtors
