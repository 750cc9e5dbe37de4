// TCBDetailedTransAuditDiaForm, the bank transaction audit report's dialog: a period ending on
// "To", from "From" when its box is ticked (else from the beginning), with "Days between dates"
// keeping "To" that many days on. The last "From" date and the days are remembered in the
// per-user file ZRCRpts.ini beside ZRCCash.ini. The opener sets the account.
//
// Use:
//     cashbook::TCBDetailedTransAuditDiaForm dialog(this);
//     dialog.iCoyCode = 1; dialog.sBankLink = bankLink; dialog.sBankAcct = acctNo;
//     dialog.sBankDesc = "020100-1234567-00 : Cheque account";
//     ui::showModal(dialog);
#pragma once

#include <QDate>
#include <QString>

#include "platform/report/ReportDialog.h"

class QLabel;
class QSpinBox;

namespace cashbook {

// The per-user file of the report dialogs' remembered choices, and its section for this dialog.
QString reportsIniPath();
inline const QString AuditIniSection = QStringLiteral("CBDetailedTransAuditDiaForm");

class TCBDetailedTransAuditDiaForm : public report::ReportDialog {
public:
    explicit TCBDetailedTransAuditDiaForm(QWidget* parent = nullptr);

    // Set by the opener.
    QString sBankDesc;
    QString sBankLink;
    QString sBankAcct;

    QLabel* DaysLabel = nullptr;
    QSpinBox* DaysEdit = nullptr;

    report::Document build() override;
    void FormClose() override;

protected:
    void resetChoices() override;

private:
    void showFrom();
    void keepToFromDays();

    QDate rememberedFrom_;
    QDate toBeforeTick_;
    bool filling_ = false;
};

} // namespace cashbook
