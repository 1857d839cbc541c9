#include "common/HeureLocale.h"

namespace common {

bool HeureLocale(std::time_t instant, std::tm& heure) {
#if defined(_WIN32)
  return localtime_s(&heure, &instant) == 0;
#else
  return localtime_r(&instant, &heure) != nullptr;
#endif
}

bool HeureUniverselle(std::time_t instant, std::tm& heure) {
#if defined(_WIN32)
  return gmtime_s(&heure, &instant) == 0;
#else
  return gmtime_r(&instant, &heure) != nullptr;
#endif
}

}  // namespace common
