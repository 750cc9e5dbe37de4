// The transports of the terminal providers: the one place that knows them all.
#include "pos/EftposTransport.h"
#include "pos/NzEftpos.h"
#include "pos/PaymentExpress.h"

namespace pos {

std::unique_ptr<EftposTransport> createTransport(Provider provider)
{
    switch (provider) {
    case Provider::PaymentExpress:
        return std::make_unique<PaymentExpressTransport>();
    case Provider::NzEftpos:
        return std::make_unique<NzEftposTransport>();
    case Provider::Smartlink:
    case Provider::Nitro:
    case Provider::Serial:
    case Provider::None:
        break;
    }
    return nullptr;
}

} // namespace pos
