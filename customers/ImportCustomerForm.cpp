// Loading customers into a company from a customer file.
#include "customers/ImportCustomerForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/CustomerCsv.h"
#include "customers/LoadCustomerFile.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"

namespace customers {

// Loads customers from a chosen file into the company in iCoyCode. The first FormActivate opens
// the connection and asks for consent if the company already has customers; FindFileBtnClick gets
// a file name from TLoadCustomerFile; ImportBtnClick passes it to importCustomerFile and keeps the
// number loaded. Importing needs a file name, bImport still true and a connection, all at once.
// updateImportButton shows that state on the button, and ImportBtnClick tests it again.
TImportCustomerForm::TImportCustomerForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ImportCustomerForm"), ui::Placement::None)
{
    setHelpContext(1760);
    setWindowTitle(QStringLiteral("Import customer file - CSV format"));
    resize(560, 200);
    auto* outer = new QVBoxLayout(this);
    StatusLabel = new QLabel(this);
    StatusLabel->setWordWrap(true);
    outer->addWidget(StatusLabel, 1);
    auto* buttons = new QHBoxLayout;
    FindFileBtn = new QPushButton(QStringLiteral("Find file"), this);
    ImportBtn = new QPushButton(QStringLiteral("Import"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    buttons->addWidget(FindFileBtn);
    buttons->addWidget(ImportBtn);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    outer->addLayout(buttons);
    outer->addWidget(new QLabel(QStringLiteral("F1 - Help"), this));
    ImportBtn->setEnabled(false);
    connect(FindFileBtn, &QPushButton::clicked, this, [this] { FindFileBtnClick(); });
    connect(ImportBtn, &QPushButton::clicked, this, [this] { ImportBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
}

TImportCustomerForm::~TImportCustomerForm() = default;

void TImportCustomerForm::FormActivate()
{
    // Prepared once: coming back from the file chooser keeps the chosen file and the answer.
    if (prepared_)
        return;
    prepared_ = true;
    bImport = true;
    iRecLoaded = 0;
    try {
        connection();
        const qint64 existing = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTS WHERE COYCODE = ?"),
                                                    {QString::number(iCoyCode)}).toLongLong();
        if (existing > 0) {
            ui::beep();
            // Any answer but Yes clears bImport, and later activations return early, so picking a
            // file afterwards still leaves Import disabled.
            if (ui::confirm(kCustomersExist, ui::Buttons::YesNo) != ui::Answer::Yes)
                bImport = false;
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
        // A failed count blocks the import too, because it is then unknown whether the company
        // already has customers.
        bImport = false;
    }
    // After a refusal or an error the label stays empty, as asking for a file would be pointless
    // while Import is blocked.
    StatusLabel->setText(bImport ? kNoImportFile : QString());
    updateImportButton();
}

void TImportCustomerForm::FormClose()
{
    closeConnection();
}

void TImportCustomerForm::updateImportButton()
{
    ImportBtn->setEnabled(!sFileName.isEmpty() && bImport && hasConnection());
}

void TImportCustomerForm::FindFileBtnClick()
{
    // The earlier choice is dropped before the chooser opens, so leaving it without a selection
    // disables Import.
    sFileName.clear();
    TLoadCustomerFile chooser(this);
    ui::showModal(chooser);
    if (chooser.bFileSel) {
        sFileName = chooser.sFileLoc;
        StatusLabel->setText(QStringLiteral("Importing customers from:  ") + sFileName);
    }
    updateImportButton();
}

void TImportCustomerForm::ImportBtnClick()
{
    if (!hasConnection() || sFileName.isEmpty() || !bImport)
        return;
    iRecLoaded = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ImportResult result = importCustomerFile(connection(), iCoyCode, sFileName);
    QApplication::restoreOverrideCursor();
    // Taken over before the result is judged, so the count is kept for a failed import as well.
    iRecLoaded = result.imported;
    if (result.ok) {
        StatusLabel->setText(result.message);
    } else {
        ui::showError(result.message);
    }
}

void TImportCustomerForm::ExitBtnClick()
{
    close();
}

} // namespace customers
