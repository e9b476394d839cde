// The LoadParams button: asks, reads the whole look file, and only when every
// line is there applies it line by line with the format's rules. A file that
// cannot be opened or read changes nothing.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plugin/catalogue/catalogue_table.h"
#include "plugin/look_file/look_file_read.h"
#include "plugin/look_file/look_lines.h"
#include "plugin/look_file/look_lists.h"
#include "plugin/look_file/look_parse.h"
#include "plugin/look_file/look_print_preset.h"
#include "plugin/panel/control_groups.h"
#include "plugin/panel/look_file_action.h"
#include "plugin/panel/sections.h"
#include "plugin/panel/visibility.h"
#include "plugin/render_settings_fill.h"

namespace pv {
namespace {

constexpr int kColourSpaceLine = 1;
constexpr int kHalationBypassLine = 3;
constexpr int kGrainBypassLine = 333;
constexpr int kGrainSizeLines[] = {337, 338, 339};
constexpr int kGrainStrengthLines[] = {349, 350, 351};
// How many range messages one combined message quotes in full.
constexpr std::size_t kQuotedRangeMessages = 5;

const char kOpenFailed[] = "Vell : Unable to open Look file. Check file and folder permissions";
const char kTextureQuestion[] =
    "Vell : Loaded Look uses 'Texture | Detail Enhancers', a Pallisund feature. Clips will "
    "process, but without Texture | Detail Enhancers. Stop further compatability messages ?";
const char kGrainQuestion[] =
    "Vell : Loaded Look uses 'Grain', a Pallisund feature. Clips will process, but without "
    "Grain. Stop further compatability messages ?";

// One message for every out-of-range line: a file with many of them would
// otherwise stop the user at one dialog per line.
std::string rangeReport(const std::vector<int>& positions) {
  if (positions.size() == 1) return rangeMessage(lookLine(positions.front()));
  std::string text =
      "Vell : " + std::to_string(positions.size()) + " values of the Looks file are out of range:";
  const std::size_t quoted = std::min(positions.size(), kQuotedRangeMessages);
  for (std::size_t i = 0; i < quoted; ++i) text += "\n" + rangeMessage(lookLine(positions[i]));
  if (positions.size() > quoted) {
    text += "\n... and " + std::to_string(positions.size() - quoted) + " more.";
  }
  return text;
}

// The value the parameter can hold: the look format accepts a few values
// past the catalogue's ranges (a 12th refine band, a 16th display option).
double holdable(const char* name, double value) {
  const ParamRow* row = findCatalogueRow(name);
  if (row == nullptr) return value;
  double lo = row->min, hi = row->max;
  switch (row->kind) {
    case ParamKind::Choice:
      lo = 0.0;
      hi = static_cast<double>(row->optionCount) - 1.0;
      break;
    case ParamKind::Boolean:
      return value != 0.0 ? 1.0 : 0.0;
    case ParamKind::Double:
    case ParamKind::Integer:
      if (!row->setsRange) return value;
      break;
    default:
      return value;
  }
  return std::clamp(value, lo, hi);
}

class LookApplier {
 public:
  LookApplier(PanelHost& panel, const LookFileParse& parse) : panel_(panel), parse_(parse) {
    for (int k = 1; k <= kLookLineCount; ++k) {
      if (!parse_.at(k).inRange) outOfRange_.push_back(k);
    }
  }

  void run() {
    for (int k = 1; k <= kLookLineCount; ++k) {
      if (!outOfRange_.empty() && k == outOfRange_.front()) {
        panel_.showMessage(rangeReport(outOfRange_));
      }
      apply(lookLine(k), k);
    }
    // The print controls as the loaded look calls for them.
    updatePrintControlsVisibility(panel_);
  }

 private:
  double value(int position) const { return parse_.at(position).value; }
  double read(int position) const { return parse_.at(position).read; }
  void write(const char* name, double v) { panel_.write(name, holdable(name, v)); }
  void writeAll(const LookWrites& writes) {
    for (const LookWrite& w : writes) panel_.write(w.name, w.value);
  }
  // A Yes stops the compatibility questions for the rest of this load.
  void ask(const char* question) {
    if (!stopQuestions_) stopQuestions_ = panel_.askYesNo(question);
  }

  void apply(const LookLine& line, int k) {
    const double v = value(k);
    switch (line.use) {
      case LineUse::Unused:
      case LineUse::Kept:
        return;
      case LineUse::Value:
        write(line.target, v);
        return;
      case LineUse::HalationBreadth:
        if (value(kHalationBypassLine) == 0.0 && v != 0.0) {
          write(line.target, v);
          panel_.write("HalationBypass", 0.0);
        } else {
          panel_.write("HalationBypass", 1.0);
        }
        return;
      case LineUse::HdrSwitch:
        write(line.target, v != 0.0 && isSceneLinear(colourSpace()) ? 1.0 : 0.0);
        return;
      case LineUse::LinearSwitch:
        write(line.target, v != 0.0 && !isSceneLinear(colourSpace()) ? 1.0 : 0.0);
        return;
      case LineUse::TextureQuestion:
        if (read(k) != 0.0) ask(kTextureQuestion);
        return;
      case LineUse::ValueThenEnsemble:
        write(line.target, v);
        write(line.also, 0.0);
        return;
      case LineUse::NegativeBypass:
        negativeBypass_ = v != 0.0;
        if (negativeBypass_) setGroupHidden(panel_, kNegativeControls, true);
        return;
      case LineUse::CameraStock:
        applyCameraStock(line, v);
        return;
      case LineUse::LabBleach:
        write(line.target, cameraStock_ != 0 && v != 0.0 ? 1.0 : 0.0);
        cameraBleach_ = cameraStock_ != 0 && v != 0.0;
        return;
      case LineUse::ValueThenMaster:
        write(line.target, v);
        write(line.also, (value(k - 2) + value(k - 1) + v) / 3.0);
        return;
      case LineUse::GrainQuestion:
        askAboutGrain();
        return;
      case LineUse::PrintBypass:
        // An out-of-range value has become the replacement 0: off.
        printBypass_ = v != 0.0;
        write(line.target, printBypass_ ? 1.0 : 0.0);
        return;
      case LineUse::PrintStock: {
        const int stock = static_cast<int>(holdable(line.target, v));
        write(line.target, stock);
        if (stock == 1) writeAll(customPrintWrites());
        if (stock >= 2) writeLookPrintPreset(panel_, stock);
        return;
      }
      case LineUse::PrintBleach:
        write(line.target, !printBypass_ && !cameraBleach_ && v != 0.0 ? 1.0 : 0.0);
        return;
    }
  }

  int colourSpace() const {
    return static_cast<int>(holdable("InputGamut", value(kColourSpaceLine)));
  }

  void applyCameraStock(const LookLine& line, double stock) {
    if (negativeBypass_) {
      writeAll(negativeResetWrites());
      cameraStock_ = 0;
    } else if (stock == 0.0) {
      setGroupHidden(panel_, kNegativeControls, false);
      writeAll(negativeResetWrites());
      cameraStock_ = 1;  // "Custom"
    } else {
      setGroupHidden(panel_, kNegativeControls, false);
      panel_.write("NegBlend", 0.0);
      cameraStock_ = static_cast<int>(holdable(line.target, stock));
    }
    write(line.target, cameraStock_);
  }

  void askAboutGrain() {
    auto mean = [&](const int(&lines)[3]) {
      return (read(lines[0]) + read(lines[1]) + read(lines[2])) / 3.0;
    };
    if (read(kGrainBypassLine) == 0.0 && mean(kGrainSizeLines) != 0.0 &&
        mean(kGrainStrengthLines) != 0.0) {
      ask(kGrainQuestion);
    }
  }

  PanelHost& panel_;
  const LookFileParse& parse_;
  std::vector<int> outOfRange_;
  bool stopQuestions_ = false;
  bool negativeBypass_ = false;
  int cameraStock_ = 0;
  bool cameraBleach_ = false;
  bool printBypass_ = false;
};

}  // namespace

void loadLookFile(PanelHost& panel) {
  const std::string folder = panel.readText("pathload");
  const std::string name = panel.readText("nameload");
  if (!panel.askYesNo("Load Pallisund Look file '" + name + ".prm' from '" + folder + "'?")) {
    return;
  }
  std::string bytes;
  if (!readLookFileBytes(lookFilePath(folder, name), bytes)) {
    panel.showMessage(kOpenFailed);
    return;
  }
  // Every line is read and checked before the first write: a file that
  // breaks off or is damaged anywhere leaves the user's grade as it was.
  const LookFileParse parse = parseLookFile(bytes);
  if (!parse.complete()) {
    panel.showMessage(unreadableMessage(lookLine(parse.badLine)));
    return;
  }
  LookApplier(panel, parse).run();
}

}  // namespace pv
