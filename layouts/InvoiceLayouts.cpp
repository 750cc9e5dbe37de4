// The invoice layout family's members by name.
#include "layouts/InvoiceLayouts.h"

#include <functional>

#include <QHash>

#include "layouts/ClientInvoice.h"

namespace layouts {

namespace {

using Maker = std::function<std::unique_ptr<InvoiceLayout>()>;

// A new member joins here with one line.
const QHash<QString, Maker>& members()
{
    static const QHash<QString, Maker> list = {
        {QStringLiteral("TClientInvoice"), [] { return std::make_unique<TClientInvoice>(); }},
    };
    return list;
}

} // namespace

std::unique_ptr<InvoiceLayout> createInvoiceLayout(const QString& className)
{
    const auto it = members().constFind(className);
    if (it != members().constEnd())
        return (*it)();
    return std::make_unique<TClientInvoice>();
}

bool invoiceLayoutBuilt(const QString& className)
{
    return members().contains(className);
}

} // namespace layouts
