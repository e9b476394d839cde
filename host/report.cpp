#include "host/report.h"

#include "host/objects.h"

#include <cstdio>

namespace ofxhost {

namespace {

Json valueJson(const Property& p, const PropValue& v) {
  switch (p.def.type) {
    case PropType::Int:
      return v.i;
    case PropType::Double:
      return v.d;
    case PropType::String:
      return v.s;
    case PropType::Pointer: {
      if (!v.p) return nullptr;
      char buf[32];
      std::snprintf(buf, sizeof buf, "%p", v.p);
      return std::string(buf);
    }
  }
  return nullptr;
}

const char* replyText(Reply r) {
  switch (r) {
    case Reply::Yes:
      return "yes";
    case Reply::No:
      return "no";
    case Reply::Failed:
      return "failed";
  }
  return "";
}

}  // namespace

Json propertiesJson(const PropertySet& props) {
  Json out = Json::object();
  for (const auto& p : props.all()) {
    if (p.def.dimension == 1 && p.values.size() == 1) {
      out[p.def.name] = valueJson(p, p.values[0]);
    } else {
      Json arr = Json::array();
      for (const auto& v : p.values) arr.push_back(valueJson(p, v));
      out[p.def.name] = std::move(arr);
    }
  }
  return out;
}

Json pluginRecordJson(const Plugin& plugin) {
  const OfxPlugin& r = plugin.record();
  return Json{
      {"index", plugin.index()},
      {"pluginApi", r.pluginApi ? r.pluginApi : ""},
      {"apiVersion", r.apiVersion},
      {"pluginIdentifier", r.pluginIdentifier ? r.pluginIdentifier : ""},
      {"pluginVersionMajor", r.pluginVersionMajor},
      {"pluginVersionMinor", r.pluginVersionMinor},
      {"setHost", r.setHost != nullptr},
      {"mainEntry", r.mainEntry != nullptr},
  };
}

Json describedEffectJson(Effect& effect) {
  Json clips = Json::array();
  for (const auto& c : effect.clips())
    clips.push_back(Json{{"name", c->name()}, {"properties", propertiesJson(c->props())}});
  Json params = Json::array();
  for (const auto& p : effect.params().params())
    params.push_back(
        Json{{"name", p->name()}, {"type", p->type()}, {"properties", propertiesJson(p->props())}});
  return Json{{"effect", propertiesJson(effect.props())}, {"clips", clips}, {"parameters", params}};
}

Json parameterStateJson(const Instance& instance, const std::string& name) {
  Instance& inst = const_cast<Instance&>(instance);
  const std::string type = inst.paramType(name);
  const ParamKindInfo* kind = paramKind(type);
  Json out{{"type", type}};
  if (kind && kind->dimension > 0) {
    // As the user sees it: canonical coordinates for a normalised position.
    const Value v = userValue(inst.paramProperties(name), type, inst.value(name),
                              projectOf(inst.effect().props()));
    if (kind->valueType == PropType::String) {
      out["value"] = v.text;
    } else if (type == kOfxParamTypeBoolean) {
      out["value"] = v.asBool();
    } else if (kind->dimension == 1) {
      if (kind->valueType == PropType::Int)
        out["value"] = v.asInt();
      else
        out["value"] = v.asDouble();
    } else {
      Json arr = Json::array();
      for (double x : v.numbers) {
        if (kind->valueType == PropType::Int)
          arr.push_back(static_cast<int>(x));
        else
          arr.push_back(x);
      }
      out["value"] = arr;
    }
    if (type == kOfxParamTypeChoice) {
      const auto options = inst.paramProperties(name).getStrings(kOfxParamPropChoiceOption);
      const int k = v.asInt();
      out["option"] =
          k >= 0 && k < static_cast<int>(options.size()) ? Json(options[k]) : Json(nullptr);
    }
  }
  out["enabled"] = inst.enabled(name);
  out["secret"] = inst.secret(name);
  return out;
}

Json messagesJson(const std::vector<Message>& messages) {
  Json out = Json::array();
  for (const auto& m : messages) {
    Json j{{"type", m.type}, {"id", m.id}, {"text", m.text}};
    if (m.persistent) j["persistent"] = true;
    if (m.reply) j["reply"] = replyText(*m.reply);
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace ofxhost
