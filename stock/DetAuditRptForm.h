// TDetAuditRptForm ("Suppliers - details"): the stock of one supplier with each item's styles.
#pragma once

#include "stock/MatAuditRptForm.h"

namespace stock {

class TDetAuditRptForm : public SupplierReportDialog {
public:
    explicit TDetAuditRptForm(QWidget* parent = nullptr);

protected:
    SupplierLayout layout() const override { return SupplierLayout::Details; }
    bool beepsOnNoStock() const override { return false; }
};

} // namespace stock
