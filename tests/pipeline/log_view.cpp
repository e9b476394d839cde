#include <cstdio>
#include <cstdlib>
#include <set>

#include "pipeline_fixture.h"

namespace pvtest {

namespace {

using Event = control::Event;

// Names of the buffers live at each point of the log.
class Roles {
 public:
  explicit Roles(const Render& r) {
    live_[address(r.sourceAddress)] = {"src", r.frameBytes};
    live_[address(r.outputAddress)] = {"dst", r.frameBytes};
  }

  void allocated(const Event& e) {
    if (e.failed || e.pointer == nullptr) return;
    live_[address(e.pointer)] = {count_ == 0 ? "work" : "s" + std::to_string(count_), e.bytes};
    ++count_;
  }
  void freed(const Event& e) { live_.erase(address(e.pointer)); }

  // "role" or "role+channel" for an argument printed as a pointer.
  std::string of(uintptr_t p) const {
    auto it = live_.upper_bound(p);
    if (it == live_.begin()) return "?";
    --it;
    const uintptr_t offset = p - it->first;
    if (offset > it->second.bytes) return "?";
    return offset == 0 ? it->second.name : it->second.name + "+" + std::to_string(offset / 4);
  }

  static uintptr_t address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

 private:
  struct Buffer {
    std::string name;
    size_t bytes;
  };
  std::map<uintptr_t, Buffer> live_;
  int count_ = 0;
};

// A float argument, shown to six digits (0.8f rather than 0.800000012).
std::string shortFloat(const std::string& a) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", std::strtod(a.c_str(), nullptr));
  return text;
}

bool isPointer(const std::string& a) {
  return a.rfind("0x", 0) == 0 || a == "(nil)";
}

uintptr_t pointerOf(const std::string& a) {
  return a == "(nil)" ? 0 : static_cast<uintptr_t>(std::strtoull(a.c_str(), nullptr, 16));
}

// The float argument a view shows for a kernel, by position.
const std::map<std::string, int> kShownFloat = {
    {"FrequencySharpenHalation", 4}, {"pitch_sharp", 5}, {"iir_guassian", 4}};

// The kernels the pipeline itself runs before and around the film stage;
// anything else (or a copy, or a device sum) after the first of them is the
// film stage, up to the luminance expand that may follow it.
bool pipelineKernel(const std::string& name) {
  static const std::set<std::string> own = {"exposure_linear_gamma",
                                            "exposure_log",
                                            "exposure_linear_gamma_in_out",
                                            "exposure_log_in_out",
                                            "highlights_shadows_Kernel",
                                            "highlights_shadows_Kernel_in_out",
                                            "halation_init",
                                            "FrequencySharpenHalation",
                                            "halation_linear",
                                            "iir_guassian",
                                            "u_d_l_r",
                                            "pitch_sharp",
                                            "CopyY",
                                            "pitch_accumulate",
                                            "RGBA_rec709_compress",
                                            "RGBA_rec2020_compress",
                                            "RGBA_ACES_AP0_compress",
                                            "RGBA_ACES_AP1_compress"};
  if (own.count(name)) return true;
  return name.find("LAB") != std::string::npos;
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool isExpand(const std::string& name) {
  return name.rfind("RGBA_", 0) == 0 && name.find("_expand_sRGB") != std::string::npos;
}

struct Projector {
  const Render& r;
  View view;
  bool filmOn;
  Roles roles;
  std::vector<std::string> tokens;

  Projector(const Render& render, View v, bool film) : r(render), view(v), filmOn(film), roles(r) {}

  std::string kernelToken(const Event& e, bool withFloat) {
    std::string t = e.name + "(";
    bool first = true;
    for (const std::string& a : e.arguments) {
      if (!isPointer(a)) continue;
      t += (first ? "" : ",") + roles.of(pointerOf(a));
      first = false;
    }
    auto shown = kShownFloat.find(e.name);
    if (withFloat && shown != kShownFloat.end()) t += "," + shortFloat(e.arguments[shown->second]);
    t += ")";
    if (e.name.rfind("highlights_shadows_Kernel", 0) == 0) {
      // The first float after the buffers and the three ints is the ceiling.
      const size_t at = e.name == "highlights_shadows_Kernel" ? 4 : 5;
      const float ceiling = std::strtof(e.arguments[at].c_str(), nullptr);
      t += ceiling == kInputCeiling ? "/in" : ceiling == kNegativeCeiling ? "/neg" : "/?";
    }
    if (e.rejected) t += "!rejected";
    return t;
  }

  void run() {
    // Walk the log once, naming buffers as they come and go.
    size_t i = 0;
    const std::vector<Event>& log = r.log;
    bool inHalation = false, inDetail = false, inFilm = false, seenOwn = false;
    std::string lastName;
    std::string filmA, filmB;
    while (i < log.size()) {
      const Event& e = log[i];
      if (e.kind == Event::Malloc) {
        roles.allocated(e);
        ++i;
        continue;
      }
      if (e.kind == Event::Free) {
        roles.freed(e);
        ++i;
        continue;
      }
      const bool isLaunch = e.kind == Event::Launch;
      const bool isCopy = e.kind == Event::Memcpy && e.copyKind == cudaMemcpyDeviceToDevice;
      // The film stage: from the first event that is not the pipeline's own
      // (after the pipeline has started) to the luminance expand or the end.
      if (filmOn && !inFilm && seenOwn &&
          ((isLaunch && !pipelineKernel(e.name)) || isCopy || e.kind == Event::DeviceSum) &&
          !inHalation && !inDetail) {
        inFilm = true;
        filmA.clear();
        filmB.clear();
      }
      if (inFilm) {
        if (isLaunch && isExpand(e.name)) {
          inFilm = false;
          emitStage("film(" + filmA + "," + filmB + ")");
        } else {
          noteFilmBuffers(e, filmA, filmB);
          ++i;
          continue;
        }
      }
      if (!isLaunch && !isCopy) {
        ++i;
        continue;
      }
      if (isCopy) {
        seenOwn = true;
        emit("copy(" + roles.of(Roles::address(e.source)) + ">" +
                 roles.of(Roles::address(e.pointer)) + ")",
             false, false);
        ++i;
        continue;
      }
      seenOwn = true;
      if (e.name == "halation_init") inHalation = true;
      if (e.name == "iir_guassian" && endsWith(lastName, "_LAB")) inDetail = true;
      lastName = e.name;
      if (e.name == "iir_guassian" && i + 3 < log.size()) {
        // Blur: columns into the plane, transpose into out, columns, back.
        const Event& t1 = log[i + 1];
        const std::string in = roles.of(pointerOf(e.arguments[0]));
        const std::string out = roles.of(pointerOf(t1.arguments[1]));
        emit("blur(" + in + ">" + out + "," + shortFloat(e.arguments[4]) + ")", inHalation,
             inDetail);
        i += 4;
        continue;
      }
      emit(kernelToken(e, true), inHalation, inDetail, kernelToken(e, false));
      if (e.name == "halation_linear") {
        inHalation = false;
        emitStage("halation(" + roles.of(pointerOf(e.arguments[0])) + "," +
                  roles.of(pointerOf(e.arguments[1])) + ")");
      }
      if (e.name == "pitch_accumulate") {
        inDetail = false;
        emitStage("detail(" + roles.of(pointerOf(e.arguments[2])) + "," +
                  roles.of(pointerOf(e.arguments[3])) + ")");
      }
      ++i;
    }
    if (inFilm) emitStage("film(" + filmA + "," + filmB + ")");
  }

  // The film stage's two images: the first frame buffer it touches is the
  // one it reads (its first argument), the other is its second.
  void noteFilmBuffers(const Event& e, std::string& a, std::string& b) {
    std::vector<std::string> seen;
    if (e.kind == Event::Memcpy) {
      seen = {roles.of(Roles::address(e.source)), roles.of(Roles::address(e.pointer))};
    } else if (e.kind == Event::Launch) {
      for (const std::string& arg : e.arguments)
        if (isPointer(arg)) seen.push_back(roles.of(pointerOf(arg)));
    }
    for (const std::string& name : seen) {
      if (name != "work" && name != "dst") continue;
      if (a.empty())
        a = name;
      else if (b.empty() && name != a)
        b = name;
    }
  }

  // A step inside a stage shows in that stage's view; outside it, in the
  // stage view.
  void emit(const std::string& detailed, bool halation, bool detail,
            const std::string& plain = std::string()) {
    if (halation) {
      if (view == View::Halation) tokens.push_back(detailed);
      return;
    }
    if (detail) {
      if (view == View::Detail) tokens.push_back(detailed);
      return;
    }
    if (view == View::Stages) tokens.push_back(plain.empty() ? detailed : plain);
  }
  void emitStage(const std::string& token) {
    if (view == View::Stages) tokens.push_back(token);
  }
};

}  // namespace

std::string project(const Render& r, View view, bool filmOn) {
  Projector p(r, view, filmOn);
  p.run();
  std::string line;
  for (const std::string& t : p.tokens) line += (line.empty() ? "" : " ") + t;
  return line;
}

}  // namespace pvtest
