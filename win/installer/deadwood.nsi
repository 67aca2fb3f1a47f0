; The installer of deadwood for Windows, made with makensis on Linux:
;   makensis -DVERSION=... -DPROGRAM=... -DCLI=... -DGUIDE=... -DEXAMPLE=... -DOUTFILE=... deadwood.nsi
; 64-bit programs, so a 64-bit installer: it alone sees the 64-bit Program
; Files and registry (and wine64 runs no other).
;
; For all users (Program Files, the machine's Start menu and Programs and
; Features; needs an administrator) or for the current user only (the user's
; own programs folder, Start menu and Apps list; no administrator). An
; administrator is offered both, all users first; anyone else gets the
; current user's install. Without questions:
;   deadwood-setup.exe /S                 where an earlier install is; else all users as an
;                                         administrator, the current user otherwise
;   deadwood-setup.exe /S /CurrentUser    the current user
;   deadwood-setup.exe /S /AllUsers       all users
; The uninstaller removes the install it sits in.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\deadwood"
!define DATA_DIR "C:\ORVE\debris"
!define GUIDE_NAME "Руководство.txt"
!define PUBLISHER "deadwood developers"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "deadwood"
; A second install goes where the first one is, in its mode.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

Name "deadwood ${VERSION}"
OutFile "${OUTFILE}"
ShowInstDetails show
Icon "${ICON}"
UninstallIcon "${ICON}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\deadwood.exe"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "Валеж (deadwood)"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка программы Валеж (deadwood)"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "© ${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"

Function .onInit
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

; Where both installs are, each uninstaller takes away its own: the one in
; the folder of the current user's entry is the per-user one.
Function un.onInit
  SetRegView 64
  StrCpy $R9 $INSTDIR
  !insertmacro MULTIUSER_UNINIT
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $R9
    Call un.MultiUser.InstallMode.CurrentUser
  ${EndIf}
  StrCpy $INSTDIR $R9
FunctionEnd

Section "deadwood"
  SetOutPath "$INSTDIR"
  File "/oname=deadwood.exe" "${PROGRAM}"
  File "/oname=deadwood-cli.exe" "${CLI}"
  File "/oname=${GUIDE_NAME}" "${GUIDE}"
  File "/oname=test.txt" "${EXAMPLE}"
  ; What an earlier version put there under other names.
  Delete "$INSTDIR\README.md"
  Delete "$SMPROGRAMS\deadwood\deadwood.lnk"

  ; The data folder is the user's: the example only where no test.txt is yet.
  CreateDirectory "${DATA_DIR}"
  IfFileExists "${DATA_DIR}\test.txt" example_done
    CopyFiles /SILENT "$INSTDIR\test.txt" "${DATA_DIR}\test.txt"
  example_done:

  ; The program under its Russian name, as in the Debian menu, so that a
  ; search for «валеж» finds it.
  CreateDirectory "$SMPROGRAMS\deadwood"
  CreateShortcut "$SMPROGRAMS\deadwood\Валеж.lnk" "$INSTDIR\deadwood.exe" "" "" 0 SW_SHOWNORMAL "" \
                 "Оценка запаса валежа по учёту на трансекте (deadwood)"
  ; A console in the data folder where deadwood-cli is found, whatever the
  ; user's PATH.
  CreateShortcut "$SMPROGRAMS\deadwood\Командная строка deadwood.lnk" "$SYSDIR\cmd.exe" \
                 '/K "set "PATH=$INSTDIR;%PATH%"& cd /d "${DATA_DIR}"& deadwood-cli --version"' \
                 "$INSTDIR\deadwood-cli.exe" 0 SW_SHOWNORMAL "" "deadwood-cli в папке данных ${DATA_DIR}"
  ; Notepad with the guide as its argument: a shortcut's arguments keep any
  ; letter, a target's path only those of the ANSI code page (under wine).
  CreateShortcut "$SMPROGRAMS\deadwood\Руководство (Guide).lnk" "$WINDIR\notepad.exe" '"$INSTDIR\${GUIDE_NAME}"'
  CreateShortcut "$SMPROGRAMS\deadwood\Папка данных (Data folder).lnk" "${DATA_DIR}"
  CreateShortcut "$SMPROGRAMS\deadwood\Удалить deadwood (Uninstall).lnk" "$INSTDIR\uninstall.exe"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; SHCTX: HKLM for all users, HKCU for the current user.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Валеж (deadwood)"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\deadwood.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as Programs and Features shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The data folder and everything in it stay: they are the user's work.
Section "Uninstall"
  Delete "$INSTDIR\deadwood.exe"
  Delete "$INSTDIR\deadwood-cli.exe"
  Delete "$INSTDIR\${GUIDE_NAME}"
  Delete "$INSTDIR\test.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\deadwood\*.lnk"
  RMDir "$SMPROGRAMS\deadwood"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
