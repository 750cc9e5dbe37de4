// The job-card invoice: a short invoice for work done on a job card, each line a description
// and its total, headed by the job-card number and closed by the total payable.
#pragma once

#include "layouts/InvoiceLayout.h"

namespace layouts {

class TJobInvoice : public InvoiceLayout {
public:
    static inline const QString DesignCaption = QStringLiteral("Job invoice");
    TJobInvoice();
};

} // namespace layouts
