// The invoice layout family's members by name.
#include "layouts/InvoiceLayouts.h"

#include <functional>

#include <QHash>

#include "layouts/ClientCreditNote.h"
#include "layouts/ClientDelivery.h"
#include "layouts/ClientInvoice.h"
#include "layouts/ClientInvoiceNDText.h"
#include "layouts/ClientInvoiceNSCNoDiscount.h"
#include "layouts/ClientInvoiceNoCode.h"
#include "layouts/ClientInvoiceNoDiscount.h"
#include "layouts/ClientInvoiceText.h"
#include "layouts/ClientProjInvoice.h"
#include "layouts/ClientRAInvoice.h"
#include "layouts/ClientRANDNSCTxtInvoice.h"
#include "layouts/ClientRANDTxtInvoice.h"
#include "layouts/ClientRANSCInvoice.h"
#include "layouts/ClientRATxtInvoice.h"
#include "layouts/FCInvoiceForm.h"
#include "layouts/FCInvoiceNoDiscount.h"
#include "layouts/JobInvoice.h"

namespace layouts {

namespace {

using Maker = std::function<std::unique_ptr<InvoiceLayout>()>;

// A new member joins here with one line.
const QHash<QString, Maker>& members()
{
    // Built on the first call and only read after that, so every lookup sees the same table. The
    // values are functions, not layouts: filling the table constructs no invoice, and each call of
    // an entry makes a new one. Keys compare case-sensitively, and if a key were listed twice the
    // later entry would replace the earlier.
    static const QHash<QString, Maker> list = {
        {QStringLiteral("TClientInvoice"), [] { return std::make_unique<TClientInvoice>(); }},
        {QStringLiteral("TClientInvoiceNoCode"), [] { return std::make_unique<TClientInvoiceNoCode>(); }},
        {QStringLiteral("TClientInvoiceNoDiscount"), [] { return std::make_unique<TClientInvoiceNoDiscount>(); }},
        {QStringLiteral("TClientInvoiceNSCNoDiscount"), [] { return std::make_unique<TClientInvoiceNSCNoDiscount>(); }},
        {QStringLiteral("TClientInvoiceText"), [] { return std::make_unique<TClientInvoiceText>(); }},
        {QStringLiteral("TClientInvoiceNDText"), [] { return std::make_unique<TClientInvoiceNDText>(); }},
        {QStringLiteral("TClientRAInvoice"), [] { return std::make_unique<TClientRAInvoice>(); }},
        {QStringLiteral("TClientRANSCInvoice"), [] { return std::make_unique<TClientRANSCInvoice>(); }},
        {QStringLiteral("TClientRATxtInvoice"), [] { return std::make_unique<TClientRATxtInvoice>(); }},
        {QStringLiteral("TClientRANDTxtInvoice"), [] { return std::make_unique<TClientRANDTxtInvoice>(); }},
        {QStringLiteral("TClientRANDNSCTxtInvoice"), [] { return std::make_unique<TClientRANDNSCTxtInvoice>(); }},
        {QStringLiteral("TFCInvoiceForm"), [] { return std::make_unique<TFCInvoiceForm>(); }},
        {QStringLiteral("TFCInvoiceNoDiscount"), [] { return std::make_unique<TFCInvoiceNoDiscount>(); }},
        {QStringLiteral("TClientCreditNote"), [] { return std::make_unique<TClientCreditNote>(); }},
        {QStringLiteral("TClientDelivery"), [] { return std::make_unique<TClientDelivery>(); }},
        {QStringLiteral("TJobInvoice"), [] { return std::make_unique<TJobInvoice>(); }},
        {QStringLiteral("TClientProjInvoice"), [] { return std::make_unique<TClientProjInvoice>(); }},
    };
    return list;
}

} // namespace

// The result is never null and belongs to the caller. Each call gives a separate object, so the
// public fields set for one invoice do not carry over to the next. "TJobInvoice" gives a
// TJobInvoice, while "tjobinvoice" or an empty name matches no key and gives a TClientInvoice.
std::unique_ptr<InvoiceLayout> createInvoiceLayout(const QString& className)
{
    // The iterator can be compared with a later members().constEnd() because both calls return a
    // reference to the same unchanging table; a table returned by value would break this.
    const auto it = members().constFind(className);
    if (it != members().constEnd())
        return (*it)();
    // The substitution is silent; a caller that must tell it apart asks invoiceLayoutBuilt with
    // the same name.
    return std::make_unique<TClientInvoice>();
}

// Reads the table that createInvoiceLayout uses, so the two agree on every name, and constructs no
// layout. "TClientInvoice" itself gives true, since it has its own entry.
bool invoiceLayoutBuilt(const QString& className)
{
    return members().contains(className);
}

} // namespace layouts
