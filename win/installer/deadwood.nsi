; The installer of deadwood for Windows, made with makensis on Linux:
;   makensis -DVERSION=... -DPROGRAM=... -DCLI=... -DGUIDE=... -DEXAMPLE=... -DOUTFILE=... deadwood.nsi
; 64-bit programs, so a 64-bit installer: it alone sees the 64-bit Program
; Files and registry (and wine64 runs no other).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"

Name "deadwood ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\deadwood"
RequestExecutionLevel admin
ShowInstDetails show

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\deadwood"
!define DATA_DIR "C:\ORVE\debris"

!define MUI_FINISHPAGE_RUN "$INSTDIR\deadwood.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

Section "deadwood"
  SetShellVarContext all
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "/oname=deadwood.exe" "${PROGRAM}"
  File "/oname=deadwood-cli.exe" "${CLI}"
  File "/oname=README.md" "${GUIDE}"
  File "/oname=test.txt" "${EXAMPLE}"

  ; The data folder is the user's: the example only where no test.txt is yet.
  CreateDirectory "${DATA_DIR}"
  IfFileExists "${DATA_DIR}\test.txt" example_done
    CopyFiles /SILENT "$INSTDIR\test.txt" "${DATA_DIR}\test.txt"
  example_done:

  CreateDirectory "$SMPROGRAMS\deadwood"
  CreateShortcut "$SMPROGRAMS\deadwood\deadwood.lnk" "$INSTDIR\deadwood.exe"
  CreateShortcut "$SMPROGRAMS\deadwood\Руководство (Guide).lnk" "$WINDIR\notepad.exe" '"$INSTDIR\README.md"'
  CreateShortcut "$SMPROGRAMS\deadwood\Папка данных (Data folder).lnk" "${DATA_DIR}"
  CreateShortcut "$SMPROGRAMS\deadwood\Удалить deadwood (Uninstall).lnk" "$INSTDIR\uninstall.exe"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "deadwood ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\deadwood.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The data folder and everything in it stay: they are the user's work.
Section "Uninstall"
  SetShellVarContext all
  SetRegView 64
  Delete "$INSTDIR\deadwood.exe"
  Delete "$INSTDIR\deadwood-cli.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\test.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\deadwood\*.lnk"
  RMDir "$SMPROGRAMS\deadwood"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
