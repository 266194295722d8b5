; The installer of the Windows program, for the current user or for every
; user of the computer (MultiUser.nsh: asked on a page, or /CurrentUser and
; /AllUsers on the command line), silent with /S. It installs tallaro.exe,
; LICENSE.txt and README.txt, a Start-menu entry 收银台 (Tallaro) and an
; uninstaller, entered under Programs and Features, that refuses while the
; program runs. pack.sh runs it with
;   VERSION  the program's version (2017.2)
;   STAGE    the folder of the three files
;   OUTFILE  the installer to write
;   TARGET   amd64-unicode (for 64-bit Windows) or x86-unicode
;   ICON     the program's icon (.ico), when there is one
Unicode true
Target ${TARGET}
SetCompressor /SOLID lzma
; No file times in the installer, so that two builds give the same bytes.
SetDateSave off
ManifestDPIAware true

!define APP_NAME "收银台 (Tallaro)"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tallaro"
!define SHORTCUT "$SMPROGRAMS\${APP_NAME}.lnk"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "Tallaro"
!if "${TARGET}" == "amd64-unicode"
  !define MULTIUSER_USE_PROGRAMFILES64
!endif
; The uninstaller finds the mode and folder of the installation here.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh

Name "${APP_NAME}"
OutFile "${OUTFILE}"
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${APP_NAME} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "Copyright (c) 2017-2026 The Tallaro developers"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "${STAGE}\tallaro.exe"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\tallaro.exe"

  ; SHCTX: HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE, as the mode chose.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Tallaro developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tallaro.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Windows keeps the file of a running program: while the program runs, the
; uninstaller removes nothing, says why and ends with status 2, so that it
; never leaves a program behind that no uninstaller could remove.
LangString PROGRAM_RUNNING ${LANG_SIMPCHINESE} "收银台正在运行。请先退出收银台，再卸载。"
LangString PROGRAM_RUNNING ${LANG_ENGLISH} "Tallaro is running. Please quit it, then uninstall it."

Section Uninstall
  ClearErrors
  Delete "$INSTDIR\tallaro.exe"
  ${If} ${Errors}
  ${AndIf} ${FileExists} "$INSTDIR\tallaro.exe"
    MessageBox MB_OK|MB_ICONSTOP "$(PROGRAM_RUNNING)" /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
