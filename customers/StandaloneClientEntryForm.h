// The customer entry screen for openers outside the customer hub: the opener sets the company
// (and, to change a customer, its code); the form opens its own connection when activated,
// reads the company's automatic-code switch and releases the connection when it closes.
#pragma once

#include <QString>

#include "customers/ClientEntryForm.h"

namespace customers {

class StandaloneClientEntryForm : public ClientEntryForm {
public:
    int iCoyCode = 0;
    bool bAutoNo = false;  // read from the control record on activation
    QString sCliCode;      // the customer to change; after a save, the code saved

    void FormClose() override;

protected:
    StandaloneClientEntryForm(QWidget* parent, const ClientEntryVariant& variant);
    ~StandaloneClientEntryForm() override;

    db::Connection& connection() override { return DataForm::connection(); }
    int companyCode() const override { return iCoyCode; }
    bool automaticCodes() const override { return bAutoNo; }
    QString customerCode() const override { return sCliCode; }
    void afterSave() override;
    void prepare() override;
    // The company whose control row says whether codes are automatic.
    virtual int controlCompany() { return iCoyCode; }
};

} // namespace customers
