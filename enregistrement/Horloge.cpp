/*
 * Supplies the real clock: one stateless object, built on the first call and shared by later
 * callers, takes delays from steady_clock and written dates from system_clock.
 */
#include "enregistrement/Horloge.h"

namespace enregistrement {
namespace {

class THorlogeSysteme final : public THorloge {
 public:
  std::chrono::steady_clock::time_point Maintenant() const override { return std::chrono::steady_clock::now(); }
  std::chrono::system_clock::time_point Date() const override { return std::chrono::system_clock::now(); }
};

}  // namespace

std::shared_ptr<const THorloge> HorlogeSysteme() {
  static const auto horloge = std::make_shared<const THorlogeSysteme>();
  return horloge;
}

}  // namespace enregistrement
