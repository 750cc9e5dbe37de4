// The members of the invoice layout family by class name, for the screens that choose one.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "layouts/InvoiceLayout.h"

namespace layouts {

// Creates the member `className` ("TClientInvoice", "TClientInvoiceNoDiscount" ...). A member
// that this system does not print yet is printed by the plain member, TClientInvoice.
std::unique_ptr<InvoiceLayout> createInvoiceLayout(const QString& className);

// Whether `className` is printed by its own design (not by the plain member in its place).
bool invoiceLayoutBuilt(const QString& className);

} // namespace layouts
