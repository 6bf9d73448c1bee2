; The installer of tombola for Windows, made by tools/windows-build.sh:
;   makensis -DVERSION=1.0 -DSOURCE=FOLDER -DLISTS=DIR -DOUTFILE=SETUP.exe tombola.nsi
; FOLDER is the program's folder; DIR holds files.nsh and unfiles.nsh, which
; list what the folder holds, to install and to remove, and tombola.ico. Installs for the user who runs it,
; without administrator rights, into %LOCALAPPDATA%\Programs\Tombola; the
; registers and games the program keeps in %APPDATA% are never touched.
; A 64-bit installer for a 64-bit program (and a 64-bit-only Wine runs it).
Target amd64-unicode
!include "MUI2.nsh"

Name "Tombola ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Tombola"
InstallDirRegKey HKCU "Software\Tombola" "InstallDir"
SetCompressor /SOLID lzma
BrandingText "Tombola ${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tombola"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1040 "ProductName" "Tombola"
VIAddVersionKey /LANG=1040 "FileDescription" "Installazione di Tombola"
VIAddVersionKey /LANG=1040 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "CompanyName" "Gli autori di tombola"
VIAddVersionKey /LANG=1040 "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ICON "${LISTS}/tombola.ico"
!define MUI_UNICON "${LISTS}/tombola.ico"
!insertmacro MUI_PAGE_LICENSE "${SOURCE}/licenze/tombola-GPL-3.0-or-later.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tombola.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

Section "Tombola"
  SetShellVarContext current
  !include "${LISTS}/files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS"
  CreateShortCut "$SMPROGRAMS\Tombola.lnk" "$INSTDIR\tombola.exe" "" "$INSTDIR\tombola.exe" 0
  CreateShortCut "$SMPROGRAMS\Tabellone della tombola.lnk" "$INSTDIR\tombola.exe" "--tabellone" \
    "$INSTDIR\tombola.exe" 0

  WriteRegStr HKCU "Software\Tombola" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tombola"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Gli autori di tombola"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tombola.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there, file by file: a file of the user's
; left in the folder stays, and so does the folder that holds it.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Tombola.lnk"
  Delete "$SMPROGRAMS\Tabellone della tombola.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Tombola"
  !include "${LISTS}/unfiles.nsh"
  ; Last, so that whoever waits for the uninstaller sees it gone.
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
