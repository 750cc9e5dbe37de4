// The customer choice of the debtor report dialogs.
#include "debtors/CustomerReportDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "customers/ClientListForm.h"
#include "debtors/Statements.h"
#include "invoicing/InvoicePrinting.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace debtors {

CustomerReportDialog::CustomerReportDialog(QWidget* parent, const QString& section, ui::Placement placement)
    : ui::DataForm(parent, section, placement)
{
    ClientCodeEdit = new QLineEdit(this);
    ui::fitToColumn(ClientCodeEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    NameLabel = new QLabel(this);
    NameLabel->setMinimumWidth(220);
    ClientListBtn = new QToolButton(this);
    ClientListBtn->setText(QStringLiteral("..."));
    ClientListBtn->setToolTip(QStringLiteral("List/Select clients"));
    Navigator = new ui::RecordNavigator(
        this, ui::RecordNavigator::Cursor{
                  .count = [this] { return customers_ && customers_->active() ? customers_->recordCount() : 0; },
                  .current = [this] { return customers_ && customers_->active() && !customers_->isEmpty() ? customers_->recNo() - 1 : -1; },
                  .moveTo = [this](int row) {
                      if (customers_ && customers_->active())
                          customers_->moveTo(row + 1);
                  }});
    Navigator->setMoved([this] { ClientCodeEdit->setText(currentCustomerCode()); });
    connect(ClientCodeEdit, &QLineEdit::textChanged, this, [this] { ClientCodeEditChange(); });
    connect(ClientListBtn, &QToolButton::clicked, this, [this] { ClientListBtnClick(); });
    setBackgroundColour(ui::SeaGreenColour);
}

CustomerReportDialog::~CustomerReportDialog() = default;

void CustomerReportDialog::openCustomers()
{
    if (customers_ && customers_->active())
        return;
    busName_ = connection()
                   .scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode})
                   .toString()
                   .trimmed();
    customers_ = std::make_unique<db::Query>(connection());
    customers_->add(QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE COYCODE = :sCoy ORDER BY CLICODE"));
    customers_->bind(QStringLiteral("sCoy"), QString::number(iCoyCode));
    customers_->open();
}

QString CustomerReportDialog::currentCustomerCode() const
{
    if (!customers_ || !customers_->active() || customers_->eof())
        return {};
    return customers_->value(QStringLiteral("CLICODE")).toString().trimmed();
}

QVariantMap CustomerReportDialog::findCustomer(const QString& code)
{
    QVariantMap row;
    if (code.trimmed().isEmpty())
        return row;
    db::Query q(connection());
    q.add(QStringLiteral("SELECT C.CLICODE, C.CLIENTCOY, C.FULLNAME, C.CANBILL, C.OPEN, W.EMAILID"));
    q.add(QStringLiteral("FROM CLIENTS C LEFT JOIN CLIWIP W ON W.CLIENTCOY = C.CLIENTCOY"));
    q.add(QStringLiteral("WHERE C.COYCODE = :sCoy AND C.CLICODE = :sCode"));
    q.bind(QStringLiteral("sCoy"), QString::number(iCoyCode));
    q.bind(QStringLiteral("sCode"), code.trimmed());
    q.open();
    if (!q.eof())
        for (const QString& field : q.fieldNames())
            row.insert(field.toUpper(), q.value(field));
    return row;
}

void CustomerReportDialog::ClientListBtnClick()
{
    customers::TClientListForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectButton->setEnabled(true);
    ui::showModal(list);
    if (list.bSelected && !list.CodeHolder.trimmed().isEmpty())
        ClientCodeEdit->setText(list.CodeHolder.trimmed());
}

void CustomerReportDialog::presetCustomer(const QString& openerCode)
{
    const QString code = openerCode.trimmed().isEmpty() ? currentCustomerCode() : openerCode.trimmed();
    if (ClientCodeEdit->text() == code)
        ClientCodeEditChange();
    else
        ClientCodeEdit->setText(code);
}

void CustomerReportDialog::previewReport(const DocumentMaker& make, const QString& caption)
{
    try {
        report::Document doc = make();
        if (doc.pageCount() > 0)
            previewStatement(std::move(doc), caption, this);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void CustomerReportDialog::printReport(const DocumentMaker& make)
{
    try {
        const report::Document doc = make();
        if (doc.pageCount() > 0)
            report::print(doc);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void CustomerReportDialog::emailStatement(const DocumentMaker& make, const QString& subject, const QString& type,
                                          bool standardText)
{
    invoicing::emailDocument(this, connection(),
                             {iCoyCode, ClientCodeEdit->text().trimmed(), StatementFileName, subject, type, standardText},
                             [&make](const QString& pdf) {
                                 const report::Document doc = make();
                                 if (doc.pageCount() == 0)
                                     return false;
                                 report::exportPdf(doc, pdf);
                                 return true;
                             });
}

void CustomerReportDialog::exitUnlessPreviewing(const QString& caption, const QString& message)
{
    if (report::Preview::refuseIfOpen(caption, message))
        return;
    done(QDialog::Rejected);
}

void CustomerReportDialog::FormClose()
{
    customers_.reset();
    closeConnection();
}

} // namespace debtors
