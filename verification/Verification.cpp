// Vérification d'un pilote : chaque appel passe par la même couche que dans Lumo (driver/),
// chronométré, sa dérive de pile notée (Windows 32 bits).
#include "verification/Verification.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <thread>
#include <type_traits>

#include "common/Json.h"
#include "common/Utf8.h"
#include "common/Voies.h"
#include "driver/Appel.h"
#include "driver/Decouverte.h"
#include "driver/Pilote.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace verification {

namespace {

// The s is added above 1 alone, as French wants it: 0 gives "0 erreur", 1 "1 erreur", 2 "2
// erreurs". It suits words whose plural simply takes an s.
std::string Pluriel(int n, const char* mot) {
  return std::to_string(n) + " " + mot + (n > 1 ? "s" : "");
}

using common::TGenre;
using Horloge = std::chrono::steady_clock;

constexpr int kLectures = 5;  // lectures de chaque entrée

// Gravité de l'absence d'un point ; sans le point de nom de son genre, le genre n'existe pas et
// l'absence n'est qu'une note.
TGravite GraviteAbsence(void* module, const driver::TPointEntree& point) {
  if (point.manque != driver::TManque::Fonction) return TGravite::Note;
  // The genre is tested before it is dereferenced, since a point may belong to none; such a point
  // goes on to the warning.
  if (point.genre && driver::ChercheSymbole(module, driver::EntreeNom(*point.genre).nom) == nullptr)
    return TGravite::Note;
  return TGravite::Avertissement;
}

// Three decimals and a decimal comma: 1.25 becomes "1,250". snprintf bounds the write, so a huge
// value read back from a driver is cut at 63 characters instead of overrunning the buffer.
std::string Nombre(double x) {
  char texte[64];
  std::snprintf(texte, sizeof texte, "%.3f", x);
  std::string s = texte;
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

std::string Brut(double x) {
  char texte[64];
  std::snprintf(texte, sizeof texte, "%g", x);
  return texte;
}

// Durée et dérive de pile de chaque appel, par point.
class TAppels {
 public:
  template <typename F>
  auto operator()(const char* point, F f) {
    const Horloge::time_point debut = Horloge::now();
    // A void result cannot be held in a variable, hence two branches. In both, Note runs right
    // after f, so that the time and the stack drift it reads belong to this call and not to the
    // handling of the result.
    if constexpr (std::is_void_v<decltype(f())>) {
      f();
      Note(point, debut);
    } else {
      auto valeur = f();
      Note(point, debut);
      return valeur;
    }
  }
  std::map<std::string, std::vector<double>> durees;  // ms
  std::map<std::string, int32_t> derives;            // dernière dérive non nulle

 private:
  void Note(const char* point, Horloge::time_point debut) {
    durees[point].push_back(std::chrono::duration<double, std::milli>(Horloge::now() - debut).count());
    // A zero drift is not stored, so a later call without drift does not wipe out one already seen
    // for the same point.
    if (const int32_t d = driver::DerniereDerive(); d != 0) derives[point] = d;
  }
};

// The steps share state and depend on their order. Decouvertes needs p_ and fills nombres_, which
// bounds the loops of Valeurs, Sorties and their helpers; calls made through appels_ add their
// times, which Durees sums up last. The report is held by reference and must outlive this object.
class TVerificateur {
 public:
  explicit TVerificateur(TRapport& rapport) : r_(rapport) {}

  void Dit(TGravite gravite, const std::string& point, const std::string& texte) {
    r_.constats.push_back({gravite, point, texte});
  }

  // Needs the module alone, so it can run before p_ is filled. A point counts as present under its
  // exact name; one found under a decorated name is an error and stays out of the count.
  void Points(void* module) {
    int presents = 0;
    for (const driver::TPointEntree& p : driver::kPointsEntree) {
      if (driver::ChercheSymbole(module, p.nom) != nullptr) {
        ++presents;
        continue;
      }
      if (const std::optional<std::string> decore = Decore(module, p.nom)) {
        Dit(TGravite::Erreur, p.nom,
            "exporté sous le nom décoré « " + *decore + " » : Lumo cherche « " + p.nom +
                " » (-Wl,--kill-at avec mingw, un fichier .def avec MSVC)");
        continue;
      }
      Dit(GraviteAbsence(module, p), p.nom, "absent : " + driver::SansLui(p));
    }
    Dit(TGravite::Note, "",
        Pluriel(presents, "point") + " d'entrée sur " + std::to_string(driver::kPointsEntree.size()));
  }

  // Découverte de chaque genre, comme Lumo la fait : noms demandés de 0 au premier sans texte.
  void Decouvertes() {
    for (int g = 0; g < 4; ++g) {
      // The position in kGenres is also the index in nombres_, and the later steps rely on it: 0
      // for EA, 1 for SA, 2 for EB, 3 for SB. Reordering the genres would make them read the wrong
      // count.
      const TGenre leGenre = common::kGenres[g];
      const driver::TPointNom& nom = driver::PointNom(p_, leGenre);
      // Without its name point a genre keeps a count of 0, so Valeurs and Sorties ask nothing of
      // its channels even if their value points are exported.
      if (nom == nullptr) continue;
      const char* const point = driver::EntreeNom(leGenre).nom;
      const std::string genre = common::NomGenre(leGenre);
      const int places = common::NbPlaces(leGenre);
      std::vector<std::string> noms;
      // Declared outside the loop because its final value tells the two endings apart:
      // kLimiteParcours when the list did not stop, otherwise the first index without a name. With
      // names at 0, 1 and 2, it ends at 3.
      int32_t i = 0;
      for (; i < driver::kLimiteParcours; ++i) {
        const char* texte = appels_(point, [&] { return nom(i); });
        const std::string copie = driver::CopieTexte(texte);
        if (copie.empty()) break;
        // Reads the raw pointer, so it must come before the name is asked for again: a driver may
        // well reuse one buffer for its answers.
        if (i < places) VerifieTexte(point, genre + std::to_string(i), texte);
        // Redemandé, le même nom : Lumo demande chaque indice plusieurs fois.
        if (i < places && driver::CopieTexte(appels_(point, [&] { return nom(i); })) != copie)
          Dit(TGravite::Avertissement, point,
              genre + std::to_string(i) + " : le nom change d'un appel à l'autre");
        noms.push_back(copie);
      }
      if (i >= driver::kLimiteParcours) {
        Dit(TGravite::Erreur, point,
            "la liste des " + genre + " ne finit pas : " + std::to_string(i) +
                " indices nommés, Lumo cesse de demander là (le premier indice sans voie doit "
                "rendre NULL ou un texte vide)");
      } else {
        // The range follows the count: no name gives no range, one gives "(0)", three give "(0 à
        // 2)".
        Dit(TGravite::Note, point,
            genre + " : " + Pluriel(static_cast<int>(noms.size()), "voie") +
                (noms.empty() ? "" : noms.size() == 1 ? " (0)" : " (0 à " + std::to_string(noms.size() - 1) + ")"));
        // Un nom après le premier indice vide : un trou, ce qui suit n'est jamais affiché.
        for (int32_t j = i + 1; j < i + 1 + places && j < places; ++j)
          if (!driver::CopieTexte(appels_(point, [&] { return nom(j); })).empty()) {
            // One named index past the hole is enough to report it. With names at 0, 1 and 3, and
            // more than three places, i is 2 and j is 3: channel 3 exists in the driver but
            // discovery has already stopped at 2.
            Dit(TGravite::Avertissement, point,
                genre + std::to_string(i) + " sans nom mais " + genre + std::to_string(j) +
                    " nommée : la découverte s'arrête au premier trou, " + genre +
                    std::to_string(j) + " n'est pas affichée");
            break;
          }
      }
      if (static_cast<int>(noms.size()) > places)
        Dit(TGravite::Avertissement, point,
            std::to_string(noms.size()) + " " + genre + " pour " + std::to_string(places) +
                " places : les voies " + std::to_string(places) + " et suivantes ne sont pas affichées");
      // Each pair is compared once, so three channels with the same name give three warnings.
      // Names beyond the places are left out, as they are not displayed.
      for (std::size_t a = 0; a < noms.size() && a < std::size_t(places); ++a)
        for (std::size_t b = a + 1; b < noms.size() && b < std::size_t(places); ++b)
          if (noms[a] == noms[b])
            Dit(TGravite::Avertissement, point,
                "nom en double « " + noms[a] + " » : " + genre + std::to_string(a) + " et " +
                    genre + std::to_string(b));
      // Capped at the places, even when the list did not end: 12 names for 8 places give 8. The
      // later loops thus stay within channels that have both a name and a place.
      nombres_[g] = std::min<int>(static_cast<int>(noms.size()), places);
    }
  }

  void Valeurs() {
    if (p_.stdead != nullptr) {
      for (int32_t i = 0; i < nombres_[0]; ++i) {
        std::vector<double> lues;
        for (int n = 0; n < kLectures; ++n) {
          lues.push_back(appels_("stdead", [&] { return p_.stdead(i); }));
          // The pause spreads the readings over time, so that a live input has a chance to move
          // before it is called unchanging. It costs at least 50 ms per channel with five
          // readings.
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::string voie = "EA" + std::to_string(i);
        // The order matters: infinity also exceeds 1e9, so it is tested before the plausibility
        // bound, and the chain gives at most one of these three messages per channel. One odd
        // reading among the five is enough.
        if (std::any_of(lues.begin(), lues.end(), [](double x) { return std::isnan(x); }))
          Dit(TGravite::Avertissement, "stdead", voie + " rend NaN : Lumo l'affiche et le transforme tel quel");
        else if (std::any_of(lues.begin(), lues.end(), [](double x) { return std::isinf(x); }))
          Dit(TGravite::Avertissement, "stdead", voie + " rend l'infini");
        else if (std::any_of(lues.begin(), lues.end(), [](double x) { return std::fabs(x) > 1e9; }))
          Dit(TGravite::Note, "stdead", voie + " rend " + Brut(lues.front()) + " : hors de toute plage plausible");
        // Compares bits rather than values: five identical NaN count as unchanged, where == would
        // find each different from itself. This test stands apart from the chain above, so a
        // channel can receive both messages.
        if (std::all_of(lues.begin(), lues.end(), [&](double x) { return std::memcmp(&x, &lues[0], sizeof x) == 0; }))
          Dit(TGravite::Note, "stdead", voie + " ne change pas en " + std::to_string(kLectures) + " lectures");
      }
    }
    if (p_.stdeb != nullptr)
      for (int32_t i = 0; i < nombres_[2]; ++i)
        for (int n = 0; n < kLectures; ++n) {
          const int32_t etat = appels_("stdeb", [&] { return p_.stdeb(i); });
          if (etat != 0 && etat != 1) {
            Dit(TGravite::Avertissement, "stdeb",
                "EB" + std::to_string(i) + " rend l'état " + std::to_string(etat) +
                    " : Lumo ne tient pour actif que 1");
            // Leaves the readings of this channel, not the loop over channels: a state of -1 is
            // reported once instead of up to five times.
            break;
          }
        }
  }

  // Chaque sortie écrite puis relue, et l'entrée qui la suit cherchée ; toutes remises à 0.
  void Sorties() {
    bool ecrit = false;
    if (p_.stdsad != nullptr)
      for (int32_t i = 0; i < nombres_[1]; ++i) {
        // Each output gets its own value, 1.25 for SA0, 2.25 for SA1, so an input wired to an
        // earlier output, which still holds its value, is not taken for a follower of this one. A
        // quarter is exact in binary, which allows comparison without tolerance.
        const double v = 1.25 + i;
        appels_("stdsad", [&] { return p_.stdsad(i, v); });
        ecrit = true;
        if (p_.stdrsad != nullptr) {
          const double relue = appels_("stdrsad", [&] { return p_.stdrsad(i); });
          // A NaN read back differs from v too, and is therefore reported.
          if (relue != v)
            Dit(TGravite::Avertissement, "stdrsad",
                "SA" + std::to_string(i) + " écrite à " + Nombre(v) + ", relue " + Nombre(relue));
        }
        // Searched right after the write, while the value is on this output; the answer is
        // optional because 0 is a valid channel number.
        if (const std::optional<int> suit = EntreeQuiSuit(v))
          Dit(TGravite::Note, "stdsad", "EA" + std::to_string(*suit) + " suit SA" + std::to_string(i));
      }
    if (p_.stdsb != nullptr)
      for (int32_t i = 0; i < nombres_[3]; ++i) {
        appels_("stdsb", [&] { p_.stdsb(i, 1); });
        ecrit = true;
        if (p_.stdrsb != nullptr) {
          const int32_t relu = appels_("stdrsb", [&] { return p_.stdrsb(i); });
          if (relu != 1)
            Dit(TGravite::Avertissement, "stdrsb",
                "SB" + std::to_string(i) + " mise à 1, relue " + std::to_string(relu));
        }
        // Inputs are read with the output at 1, then at 0. An input follows if it goes from 1 to 0
        // between the two; one stuck at 1 or at 0 is ruled out, which a single reading could not
        // do.
        const std::vector<int32_t> aUn = EtatsEB();
        appels_("stdsb", [&] { p_.stdsb(i, 0); });
        const std::vector<int32_t> aZero = EtatsEB();
        // Both lists come from EtatsEB with the same bound, so one index serves for both; without
        // stdeb they are empty and the loop does nothing.
        for (std::size_t j = 0; j < aUn.size(); ++j)
          if (aUn[j] == 1 && aZero[j] == 0) {
            Dit(TGravite::Note, "stdsb", "EB" + std::to_string(j) + " suit SB" + std::to_string(i));
            break;
          }
      }
    // Remises à 0 : la boîte n'est pas laissée avec une sortie active.
    if (p_.stdsad != nullptr)
      for (int32_t i = 0; i < nombres_[1]; ++i) appels_("stdsad", [&] { return p_.stdsad(i, 0); });
    if (p_.stdsb != nullptr)
      for (int32_t i = 0; i < nombres_[3]; ++i) appels_("stdsb", [&] { p_.stdsb(i, 0); });
    // Said if at least one output was written; a driver without output channels gets no such note.
    if (ecrit) Dit(TGravite::Note, "", "sorties remises à 0 à la fin de la vérification");
  }

  void Durees() {
    for (const auto& [point, durees] : appels_.durees) {
      // Sorted in a copy, so the recorded order of calls is kept. The list has at least one entry,
      // since Note creates it while adding a time, so the median and the last element exist.
      std::vector<double> d = durees;
      std::sort(d.begin(), d.end());
      // For an even count this takes the upper of the two middle values: of 1, 2, 3 and 4 ms, the
      // median is 3.
      const double mediane = d[d.size() / 2], pire = d.back();
      const std::string chiffres = Pluriel(static_cast<int>(d.size()), "appel") +
                                   ", médiane " + Nombre(mediane) + " ms, pire " + Nombre(pire) + " ms";
      // The worst call decides, not the median: a single call of 25 ms freezes a tick even if the
      // others take 0.01 ms.
      if (pire > kAppelMaxMs)
        Dit(TGravite::Erreur, point,
            "appel trop lent : " + chiffres + " ; au-delà de " + Brut(kAppelMaxMs) +
                " ms, la fenêtre, qui appelle le pilote à chaque tic de 200 ms, se fige");
      else
        Dit(TGravite::Note, point, chiffres);
    }
    // The sign tells which way the stack went wrong: 4 means four bytes left by the driver, -8
    // means eight too many removed, printed as 8. Zero is not stored by Note.
    for (const auto& [point, derive] : appels_.derives)
      Dit(TGravite::Erreur, point,
          derive > 0 ? "convention C (cdecl) au lieu de stdcall : " + std::to_string(derive) +
                           " octets laissés sur la pile à chaque appel (Lumo la remet en place, "
                           "mais le pilote est à corriger : LUMO_PILOTE dans lumo_pilote.h)"
                     : "convention fautive : " + std::to_string(-derive) +
                           " octets de trop retirés de la pile à chaque appel (arguments mal déclarés)");
  }

  driver::TPilote p_;

 private:
  // Noms décorés d'un point : « _nom », « nom@N », « _nom@N » (N : octets d'arguments).
  static std::optional<std::string> Decore(void* module, const std::string& nom) {
    // Tries 11 names and returns the first one exported. stdcall counts arguments in steps of four
    // bytes: stdsad takes a 32-bit index and a double, 4 + 8, so its decorated form is
    // "stdsad@12".
    std::vector<std::string> essais = {"_" + nom};
    for (int octets = 0; octets <= 16; octets += 4)
      for (const char* avant : {"", "_"}) essais.push_back(avant + nom + "@" + std::to_string(octets));
    for (const std::string& essai : essais)
      if (driver::ChercheSymbole(module, essai.c_str()) != nullptr) return essai;
    return std::nullopt;
  }

  // The position in the result is the channel number. These readings go through appels_ as well,
  // so they count in the durations of stdeb.
  std::vector<int32_t> EtatsEB() {
    std::vector<int32_t> etats;
    if (p_.stdeb != nullptr)
      for (int32_t j = 0; j < nombres_[2]; ++j) etats.push_back(appels_("stdeb", [&] { return p_.stdeb(j); }));
    return etats;
  }

  // Entrée analogique qui vaut exactement v après l'écriture d'une sortie (boucle de retour).
  std::optional<int> EntreeQuiSuit(double v) {
    if (p_.stdead == nullptr) return std::nullopt;
    // Exact equality, first match wins: if two inputs carry the value, the lower one is named.
    for (int32_t i = 0; i < nombres_[0]; ++i)
      if (appels_("stdead", [&] { return p_.stdead(i); }) == v) return i;
    return std::nullopt;
  }

  void VerifieTexte(const char* point, const std::string& voie, const char* texte) {
    // texte must not be null; the caller comes here after a non-empty copy. The bounded length
    // keeps a name without a final zero from being read past kTexteMax.
    const std::size_t n = ::strnlen(texte, driver::kTexteMax);
    if (n == driver::kTexteMax)
      Dit(TGravite::Avertissement, point,
          voie + " : nom de " + std::to_string(n) + " octets sans zéro final (trop long ou non "
                 "terminé) : Lumo le coupe là");
    for (std::size_t k = 0; k < n; ++k) {
      // Made unsigned before printing: a signed char of 0x85 would widen to a negative int and
      // show as FFFFFF85 instead of 85.
      const unsigned char c = static_cast<unsigned char>(texte[k]);
      if (common::EstCommande(texte[k])) {
        char code[8];
        std::snprintf(code, sizeof code, "%02X", c);
        Dit(TGravite::Avertissement, point, voie + " : caractère de commande (octet " + code + ") dans le nom");
        break;
      }
    }
    // Une suite coupée par la borne à la fin n'est pas une faute : Lumo recule la coupe.
    std::string_view lu(texte, n);
    // Applies when the bound was reached; in a shorter name, a broken sequence at the end comes
    // from the driver and stays a fault.
    if (n == driver::kTexteMax) lu = lu.substr(0, common::SansSuiteCoupee(lu));
    const bool utf8 = common::EstUtf8(lu);
#ifdef _WIN32
    // Windows : textes en page de code ANSI ; un texte UTF-8 s'y affiche en « Ã© ».
    const bool multiOctets = std::any_of(lu.begin(), lu.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // Plain ASCII is valid UTF-8 and reads the same in the ANSI code page, so a byte of 0x80 or
    // more is required before suspecting UTF-8. The next test skips an empty text, for which the
    // conversion would return 0 as it does on failure.
    if (utf8 && multiOctets)
      Dit(TGravite::Avertissement, point,
          voie + " : le nom semble écrit en UTF-8 ; sous Windows, Lumo l'attend dans la page de "
                 "code ANSI (1252 en français)");
    else if (n > 0 && ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, texte, int(n), nullptr, 0) == 0)
      Dit(TGravite::Avertissement, point, voie + " : octets invalides dans la page de code ANSI");
#else
    // La règle de l'entrée (driver::CopieTexte) : chaque suite fautive y devient U+FFFD.
    if (!utf8)
      Dit(TGravite::Avertissement, point,
          voie + " : octets invalides en UTF-8 (page de code Windows ?) ; sous Linux, Lumo attend "
                 "de l'UTF-8");
#endif
  }

  TRapport& r_;
  TAppels appels_;
  std::array<int, 4> nombres_{};  // voies découvertes qui ont leur place, par genre
};

// These words go into both the text and the JSON output, so changing one alters both formats.
const char* NomGravite(TGravite g) {
  return g == TGravite::Erreur ? "erreur" : g == TGravite::Avertissement ? "avertissement" : "note";
}

}  // namespace

int TRapport::Nombre(TGravite gravite) const {
  return static_cast<int>(std::count_if(constats.begin(), constats.end(),
                                        [&](const TConstat& c) { return c.gravite == gravite; }));
}

TRapport Verifie(const std::string& chemin) {
  TRapport rapport;
  rapport.pilote = chemin;
  void* const module = driver::OuvreBibliotheque(chemin);
  // A failed load ends here with charge still false and one error holding the system's reason, if
  // there is one; StatutDeSortie turns that into 2.
  if (module == nullptr) {
    const std::string raison = driver::RaisonEchecOuverture();
    rapport.constats.push_back({TGravite::Erreur, "", "impossible de charger « " + chemin + " »" +
                                                          (raison.empty() ? "" : " (" + raison + ")")});
    return rapport;
  }
  rapport.charge = true;
  TVerificateur v(rapport);
  v.Points(module);
  v.p_ = driver::ChargePilote(chemin);  // la même bibliothèque, les points comme Lumo les prend
  if (v.p_.stddetail != nullptr) {
    const std::string detail = driver::CopieTexte(v.p_.stddetail());
    v.Dit(detail.empty() ? TGravite::Avertissement : TGravite::Note, "stddetail",
          detail.empty() ? "rend un texte vide : la fenêtre garde son titre" : "« " + detail + " »");
  }
  // Discovery first, since the others loop over its counts; Durees last, so that it covers the
  // calls of all three.
  v.Decouvertes();
  v.Valeurs();
  v.Sorties();
  v.Durees();
  return rapport;
}

std::string EnTexte(const TRapport& rapport) {
  std::string s = "Pilote : " + rapport.pilote + "\n";
  // Findings keep the order in which the steps made them; an empty point, meaning the whole
  // driver, drops its field and its colon.
  for (const TConstat& c : rapport.constats)
    s += std::string(NomGravite(c.gravite)) + " : " + (c.point.empty() ? "" : c.point + " : ") + c.texte + "\n";
  s += "Bilan : " + Pluriel(rapport.Nombre(TGravite::Erreur), "erreur") + ", " +
       Pluriel(rapport.Nombre(TGravite::Avertissement), "avertissement") + ", " +
       Pluriel(rapport.Nombre(TGravite::Note), "note") + ".\n";
  return s;
}

std::string EnJson(const TRapport& rapport) {
  std::string s = "{\"pilote\":";
  common::AjouteTexteJson(s, rapport.pilote);
  s += ",\"charge\":";
  s += rapport.charge ? "true" : "false";
  s += ",\"constats\":[";
  for (std::size_t k = 0; k < rapport.constats.size(); ++k) {
    const TConstat& c = rapport.constats[k];
    // The comma goes before each element except the first, so an empty list gives "[]" and no
    // trailing comma appears.
    s += k ? ",{\"gravite\":" : "{\"gravite\":";
    common::AjouteTexteJson(s, NomGravite(c.gravite));
    s += ",\"point\":";
    common::AjouteTexteJson(s, c.point);
    s += ",\"texte\":";
    common::AjouteTexteJson(s, c.texte);
    s += '}';
  }
  s += "],\"erreurs\":" + std::to_string(rapport.Nombre(TGravite::Erreur)) +
       ",\"avertissements\":" + std::to_string(rapport.Nombre(TGravite::Avertissement)) +
       ",\"notes\":" + std::to_string(rapport.Nombre(TGravite::Note)) + "}\n";
  return s;
}

int StatutDeSortie(const TRapport& rapport) {
  // Tested first because a failed load also records an error: counting errors before would return
  // 1 instead of 2. Warnings and notes leave the status at 0.
  if (!rapport.charge) return 2;
  return rapport.Nombre(TGravite::Erreur) > 0 ? 1 : 0;
}

}  // namespace verification
