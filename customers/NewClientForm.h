// TNewClientForm: the quick add and maintain form that other areas open to create or fix a
// customer without leaving their own screen. It checks new codes against every company.
#pragma once

#include "customers/StandaloneClientEntryForm.h"

namespace customers {

class TNewClientForm : public StandaloneClientEntryForm {
public:
    explicit TNewClientForm(QWidget* parent = nullptr);

protected:
    // Numbering and the automatic-code switch come from the first control row.
    int controlCompany() override;
    int numberingCompany() const override { return firstCompany_; }
    // A customer being changed is found by code among all companies.
    int companyCode() const override;
    void prepare() override;

private:
    int firstCompany_ = 0;
    int customerCompany_ = 0;
};

} // namespace customers
