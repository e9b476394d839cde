#include "host/cli.h"

#include "host/chart.h"
#include "host/host.h"
#include "host/image_io.h"
#include "host/objects.h"
#include "host/report.h"

#include <ofxImageEffect.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <stdexcept>

namespace ofxhost {

namespace {

// A mistake in what was asked for: reported without running anything more.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const char* kUsage =
    "usage: ofx-host describe BUNDLE [--plugin ID|INDEX] [--context Filter|General] [--json FILE]\n"
    "       ofx-host run BUNDLE [--plugin ID|INDEX] [--context Filter|General] [--json FILE]\n"
    "                    [--in IMAGE | --chart WxH] [--out IMAGE] [--set NAME=VALUE]...\n"
    "                    [--edit NAME=VALUE]... [--press NAME]... [--reply yes|no]... [--time T]\n";

// The only images this host renders: 32-bit float RGBA.
constexpr const char* kHostDepth = kOfxBitDepthFloat;
constexpr const char* kHostComponents = kOfxImageComponentRGBA;

struct Step {
  bool press;
  std::string name, value;
};

struct Options {
  std::string command, bundle;
  std::string context;  // empty: the first of Filter and General the plug-in offers
  std::string plugin;   // identifier or index; empty: the first image effect
  std::string json;     // file for the JSON; empty: standard output
  std::string in, out;
  int chartW = 0, chartH = 0;
  std::vector<std::pair<std::string, std::string>> sets;
  std::vector<Step> steps;
  std::vector<Reply> replies;
  double time = 0.0;
};

bool parseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return *end == '\0' && errno == 0 && std::isfinite(out);
}

bool parseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

std::pair<std::string, std::string> splitAssignment(const std::string& flag, const std::string& s) {
  const auto eq = s.find('=');
  if (eq == std::string::npos || eq == 0)
    throw UsageError(flag + " needs NAME=VALUE, not '" + s + "'");
  return {s.substr(0, eq), s.substr(eq + 1)};
}

Options parse(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError("no command given");
  Options o;
  o.command = args[0];
  if (o.command != "describe" && o.command != "run")
    throw UsageError("unknown command '" + o.command + "'");
  const bool run = o.command == "run";
  bool haveChart = false;
  for (std::size_t k = 1; k < args.size(); ++k) {
    const std::string& a = args[k];
    auto next = [&]() -> const std::string& {
      if (k + 1 >= args.size()) throw UsageError(a + " needs a value");
      return args[++k];
    };
    if (a == "--context") {
      const std::string c = next();
      if (c == "Filter" || c == kOfxImageEffectContextFilter)
        o.context = kOfxImageEffectContextFilter;
      else if (c == "General" || c == kOfxImageEffectContextGeneral)
        o.context = kOfxImageEffectContextGeneral;
      else
        throw UsageError("unknown context '" + c + "' (Filter or General)");
    } else if (a == "--plugin") {
      o.plugin = next();
    } else if (a == "--json") {
      o.json = next();
      if (o.json.empty()) throw UsageError("--json needs a file name");
    } else if (run && a == "--in") {
      o.in = next();
    } else if (run && a == "--chart") {
      const std::string s = next();
      const auto x = s.find('x');
      if (x == std::string::npos || !parseInt(s.substr(0, x), o.chartW) ||
          !parseInt(s.substr(x + 1), o.chartH) || o.chartW < 1 || o.chartH < 1 ||
          o.chartW > 16384 || o.chartH > 16384)
        throw UsageError("--chart needs WxH between 1x1 and 16384x16384, not '" + s + "'");
      haveChart = true;
    } else if (run && a == "--out") {
      o.out = next();
    } else if (run && a == "--set") {
      o.sets.push_back(splitAssignment(a, next()));
    } else if (run && a == "--edit") {
      auto kv = splitAssignment(a, next());
      o.steps.push_back(Step{false, kv.first, kv.second});
    } else if (run && a == "--press") {
      o.steps.push_back(Step{true, next(), {}});
    } else if (run && a == "--reply") {
      const std::string r = next();
      if (r == "yes")
        o.replies.push_back(Reply::Yes);
      else if (r == "no")
        o.replies.push_back(Reply::No);
      else
        throw UsageError("--reply takes yes or no, not '" + r + "'");
    } else if (run && a == "--time") {
      if (!parseDouble(next(), o.time))
        throw UsageError("--time needs a number, not '" + args[k] + "'");
    } else if (!a.empty() && a[0] == '-') {
      throw UsageError("unknown option '" + a + "'");
    } else if (o.bundle.empty()) {
      o.bundle = a;
    } else {
      throw UsageError("unexpected argument '" + a + "'");
    }
  }
  if (o.bundle.empty()) throw UsageError("no BUNDLE given");
  if (!o.in.empty() && haveChart) throw UsageError("--in and --chart cannot be used together");
  if (!o.out.empty() && o.in.empty() && !haveChart) throw UsageError("--out needs --in or --chart");
  return o;
}

// A value typed on the command line, read as the parameter's kind wants it:
// a normalised position or size is typed in canonical coordinates, as the
// user sees it, and handed to the plug-in as a fraction of the project.
Value parseValue(const Param* param, const std::string& name, const std::string& text,
                 const Project& project) {
  if (!param) throw UsageError("unknown parameter '" + name + "'");
  const std::string& type = param->type();
  auto bad = [&](const std::string& why) {
    return UsageError("bad value '" + text + "' for " + name + " (" + type + "): " + why);
  };
  if (type == kOfxParamTypeString || type == kOfxParamTypeCustom) return Value::string(text);
  if (type == kOfxParamTypeBoolean) {
    if (text == "1" || text == "true" || text == "on" || text == "yes") return Value::boolean(true);
    if (text == "0" || text == "false" || text == "off" || text == "no")
      return Value::boolean(false);
    throw bad("expected true or false");
  }
  if (type == kOfxParamTypeChoice) {
    const auto options = param->props().getStrings(kOfxParamPropChoiceOption);
    for (std::size_t k = 0; k < options.size(); ++k)
      if (options[k] == text) return Value::number(static_cast<double>(k));
    int index = 0;
    if (!parseInt(text, index)) throw bad("expected an option index or an option's text");
    if (index < 0 || index >= static_cast<int>(options.size()))
      throw bad("option index out of 0.." + std::to_string(static_cast<int>(options.size()) - 1));
    return Value::number(index);
  }
  if (type == kOfxParamTypePushButton)
    throw UsageError(name + " is a push button: use --press " + name);
  const ParamKindInfo* kind = paramKind(type);
  if (!kind || kind->dimension == 0) throw UsageError(name + " (" + type + ") takes no value");
  Value v;
  std::size_t start = 0;
  for (int d = 0; d < kind->dimension; ++d) {
    const auto comma = text.find(',', start);
    const std::string part =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (kind->valueType == PropType::Int) {
      int i = 0;
      if (!parseInt(part, i)) throw bad("expected an integer");
      v.numbers.push_back(i);
    } else {
      double x = 0;
      if (!parseDouble(part, x)) throw bad("expected a finite number");
      v.numbers.push_back(x);
    }
    if (d + 1 < kind->dimension) {
      if (comma == std::string::npos)
        throw bad("expected " + std::to_string(kind->dimension) + " values");
      start = comma + 1;
    } else if (comma != std::string::npos) {
      throw bad("expected " + std::to_string(kind->dimension) + " values");
    }
  }
  return pluginValue(param->props(), type, v, project);
}

// Text from the plug-in or the command line need not be UTF-8: such bytes
// are replaced (U+FFFD), never a reason to fail.
std::string dumpJson(const Json& j) {
  return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Where the JSON goes: standard output, or the --json file, opened before
// anything runs so that a file that cannot be written is a usage error.
class JsonSink {
 public:
  JsonSink(const Options& o, std::ostream& out) : out_(out) {
    if (o.json.empty()) return;
    file_.open(o.json, std::ios::binary | std::ios::trunc);
    if (!file_) throw UsageError("cannot write the JSON to '" + o.json + "'");
  }
  void write(const Json& j) {
    std::ostream& to = file_.is_open() ? file_ : out_;
    to << dumpJson(j);
    to.flush();
  }

 private:
  std::ostream& out_;
  std::ofstream file_;
};

std::string listText(const std::vector<std::string>& items) {
  if (items.empty()) return "none";
  std::string s;
  for (const auto& i : items) s += (s.empty() ? "" : ", ") + i;
  return s;
}

bool contains(const std::vector<std::string>& items, const std::string& x) {
  return std::find(items.begin(), items.end(), x) != items.end();
}

// The plug-in to drive: by identifier or index, else the first image effect.
Plugin& choosePlugin(Bundle& bundle, const std::string& which) {
  if (which.empty()) return bundle.imageEffect();
  std::vector<std::string> ids;
  for (int k = 0; k < bundle.pluginCount(); ++k) {
    const char* id = bundle.plugin(k).record().pluginIdentifier;
    ids.push_back(id ? id : "");
  }
  int index = -1;
  if (parseInt(which, index)) {
    if (index < 0 || index >= bundle.pluginCount())
      throw UsageError("no plug-in " + which + " in the bundle: it holds " +
                       std::to_string(bundle.pluginCount()) + " (" + listText(ids) + ")");
    return bundle.plugin(index);
  }
  for (int k = 0; k < bundle.pluginCount(); ++k)
    if (ids[k] == which) return bundle.plugin(k);
  throw UsageError("no plug-in '" + which + "' in the bundle: it holds " + listText(ids));
}

bool succeeded(OfxStatus s) {
  return s == kOfxStatOK || s == kOfxStatReplyDefault;
}

// The first of the load and describe actions that failed, with the status
// the plug-in returned; empty when both succeeded.
std::string failedDescription(Plugin& plugin) {
  const OfxStatus load = plugin.loadStatus();
  if (!succeeded(load)) return "load failed: " + statusName(load);
  const OfxStatus described = plugin.describeStatus();
  if (!succeeded(described)) return "describe failed: " + statusName(described);
  return "";
}

// The context asked for, else the first of Filter and General that the
// plug-in offers; empty when it offers neither.
std::string chooseContext(Plugin& plugin, const std::string& asked) {
  if (!asked.empty()) return asked;
  const auto offered =
      plugin.descriptor()->props().getStrings(kOfxImageEffectPropSupportedContexts);
  for (const char* c : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral})
    if (contains(offered, c)) return c;
  return "";
}

std::string contextRefusal(Plugin& plugin) {
  const auto offered =
      plugin.descriptor()->props().getStrings(kOfxImageEffectPropSupportedContexts);
  return "the plug-in offers the contexts " + listText(offered) + "; this host runs " +
         kOfxImageEffectContextFilter + " and " + kOfxImageEffectContextGeneral + " only";
}

// Why this host cannot render the effect as described. It hands over float
// RGBA images only and converts nothing, so a plug-in that takes no float
// depth, or a Source or Output clip that takes no RGBA, is refused; and it
// feeds the Source clip alone, so a plug-in that requires another input is
// refused rather than rendered with that input missing.
std::vector<std::string> unmetNeeds(Effect& described) {
  std::vector<std::string> why;
  const auto depths = described.props().getStrings(kOfxImageEffectPropSupportedPixelDepths);
  if (!contains(depths, kHostDepth))
    why.push_back("the plug-in supports the pixel depths " + listText(depths) +
                  "; this host renders " + kHostDepth + " only");
  for (const char* name : {kOfxImageEffectSimpleSourceClipName, kOfxImageEffectOutputClipName}) {
    Clip* clip = described.clip(name);
    if (!clip) continue;
    const auto comps = clip->props().getStrings(kOfxImageEffectPropSupportedComponents);
    if (!contains(comps, kHostComponents))
      why.push_back("the plug-in's " + std::string(name) + " clip supports the components " +
                    listText(comps) + "; this host renders " + kHostComponents + " only");
  }
  for (const auto& clip : described.clips()) {
    const std::string& name = clip->name();
    if (name == kOfxImageEffectSimpleSourceClipName || name == kOfxImageEffectOutputClipName ||
        clip->props().getInt(kOfxImageClipPropOptional) != 0)
      continue;
    why.push_back("the plug-in requires the input clip " + name + "; this host connects " +
                  kOfxImageEffectSimpleSourceClipName + " only");
  }
  return why;
}

int describe(const Options& o, std::ostream& out, std::ostream& err) {
  JsonSink sink(o, out);
  Host host;
  std::unique_ptr<Bundle> bundle = host.load(o.bundle);
  Plugin& plugin = choosePlugin(*bundle, o.plugin);
  Json j{{"pluginCount", bundle->pluginCount()},
         {"plugin", pluginRecordJson(plugin)},
         {"context", nullptr}};
  // An action that never ran has no status.
  const OfxStatus load = plugin.loadStatus();
  j["load"] = statusName(load);
  j["describe"] = succeeded(load) ? Json(statusName(plugin.describeStatus())) : Json(nullptr);
  j["describeInContext"] = nullptr;
  std::vector<std::string> errors;
  bool refused = false;
  std::string context;
  if (const std::string failed = failedDescription(plugin); !failed.empty()) {
    errors.push_back(failed);
  } else if ((context = chooseContext(plugin, o.context)).empty()) {
    refused = true;
    errors.push_back(contextRefusal(plugin));
  } else {
    j["context"] = context;
    const OfxStatus inContext = plugin.describeInContext(context);
    j["describeInContext"] = statusName(inContext);
    if (!succeeded(inContext))
      errors.push_back("describing in context " + context + " failed: " + statusName(inContext));
  }
  if (Effect* e = context.empty() ? nullptr : plugin.contextDescriptor(context)) {
    Json d = describedEffectJson(*e);
    for (auto& [k, v] : d.items()) j[k] = v;
  } else if (Effect* e = plugin.descriptor()) {
    j["effect"] = propertiesJson(e->props());
  }
  if (refused) j["refused"] = true;
  if (!errors.empty()) j["errors"] = errors;
  j["messages"] = messagesJson(host.messages());
  sink.write(j);
  for (const auto& e : errors) err << "ofx-host: " << (refused ? "refused: " : "") << e << "\n";
  return errors.empty() ? 0 : refused ? kExitRefused : kExitFailed;
}

int run(const Options& o, std::ostream& out, std::ostream& err) {
  JsonSink sink(o, out);
  RgbaImage input;
  if (!o.in.empty()) input = readImage(o.in);
  if (o.chartW > 0) input = makeChart(o.chartW, o.chartH);
  const bool haveImage = input.width > 0;
  const int w = haveImage ? input.width : 1920, h = haveImage ? input.height : 1080;

  // The project is the frame rendered: a position given as a fraction of
  // the project lands on the same spot of the image.
  HostOptions options;
  options.project = Project{double(w), double(h), 0.0, 0.0, double(w), double(h)};
  Host host(options);
  host.scriptReplies(o.replies);
  std::unique_ptr<Bundle> bundle = host.load(o.bundle);
  Plugin& plugin = choosePlugin(*bundle, o.plugin);
  Json j{{"plugin", pluginRecordJson(plugin)}, {"context", nullptr}, {"time", o.time}};
  std::vector<std::string> failures;

  // Stops before any instance exists: a failed action, or a refusal.
  auto stop = [&](int status, const std::vector<std::string>& errors) {
    const bool refused = status == kExitRefused;
    if (refused) j["refused"] = true;
    j["errors"] = errors;
    j["messages"] = messagesJson(host.messages());
    sink.write(j);
    for (const auto& e : errors) err << "ofx-host: " << (refused ? "refused: " : "") << e << "\n";
    return status;
  };
  if (const std::string failed = failedDescription(plugin); !failed.empty())
    return stop(kExitFailed, {failed});
  const std::string context = chooseContext(plugin, o.context);
  if (context.empty()) return stop(kExitRefused, {contextRefusal(plugin)});
  j["context"] = context;
  const OfxStatus described = plugin.describeInContext(context);
  if (!succeeded(described))
    return stop(kExitFailed,
                {"describing in context " + context + " failed: " + statusName(described)});
  Effect& descriptor = *plugin.contextDescriptor(context);
  if (const auto unmet = unmetNeeds(descriptor); !unmet.empty()) return stop(kExitRefused, unmet);

  // The --set values are the project's: the instance is created with them.
  Plugin::SavedValues saved;
  for (const auto& [name, text] : o.sets)
    saved.emplace_back(name,
                       parseValue(descriptor.params().find(name), name, text, options.project));

  std::unique_ptr<Instance> inst;
  try {
    inst = plugin.createInstance(context, saved);
  } catch (const std::invalid_argument&) {
    throw;  // a saved value the plug-in does not take: the user's mistake
  } catch (const std::exception& e) {
    return stop(kExitFailed, {e.what()});
  }
  inst->setTime(o.time);

  for (const auto& step : o.steps) {
    OfxStatus st;
    if (step.press) {
      if (!inst->hasParam(step.name)) throw UsageError("unknown parameter '" + step.name + "'");
      if (inst->paramType(step.name) != kOfxParamTypePushButton)
        throw UsageError(step.name + " is not a push button");
      st = inst->press(step.name);
    } else {
      st = inst->userEdit(step.name, parseValue(inst->effect().params().find(step.name), step.name,
                                                step.value, options.project));
    }
    if (st != kOfxStatOK)
      failures.push_back((step.press ? "press of " : "edit of ") + step.name +
                         " failed: " + statusName(st));
  }

  const IdentityResult id = inst->isIdentity(o.time, OfxRectI{0, 0, w, h});
  if (!succeeded(id.status)) failures.push_back("is-identity failed: " + statusName(id.status));
  j["identity"] = Json{{"status", statusName(id.status)},
                       {"identity", id.identity},
                       {"clip", id.clip},
                       {"time", id.time}};

  Json render = nullptr;
  if (!o.out.empty()) {
    RgbaImage result{w, h, {}};
    render = Json{{"output", o.out}};
    if (id.identity) {
      // The host passes the source through itself, as a real one does.
      render["performed"] = false;
      render["status"] = statusName(kOfxStatOK);
      result.pixels = input.pixels;
    } else {
      RenderRequest req;
      req.time = o.time;
      req.width = w;
      req.height = h;
      req.source = flipRows(input.pixels, w, h);
      render["performed"] = true;
      try {
        const RenderResult r = inst->render(req);
        render["status"] = statusName(r.status);
        render["sourceGuardIntact"] = r.sourceGuardIntact;
        render["outputGuardIntact"] = r.outputGuardIntact;
        render["imagesFetched"] = r.imagesFetched;
        render["imagesReleased"] = r.imagesReleased;
        const bool guarded = r.sourceGuardIntact && r.outputGuardIntact;
        if (!succeeded(r.beginSequenceStatus))
          failures.push_back("begin sequence render failed: " + statusName(r.beginSequenceStatus));
        if (r.status != kOfxStatOK) failures.push_back("render failed: " + statusName(r.status));
        if (!succeeded(r.endSequenceStatus))
          failures.push_back("end sequence render failed: " + statusName(r.endSequenceStatus));
        if (!guarded) failures.push_back("the plug-in wrote past the end of an image");
        if (r.imagesReleased != r.imagesFetched)
          failures.push_back("the plug-in did not release every image");
        // A frame from a render that failed or wrote outside its image is
        // not trusted with the output file.
        if (r.status == kOfxStatOK && guarded) result.pixels = flipRows(r.output, w, h);
      } catch (const std::exception& e) {
        // The host could not run the render (device memory, for one).
        render["status"] = nullptr;
        failures.push_back(std::string("render failed: ") + e.what());
      }
    }
    // Nothing is written when anything failed: an action, the render, or
    // the plug-in's use of its images.
    bool written = false;
    if (!result.pixels.empty() && failures.empty()) {
      try {
        writeImage(o.out, result);
        written = true;
      } catch (const std::exception& e) {
        failures.push_back(e.what());
      }
    }
    render["written"] = written;
  }
  j["render"] = render;
  j["messages"] = messagesJson(host.messages());
  Json changes = Json::array();
  for (const auto& c : inst->changes())
    changes.push_back(Json{{"name", c.name},
                           {"reason", c.reason},
                           {"time", c.time},
                           {"status", statusName(c.status)}});
  j["changes"] = changes;
  Json params = Json::object();
  for (const auto& name : inst->paramNames()) params[name] = parameterStateJson(*inst, name);
  j["parameters"] = params;
  if (!failures.empty()) j["errors"] = failures;

  sink.write(j);
  for (const auto& f : failures) err << "ofx-host: " << f << "\n";
  return failures.empty() ? 0 : kExitFailed;
}

}  // namespace

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
      out << kUsage;
      return 0;
    }
    const Options o = parse(args);
    return o.command == "describe" ? describe(o, out, err) : run(o, out, err);
  } catch (const UsageError& e) {
    err << "ofx-host: " << e.what() << "\n" << kUsage;
    return kExitUsage;
  } catch (const std::exception& e) {
    err << "ofx-host: " << e.what() << "\n";
    return kExitUsage;
  }
}

}  // namespace ofxhost
