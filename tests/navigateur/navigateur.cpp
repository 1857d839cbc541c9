// La page dans un vrai navigateur : Chromium sans écran ouvre l'adresse d'un serveur branché sur
// un panneau qui scrute le simulateur (un tic toutes les 200 ms), et son DOM final doit montrer
// les valeurs exactes du tic qu'il annonce (data-n), arrivé en direct, toutes les voies nommées
// et une courbe tracée (data-points). Là où Chromium ne tourne pas, l'essai est sauté (statut
// 77), raison à l'appui.
//
// Le temps virtuel de Chromium (--virtual-time-budget) n'avance pas tant qu'une requête est en
// cours, et le flux n'en finit pas : l'essai laisse la page suivre les tics, puis arrête les tics
// et le serveur ; le flux fini, le budget s'écoule et Chromium écrit le DOM.
// Usage : navigateur <dossier des pilotes>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "enregistrement/Enregistreur.h"
#include "enregistrement/Lecture.h"
#include "historique/Historique.h"
#include "monitor/Panneau.h"
#include "support/FenetreMemoire.h"
#include "web/Serveur.h"

namespace {

constexpr int kSaute = 77;
int echecs = 0;

void Verifie(bool vrai, const std::string& quoi) {
  std::printf("%s : %s\n", vrai ? "ok" : "ÉCHEC", quoi.c_str());
  if (!vrai) ++echecs;
}

// Sortie standard d'une commande (la sortie d'erreur va dans `erreurs`).
std::string Lance(const std::string& commande, const std::string& erreurs, int& statut) {
  std::string sortie;
  FILE* tube = popen((commande + " 2>" + erreurs).c_str(), "r");
  if (tube == nullptr) {
    statut = -1;
    return sortie;
  }
  char tampon[4096];
  for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, tube)) > 0;) sortie.append(tampon, n);
  statut = pclose(tube);
  return sortie;
}

std::string Fin(const std::string& fichier) {
  std::string texte;
  if (FILE* f = std::fopen(fichier.c_str(), "r")) {
    char tampon[4096];
    for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, f)) > 0;) texte.append(tampon, n);
    std::fclose(f);
  }
  return texte.size() > 600 ? texte.substr(texte.size() - 600) : texte;
}

std::string Navigateur() {
  if (const char* choisi = std::getenv("LUMO_CHROMIUM")) return choisi;
  return "chromium";
}

// Texte d'un élément d'identifiant donné dans le DOM (sans élément imbriqué), ou rien.
std::optional<std::string> Texte(const std::string& dom, const std::string& id) {
  std::smatch m;
  if (!std::regex_search(dom, m, std::regex("id=\"" + id + "\"[^>]*>([^<]*)<"))) return std::nullopt;
  return m[1].str();
}

std::optional<std::string> Attribut(const std::string& dom, const std::string& id, const std::string& nom) {
  std::smatch m;
  const std::regex balise("<[^>]*id=\"" + id + "\"[^>]*>");
  if (!std::regex_search(dom, m, balise)) return std::nullopt;
  const std::string texte = m[0].str();
  if (!std::regex_search(texte, m, std::regex(nom + "=\"([^\"]*)\""))) return std::nullopt;
  return m[1].str();
}

std::string Virgule(std::string texte) {
  for (char& c : texte)
    if (c == '.') c = ',';
  return texte.substr(texte.find_first_not_of(' '));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage : %s <dossier des pilotes>\n", argv[0]);
    return 2;
  }
  const std::string chromium = Navigateur();
  const std::filesystem::path dossier = std::filesystem::temp_directory_path() /
      ("lumo-navigateur-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(dossier);
  const std::string erreurs = (dossier / "erreurs.txt").string();
  // Sans requête de fond (mises à jour, synchronisation, composants) : sur une machine sans
  // réseau, l'une d'elles pendante arrête le temps virtuel, et Chromium ne finirait pas.
  const std::string options = " --headless --no-sandbox --disable-gpu --no-first-run --disable-extensions"
                              " --disable-background-networking --disable-component-update --disable-sync"
                              " --disable-default-apps --disable-quic"
                              " --user-data-dir=" + (dossier / "profil").string();
  struct TNettoie {
    std::filesystem::path d;
    ~TNettoie() { std::filesystem::remove_all(d); }
  } nettoie{dossier};

  // Chromium tourne-t-il ici ? Une page triviale doit revenir dans son DOM.
  int statut = 0;
  const std::string sonde = Lance(chromium + options + " --dump-dom 'data:text/html,<p id=sonde>sonde</p>'", erreurs, statut);
  if (sonde.find("id=\"sonde\"") == std::string::npos) {
    std::printf("SAUTÉ : Chromium ne tourne pas ici (« %s », statut %d) : %s\n", chromium.c_str(), statut,
                Fin(erreurs).c_str());
    return kSaute;
  }

  support::FenetreMemoire fenetre;
  monitor::TPanneau panneau(fenetre);
  fenetre.changementSA = [&](int k, const std::string& texte) { panneau.valeurSAChange(k, texte); };
  historique::THistorique historique;
  panneau.ObserveVoies([&](const releve::TDescriptionVoies& d) { historique.Decris(d); });
  panneau.ObserveReleves([&](const releve::TReleve& r) { historique.Ajoute(r); });
  fenetre.RepondOuvrir(std::string(argv[1]) + "/simulateur.so");
  panneau.choixpiloteClick();
  fenetre.Tape(0, "3");
  fenetre.Tape(1, "-4");

  // Le fil du panneau : un tic toutes les 200 ms (la cadence du programme) ; les textes
  // montrés, notés par relevé, et les tics passés depuis que la page suit le flux.
  web::TServeur serveur(historique);
  const std::optional<std::string> adresse = serveur.Demarre();
  std::mutex verrou;
  std::condition_variable change;
  std::map<uint64_t, std::vector<std::string>> montres;
  int ticsSuivis = 0;
  std::atomic<bool> fin{false};
  auto tic = [&] {
    panneau.Timer1Timer();
    std::vector<std::string> textes;
    for (int i = 0; i < 5; ++i) textes.push_back(Virgule(fenetre.Voie(common::TGenre::EA, i).valeur));
    std::lock_guard<std::mutex> garde(verrou);
    montres[historique.Dernier().entrees.at(0).numero] = textes;
    if (serveur.ClientsFlux() > 0) ++ticsSuivis;
    change.notify_all();
  };
  for (int k = 0; k < 25; ++k) tic();  // cinq secondes d'historique déjà là
  std::thread fil([&] {
    while (!fin) {
      tic();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });

  std::string dom;
  std::thread navigateur;
  if (adresse) {
    // « timeout » borne l'essai si Chromium ne finissait pas.
    navigateur = std::thread([&] {
      dom = Lance("timeout 120 " + chromium + options + " --virtual-time-budget=3000 --dump-dom '" + *adresse + "'",
                  erreurs, statut);
    });
  }
  // La page suit le flux : dix tics en direct, puis tout s'arrête.
  bool suivi = false;
  if (adresse) {
    std::unique_lock<std::mutex> garde(verrou);
    suivi = change.wait_for(garde, std::chrono::seconds(60), [&] { return ticsSuivis >= 10; });
  }
  fin = true;
  fil.join();
  serveur.Arrete();
  if (navigateur.joinable()) navigateur.join();
  if (!adresse) {
    std::printf("ÉCHEC : le serveur ne démarre pas\n");
    return 1;
  }
  Verifie(suivi, "la page a ouvert le flux");
  uint64_t avantPage = 0;
  {
    std::lock_guard<std::mutex> garde(verrou);
    avantPage = montres.begin()->first + 24;
  }
  Verifie(statut == 0, "Chromium a fini normalement (statut " + std::to_string(statut) + ")");
  const std::optional<std::string> n = Attribut(dom, "valeurs", "data-n");
  Verifie(n && std::strtoull(n->c_str(), nullptr, 10) > avantPage,
          "la page montre un relevé arrivé en direct (data-n=" + n.value_or("absent") + ")");
  const std::optional<std::string> points = Attribut(dom, "courbes", "data-points");
  Verifie(points && std::atoi(points->c_str()) > 0, "la courbe est tracée (data-points=" + points.value_or("absent") + ")");
  if (n) {
    std::vector<std::string> attendus;
    {
      std::lock_guard<std::mutex> garde(verrou);
      const auto trouve = montres.find(std::strtoull(n->c_str(), nullptr, 10));
      if (trouve != montres.end()) attendus = trouve->second;
    }
    Verifie(!attendus.empty(), "le relevé " + *n + " est un tic du panneau");
    for (std::size_t i = 0; i < attendus.size(); ++i) {
      const std::string id = "valeur-EA" + std::to_string(i);
      const std::optional<std::string> montre = Texte(dom, id);
      Verifie(montre == attendus[i], id + " montre « " + montre.value_or("absent") + " », la fenêtre « " +
                                         attendus[i] + " »");
    }
  }
  Verifie(Texte(dom, "valeur-SA0") == "3" && Texte(dom, "valeur-SA1") == "-4", "sorties analogiques envoyées");
  for (const char* id : {"valeur-EB0", "valeur-EB4", "valeur-SB3"}) {
    const std::optional<std::string> etat = Texte(dom, id);
    Verifie(etat == "0" || etat == "1", std::string(id) + " montre un état (« " + etat.value_or("absent") + " »)");
  }
  for (const char* nom : {"EA0 Sinus (V)", "EA3 Four (°C)", "SA1 Consigne 1", "EB2 Horloge", "SB2 Chauffage"})
    Verifie(dom.find(nom) != std::string::npos, std::string("voie nommée « ") + nom + " »");
  Verifie(dom.find("Simulateur Lumo") != std::string::npos, "détail du pilote au titre");

  // « Enregistrements » : une marche du simulateur enregistrée, puis la page ouverte sur elle
  // (#enregistrements/1) : la liste, la marche tracée d'après son aperçu, son tableau.
  const std::string base = (dossier / "enregistrements.sqlite").string();
  {
    support::FenetreMemoire autreFenetre;
    monitor::TPanneau autrePanneau(autreFenetre);
    enregistrement::TReglages reglages;
    reglages.chemin = base;
    enregistrement::TEnregistreur enregistreur(reglages);
    autrePanneau.ObserveVoies([&](const releve::TDescriptionVoies& d) { enregistreur.Decris(d); });
    autrePanneau.ObserveReleves([&](const releve::TReleve& r) { enregistreur.Ajoute(r); });
    autreFenetre.RepondOuvrir(std::string(argv[1]) + "/simulateur.so");
    autrePanneau.choixpiloteClick();
    for (int k = 0; k < 40; ++k) {
      autrePanneau.Timer1Timer();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    autrePanneau.ObserveVoies({});
    autrePanneau.ObserveReleves({});
  }
  historique::THistorique vide;
  web::TServeur serveurMarches(vide);
  serveurMarches.FixeEnregistrements(base);
  const std::optional<std::string> adresseMarches = serveurMarches.Demarre();
  Verifie(adresseMarches.has_value(), "le serveur des enregistrements démarre");
  if (adresseMarches) {
    const std::string domMarches = Lance("timeout 120 " + chromium + options +
                                             " --window-size=1200,900 --virtual-time-budget=3000 --dump-dom '" +
                                             *adresseMarches + "#enregistrements/1'",
                                         erreurs, statut);
    serveurMarches.Arrete();
    Verifie(statut == 0, "Chromium a fini la page des enregistrements (statut " + std::to_string(statut) + ")");
    Verifie(Attribut(domMarches, "marches", "data-n") == "1", "une marche dans la liste");
    Verifie(Attribut(domMarches, "courbe-marche", "data-marche") == "1", "la marche 1 est ouverte");
    const std::optional<std::string> colonnes = Attribut(domMarches, "courbe-marche", "data-colonnes");
    Verifie(colonnes && std::atoi(colonnes->c_str()) > 0,
            "la marche est tracée (data-colonnes=" + colonnes.value_or("absent") + ")");
    // 40 tics sur bien plus de colonnes : chaque entrée analogique d'un seul trait, pas en points.
    const std::optional<std::string> traits = Attribut(domMarches, "courbe-marche", "data-traits");
    Verifie(traits == "5", "une courbe continue par entrée analogique (data-traits=" + traits.value_or("absent") + ")");
    const std::optional<std::string> lien = Attribut(domMarches, "telecharger-marche", "href");
    Verifie(lien && lien->starts_with("api/marches/1/historique.csv?jeton="),
            "le tableau de la marche (« " + lien.value_or("absent") + " »)");
    Verifie(domMarches.find("simulateur.so — Simulateur Lumo") != std::string::npos, "le pilote de la marche");
    Verifie(Attribut(domMarches, "vue-direct", "hidden").has_value(), "la vue en direct est cachée");
    if (echecs > 0) std::printf("--- DOM des enregistrements ---\n%s\n", domMarches.c_str());
  }
  // Une plage dans l'adresse (« #enregistrements/1/T0-T1 », ce que l'adresse garde d'un zoom) :
  // l'aperçu demandé est celui de la plage, à la largeur du canevas.
  int64_t premier = 0, dernier = 0;
  enregistrement::TLecture(base).Bornes(1, premier, dernier);
  const int64_t de = premier + (dernier - premier) / 3, a = premier + 2 * (dernier - premier) / 3;
  const std::optional<std::string> adresseZoom = serveurMarches.Demarre();
  if (adresseZoom) {
    const std::string domZoom = Lance("timeout 120 " + chromium + options +
                                          " --window-size=1200,900 --virtual-time-budget=3000 --dump-dom '" +
                                          *adresseZoom + "#enregistrements/1/" + std::to_string(de) + "-" +
                                          std::to_string(a) + "'",
                                      erreurs, statut);
    serveurMarches.Arrete();
    Verifie(statut == 0, "Chromium a fini la page zoomée (statut " + std::to_string(statut) + ")");
    Verifie(Attribut(domZoom, "courbe-marche", "data-de") == std::to_string(de) &&
                Attribut(domZoom, "courbe-marche", "data-a") == std::to_string(a),
            "l'aperçu est celui de la plage de l'adresse (" + Attribut(domZoom, "courbe-marche", "data-de").value_or("absent") +
                "-" + Attribut(domZoom, "courbe-marche", "data-a").value_or("absent") + ")");
    const std::optional<std::string> largeur = Attribut(domZoom, "courbe-marche", "data-largeur");
    Verifie(largeur && std::atoi(largeur->c_str()) > 800,
            "à la largeur du canevas (data-largeur=" + largeur.value_or("absent") + ")");
    const std::optional<std::string> colonnes = Attribut(domZoom, "courbe-marche", "data-colonnes");
    Verifie(colonnes && std::atoi(colonnes->c_str()) > 0, "la plage est tracée");
    if (echecs > 0) std::printf("--- DOM de la plage ---\n%s\n", domZoom.c_str());
  }

  if (echecs > 0) {
    std::printf("--- DOM ---\n%s\n--- Chromium ---\n%s\n", dom.c_str(), Fin(erreurs).c_str());
    return 1;
  }
  std::printf("navigateur : réussi\n");
  return 0;
}
