// The transports of the terminal providers: the one place that knows them all.
#include "pos/EftposTransport.h"
#include "pos/Nitro.h"
#include "pos/NzEftpos.h"
#include "pos/PaymentExpress.h"
#include "pos/SerialTwoWay.h"
#include "pos/Smartlink.h"

namespace pos {

// Makes a new transport for the given provider and hands its ownership to the caller, who has to
// test the result for null before using it.
std::unique_ptr<EftposTransport> createTransport(Provider provider)
{
    switch (provider) {
    case Provider::PaymentExpress:
        return std::make_unique<PaymentExpressTransport>();
    case Provider::NzEftpos:
        return std::make_unique<NzEftposTransport>();
    case Provider::Smartlink:
        return std::make_unique<SmartlinkTransport>();
    case Provider::Nitro:
        return std::make_unique<NitroTransport>();
    case Provider::Serial:
        return std::make_unique<SerialTwoWayTransport>();
    // Listed instead of a default label, so compilers can warn when a provider is added to the
    // enum without a case here.
    case Provider::None:
        break;
    }
    return nullptr;
}

} // namespace pos
