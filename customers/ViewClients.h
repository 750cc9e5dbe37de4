// TViewClients: the customer hub's add, edit and view form. It writes through the hub's
// connection, numbers new customers from the hub's company and checks codes within it.
#pragma once

#include "customers/ClientEntryForm.h"

namespace customers {

class TViewClients : public ClientEntryForm {
public:
    explicit TViewClients(QWidget* parent = nullptr);

protected:
    db::Connection& connection() override;
    int companyCode() const override;
    bool automaticCodes() const override;
    QString customerCode() const override;
};

} // namespace customers
