#include "expression/Analyse.h"

#include <array>
#include <charconv>

#include "expression/Tables.h"
#include "runtime/Module.h"

namespace expression {

uint8_t ErreurSyntaxe = 0;

namespace {

constexpr size_t Longueur = 80;

bool EstLettre(int c) { return c >= 'A' && c <= 'Z'; }
bool EstChiffre(int c) { return c >= '0' && c <= '9'; }

// Texte refait : la partie avant les n caractères en p, par, puis la partie après ; coupé à 80.
void Remplace(std::string& texte, size_t p, size_t n, std::string_view par) {
  std::string refait;
  refait.reserve(texte.size() - n + par.size());
  refait.append(texte, 0, p).append(par).append(texte, p + n);
  if (refait.size() > Longueur) refait.resize(Longueur);
  texte.swap(refait);
}

// Début de la dernière occurrence de nom entièrement avant la position c, ou npos.
size_t DerniereAvant(const std::string& texte, std::string_view nom, size_t c) {
  if (c < nom.size()) return std::string::npos;
  return texte.rfind(nom, c - nom.size());
}

}  // namespace

bool Normalise(std::string& texte) {
  for (char& c : texte)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (texte.size() < Longueur) texte += '$';
  std::erase(texte, ' ');
  for (size_t p; (p = texte.find("MOD")) != std::string::npos;) Remplace(texte, p, 3, "%");
  // Une virgule à la fois : le MIN ou MAX le plus proche avant elle prend ses deux arguments.
  for (size_t c; (c = texte.find(',')) != std::string::npos;) {
    size_t a = DerniereAvant(texte, "MIN", c);
    size_t b = DerniereAvant(texte, "MAX", c);
    if (a == std::string::npos && b == std::string::npos) {
      ErreurSyntaxe = 6;
      return false;
    }
    bool max = a == std::string::npos || (b != std::string::npos && b > a);
    Remplace(texte, max ? b : a, 3, "");
    Remplace(texte, texte.find(','), 1, max ? ")>(" : ")<(");
  }
  if (texte.empty() || texte == "$") {
    ErreurSyntaxe = 6;
    return false;
  }
  return true;
}

namespace {

// Chaque pile ne reçoit qu'un noeud par caractère consommé : 80 places ne peuvent déborder.
constexpr int TaillePile = 80;

class TAnalyseur {
 public:
  explicit TAnalyseur(std::string texte) : texte_(std::move(texte)) {}
  ~TAnalyseur() { LibereTout(); }
  TAnalyseur(const TAnalyseur&) = delete;
  TAnalyseur& operator=(const TAnalyseur&) = delete;

  // formule = expression-signée "$"
  void Formule() {
    ExpressionSignee();
    if (!ok_) return;
    if (Consomme() != '$') Echec(5);
  }

  // Après succès, le seul noeud de la pile ; la pile est vidée.
  TNoeud* Resultat() { return ok_ && nombre_ == 1 ? Depile() : nullptr; }

  // Libère, du sommet vers le fond, chaque arbre resté sur la pile.
  void LibereTout() {
    while (nombre_ > 0) LibereArbre(pile_[--nombre_]);
  }

 private:
  // expression-signée = ["+" | "-"] terme {("+" | "-") terme}
  void ExpressionSignee() {
    int c = Suivant();
    if (c == '+' || c == '-') {
      Consomme();
      Terme();
      if (!ok_) return;
      Empile(NouveauNoeud(NoeudSigne, static_cast<char>(c), Depile()));
    } else {
      Terme();
      if (!ok_) return;
    }
    while ((c = Suivant()) == '+' || c == '-') {
      Consomme();
      Terme();
      if (!ok_) return;
      Binaire(static_cast<char>(c));
    }
  }

  // terme = puissance {("*" | "/" | "%") puissance}
  void Terme() {
    Puissance();
    if (!ok_) return;
    for (int c; (c = Suivant()) == '*' || c == '/' || c == '%';) {
      Consomme();
      Puissance();
      if (!ok_) return;
      Binaire(static_cast<char>(c));
    }
  }

  // puissance = primaire {"^" primaire}
  void Puissance() {
    Primaire();
    if (!ok_) return;
    while (Suivant() == '^') {
      Consomme();
      Primaire();
      if (!ok_) return;
      Binaire('^');
    }
  }

  // primaire = nom | nombre | "(" expression-signée ")" {">" primaire} {"<" primaire}
  void Primaire() {
    int c = Consomme();
    if (EstLettre(c)) return Nom();
    if (EstChiffre(c)) return Nombre();
    if (c != '(') return Echec(4);
    ExpressionSignee();
    if (!ok_) return;
    if (Consomme() != ')') return Echec(2);
    for (char op : {'>', '<'}) {
      while (Suivant() == op) {
        Consomme();
        Primaire();
        if (!ok_) return;
        Binaire(op);
      }
    }
  }

  // nom = constante | fonction "(" expression-signée ")" | variable (une lettre)
  void Nom() {
    size_t debut = position_ - 1;
    while (EstLettre(Suivant())) Consomme();
    std::string_view nom(texte_.data() + debut, position_ - debut);
    if (int k = IndiceConstante(nom)) return Empile(NouvelleConstante(ValeursConstantes[k]));
    if (int f = IndiceFonction(nom)) {
      if (Consomme() != '(') return Echec(1);
      ExpressionSignee();
      if (!ok_) return;
      Empile(NouveauNoeud(NoeudFonction, static_cast<char>(f), Depile()));
      if (Consomme() != ')') Echec(2);
      return;
    }
    if (nom.size() > 1) return Echec(3);
    Empile(NouveauNoeud(NoeudVariable, nom[0]));
  }

  // nombre = chiffres ["." {chiffre}] [("E" | "e") ["+" | "-"] chiffres]
  void Nombre() {
    const size_t debut = position_ - 1, n = texte_.size();
    size_t i = debut;
    auto chiffres = [&] {
      while (i < n && EstChiffre(texte_[i])) ++i;
    };
    chiffres();
    if (i < n && texte_[i] == '.') {
      ++i;
      chiffres();
    }
    bool complet = true;
    if (i < n && (texte_[i] == 'E' || texte_[i] == 'e')) {
      ++i;
      if (i < n && (texte_[i] == '+' || texte_[i] == '-')) ++i;
      complet = i < n && EstChiffre(texte_[i]);
      chiffres();
    }
    // Sans caractère refusé après lui (texte sans marque de fin), le nombre est illisible.
    if (i == n) return Echec(7);
    position_ = i;
    double valeur = 0;
    if (complet) {
      auto r = std::from_chars(texte_.data() + debut, texte_.data() + i, valeur);
      // Hors des réels 64 bits (1E400, 1E-400) : refusé comme illisible.
      complet = r.ec == std::errc() && r.ptr == texte_.data() + i;
      if (!complet) valeur = 0;
    }
    Empile(NouvelleConstante(valeur));
    if (!complet) Echec(7);
  }

  int Suivant() const {
    return position_ < texte_.size() ? static_cast<unsigned char>(texte_[position_]) : -1;
  }
  int Consomme() {
    int c = Suivant();
    ++position_;
    return c;
  }
  void Echec(uint8_t code) {
    ok_ = false;
    ErreurSyntaxe = code;
  }
  void Empile(TNoeud* n) { pile_[nombre_++] = n; }
  TNoeud* Depile() { return pile_[--nombre_]; }
  void Binaire(char op) {
    TNoeud* droite = Depile();
    TNoeud* gauche = Depile();
    Empile(NouveauNoeud(NoeudBinaire, op, gauche, droite));
  }

  std::string texte_;
  size_t position_ = 0;  // nombre de caractères consommés
  bool ok_ = true;
  std::array<TNoeud*, TaillePile> pile_;  // PileNoeuds ; seules ses nombre_ premières places servent
  int nombre_ = 0;
};

}  // namespace

TNoeud* aa_FONCTOR(std::string_view formule) {
  std::string texte = runtime::Coupe80(formule);
  runtime::DebutModule(69, "aa_FONCTOR");
  ErreurSyntaxe = 0;
  TNoeud* resultat = nullptr;
  if (Normalise(texte)) {
    TAnalyseur analyseur(std::move(texte));
    analyseur.Formule();
    resultat = analyseur.Resultat();
    analyseur.LibereTout();
  }
  if (ErreurSyntaxe != 0) runtime::SignaleErreur(69, "Erreur de syntaxe");
  runtime::FinModule();
  return resultat;
}

}  // namespace expression
