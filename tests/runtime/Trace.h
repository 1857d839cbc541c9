// Outils des tests de la trace : état global remis à neuf et arrêts fatals observés.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "runtime/Module.h"

namespace essais {

// L'état de la trace est global : chaque cas part des valeurs de départ et les rend.
class TraceNeuve : public ::testing::Test {
 protected:
  void SetUp() override { Remet(); }
  void TearDown() override { Remet(); }

  static void Remet() {
    runtime::NiveauModule = runtime::NiveauPrincipal;
    runtime::NomModule = "le programme principal";
    runtime::CodeModule = 0;
    runtime::ModeFatal = true;
    runtime::ErreurPendante = 0;
    runtime::FixePresentateurFatal(nullptr);
  }
};

// Motif (POSIX étendu) qui ne reconnaît que ce texte suivi d'un saut de ligne, seul sur la
// sortie d'erreur : rien d'autre n'a été écrit, ni avant ni après.
inline std::string MotifExact(const std::string& texte) {
  std::string motif = "^";
  for (char c : texte) {
    if (std::string_view(".[]()*+?{}|^$\\").find(c) != std::string_view::npos) motif += '\\';
    motif += c;
  }
  return motif + "\n$";
}

// Écrit après l'appel fatal : le motif exact échoue si la suite a tourné.
inline void Suite() {
  std::fputs("la suite a tourné\n", stderr);
}

// Fichier temporaire propre au processus, qui reçoit la sortie standard de l'enfant d'un test
// de mort ; le parent le relit ensuite.
class TSortieCapturee {
 public:
  TSortieCapturee()
      : chemin_(::testing::TempDir() + "lumo_sortie_" + Processus() + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    std::remove(chemin_.c_str());
  }
  ~TSortieCapturee() { std::remove(chemin_.c_str()); }

  // Dans l'enfant : la sortie standard va dans le fichier.
  void Redirige() const {
    std::fflush(stdout);
    int fd = ::open(chemin_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    ::dup2(fd, 1);
    ::close(fd);
  }

  // Dans le parent : ce que l'enfant a écrit ; « absent » si le fichier n'a pas été créé.
  std::string Lit() const {
    std::ifstream f(chemin_, std::ios::binary);
    if (!f) return "absent";
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }

 private:
  // Sous Windows, l'enfant d'un test de mort est un programme relancé qui refait ce chemin :
  // le numéro du processus n'y entre pas (il y en changerait).
  static std::string Processus() {
#ifdef _WIN32
    return "w";
#else
    return std::to_string(::getpid());
#endif
  }

  std::string chemin_;
};

}  // namespace essais
