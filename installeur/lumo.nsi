; Programme d'installation de Lumo pour Windows, 32 ou 64 bits selon BITS.
; Installation pour l'utilisateur seul, sans droits d'administrateur : le programme dans
; son dossier de programmes, le simulateur dans « pilotes », un dossier qu'il peut écrire
; (les fichiers d'échange s'écrivent à côté du pilote), un raccourci du menu Démarrer qui
; lance Lumo dans ce dossier, et un programme de désinstallation.
; Définitions attendues : BITS (32 ou 64), VERSION, LUMO_EXE, LUMO_PILOTE_EXE, LUMO_MARCHES_EXE,
; LUMO_SALLE_EXE, SIMULATEUR, LISEZMOI, ICONE, SORTIE.
; L'installation 64 bits est elle-même un programme 64 bits : elle tourne là où Lumo 64 bits
; tourne, sans couche 32 bits.
!if ${BITS} == 64
  Target amd64-unicode
!else
  Target x86-unicode
!endif
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"

!define NOM "Lumo (${BITS} bits)"
!define CLE_DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumo${BITS}"
!define RACCOURCI "$SMPROGRAMS\${NOM}.lnk"

Name "${NOM}"
OutFile "${SORTIE}"
InstallDir "$LOCALAPPDATA\Programs\Lumo ${BITS} bits"
InstallDirRegKey HKCU "${CLE_DESINSTALLATION}" "InstallLocation"
BrandingText "Lumo ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1036 "ProductName" "Lumo"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Lumo (${BITS} bits)"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "Équipe Lumo"

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Lancer Lumo"
!define MUI_FINISHPAGE_RUN_FUNCTION Lance

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; Lumo démarre dans le dossier des pilotes, comme par son raccourci.
Function Lance
  SetOutPath "$INSTDIR\pilotes"
  Exec '"$INSTDIR\lumo.exe"'
FunctionEnd

Section "Lumo"
  SetOutPath "$INSTDIR"
  File "/oname=lumo.exe" "${LUMO_EXE}"
  File "/oname=lumo-pilote.exe" "${LUMO_PILOTE_EXE}"
  File "/oname=lumo-marches.exe" "${LUMO_MARCHES_EXE}"
  File "/oname=lumo-salle.exe" "${LUMO_SALLE_EXE}"
  File "/oname=LISEZMOI.md" "${LISEZMOI}"
  SetOutPath "$INSTDIR\pilotes"
  File "/oname=simulateur.dll" "${SIMULATEUR}"
  WriteUninstaller "$INSTDIR\desinstaller.exe"

  ; Le dossier de travail du raccourci est le dossier de sortie courant : « pilotes ».
  CreateShortCut "${RACCOURCI}" "$INSTDIR\lumo.exe" "" "$INSTDIR\lumo.exe" 0 SW_SHOWNORMAL "" \
    "Visualisation de l'état d'appareils de mesure et de commande"

  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayName" "${NOM}"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "Publisher" "Équipe Lumo"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayIcon" "$INSTDIR\lumo.exe"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "UninstallString" '"$INSTDIR\desinstaller.exe"'
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "QuietUninstallString" '"$INSTDIR\desinstaller.exe" /S'
  WriteRegDWORD HKCU "${CLE_DESINSTALLATION}" "NoModify" 1
  WriteRegDWORD HKCU "${CLE_DESINSTALLATION}" "NoRepair" 1
SectionEnd

; Seuls les fichiers posés par l'installation, et ceux que Lumo écrit à côté du simulateur
; (simulateur.EA0, simulateur.SB3…), sont enlevés ; un dossier qui garde d'autres fichiers
; de l'utilisateur reste.
Section "Uninstall"
  Delete "$INSTDIR\lumo.exe"
  Delete "$INSTDIR\lumo-pilote.exe"
  Delete "$INSTDIR\lumo-marches.exe"
  Delete "$INSTDIR\lumo-salle.exe"
  Delete "$INSTDIR\LISEZMOI.md"
  Delete "$INSTDIR\pilotes\simulateur.dll"
  Delete "$INSTDIR\pilotes\simulateur.EA?"
  Delete "$INSTDIR\pilotes\simulateur.SA?"
  Delete "$INSTDIR\pilotes\simulateur.EB?"
  Delete "$INSTDIR\pilotes\simulateur.SB?"
  Delete "$INSTDIR\pilotes\.simulateur.???~"
  RMDir "$INSTDIR\pilotes"
  Delete "$INSTDIR\desinstaller.exe"
  RMDir "$INSTDIR"
  Delete "${RACCOURCI}"
  DeleteRegKey HKCU "${CLE_DESINSTALLATION}"
SectionEnd
