// TPaymentsReportForm ("Generate Payments Report"): the ledger of customer receipts by
// customer (TPayReportForm), previewed under "Payments"; and the period both payments reports
// are asked for.
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/Document.h"
#include "platform/ui/ReportDialog.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace db {
class Connection;
class Query;
}

namespace debtors {

inline const QString NotFoundText = QStringLiteral("Not found.");
inline const QString PaymentsCaption = QStringLiteral("Payments");
inline const QString PaymentsPreviewStillActiveText = QStringLiteral("The payments preview is still active.  Close it.");

// The period and customer both reports are asked for.
struct PaymentsPeriod {
    int coyCode = 0;
    bool fromDate = false;  // without it the period starts on 1 January 1900
    QDate from;
    QDate to;
    bool oneCustomer = false;
    QString cliCode;
    QString nameText;       // the dialog's name line, for the ledger's title

    QDate start() const { return fromDate ? from : QDate(1900, 1, 1); }
    // Binds :sCoy, :sCliCode (one customer only), :dStart and :dEnd of a report's query.
    void bind(db::Query& q) const;
};

// TPayReportForm: every customer receipt of the company in the period, by customer.
report::Document buildPayReport(db::Connection& connection, const PaymentsPeriod& period);

// The period and customer the dialog's choices give.
PaymentsPeriod paymentsPeriod(int coyCode, const ui::DateRange& dates, const ui::CodeChoice& customer);

class TPaymentsReportForm : public ui::ReportDialog {
public:
    explicit TPaymentsReportForm(QWidget* parent = nullptr);

    ui::CodeChoice* Customer = nullptr;
    QCheckBox* FromCheck = nullptr;
    QLabel* FromLabel = nullptr;
    QDateEdit* FromPicker = nullptr;
    QLabel* ToLabel = nullptr;
    QDateEdit* ToPicker = nullptr;
    QCheckBox* CustomerCheck = nullptr;
    QLineEdit* ClientCodeEdit = nullptr;
    QLabel* NameLabel = nullptr;

    void ClientListBtnClick();
    void ClientCodeEditChange();
    PaymentsPeriod period() const { return paymentsPeriod(iCoyCode, *Dates, *Customer); }
    report::Document build() override { return buildPayReport(connection(), period()); }

protected:
    void resetChoices() override;
};

// The opener of the job reports menu ("Payments made").
void openPaymentsReport(QWidget* parent, int coyCode);

} // namespace debtors
