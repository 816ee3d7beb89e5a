// Kinds of network message that a test can make arrive by name: a page, a
// voice-mail notice, a provisioning trigger, a delivery acknowledgement,
// mail through the e-mail gateway, and a long text the network sends in
// several parts. Each becomes the plain message fields it stands for.
#pragma once

#include <string>
#include <vector>

#include "SmsCentre.h"

namespace zjmodem {

// The messages the fields stand for, in the order they arrive; without
// "kind" the fields themselves. False with a reason for a kind or a
// kind's field that makes no sense.
bool ExpandSmsKind(const SmsFields& fields, std::vector<SmsFields>* messages, std::string* error);

}  // namespace zjmodem
