// JSON views of what the host knows: property sets, the plug-in record, a
// described effect and an instance's parameters.
#pragma once

#include "host/host.h"

#include <nlohmann/json.hpp>

namespace ofxhost {

using Json = nlohmann::ordered_json;

// Every property with its value: a scalar for a property of dimension one,
// otherwise an array. Pointers print as null or as a hexadecimal address.
Json propertiesJson(const PropertySet& props);
Json pluginRecordJson(const Plugin& plugin);
// The effect as described in a context: effect properties, clips and every
// parameter with all its properties, in definition order.
Json describedEffectJson(Effect& effect);
// One parameter's type, value, enabled and secret state.
Json parameterStateJson(const Instance& instance, const std::string& name);
Json messagesJson(const std::vector<Message>& messages);

}  // namespace ofxhost
