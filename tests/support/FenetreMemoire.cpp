// Fenêtre en mémoire pour les essais.
#include "support/FenetreMemoire.h"

#include <gtest/gtest.h>

namespace support {

using common::TCouleur;
using common::TGenre;

namespace {

const char* NomCouleur(TCouleur couleur) {
  // Any colour other than Lime is written « FaceBouton » in the journal and in failure messages.
  return couleur == TCouleur::Lime ? "Lime" : "FaceBouton";
}

std::string Indice(TGenre genre, int i) {
  // Gives the first two arguments of a journal entry: for SA and 2, « SA,2 », as in «
  // ActiveVoie(SA,2,1) », where the final 1 is the boolean.
  return std::string(NomGenre(genre)) + "," + std::to_string(i);
}

}  // namespace

// GoogleTest finds PrintTo through the namespace of the type and uses it to show the values when a
// comparison fails.
void PrintTo(const TVoieMemoire& voie, std::ostream* flux) {
  *flux << "{« " << voie.nom << " », « " << voie.valeur << " », "
        << (voie.actif ? "actif" : "inactif") << ", " << NomCouleur(voie.couleur) << "}";
}

void PrintTo(const TEtatFenetre& etat, std::ostream* flux) {
  *flux << "titre « " << etat.titre << " », reglages " << etat.reglagesActif << ", boutonfichiers "
        << etat.boutonFichiersActif << " « " << etat.legendeBoutonFichiers << " » "
        << NomCouleur(etat.couleurBoutonFichiers);
  for (TGenre genre : {TGenre::EA, TGenre::SA, TGenre::EB, TGenre::SB}) {
    // Stops at the number of places of the kind, so the unused SA slots of the array are not
    // printed.
    for (int i = 0; i < common::NbPlaces(genre); ++i) {
      *flux << "\n  " << NomGenre(genre) << i << " ";
      PrintTo(etat.voies[static_cast<int>(genre)][i], flux);
    }
  }
}

FenetreMemoire::FenetreMemoire() {
  etat.titre = "Lumo : Visualisation de l'état d'appareils de mesure et de commande";
  etat.legendeBoutonFichiers = "fichiers inactifs";
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::to_string(i);
    // The fields left out of the braces take their defaults, disabled and FaceBouton. EA 0 has two
    // spaces before its name and the others one: « "  ea0" », then « " ea1" ».
    VoieModifiable(TGenre::EA, i) = {(i == 0 ? "  ea" : " ea") + n, "valeurEA" + n};
    VoieModifiable(TGenre::EB, i).nom = "eb" + n;
    VoieModifiable(TGenre::SB, i).nom = "(sb" + n + ")";
  }
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    VoieModifiable(TGenre::SA, i) = {"labelsa" + n, "valeurSA" + n};
  }
}

FenetreMemoire::~FenetreMemoire() {
  EXPECT_TRUE(reponsesOuvrir_.empty())
      << reponsesOuvrir_.size() << " réponse(s) d'ouverture inutilisée(s)";
  EXPECT_TRUE(reponsesTexte_.empty())
      << reponsesTexte_.size() << " réponse(s) de saisie inutilisée(s)";
}

const TVoieMemoire& FenetreMemoire::Voie(TGenre genre, int i) const {
  // Goes through the modifiable access to share its range check. An invalid index therefore
  // reports a failure and resets horsPlace_ even from a const method.
  return const_cast<FenetreMemoire*>(this)->VoieModifiable(genre, i);
}

TVoieMemoire& FenetreMemoire::VoieModifiable(TGenre genre, int i) {
  if (i < 0 || i >= common::NbPlaces(genre)) {
    if (signaleAppelsInvalides) ADD_FAILURE() << "la fenêtre n'a pas de voie " << NomGenre(genre) << i;
    // The caller gets a blank control outside etat: what it writes there shows nowhere in the
    // window, and the next invalid index wipes it.
    return horsPlace_ = TVoieMemoire{};
  }
  return etat.voies[static_cast<int>(genre)][i];
}

void FenetreMemoire::Note(const std::string& appel) { journal.push_back(appel); }

void FenetreMemoire::Dialogue() {
  // The callers note the dialog first and look at the queued answers afterwards, so this callback
  // can see the call in the journal and still queue the answer.
  if (pendantDialogue) pendantDialogue();
}

void FenetreMemoire::Tape(int i, const std::string& texte) {
  TVoieMemoire& edition = VoieModifiable(TGenre::SA, i);
  // An index out of range gives a blank, disabled control, so it also stops here. Ignored typing
  // leaves no trace in the journal.
  if (!edition.actif || edition.valeur == texte) return;
  Note("Tape(" + std::to_string(i) + "," + texte + ")");
  // Stored before the callback, so that code reading TexteSA from inside it already gets the new
  // text.
  edition.valeur = texte;
  if (changementSA) changementSA(i, texte);
}

void FenetreMemoire::FixeTitre(const std::string& titre) {
  Note("FixeTitre(" + titre + ")");
  etat.titre = titre;
}

void FenetreMemoire::ActiveReglages(bool actif) {
  Note("ActiveReglages(" + std::to_string(actif) + ")");
  etat.reglagesActif = actif;
}

void FenetreMemoire::ActiveBoutonFichiers(bool actif) {
  Note("ActiveBoutonFichiers(" + std::to_string(actif) + ")");
  etat.boutonFichiersActif = actif;
}

void FenetreMemoire::MontreBoutonFichiers(const std::string& legende, TCouleur couleur) {
  Note("MontreBoutonFichiers(" + legende + "," + NomCouleur(couleur) + ")");
  etat.legendeBoutonFichiers = legende;
  etat.couleurBoutonFichiers = couleur;
}

void FenetreMemoire::ActiveVoie(TGenre genre, int i, bool actif) {
  // Noted before the index is checked: the journal also keeps calls made outside the places.
  Note("ActiveVoie(" + Indice(genre, i) + "," + std::to_string(actif) + ")");
  VoieModifiable(genre, i).actif = actif;
}

bool FenetreMemoire::VoieActive(TGenre genre, int i) const { return Voie(genre, i).actif; }

void FenetreMemoire::NommeVoie(TGenre genre, int i, const std::string& nom) {
  Note("NommeVoie(" + Indice(genre, i) + "," + nom + ")");
  VoieModifiable(genre, i).nom = nom;
}

void FenetreMemoire::AfficheValeurEA(int i, const std::string& texte) {
  Note("AfficheValeurEA(" + std::to_string(i) + "," + texte + ")");
  VoieModifiable(TGenre::EA, i).valeur = texte;
}

std::string FenetreMemoire::TexteSA(int i) const { return Voie(TGenre::SA, i).valeur; }

void FenetreMemoire::FixeTexteSA(int i, const std::string& texte) {
  Note("FixeTexteSA(" + std::to_string(i) + "," + texte + ")");
  TVoieMemoire& edition = VoieModifiable(TGenre::SA, i);
  // The index is tested after VoieModifiable so that the failure is still reported. Without this
  // test, index 4 with « hors » would differ from the blank control's empty text and raise
  // changementSA for a place that does not exist.
  if (i < 0 || i >= 4 || edition.valeur == texte) return;
  edition.valeur = texte;
  // Le texte posé par le programme vaut une frappe, l'édition fût-elle désactivée.
  if (changementSA) changementSA(i, texte);
}

void FenetreMemoire::ColoreVoie(TGenre genre, int i, TCouleur couleur) {
  Note("ColoreVoie(" + Indice(genre, i) + "," + NomCouleur(couleur) + ")");
  // Tested before the index: an analogue place reports the colour failure alone, even if its index
  // is also out of range.
  if (genre != TGenre::EB && genre != TGenre::SB) {
    if (signaleAppelsInvalides) ADD_FAILURE() << "seules les voies binaires ont une couleur, pas " << NomGenre(genre) << i;
    return;  // comme la vraie fenêtre : rien
  }
  VoieModifiable(genre, i).couleur = couleur;
}

std::optional<std::string> FenetreMemoire::DialogueOuvrir(const std::string& nomPropose) {
  Note("DialogueOuvrir(" + nomPropose + ")");
  nomsProposes.push_back(nomPropose);
  Dialogue();
  // Running out of answers is a failure, whereas AnnuleOuvrir queues an empty optional, which
  // returns the same nullopt without one.
  if (reponsesOuvrir_.empty()) {
    ADD_FAILURE() << "dialogue d'ouverture sans réponse prévue";
    return std::nullopt;
  }
  // Moved out before pop_front, which destroys the element at the head of the queue.
  std::optional<std::string> reponse = std::move(reponsesOuvrir_.front());
  reponsesOuvrir_.pop_front();
  return reponse;
}

void FenetreMemoire::Confirme(const std::string& texte) {
  Note("Confirme(" + texte + ")");
  confirmations.push_back(texte);
  // This box takes no answer from the queues; only the callback runs before it returns.
  Dialogue();
}

std::string FenetreMemoire::DemandeTexte(const std::string& titre, const std::string& invite,
                                         const std::string& propose) {
  Note("DemandeTexte(" + titre + "," + invite + "," + propose + ")");
  demandes.push_back({titre, invite, propose});
  Dialogue();
  if (reponsesTexte_.empty()) {
    ADD_FAILURE() << "boîte de saisie sans réponse prévue";
    return propose;
  }
  std::optional<std::string> reponse = std::move(reponsesTexte_.front());
  reponsesTexte_.pop_front();
  // Cancelling returns the proposed text, so the caller cannot tell it from a user who accepted
  // the proposal unchanged.
  return reponse ? *reponse : propose;
}

void FenetreMemoire::MontreErreur(const std::string& texte) {
  Note("MontreErreur(" + texte + ")");
  erreurs.push_back(texte);
  Dialogue();
}

}  // namespace support
