// La page « Salle » dans un vrai navigateur : Chromium sans écran, piloté par son protocole
// DevTools sur deux tubes (--remote-debugging-pipe : messages JSON finis par un octet nul), ouvre
// la salle d'un serveur en mode salle nourri de trois postes par TSalle::Recoit. L'essai attend
// chaque état de la page par une condition sur son DOM (observateur de mutations dans la page),
// jamais une durée : trois tuiles rangées, valeurs et courbes, un relevé qui change les valeurs,
// la tuile périmée sans relevé, le refus compté, puis un clic sur une tuile ouvre les courbes de
// ce poste. Là où Chromium ne tourne pas, l'essai est sauté (statut 77), raison à l'appui.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/Json.h"
#include "common/LectureJson.h"
#include "releve/Messages.h"
#include "salle/Salle.h"
#include "web/Serveur.h"

namespace {

constexpr int kSaute = 77;
int echecs = 0;

void Verifie(bool vrai, const std::string& quoi) {
  std::printf("%s : %s\n", vrai ? "ok" : "ÉCHEC", quoi.c_str());
  std::fflush(stdout);
  if (!vrai) ++echecs;
}

// Chromium et son protocole sur deux tubes : il lit le descripteur 3, écrit le 4.
class TChromium {
 public:
  TChromium(const std::string& programme, const std::filesystem::path& profil) {
    int versLui[2], deLui[2];
    if (pipe(versLui) != 0 || pipe(deLui) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Son groupe : « chromium » de Debian est un script dont le navigateur et ses processus
      // sont les enfants ; tous s'arrêtent ensemble.
      setpgid(0, 0);
      dup2(versLui[0], 3);
      dup2(deLui[1], 4);
      for (int fd : {versLui[0], versLui[1], deLui[0], deLui[1]})
        if (fd > 4) close(fd);
      const int nul = open("/dev/null", O_WRONLY);
      dup2(nul, 1);
      dup2(nul, 2);
      const std::string donnees = "--user-data-dir=" + profil.string();
      // Sans requête de fond (mises à jour, synchronisation, composants) : la machine peut être
      // sans réseau.
      execlp(programme.c_str(), programme.c_str(), "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-extensions", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--disable-default-apps", "--disable-quic", "--remote-debugging-pipe",
             "--window-size=1200,900", donnees.c_str(), "about:blank", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(versLui[0]);
    close(deLui[1]);
    ecrit_ = versLui[1];
    lit_ = deLui[0];
    signal(SIGPIPE, SIG_IGN);
  }
  ~TChromium() {
    if (ecrit_ >= 0) close(ecrit_);
    if (lit_ >= 0) close(lit_);
    if (pid_ > 0) {
      kill(-pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Envoie une commande et attend sa réponse (les événements reçus entre-temps sont gardés) ;
  // rien si Chromium ne répond pas, ou par une erreur (son texte dans `erreur`).
  std::optional<common::TJson> Commande(const std::string& methode, const std::string& parametres = "{}",
                                        const std::string& session = "") {
    const int id = ++dernierId_;
    std::string message = "{\"id\":" + std::to_string(id) + ",\"method\":\"" + methode + "\",\"params\":" + parametres;
    if (!session.empty()) message += ",\"sessionId\":\"" + session + "\"";
    message += "}";
    message.push_back('\0');
    for (std::size_t ecrits = 0; ecrits < message.size();) {
      const ssize_t n = write(ecrit_, message.data() + ecrits, message.size() - ecrits);
      if (n <= 0) return std::nullopt;
      ecrits += static_cast<std::size_t>(n);
    }
    for (;;) {
      std::optional<common::TJson> m = Message();
      if (!m) return std::nullopt;
      const auto& objet = m->Objet();
      if (objet.contains("method")) {
        evenements_.push_back(*m);
        continue;
      }
      if (!objet.contains("id") || (*m)["id"].Nombre() != id) continue;
      if (objet.contains("error")) {
        erreur = (*m)["error"]["message"].Texte();
        return std::nullopt;
      }
      return (*m)["result"];
    }
  }
  // Attend un événement de cette méthode (gardé ou à venir).
  bool Evenement(const std::string& methode) {
    for (;;) {
      for (auto e = evenements_.begin(); e != evenements_.end(); ++e)
        if ((*e)["method"].Texte() == methode) {
          evenements_.erase(e);
          return true;
        }
      std::optional<common::TJson> m = Message();
      if (!m) return false;
      if (m->Objet().contains("method")) evenements_.push_back(*m);
    }
  }

  std::string erreur;

 private:
  // Message suivant ; rien si Chromium se tait 60 s ou s'en va.
  std::optional<common::TJson> Message() {
    for (;;) {
      const std::size_t nul = tampon_.find('\0');
      if (nul != std::string::npos) {
        const std::string texte = tampon_.substr(0, nul);
        tampon_.erase(0, nul + 1);
        return common::LitJson(texte);
      }
      pollfd p{lit_, POLLIN, 0};
      if (poll(&p, 1, 60'000) <= 0) return std::nullopt;
      char morceau[65536];
      const ssize_t n = read(lit_, morceau, sizeof morceau);
      if (n <= 0) return std::nullopt;
      tampon_.append(morceau, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int ecrit_ = -1, lit_ = -1;
  int dernierId_ = 0;
  std::string tampon_;
  std::vector<common::TJson> evenements_;
};

std::string TexteJson(const std::string& texte) {
  std::string s;
  common::AjouteTexteJson(s, texte);
  return s;
}

// L'onglet de la page, attaché à sa session.
struct TPage {
  TChromium& chromium;
  std::string session;

  // Valeur (texte) d'une expression, après sa promesse.
  std::optional<std::string> Evalue(const std::string& expression) {
    const std::optional<common::TJson> r = chromium.Commande(
        "Runtime.evaluate",
        "{\"expression\":" + TexteJson("(async () => String(await (" + expression + ")))()") +
            ",\"awaitPromise\":true,\"returnByValue\":true}",
        session);
    if (!r) return std::nullopt;
    if (r->Objet().contains("exceptionDetails")) {
      const common::TJson& d = (*r)["exceptionDetails"];
      chromium.erreur = d.Objet().contains("exception") && (*r)["exceptionDetails"]["exception"].Objet().contains("description")
                            ? d["exception"]["description"].Texte() : d["text"].Texte();
      return std::nullopt;
    }
    return (*r)["result"]["value"].Texte();
  }
  // Attend que `condition` (une expression sur le DOM) soit vraie : essayée à chaque mutation
  // du document. Faux (avec la condition) si elle ne l'est pas dans les 30 s.
  bool Attends(const std::string& condition, const std::string& quoi) {
    const std::string attente =
        "new Promise((oui, non) => {"
        "  const essai = () => { try { return !!(" + condition + "); } catch (e) { return false; } };"
        "  if (essai()) return oui(true);"
        "  const o = new MutationObserver(() => { if (essai()) { o.disconnect(); oui(true); } });"
        "  o.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });"
        "  setTimeout(() => { o.disconnect(); non(new Error('condition jamais vraie')); }, 30000);"
        "})";
    const std::optional<std::string> r = Evalue(attente);
    Verifie(r == "true", quoi + (r ? "" : " (" + chromium.erreur + ")"));
    return r == "true";
  }
};

releve::TDescriptionVoies Description(const std::string& detail) {
  releve::TDescriptionVoies d;
  d.detail = detail;
  d.pilote = "/opt/lumo/pilotes/simulateur.so";
  d.voies = {{common::TGenre::EA, 0, "Sinus (V)", "x"},
             {common::TGenre::EA, 1, "Four (°C)", "x"},
             {common::TGenre::SA, 0, "Consigne 0", ""},
             {common::TGenre::EB, 2, "Horloge", ""},
             {common::TGenre::SB, 0, "Relais 0", ""}};
  return d;
}

std::string Releve(uint64_t n, double valeur) {
  releve::TReleve r;
  r.instant = std::chrono::system_clock::now();
  r.secondes = 0.2 * static_cast<double>(n);
  r.NoteEA(0, valeur);
  r.NoteEA(1, valeur * 2);
  r.NoteSA(0, 3);
  r.NoteEB(2, static_cast<int32_t>(n % 2));
  r.NoteSB(0, 1);
  return releve::JsonReleve(r, 7, n);
}

// Le texte qu'une tuile montre pour EA0 : 3 décimales, virgule.
std::string Affiche(double valeur) {
  char t[32];
  std::snprintf(t, sizeof t, "%.3f", valeur);
  std::string s = t;
  s[s.find('.')] = ',';
  return s;
}

std::string Tuile(const std::string& nom) { return "document.querySelector('.tuile[data-nom=\"" + nom + "\"]')"; }

}  // namespace

int main() {
  const char* choisi = std::getenv("LUMO_CHROMIUM");
  const std::string programme = choisi ? choisi : "chromium";
  const std::filesystem::path dossier = std::filesystem::temp_directory_path() /
      ("lumo-navigateur-salle-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(dossier);
  struct TNettoie {
    std::filesystem::path d;
    ~TNettoie() {
      // Un processus de Chromium qui finit encore peut y écrire : ce qui reste est laissé.
      std::error_code ignore;
      std::filesystem::remove_all(d, ignore);
    }
  } nettoie{dossier};

  salle::TSalle salle{{}};
  const char* noms[] = {"banc-2", "banc-3", "banc-1"};  // rangés par nom dans la page
  for (const char* nom : noms) {
    const std::string p = std::string("lumo/") + nom;
    salle.Recoit(p + "/etat", "en ligne");
    salle.Recoit(p + "/description", releve::JsonDescription(Description(std::string("Simulateur ") + nom), 7));
    for (uint64_t n = 1; n <= 3; ++n) salle.Recoit(p + "/releve", Releve(n, static_cast<double>(n)));
  }
  salle.Vide();
  web::TServeur serveur(salle);
  const std::optional<std::string> adresse = serveur.Demarre();
  if (!adresse) {
    std::printf("ÉCHEC : le serveur ne démarre pas\n");
    return 1;
  }

  TChromium chromium(programme, dossier / "profil");
  const std::optional<common::TJson> version = chromium.Commande("Browser.getVersion");
  if (!version) {
    std::printf("SAUTÉ : Chromium ne tourne pas ici (« %s »)\n", programme.c_str());
    return kSaute;
  }
  const std::optional<common::TJson> cible = chromium.Commande("Target.createTarget", "{\"url\":\"about:blank\"}");
  const std::optional<common::TJson> attache =
      cible ? chromium.Commande("Target.attachToTarget",
                                "{\"targetId\":" + TexteJson((*cible)["targetId"].Texte()) + ",\"flatten\":true}")
            : std::nullopt;
  if (!attache) {
    std::printf("ÉCHEC : onglet introuvable (%s)\n", chromium.erreur.c_str());
    return 1;
  }
  TPage page{chromium, (*attache)["sessionId"].Texte()};
  chromium.Commande("Page.enable", "{}", page.session);
  chromium.Commande("Page.navigate", "{\"url\":" + TexteJson(*adresse) + "}", page.session);
  Verifie(chromium.Evenement("Page.loadEventFired"), "la page « Salle » se charge");
  Verifie(page.Evalue("document.title") == "Salle", "titre « Salle »");

  // Trois tuiles rangées par nom, chacune avec ses valeurs et sa courbe amorcée.
  page.Attends("[...document.querySelectorAll('.tuile')].map((t) => t.dataset.nom + ':' + t.dataset.n).join() === "
               "'banc-1:3,banc-2:3,banc-3:3'",
               "trois tuiles rangées par nom, au relevé 3");
  page.Attends("[...document.querySelectorAll('.tuile canvas')].every((c) => Number(c.dataset.points) >= 6)",
               "chaque courbe tracée des relevés gardés");
  for (const char* nom : {"banc-1", "banc-2", "banc-3"}) {
    const std::string t = Tuile(nom);
    page.Attends(t + ".querySelector('[data-voie=EA0] .nombre').textContent === '" + Affiche(3) + "' && " + t +
                     ".querySelector('[data-voie=EA1] .nom').textContent === 'EA1 Four (°C)' && " + t +
                     ".querySelector('.etat-poste').textContent.startsWith('en ligne depuis ') && " + t +
                     ".querySelector('.detail').textContent === 'Simulateur " + nom + "' && " + t +
                     ".querySelector('[data-voie=SA0] .nombre').textContent === '3' && " + t +
                     ".querySelector('[data-voie=SB0]').classList.contains('actif') && " + t +
                     ".querySelector('.refus').hidden",
                 std::string(nom) + " : état, détail, EA nommées, SA, SB, sans refus");
  }
  const std::optional<std::string> lien = page.Evalue("document.getElementById('tableau-salle').getAttribute('href')");
  Verifie(lien && lien->starts_with("api/salle.csv?de=") && lien->find("&jeton=" + serveur.Jeton()) != std::string::npos,
          "le tableau de la salle (« " + lien.value_or("absent") + " »)");
  Verifie(page.Evalue("(Date.parse(document.getElementById('tableau-a').value) - "
                      "Date.parse(document.getElementById('tableau-de').value)) / 60000") == "10",
          "par défaut les 10 dernières minutes");

  // Un relevé de chaque poste change ses valeurs en direct.
  for (const char* nom : noms) salle.Recoit(std::string("lumo/") + nom + "/releve", Releve(4, 40.25));
  for (const char* nom : noms)
    page.Attends(Tuile(nom) + ".dataset.n === '4' && " + Tuile(nom) + ".querySelector('[data-voie=EA0] .nombre').textContent === '" +
                     Affiche(40.25) + "'",
                 std::string(nom) + " montre le relevé 4");

  // Sans relevé depuis plus de 2 s : périmée, et dit depuis quand ; un relevé la ravive.
  page.Attends("[...document.querySelectorAll('.tuile')].every((t) => t.classList.contains('perime') && "
               "/^sans relevé depuis \\d+ s$/.test(t.querySelector('.age').textContent))",
               "les tuiles sans relevé sont périmées");
  salle.Recoit("lumo/banc-1/releve", Releve(5, -2));
  page.Attends(Tuile("banc-1") + ".dataset.n === '5' && !" + Tuile("banc-1") + ".classList.contains('perime') && " +
                   Tuile("banc-3") + ".classList.contains('perime')",
               "banc-1 ravivé par son relevé, banc-3 reste périmé");

  // Un message refusé est compté sur sa tuile, avec sa raison.
  salle.Recoit("lumo/banc-2/releve", "{pas du JSON");
  page.Attends(Tuile("banc-2") + ".querySelector('.refus').textContent === '1 message refusé (JSON invalide)' && !" +
                   Tuile("banc-2") + ".querySelector('.refus').hidden",
               "le refus de banc-2 est montré");

  // Un clic sur la tuile de banc-2 ouvre ses courbes en direct.
  const std::optional<std::string> centre = page.Evalue(
      "(() => { const r = " + Tuile("banc-2") + ".getBoundingClientRect(); "
      "return Math.round(r.left + r.width / 2) + ',' + Math.round(r.top + 20); })()");
  Verifie(centre.has_value(), "la tuile de banc-2 a une place");
  if (centre) {
    const std::string x = centre->substr(0, centre->find(',')), y = centre->substr(centre->find(',') + 1);
    for (const char* type : {"mousePressed", "mouseReleased"})
      chromium.Commande("Input.dispatchMouseEvent",
                        std::string("{\"type\":\"") + type + "\",\"x\":" + x + ",\"y\":" + y +
                            ",\"button\":\"left\",\"clickCount\":1}",
                        page.session);
    Verifie(chromium.Evenement("Page.loadEventFired"), "le clic ouvre une page");
    Verifie(page.Evalue("new URLSearchParams(location.search).get('poste')") == "banc-2", "la page de banc-2");
    page.Attends("document.getElementById('detail').textContent === '— Simulateur banc-2' && "
                 "document.getElementById('titre').textContent === 'banc-2' && "
                 "Number(document.getElementById('valeurs').dataset.n) > 0 && "
                 "Number(document.getElementById('courbes').dataset.points) > 0 && "
                 "document.getElementById('valeur-EA0').textContent === '" + Affiche(40.25) + "'",
                 "les courbes de banc-2, de son historique");
    const std::optional<std::string> n = page.Evalue("document.getElementById('valeurs').dataset.n");
    salle.Recoit("lumo/banc-2/releve", Releve(6, 7.5));
    page.Attends("Number(document.getElementById('valeurs').dataset.n) > " + n.value_or("0") +
                     " && document.getElementById('valeur-EA0').textContent === '" + Affiche(7.5) + "'",
                 "le relevé suivant de banc-2 arrive en direct");
    Verifie(page.Evalue("!document.getElementById('retour-salle').hidden && "
                        "document.getElementById('telecharger').hidden") == "true",
            "un lien ramène à la salle ; pas de tableau de l'historique");
  }

  if (echecs > 0) {
    const std::optional<std::string> dom = page.Evalue("document.documentElement.outerHTML");
    std::printf("--- DOM ---\n%s\n", dom.value_or("(illisible)").c_str());
    return 1;
  }
  std::printf("navigateur salle : réussi\n");
  return 0;
}
