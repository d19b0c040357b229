#include "platform/services/PaymentClient.h"

#include "platform/services/LocalPaymentClient.h"
#include "platform/services/ServiceSlot.h"

using Slot = ServiceSlot<PaymentClient, LocalPaymentClient>;

PaymentClient* PaymentClient::shared() { return Slot::shared(); }

void PaymentClient::install(PaymentClient* service) { Slot::install(service); }
