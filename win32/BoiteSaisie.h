// Boîte de saisie d'un texte : invite, édition garnie du texte proposé, « OK » (par défaut)
// et « Annuler » (ou Échap). Modèle de dialogue bâti en mémoire.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// Le texte tapé, ou rien si l'utilisateur annule.
std::optional<std::string> BoiteSaisie(HWND proprietaire, std::string_view titre,
                                       std::string_view invite, std::string_view propose);

// Identifiants des contrôles de la boîte, outre IDOK et IDCANCEL.
inline constexpr int kIdInviteSaisie = 100;
inline constexpr int kIdEditionSaisie = 101;
