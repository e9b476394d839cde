#include "plugin/description.h"

namespace pv {

std::string pluginDescription(const std::string& minimumDriver) {
  return "\n"
         " Vell by Pallisund for Resolve, ver 1.4. \n"
         "\n"
         " Cine Camera and Print Film Looks, with Film Lab Processing. \n"
         "\n"
         " All built-in Vell Looks use Pallisund's Standard Lab Processing. Third-party "
         "Looks may contain Pallisund's Special Lab Processing options : Silver, Bleach, "
         "Developer, Pull | Push, Agitation, Replenisher, and Diffusion. \n"
         " Vell can load Pallisund ver. 3.7 - and higher - Look files. \n"
         "\n"
         " Note : Vell requires nVidia Studio - or Game Ready - Driver ver. " +
         minimumDriver + ", or higher.";
}

}  // namespace pv
