// A process locale that writes and reads numbers with a decimal comma, as a
// host running in German does; the C locale comes back at the end of scope.
// The locale is built at configure time with localedef (PV_TEST_LOCPATH).
#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

namespace pvtest {

class DecimalCommaLocale {
 public:
  DecimalCommaLocale() {
#ifdef PV_TEST_LOCPATH
    ::setenv("LOCPATH", PV_TEST_LOCPATH, 1);
    active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
#endif
  }
  ~DecimalCommaLocale() {
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
  }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  // False where the locale could not be built or set.
  bool active() const {
    return active_;
  }

 private:
  bool active_ = false;
};

}  // namespace pvtest
