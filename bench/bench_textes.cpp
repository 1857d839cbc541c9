// Textes des nombres : TexteReel aux décimales du tic (3) et des sorties (5), TexteReelCourt
// des fichiers d'échange, sur des mesures ordinaires ; puis des valeurs hors de la virgule
// fixe ordinaire (grandes, très petites, beaucoup de décimales).
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "common/Textes.h"

namespace {

// Mesures d'un tic : quelques unités, millièmes qui bougent, signes mêlés.
constexpr std::array<double, 8> Mesures = {0.001,  1.126,   -2.5,   12.34567,
                                           273.15, -0.0004, 4095.0, 3.14159265358979};

// Hors de l'ordinaire : 1e25, 1e-300, 2^70, et 1/3 à 20 décimales (voir BM_TexteReelLoin).
constexpr std::array<double, 4> Loin = {1e25, 1e-300, 1180591620717411303424.0, 1.0 / 3};

void BM_TexteReel(benchmark::State& etat) {
  const auto decimales = static_cast<uint16_t>(etat.range(0));
  std::size_t i = 0;
  for (auto _ : etat) {
    std::string s = common::TexteReel(Mesures[i++ & 7], decimales);
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_TexteReel)->Arg(3)->Arg(5);

void BM_TexteReelCourt(benchmark::State& etat) {
  std::size_t i = 0;
  for (auto _ : etat) {
    std::string s = common::TexteReelCourt(Mesures[i++ & 7]);
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_TexteReelCourt);

void BM_TexteReelLoin(benchmark::State& etat) {
  std::size_t i = 0;
  for (auto _ : etat) {
    std::string s = common::TexteReel(Loin[i & 3], (i & 3) == 3 ? 20 : 3);
    ++i;
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_TexteReelLoin);

}  // namespace

BENCHMARK_MAIN();
