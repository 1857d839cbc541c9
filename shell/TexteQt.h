// Textes entre la logique (UTF-8) et Qt.
#pragma once

#include <QString>

#include <string>
#include <string_view>

inline QString EnQt(std::string_view texte) {
  return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}
inline std::string EnStd(const QString& texte) { return texte.toUtf8().toStdString(); }
