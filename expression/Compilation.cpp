// Compilation d'un arbre en étapes : les sous-arbres constants repliés, chaque opérande
// constant préparé pour le chemin rapide de son étape.
#include <algorithm>
#include <climits>
#include <vector>

#include "expression/EntreesRapides.h"
#include "expression/Etapes.h"
#include "expression/Programme.h"
#include "expression/Tables.h"
#include "runtime/Module.h"

namespace expression {

namespace {

using namespace programme;
using rapide::TConstante;

// Résultat d'un sous-arbre compilé : une feuille (rien n'est émis) ou l'accumulateur.
struct TOperande {
  enum : uint8_t { Accumulateur, Constante, Variable } genre;
  double valeur = 0;
  uint8_t indice = 0;
};

class TCompilateur {
 public:
  explicit TCompilateur(std::vector<TEtape>& etapes) : etapes_(etapes) {}

  bool Compile(const TNoeud* arbre) {
    Charge(Operande(arbre));
    return ok_;
  }

 private:
  TOperande Operande(const TNoeud* n) {
    switch (n->genre) {
      case NoeudConstante:
        return {TOperande::Constante, n->valeur};
      case NoeudVariable: {
        const unsigned i = static_cast<unsigned>(n->symbole - 'A');
        if (i >= 26) break;
        return {TOperande::Variable, 0, static_cast<uint8_t>(i)};
      }
      case NoeudSigne: {
        const TOperande o = Operande(n->gauche);
        if (n->symbole == '+') return o;
        if (o.genre == TOperande::Constante) return {TOperande::Constante, -o.valeur};
        Charge(o);
        Emet(Oppose);
        return {TOperande::Accumulateur};
      }
      case NoeudFonction:
        return Fonction(n);
      case NoeudBinaire:
        return Binaire(n);
      default:
        break;
    }
    ok_ = false;
    return {TOperande::Constante};
  }

  TOperande Fonction(const TNoeud* n) {
    const int i = static_cast<unsigned char>(n->symbole);
    const TOperande o = Operande(n->gauche);
    if (i < 1 || i > NombreFonctions) {
      ok_ = false;
      return o;
    }
    const TLigneFonction& f = TableFonctions[i - 1];
    if (f.etape == FonctionIdentite) return o;  // CONJ, RE
    if (o.genre == TOperande::Constante) {
      double r;
      if (Replie([&] { return f.routine(o.valeur); }, r)) return {TOperande::Constante, r};
    }
    Charge(o);
    Emet(f.etape, static_cast<uint8_t>(i));
    return {TOperande::Accumulateur};
  }

  TOperande Binaire(const TNoeud* n) {
    const int op = IndiceOperateur(n->symbole);
    const TOperande g = Operande(n->gauche);
    const size_t apresGauche = etapes_.size();
    const TOperande d = Operande(n->droite);
    if (op == 0) {
      ok_ = false;
      return g;
    }
    const TRoutine2 routine = TableOperateurs[op - 1].routine;
    const TCode premier = TableOperateurs[op - 1].etape;
    if (g.genre == TOperande::Constante && d.genre == TOperande::Constante) {
      double r;
      if (Replie([&] { return routine(g.valeur, d.valeur); }, r)) return {TOperande::Constante, r};
    }
    if (g.genre == TOperande::Accumulateur && d.genre == TOperande::Accumulateur) {
      // La gauche, déjà émise, va sur la pile avant le calcul de la droite.
      etapes_.emplace(etapes_.begin() + static_cast<ptrdiff_t>(apresGauche))->code = Empile;
      Emet(premier + DecalagePile);
    } else if (d.genre == TOperande::Accumulateur) {
      AvecOperande(premier, g, true);
    } else if (g.genre == TOperande::Constante && d.genre == TOperande::Variable) {
      // Deux feuilles : la variable dans l'accumulateur, la constante préparée.
      Charge(d);
      AvecOperande(premier, g, true);
    } else {
      Charge(g);
      AvecOperande(premier, d, false);
    }
    return {TOperande::Accumulateur};
  }

  // Étape « accumulateur op o » (gauche faux) ou « o op accumulateur » (gauche vrai), premier
  // étant le premier code de l'opération.
  void AvecOperande(TCode premier, const TOperande& o, bool gauche) {
    if (o.genre == TOperande::Variable)
      return Emet(premier + (gauche ? DecalageVariableG : DecalageVariableD), o.indice);
    const double c = o.valeur;
    switch (premier) {
      case SommePile:
        return Emet(gauche ? SommeFixeG : SommeFixeD, 0, rapide::PrepareSomme(c));
      case DifferencePile:
        if (!gauche) return Emet(DifferenceFixeD, 0, rapide::PrepareSomme(-c));
        break;
      case ProduitPile:
        return Emet(gauche ? ProduitFixeG : ProduitFixeD, 0,
                    rapide::PrepareProduit(c, false));
      case QuotientPile:
        if (!gauche) return Emet(QuotientFixeD, 0, rapide::PrepareProduit(c, true));
        break;
      case PuissancePile:
        if (!gauche && c >= 1 && c <= 15 && c == static_cast<int>(c)) {
          TConstante k;
          k.valeur = c;
          k.borne = rapide::BornePuissance(static_cast<int>(c));
          return Emet(PuissanceFixeD, static_cast<uint8_t>(c), k);
        }
        break;
      default:
        break;
    }
    TConstante k;
    k.valeur = c;
    Emet(premier + (gauche ? DecalageConstanteG : DecalageConstanteD), 0, k);
  }

  void Charge(const TOperande& o) {
    if (o.genre == TOperande::Constante) {
      TConstante k;
      k.valeur = o.valeur;
      Emet(ChargeConstante, 0, k);
    } else if (o.genre == TOperande::Variable) {
      Emet(ChargeVariable, o.indice);
    }
  }

  // Écrite en place, champ par champ : une étape construite à côté puis copiée d'un bloc se
  // relit avant que ses petites écritures ne soient parties.
  void Emet(int code, uint8_t indice = 0, const TConstante& constante = {}) {
    TEtape& e = etapes_.emplace_back();
    e.code = static_cast<uint8_t>(code);
    e.indice = indice;
    e.constante = constante;
  }

  // Calcule un sous-arbre constant par les routines du moteur ; faux s'il signale une erreur.
  template <class TCalcul>
  bool Replie(TCalcul calcul, double& resultat) {
    // Loin de la borne du compteur, que la trace des routines ne doit pas pouvoir atteindre.
    if (runtime::NiveauModule > INT32_MAX - 64) return false;
    resultat = calcul();
    return runtime::PrendErreur() == 0;
  }

  std::vector<TEtape>& etapes_;
  bool ok_ = true;
};

// Profondeur de pile atteinte par les étapes.
int Profondeur(const std::vector<TEtape>& etapes) {
  int n = 0, maximum = 0;
  for (const TEtape& e : etapes) {
    if (e.code == Empile) maximum = std::max(maximum, ++n);
    if (EstOperation(static_cast<TCode>(e.code))) --n;
  }
  return maximum;
}

}  // namespace

void TProgrammeFormule::Compile(const TNoeud* arbre, int parametre) {
  etapes_.clear();
  entree_ = nullptr;
  if (arbre == nullptr || parametre < 0 || parametre >= 26) return;
  // Les repliements s'exécutent hors mode fatal ; l'erreur qui attendait, le mode et la
  // routine externe de la trace sont rendus tels quels.
  const bool fatal = runtime::LitModeFatal();
  runtime::FixeModeFatal(false);
  const int32_t pendante = runtime::PrendErreur();
  const runtime::TTexte80 nom = runtime::NomModule;
  const int32_t code = runtime::CodeModule;
  const bool ok = TCompilateur(etapes_).Compile(arbre);
  runtime::PrendErreur();
  runtime::NoteErreur(pendante);
  runtime::NomModule = nom;
  runtime::CodeModule = code;
  runtime::FixeModeFatal(fatal);
  if (!ok || Profondeur(etapes_) > TaillePile) {
    etapes_.clear();
    return;
  }
  etapes_.emplace_back().code = Fin;
  parametre_ = static_cast<uint8_t>(parametre);
  entree_ = programme::Entree(etapes_, parametre);
}

}  // namespace expression
