// Writing a company's customers to the customer file.
#include "customers/ExportCustomers.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/CustomerCsv.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"

namespace customers {

// Lets the user choose a folder and writes one company's customers to a file there. FormActivate
// opens the connection, counts the customers and fixes the file name; LocationBtnClick turns a
// folder into the full path in sDestDir; ExportBtnClick hands that path to exportCustomerFile.
// Export is enabled once there are both a path and a connection. The opener must set iCoyCode
// before the form is activated, and FormClose gives the connection up.
TExportCustomers::TExportCustomers(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ExportCustomers"), ui::Placement::None)
{
    // Only a title is asked for, without a close button, so the Exit button is the visible way out
    // and can be disabled during an export.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(560, 200);
    auto* outer = new QVBoxLayout(this);
    StatusLabel = new QLabel(this);
    StatusLabel->setWordWrap(true);
    outer->addWidget(StatusLabel, 1);
    ProgressBar = new QProgressBar(this);
    outer->addWidget(ProgressBar);
    auto* buttons = new QHBoxLayout;
    LocationBtn = new QPushButton(QStringLiteral("Location of export file"), this);
    ExportBtn = new QPushButton(QStringLiteral("Export"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    buttons->addWidget(LocationBtn);
    buttons->addWidget(ExportBtn);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    outer->addLayout(buttons);
    connect(LocationBtn, &QPushButton::clicked, this, [this] { LocationBtnClick(); });
    connect(ExportBtn, &QPushButton::clicked, this, [this] { ExportBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
}

TExportCustomers::~TExportCustomers() = default;

void TExportCustomers::FormActivate()
{
    ExportBtn->setEnabled(false);
    ProgressBar->setVisible(false);
    sDestFile = kCustomerFileName;
    try {
        connection();
        iRecNo = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTS WHERE COYCODE = ?"),
                                     {QString::number(iCoyCode)}).toInt();
        // Qt shows a busy indicator for a range of 0 to 0, so the maximum is at least 1: no
        // customers give 0 to 1, 250 customers give 0 to 250.
        ProgressBar->setRange(0, qMax(iRecNo, 1));
        ProgressBar->setValue(0);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    // A path kept from an earlier activation makes Export available again at once.
    if (!sDestDir.isEmpty() && hasConnection()) {
        ExportBtn->setEnabled(true);
        ProgressBar->setVisible(true);
    }
}

void TExportCustomers::FormClose()
{
    closeConnection();
}

void TExportCustomers::LocationBtnClick()
{
    // The old path is dropped first, so cancelling the folder dialog leaves no destination and
    // turns Export off.
    sDestDir.clear();
    const QString folder = ui::Dialogs::instance().folderName(QStringLiteral("Setting export destination"), QDir::homePath());
    if (!folder.isEmpty()) {
        sDestDir = QDir(folder).filePath(sDestFile);
        StatusLabel->setText(QStringLiteral("Exporting customers to :  ") + QDir::toNativeSeparators(sDestDir));
    }
    ExportBtn->setEnabled(!sDestDir.isEmpty() && hasConnection());
    ProgressBar->setVisible(!sDestDir.isEmpty());
}

void TExportCustomers::ExportBtnClick()
{
    if (sDestDir.isEmpty() || !hasConnection())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LocationBtn->setEnabled(false);
    ExitBtn->setEnabled(false);
    const ExportResult result = exportCustomerFile(connection(), iCoyCode, sDestDir);
    // The maximum was counted at activation and may be out of date. With a maximum of 10 and 12
    // customers written the bar is set to 10, since QProgressBar ignores a value outside its
    // range.
    ProgressBar->setValue(qMin(result.written, ProgressBar->maximum()));
    QApplication::restoreOverrideCursor();
    LocationBtn->setEnabled(true);
    ExitBtn->setEnabled(true);
    if (result.ok) {
        ui::beep();
        StatusLabel->setText(result.message);
    } else {
        ui::showError(result.message);
    }
}

void TExportCustomers::ExitBtnClick()
{
    close();
}

} // namespace customers
