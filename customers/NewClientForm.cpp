// TNewClientForm: own tables, first company's numbering, duplicate test over all companies.
#include "customers/NewClientForm.h"

#include "platform/db/Connection.h"
#include "platform/ui/PickList.h"

namespace customers {

namespace {

// Sets up the standalone client form for work across companies. controlCompany() stores the code
// that numberingCompany() returns, so it must run first. New customers go to iCoyCode, edited ones
// to the company found in prepare().
ClientEntryVariant quickAddVariant()
{
    ClientEntryVariant v;
    v.section = QStringLiteral("NewClientForm");
    v.middleLabel = QStringLiteral("Initials");
    v.codeShownWhenEditing = true;
    v.scope = DuplicateScope::AllCompanies;
    return v;
}

} // namespace

TNewClientForm::TNewClientForm(QWidget* parent)
    : StandaloneClientEntryForm(parent, quickAddVariant())
{
}

int TNewClientForm::controlCompany()
{
    firstCompany_ = ui::firstCompanyCode(connection());
    return firstCompany_;
}

int TNewClientForm::companyCode() const
{
    return bAdding ? iCoyCode : customerCompany_;
}

void TNewClientForm::prepare()
{
    StandaloneClientEntryForm::prepare();
    customerCompany_ = iCoyCode;
    if (!bAdding) {
        // A code used in several companies resolves to the first by CLIENTCOY; if none has it,
        // iCoyCode stands.
        const QVariant coy = connection().scalar(
            QStringLiteral("SELECT COYCODE FROM CLIENTS WHERE CLICODE = ? ORDER BY CLIENTCOY LIMIT 1"), {sCliCode});
        if (coy.isValid())
            customerCompany_ = coy.toInt();
    }
}

} // namespace customers
