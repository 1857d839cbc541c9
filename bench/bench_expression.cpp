// Vitesse du moteur d'expressions : Evalue1 à côté de muparser et du calcul écrit en C++
// (le plancher) sur les mêmes formules, puis la compilation d'une formule de 79 caractères.
// « routines » appelle à la main, dans l'ordre de l'évaluation, les routines contrôlées de
// runtime entre le DebutModule et le FinModule d'Evalue1 : ce qu'aucun parcours d'arbre ne
// peut éviter. Un tableau des temps CPU et des rapports Evalue1 / muparser termine la sortie.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "expression/Expression.h"
#include "runtime/Module.h"
#include "runtime/Reels.h"

namespace {

using expression::TDefFonction;

struct TFormule {
  const char* nom;
  const char* texte;
  double (*natif)(double);
  double (*routines)(double);  // sans la trace d'Evalue1, ajoutée par le banc
};

using namespace runtime;

const TFormule Formules[] = {
    {"identite", "x", [](double x) { return x; }, [](double x) { return x; }},
    {"affine", "2*x+1", [](double x) { return 2 * x + 1; },
     [](double x) { return AddReal(MultReal(2, x), 1); }},
    {"fahrenheit", "(x-32)*5/9", [](double x) { return (x - 32) * 5 / 9; },
     [](double x) { return DivReal(MultReal(SubReal(x, 32), 5), 9); }},
    {"trigo", "sin(x)^2+cos(x)^2",
     [](double x) { return std::pow(std::sin(x), 2) + std::pow(std::cos(x), 2); },
     [](double x) { return AddReal(PuissReal(std::sin(x), 2), PuissReal(std::cos(x), 2)); }},
    {"racine_log", "sqrt(abs(x))*ln(x+10)",
     [](double x) { return std::sqrt(std::fabs(x)) * std::log(x + 10); },
     [](double x) { return MultReal(Sqrt(std::fabs(x)), Ln(AddReal(x, 10))); }},
    {"max", "max(x,-x)", [](double x) { return std::max(x, -x); },
     [](double x) { return MaxReal(x, -x); }},
};

// 79 caractères : la plus longue formule qui prend encore la marque de fin.
const char* Formule79 =
    "sqrt(abs(x))*ln(x+10)+max(x,-x)*(x-32)*5/9+sin(x)^2+cos(x)^2-2*x+1+exp(x/100.5)";

// Valeurs de x parcourues en boucle, toutes dans le domaine des formules.
const double Entrees[16] = {0.5, 1.5,  -2.25, 3.75, 10,   -7.5, 42,  0.125,
                            99,  -3.5, 7.25,  -0.8, 25.5, 60,   -9.5, 2};

void Evalue1Banc(benchmark::State& etat, const TFormule& formule) {
  TDefFonction f;
  expression::Definis_Fonction("x", formule.texte, f);
  if (f.formule != formule.texte) etat.SkipWithError("formule refusée");
  size_t i = 0;
  for (auto _ : etat) benchmark::DoNotOptimize(expression::Evalue1(f, Entrees[i++ & 15]));
}

void MuparserBanc(benchmark::State& etat, const TFormule& formule) {
  mu::Parser p;
  double x = 0;
  p.DefineVar("x", &x);
  p.SetExpr(formule.texte);
  p.Eval();
  size_t i = 0;
  for (auto _ : etat) {
    x = Entrees[i++ & 15];
    benchmark::DoNotOptimize(p.Eval());
  }
}

void NatifBanc(benchmark::State& etat, const TFormule& formule) {
  size_t i = 0;
  for (auto _ : etat) {
    double x = Entrees[i++ & 15];
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(formule.natif(x));
  }
}

void RoutinesBanc(benchmark::State& etat, const TFormule& formule) {
  size_t i = 0;
  for (auto _ : etat) {
    double x = Entrees[i++ & 15];
    benchmark::DoNotOptimize(x);
    DebutModule(52, "Evalue1");
    benchmark::DoNotOptimize(formule.routines(x));
    FinModule();
  }
}

void CompilationBanc(benchmark::State& etat) {
  TDefFonction f;
  for (auto _ : etat) expression::Definis_Fonction("x", Formule79, f);
  if (f.formule != Formule79) etat.SkipWithError("formule refusée");
}

void CompilationMuparserBanc(benchmark::State& etat) {
  mu::Parser p;
  double x = 1;
  p.DefineVar("x", &x);
  for (auto _ : etat) {
    p.SetExpr(Formule79);
    benchmark::DoNotOptimize(p.Eval());  // muparser analyse à la première évaluation
  }
}

// Sortie habituelle, plus le rapport Evalue1 / muparser de chaque formule à la fin.
class TRapports : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Avec --benchmark_repetitions, la médiane des répétitions.
    for (const Run& r : runs) {
      const std::string& nom = r.run_name.function_name;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        medianes_[nom] = r.GetAdjustedCPUTime();
      else if (r.run_type == Run::RT_Iteration)
        temps_[nom] = r.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nTemps CPU par évaluation (ns)\n%-12s %9s %9s %9s %9s %8s\n", "formule",
                "Evalue1", "routines", "muparser", "natif", "rapport");
    for (const TFormule& f : Formules) {
      const std::string nom = f.nom;
      const double e = Temps("Evalue1/" + nom), r = Temps("routines/" + nom);
      const double m = Temps("muparser/" + nom), n = Temps("natif/" + nom);
      std::printf("%-12s %9.2f %9.2f %9.2f %9.2f %8.2f\n", f.nom, e, r, m, n, m > 0 ? e / m : 0);
    }
    std::printf("%-12s %9.0f (muparser : %.0f)\n", "compile 79", Temps("Definis_Fonction/79"),
                Temps("muparser_compilation/79"));
  }

 private:
  double Temps(const std::string& nom) {
    return medianes_.contains(nom) ? medianes_[nom] : temps_[nom];
  }

  std::map<std::string, double> temps_, medianes_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const TFormule& f : Formules) {
    benchmark::RegisterBenchmark(("Evalue1/" + std::string(f.nom)).c_str(), Evalue1Banc, f);
    benchmark::RegisterBenchmark(("routines/" + std::string(f.nom)).c_str(), RoutinesBanc, f);
    benchmark::RegisterBenchmark(("muparser/" + std::string(f.nom)).c_str(), MuparserBanc, f);
    benchmark::RegisterBenchmark(("natif/" + std::string(f.nom)).c_str(), NatifBanc, f);
  }
  benchmark::RegisterBenchmark("Definis_Fonction/79", CompilationBanc);
  benchmark::RegisterBenchmark("muparser_compilation/79", CompilationMuparserBanc);
  benchmark::Initialize(&argc, argv);
  TRapports rapports;
  benchmark::RunSpecifiedBenchmarks(&rapports);
  benchmark::Shutdown();
  return 0;
}
