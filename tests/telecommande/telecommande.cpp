// Télécommande de lumo.exe pour les essais sous wine : lance le programme dans un dossier,
// attend sa fenêtre, charge un pilote par les vrais dialogues (« Ouvrir », « Confirmation »),
// lit les valeurs des entrées analogiques au fil des tics, puis ferme la fenêtre et vérifie
// le statut de sortie. Ne dit « réussi » que si tout cela a eu lieu.
//   telecommande <lumo.exe> <dossier de travail> [<pilote> [<secondes> [options]]]
// Le pilote est tapé tel quel dans la case du nom du dialogue (chemin complet ou nom du
// dossier de travail) ; « ligne:<pilote> » le donne plutôt sur la ligne de commande de
// lumo.exe, qui le charge au départ sans dialogue d'ouverture. Les secondes de scrutation (2 par défaut) servent aussi à mesurer le
// CPU consommé. Options : « fichiers » active les fichiers d'échange par un clic sur
// boutonfichiers ; « enregistrements=<fichier> » le donne à lumo.exe, et « marches=<n> » vérifie
// qu'il y a ensuite n marches dans ce fichier (1 : le fichier est d'abord effacé), la dernière
// finie avec ses tics ; un fichier relatif l'est au dossier de travail, comme pour l'utilisateur
// qui lance lumo.exe depuis ce dossier ; « erreur=<texte> » attend, après la confirmation, une boîte d'erreur qui
// le contient, et la ferme ; « courtier=<dossier> » et « poste=<nom> » font publier lumo.exe sur
// le courtier MQTT des essais (son port et son autorité dans ce dossier, en TLS), où la
// télécommande, abonnée, attend « en ligne », des relevés du simulateur, puis « hors ligne ».
#include <windows.h>

#include <mosquitto.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <cwchar>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "enregistrement/Lecture.h"
#include "fenetre/Description.h"

namespace {

constexpr DWORD kAttente = 30000;  // ms, pour chaque fenêtre attendue

HANDLE lumoLance = nullptr;  // le lumo.exe lancé, arrêté par un échec

[[noreturn]] void Echec(const char* quoi) {
  std::printf("telecommande : échec : %s\n", quoi);
  std::fflush(stdout);
  if (lumoLance != nullptr && WaitForSingleObject(lumoLance, 0) == WAIT_TIMEOUT) {
    TerminateProcess(lumoLance, 99);
    if (WaitForSingleObject(lumoLance, 10000) != WAIT_OBJECT_0) std::printf("telecommande : lumo.exe ne s'arrête pas\n");
  }
  std::exit(1);
}

std::string EnUtf8(const std::wstring& texte) {
  if (texte.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, texte.data(), int(texte.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string sortie(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, texte.data(), int(texte.size()), sortie.data(), n, nullptr,
                      nullptr);
  return sortie;
}

std::wstring EnLarge(const char* texte) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, texte, -1, nullptr, 0);
  std::wstring sortie(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, texte, -1, sortie.data(), n);
  return sortie;
}

// Texte d'une fenêtre d'un autre processus : WM_GETTEXT, que le système transporte.
std::wstring Texte(HWND h) {
  DWORD_PTR longueur = 0;
  if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &longueur))
    return {};
  std::vector<wchar_t> tampon(longueur + 1, L'\0');
  DWORD_PTR lus = 0;
  SendMessageTimeoutW(h, WM_GETTEXT, tampon.size(), reinterpret_cast<LPARAM>(tampon.data()),
                      SMTO_ABORTIFHUNG, 5000, &lus);
  return std::wstring(tampon.data(), lus);
}

std::wstring Classe(HWND h) {
  wchar_t nom[128] = {};
  GetClassNameW(h, nom, 128);
  return nom;
}

struct TRecherche {
  DWORD processus;
  const wchar_t* classe;  // nullptr : toute classe
  const wchar_t* titre;   // nullptr : tout titre
  HWND trouvee;
};

BOOL CALLBACK Examine(HWND h, LPARAM donnees) {
  auto* r = reinterpret_cast<TRecherche*>(donnees);
  DWORD processus = 0;
  GetWindowThreadProcessId(h, &processus);
  if (processus != r->processus || !IsWindowVisible(h)) return TRUE;
  if (r->classe != nullptr && Classe(h) != r->classe) return TRUE;
  if (r->titre != nullptr && Texte(h) != r->titre) return TRUE;
  r->trouvee = h;
  return FALSE;
}

BOOL CALLBACK Montre(HWND h, LPARAM processus) {
  DWORD p = 0;
  GetWindowThreadProcessId(h, &p);
  if (p == DWORD(processus))
    std::printf("  fenêtre %s [%s] [%s]\n", IsWindowVisible(h) ? "visible" : "cachée",
                EnUtf8(Classe(h)).c_str(), EnUtf8(Texte(h)).c_str());
  return TRUE;
}

// Fenêtre de premier niveau visible du processus, attendue au plus kAttente ms ; sinon les
// fenêtres du processus sont montrées, pour le diagnostic.
HWND Attends(const PROCESS_INFORMATION& pi, const wchar_t* classe, const wchar_t* titre) {
  const ULONGLONG fin = GetTickCount64() + kAttente;
  while (GetTickCount64() < fin) {
    TRecherche r{pi.dwProcessId, classe, titre, nullptr};
    EnumWindows(Examine, reinterpret_cast<LPARAM>(&r));
    if (r.trouvee != nullptr) return r.trouvee;
    if (WaitForSingleObject(pi.hProcess, 20) == WAIT_OBJECT_0) Echec("lumo.exe s'est arrêté");
  }
  EnumWindows(Montre, LPARAM(pi.dwProcessId));
  return nullptr;
}

struct TEnfant {
  int id;
  HWND trouve;
};

BOOL CALLBACK ExamineEnfant(HWND h, LPARAM donnees) {
  auto* e = reinterpret_cast<TEnfant*>(donnees);
  if (GetDlgCtrlID(h) != e->id) return TRUE;
  e->trouve = h;
  return FALSE;
}

// Contrôle d'un identifiant, à toute profondeur (les voies sont sur les pages du classeur).
HWND Controle(HWND fenetre, int id) {
  TEnfant e{id, nullptr};
  EnumChildWindows(fenetre, ExamineEnfant, reinterpret_cast<LPARAM>(&e));
  return e.trouve;
}

HWND ControleNomme(HWND fenetre, std::string_view nom) {
  const fenetre::TControle* c = fenetre::Controle(nom);
  HWND h = c != nullptr ? Controle(fenetre, c->id) : nullptr;
  if (h == nullptr) Echec("contrôle introuvable");
  return h;
}

// Bouton d'un dialogue pressé comme par un clic : WM_COMMAND au dialogue.
void Presse(HWND dialogue, int id) {
  PostMessageW(dialogue, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialogue, id)));
}

// Case du nom du dialogue d'ouverture : la combinaison cmb13, ou l'édition edt1.
HWND CaseNom(HWND dialogue) {
  for (int id : {0x47C, 0x480})
    if (HWND h = Controle(dialogue, id)) return h;
  return nullptr;
}

void Confirme(const PROCESS_INFORMATION& pi);

void ChargePilote(const PROCESS_INFORMATION& pi, HWND lumo, const char* pilote) {
  PostMessageW(ControleNomme(lumo, "choixpilote"), BM_CLICK, 0, 0);
  HWND ouvrir = Attends(pi, L"#32770", EnLarge(std::string(fenetre::kTitreOuvrir).c_str()).c_str());
  if (ouvrir == nullptr) Echec("pas de dialogue « Ouvrir »");
  HWND nom = CaseNom(ouvrir);
  if (nom == nullptr) Echec("pas de case du nom dans « Ouvrir »");
  const std::wstring chemin = EnLarge(pilote);
  SendMessageTimeoutW(nom, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(chemin.c_str()),
                      SMTO_ABORTIFHUNG, 5000, nullptr);
  Presse(ouvrir, IDOK);

  Confirme(pi);
}

// La boîte de fin de chargement, lue puis fermée par « &Oui ».
void Confirme(const PROCESS_INFORMATION& pi) {
  HWND confirmation = Attends(pi, L"#32770", L"Confirmation");
  if (confirmation == nullptr) Echec("pas de boîte « Confirmation »");
  std::printf("confirmation : [%s] bouton [%s]\n",
              EnUtf8(Texte(GetDlgItem(confirmation, 0xFFFF))).c_str(),
              EnUtf8(Texte(GetDlgItem(confirmation, IDOK))).c_str());
  Presse(confirmation, IDOK);
}

// La boîte d'erreur dite à la fin du chargement : son texte doit contenir `attendu`.
void FermeErreur(const PROCESS_INFORMATION& pi, const std::string& attendu) {
  HWND boite = Attends(pi, L"#32770", EnLarge(std::string(fenetre::kTitreApplication).c_str()).c_str());
  if (boite == nullptr) Echec("pas de boîte d'erreur après le chargement");
  const std::string texte = EnUtf8(Texte(GetDlgItem(boite, 0xFFFF)));
  std::printf("erreur : [%s]\n", texte.c_str());
  if (texte.find(attendu) == std::string::npos) Echec(("l'erreur ne dit pas « " + attendu + " »").c_str());
  Presse(boite, IDOK);
}

// Clic de souris au relâchement sur un panneau, puis attente de sa nouvelle légende.
void ActiveFichiers(HWND lumo) {
  HWND bouton = ControleNomme(lumo, "boutonfichiers");
  PostMessageW(bouton, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  PostMessageW(bouton, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  const ULONGLONG fin = GetTickCount64() + kAttente;
  while (Texte(bouton) != L"fichiers actifs")
    if (GetTickCount64() > fin) Echec("boutonfichiers ne passe pas à « fichiers actifs »");
    else Sleep(20);
  std::printf("fichiers d'échange actifs\n");
}

// Valeurs affichées des entrées analogiques découvertes (étiquettes activées).
std::vector<std::string> Valeurs(HWND lumo) {
  std::vector<std::string> valeurs;
  for (int i = 0; i < common::NbPlaces(common::TGenre::EA); ++i) {
    HWND h = Controle(lumo, fenetre::ControleValeur(common::TGenre::EA, i)->id);
    if (h != nullptr && IsWindowEnabled(h)) valeurs.push_back(EnUtf8(Texte(h)));
  }
  return valeurs;
}

// Une valeur de voie : nombre à trois décimales cadré à droite sur dix caractères.
bool EstValeur(const std::string& texte) {
  char* fin = nullptr;
  std::strtod(texte.c_str(), &fin);
  const size_t point = texte.rfind('.');
  return texte.size() >= 10 && fin != texte.c_str() && *fin == '\0' && point != std::string::npos &&
         texte.size() - point == 4;
}

double Secondes(const FILETIME& t) {
  ULARGE_INTEGER u;
  u.LowPart = t.dwLowDateTime;
  u.HighPart = t.dwHighDateTime;
  return double(u.QuadPart) / 1e7;
}

// Après la fermeture : n marches dans le fichier, la dernière finie par la fermeture, avec les
// voies du pilote et chaque tic compté relu.
void VerifieMarches(const std::string& base, int attendues, const std::string& pilote) {
  try {
    enregistrement::TLecture lecture(base);
    const std::vector<enregistrement::TMarche> marches = lecture.Marches();
    std::printf("marches enregistrées : %d\n", int(marches.size()));
    if (int(marches.size()) != attendues) Echec("nombre de marches enregistrées");
    const enregistrement::TMarche& derniere = marches.front();
    std::printf("dernière marche : %s, %lld tics\n", derniere.pilote.c_str(),
                static_cast<long long>(derniere.tics));
    if (derniere.fin == 0 || derniere.enCours) Echec("la dernière marche n'est pas finie");
    if (!derniere.pilote.ends_with(pilote)) Echec("pilote de la marche");
    if (derniere.tics < 2) Echec("marche sans tics");
    if (lecture.Voies(derniere.id).empty()) Echec("marche sans voies");
    const int64_t relus =
        lecture.Parcourt(derniere.id, [](int64_t, const releve::TReleve&) { return true; });
    if (relus != derniere.tics) Echec("tics relus");
  } catch (const enregistrement::TErreurSqlite& e) {
    Echec((std::string("fichier des enregistrements illisible : ") + e.what()).c_str());
  }
}

// Chemin d'un fichier donné à lumo.exe, vu de son dossier de travail.
std::string DansLeDossier(const std::wstring& dossier, const std::string& chemin) {
  const bool absolu = (chemin.size() > 1 && chemin[1] == ':') || chemin.starts_with("\\") ||
                      chemin.starts_with("/");
  return absolu || chemin.empty() ? chemin : EnUtf8(dossier) + "\\" + chemin;
}

// Abonné au poste de lumo.exe sur le courtier ; chaque attente guette un message reçu.
class TTemoin {
 public:
  TTemoin(const std::string& dossier, const std::string& poste) : racine_("lumo/" + poste + "/") {
    std::ifstream fichier(dossier + "\\port");
    fichier >> port_;
    if (port_ <= 0) Echec(("pas de courtier des essais dans " + dossier).c_str());
    mosquitto_lib_init();
    mosq_ = mosquitto_new(("telecommande-" + poste).c_str(), true, this);
    mosquitto_tls_set(mosq_, (dossier + "\\ca.crt").c_str(), nullptr, nullptr, nullptr, nullptr);
    mosquitto_message_callback_set(mosq_, [](mosquitto*, void* moi, const mosquitto_message* m) {
      auto* t = static_cast<TTemoin*>(moi);
      {
        std::lock_guard<std::mutex> garde(t->verrou_);
        t->recus_.emplace_back(m->topic, std::string(static_cast<const char*>(m->payload), std::size_t(m->payloadlen)));
      }
      t->change_.notify_all();
    });
    mosquitto_subscribe_callback_set(mosq_, [](mosquitto*, void* moi, int, int, const int*) {
      auto* t = static_cast<TTemoin*>(moi);
      {
        std::lock_guard<std::mutex> garde(t->verrou_);
        t->abonne_ = true;
      }
      t->change_.notify_all();
    });
    if (mosquitto_connect(mosq_, "127.0.0.1", port_, 30) != MOSQ_ERR_SUCCESS) Echec("courtier des essais injoignable");
    mosquitto_loop_start(mosq_);
    mosquitto_subscribe(mosq_, nullptr, (racine_ + "#").c_str(), 1);
    std::unique_lock<std::mutex> garde(verrou_);
    if (!change_.wait_for(garde, std::chrono::seconds(30), [this] { return abonne_; })) Echec("abonnement refusé");
  }
  ~TTemoin() {
    mosquitto_disconnect(mosq_);
    mosquitto_loop_stop(mosq_, false);
    mosquitto_destroy(mosq_);
  }
  int Port() const { return port_; }
  // Attend n messages sur le sujet (sous la racine du poste), le dernier au contenu donné si
  // non vide ; rend le dernier.
  std::string Attends(const std::string& sujet, std::size_t n, const std::string& contenu = "") {
    std::unique_lock<std::mutex> garde(verrou_);
    std::string dernier;
    const bool vu = change_.wait_for(garde, std::chrono::seconds(60), [&] {
      std::size_t k = 0;
      for (const auto& [s, c] : recus_)
        if (s == racine_ + sujet && (contenu.empty() || c == contenu)) ++k, dernier = c;
      return k >= n;
    });
    if (!vu) Echec(("rien sur " + racine_ + sujet + " : " + contenu).c_str());
    return dernier;
  }

 private:
  const std::string racine_;
  int port_ = 0;
  mosquitto* mosq_ = nullptr;
  std::mutex verrou_;
  std::condition_variable change_;
  std::vector<std::pair<std::string, std::string>> recus_;
  bool abonne_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) Echec("usage : telecommande <lumo.exe> <dossier> [<pilote> [<secondes>]]");
  const std::wstring programme = EnLarge(argv[1]);
  const std::wstring dossier = EnLarge(argv[2]);
  const int secondes = argc > 4 ? std::atoi(argv[4]) : 2;

  bool fichiers = false;
  std::string base, erreur, courtier, poste;
  int marches = 0;
  for (int i = 5; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "fichiers") fichiers = true;
    else if (option.starts_with("enregistrements=")) base = option.substr(16);
    else if (option.starts_with("marches=")) marches = std::atoi(option.c_str() + 8);
    else if (option.starts_with("erreur=")) erreur = option.substr(7);
    else if (option.starts_with("courtier=")) courtier = option.substr(9);
    else if (option.starts_with("poste=")) poste = option.substr(6);
    else Echec(("option inconnue : " + option).c_str());
  }
  const std::string baseVue = DansLeDossier(dossier, base);
  if (marches == 1)
    for (const char* suffixe : {"", "-wal", "-shm"}) DeleteFileW(EnLarge((baseVue + suffixe).c_str()).c_str());

  std::wstring ligne = L"\"" + programme + L"\"";
  if (!base.empty()) ligne += L" \"--enregistrements=" + EnLarge(base.c_str()) + L"\"";
  std::unique_ptr<TTemoin> temoin;
  if (!courtier.empty()) {
    temoin = std::make_unique<TTemoin>(courtier, poste);
    ligne += L" --mqtt=mqtts://127.0.0.1:" + std::to_wstring(temoin->Port()) + L" \"--mqtt-ca=" +
             EnLarge((courtier + "\\ca.crt").c_str()) + L"\" \"--poste=" + EnLarge(poste.c_str()) + L"\"";
  }
  const std::string pilote = argc > 3 ? argv[3] : "";
  const bool enLigne = pilote.rfind("ligne:", 0) == 0;
  if (enLigne) ligne += L" \"" + EnLarge(pilote.c_str() + 6) + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  LARGE_INTEGER frequence, debut, montre;
  QueryPerformanceFrequency(&frequence);
  QueryPerformanceCounter(&debut);
  if (!CreateProcessW(programme.c_str(), ligne.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      dossier.c_str(), &si, &pi))
    Echec("lumo.exe ne démarre pas");
  lumoLance = pi.hProcess;
  // Chargé dès le départ, la fenêtre porte déjà le titre du pilote : cherchée par sa classe.
  HWND lumo = enLigne ? Attends(pi, L"TForm1", nullptr)
                      : Attends(pi, nullptr, EnLarge(std::string(fenetre::kTitreDepart).c_str()).c_str());
  if (lumo == nullptr) Echec("pas de fenêtre de Lumo");
  QueryPerformanceCounter(&montre);
  std::printf("fenêtre montrée en %.0f ms\n",
              1000.0 * double(montre.QuadPart - debut.QuadPart) / double(frequence.QuadPart));

  if (argc > 3) {
    if (enLigne) Confirme(pi);  // aucun clic : le chargement part de la ligne de commande
    else ChargePilote(pi, lumo, argv[3]);
    if (!erreur.empty()) FermeErreur(pi, erreur);
    if (fichiers) ActiveFichiers(lumo);
    std::printf("titre : [%s]\n", EnUtf8(Texte(lumo)).c_str());
    // Le premier tic après le chargement remplace les légendes des étiquettes par les valeurs.
    const ULONGLONG premierTic = GetTickCount64() + kAttente;
    for (std::vector<std::string> v = Valeurs(lumo); !v.empty() && !EstValeur(v.front()); v = Valeurs(lumo))
      if (GetTickCount64() > premierTic) Echec("aucun tic après le chargement");
      else Sleep(20);
    // Les valeurs changent de tic en tic (le simulateur varie) et restent des nombres.
    std::set<std::vector<std::string>> vues;
    FILETIME creation, fin, noyau0, utilisateur0, noyau1, utilisateur1;
    GetProcessTimes(pi.hProcess, &creation, &fin, &noyau0, &utilisateur0);
    const ULONGLONG debutScrutation = GetTickCount64();
    const ULONGLONG arret = debutScrutation + 1000ull * secondes;
    while (GetTickCount64() < arret) {
      const std::vector<std::string> valeurs = Valeurs(lumo);
      if (valeurs.empty()) Echec("aucune entrée analogique découverte");
      for (const std::string& v : valeurs)
        if (!EstValeur(v)) Echec(("valeur affichée illisible : [" + v + "]").c_str());
      if (vues.insert(valeurs).second && vues.size() <= 3) {
        std::printf("valeurs :");
        for (const std::string& v : valeurs) std::printf(" [%s]", v.c_str());
        std::printf("\n");
      }
      // Les deux premières secondes suffisent à voir les valeurs changer ; au-delà, rien ne
      // sollicite lumo.exe, pour que son CPU mesuré soit le sien.
      Sleep(GetTickCount64() < debutScrutation + 2000 ? 100 : 1000);
    }
    GetProcessTimes(pi.hProcess, &creation, &fin, &noyau1, &utilisateur1);
    std::printf("CPU pendant %d s : %.2f s\n", secondes,
                Secondes(noyau1) - Secondes(noyau0) + Secondes(utilisateur1) -
                    Secondes(utilisateur0));
    if (vues.size() < 2) Echec("les valeurs ne changent pas d'un tic à l'autre");
    if (temoin) {
      temoin->Attends("etat", 1, "en ligne");
      std::printf("description : %s\n", temoin->Attends("description", 1).c_str());
      const std::string releve = temoin->Attends("releve", 3);
      std::printf("relevé : %s\n", releve.c_str());
      if (releve.find("\"marche\":") == std::string::npos || releve.find("\"ea\":[") == std::string::npos)
        Echec("relevé publié mal formé");
    }
  }

  PostMessageW(lumo, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(pi.hProcess, kAttente) != WAIT_OBJECT_0) Echec("lumo.exe ne se ferme pas");
  DWORD statut = 1;
  GetExitCodeProcess(pi.hProcess, &statut);
  if (statut != 0) Echec("statut de sortie non nul");
  if (temoin) temoin->Attends("etat", 1, "hors ligne");
  if (marches > 0) VerifieMarches(baseVue, marches, pilote.substr(pilote.find_last_of(":\\/") + 1));
  std::printf("telecommande : réussi\n");
  return 0;
}
