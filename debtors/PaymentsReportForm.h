// TPaymentsReportForm ("Generate Payments Report"): the ledger of customer receipts by
// customer (TPayReportForm), previewed under "Payments"; and the dialog base it shares with
// the customer balance report.
#pragma once

#include <QDate>
#include <QString>

#include "debtors/CustomerReportDialog.h"
#include "platform/report/Document.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace db {
class Query;
}

namespace debtors {

inline const QString NotFoundText = QStringLiteral("Not found.");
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

// The dialogs' shared controls: the two dates with their ticks and the customer choice.
class PaymentsDialogBase : public CustomerReportDialog {
public:
    PaymentsDialogBase(QWidget* parent, const QString& section);

    QCheckBox* FromCheck = nullptr;
    QLabel* FromLabel = nullptr;
    QDateEdit* FromPicker = nullptr;
    QLabel* ToLabel = nullptr;
    QDateEdit* ToPicker = nullptr;
    QCheckBox* CustomerCheck = nullptr;
    QLabel* CodeLabel = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    virtual void FromCheckClick();
    virtual void CustomerCheckClick();
    void PrintBtnClick();
    void PreviewBtnClick();
    void ExitBtnClick();

    PaymentsPeriod period() const;

protected:
    void showCustomerControls(bool on);
    void resetDates();
    virtual report::Document build() = 0;
    virtual QString stillActiveText() const = 0;
    void layoutControls(const QString& codeCaption, QLabel* helpLine);
};

class TPaymentsReportForm : public PaymentsDialogBase {
public:
    explicit TPaymentsReportForm(QWidget* parent = nullptr);
    void FormActivate() override;

protected:
    void ClientCodeEditChange() override;
    report::Document build() override;
    QString stillActiveText() const override { return PaymentsPreviewStillActiveText; }
};

// The opener of the job reports menu ("Payments made").
void openPaymentsReport(QWidget* parent, int coyCode);

} // namespace debtors
