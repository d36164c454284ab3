; The Zelmoran installer, in Japanese or in English after the user's Windows.
; It installs for the current user by default and asks for no rights to do
; so; only for all users does it run itself again, elevated, with /AllUsers.
; /S installs without asking, and /CurrentUser or /AllUsers chooses for whom.
; Built by CMake, which defines VERSION, STAGING (the folder the zip is made
; from), UNINSTALL_LIST (its files, for the uninstaller), TEXTS (what the
; installer says of the program), ICON and OUTFILE.

Target amd64-unicode
ManifestDPIAware true
ManifestSupportedOS Win10
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelmoran"
!include "${TEXTS}"

Name "Zelmoran"
OutFile "${OUTFILE}"
BrandingText "Zelmoran ${VERSION}"

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh
!include nsDialogs.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

; Whom this run installs for ("CurrentUser" or "AllUsers"), and whether the
; command line said so, which skips the pages that would ask.
Var Mode
Var ModeGiven
Var CurrentUserButton

!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenModeGiven
!insertmacro MUI_PAGE_WELCOME
Page custom ModePage ModePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsTheUser
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for a Windows that speaks neither. The mode
; page takes its texts from MultiUser's, which the language files hold.
!define MULTIUSER_INSTALLMODEPAGE
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString NoElevation ${LANG_ENGLISH} \
    "Windows did not give the installer the rights to install for all users."
LangString NoElevation ${LANG_JAPANESE} \
    "全員にインストールするための管理者の権限が得られませんでした。"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Zelmoran"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Zelmoran ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${DEVELOPERS}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${DEVELOPERS}, MIT licence"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "Zelmoran"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "Zelmoran ${VERSION} セットアップ"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "CompanyName" "${DEVELOPERS_JA}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "LegalCopyright" "${DEVELOPERS_JA}、MIT ライセンス"

; The two modes, for the installer and the uninstaller alike: where the
; files, the Start menu and the uninstall key go.
!macro MODE_FUNCTIONS PREFIX
    Function ${PREFIX}ForCurrentUser
        StrCpy $Mode "CurrentUser"
        SetShellVarContext current
        !if "${PREFIX}" == ""
            ; The user's own programs folder, where Windows' per-user installs go.
            GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB}
            ${If} $INSTDIR == ""
                StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
            ${EndIf}
            StrCpy $INSTDIR "$INSTDIR\Zelmoran"
            ReadRegStr $0 HKCU "${UNINST_KEY}" "InstallLocation"
            ${If} $0 != ""
                StrCpy $INSTDIR $0
            ${EndIf}
        !endif
    FunctionEnd

    ; For all users, with the rights that takes. Without them, the same
    ; program runs again elevated with /AllUsers and the same switches, and
    ; this one ends once it has; $Mode is left empty when Windows refused.
    ; (/AllUsers goes first: an uninstaller's _?= must stay last.)
    Function ${PREFIX}ForAllUsers
        StrCpy $Mode ""
        UserInfo::GetAccountType
        Pop $0
        ${If} $0 != "Admin"
            ${${PREFIX}GetParameters} $0
            ClearErrors
            HideWindow
            ExecShellWait "runas" "$EXEPATH" "/AllUsers $0"
            ${IfNot} ${Errors}
                Quit
            ${EndIf}
            BringToFront
            Return
        ${EndIf}
        StrCpy $Mode "AllUsers"
        SetShellVarContext all
        !if "${PREFIX}" == ""
            StrCpy $INSTDIR "$PROGRAMFILES64\Zelmoran"
            ReadRegStr $0 HKLM "${UNINST_KEY}" "InstallLocation"
            ${If} $0 != ""
                StrCpy $INSTDIR $0
            ${EndIf}
        !endif
    FunctionEnd

    ; The mode from the command line; the current user when it names none.
    Function ${PREFIX}ModeFromCommandLine
        StrCpy $ModeGiven 0
        Call ${PREFIX}ForCurrentUser
        ${${PREFIX}GetParameters} $1
        ClearErrors
        ${${PREFIX}GetOptions} $1 "/CurrentUser" $2
        ${IfNot} ${Errors}
            StrCpy $ModeGiven 1
        ${EndIf}
        ClearErrors
        ${${PREFIX}GetOptions} $1 "/AllUsers" $2
        ${IfNot} ${Errors}
            StrCpy $ModeGiven 1
            Call ${PREFIX}ForAllUsers
            ${If} $Mode != "AllUsers"
                MessageBox MB_OK|MB_ICONSTOP "$(NoElevation)" /SD IDOK
                SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
                Quit
            ${EndIf}
        ${EndIf}
    FunctionEnd
!macroend
!insertmacro MODE_FUNCTIONS ""
!insertmacro MODE_FUNCTIONS "un."

Function .onInit
    Call ModeFromCommandLine
FunctionEnd

Function un.onInit
    Call un.ModeFromCommandLine
FunctionEnd

Function SkipWhenModeGiven
    ${If} $ModeGiven == 1
        Abort
    ${EndIf}
FunctionEnd

Function ModePage
    Call SkipWhenModeGiven
    !insertmacro MUI_HEADER_TEXT "$(MULTIUSER_TEXT_INSTALLMODE_TITLE)" \
        "$(MULTIUSER_TEXT_INSTALLMODE_SUBTITLE)"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateLabel} 0 2u 100% 42u "$(MULTIUSER_INNERTEXT_INSTALLMODE_TOP)"
    Pop $0
    ${NSD_CreateRadioButton} 15u 50u -15u 10u "$(MULTIUSER_INNERTEXT_INSTALLMODE_CURRENTUSER)"
    Pop $CurrentUserButton
    ${NSD_CreateRadioButton} 15u 70u -15u 10u "$(MULTIUSER_INNERTEXT_INSTALLMODE_ALLUSERS)"
    Pop $0
    ${If} $Mode == "AllUsers"
        ${NSD_Check} $0
    ${Else}
        ${NSD_Check} $CurrentUserButton
    ${EndIf}
    nsDialogs::Show
FunctionEnd

Function ModePageLeave
    ${NSD_GetState} $CurrentUserButton $0
    ${If} $0 == ${BST_CHECKED}
        Call ForCurrentUser
        Return
    ${EndIf}
    Call ForAllUsers
    ${If} $Mode != "AllUsers"
        Call ForCurrentUser
        MessageBox MB_OK|MB_ICONEXCLAMATION "$(NoElevation)"
        Abort
    ${EndIf}
FunctionEnd

; Explorer starts the program as the user who logged in, not with the rights
; the installer may have been given.
Function RunAsTheUser
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\zelmoran.exe"'
FunctionEnd

Section
    SetOutPath "$INSTDIR"
    File /r "${STAGING}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Zelmoran.lnk" "$INSTDIR\zelmoran.exe" "" \
        "$INSTDIR\zelmoran.exe" 0 SW_SHOWNORMAL "" "${SHORTCUT_DESCRIPTION}"

    ; SHCTX is HKLM or HKCU after the mode.
    WriteRegStr SHCTX "${UNINST_KEY}" "DisplayName" "Zelmoran"
    WriteRegStr SHCTX "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINST_KEY}" "Publisher" "${DEVELOPERS}"
    WriteRegStr SHCTX "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\zelmoran.exe"
    WriteRegStr SHCTX "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$Mode'
    WriteRegStr SHCTX "${UNINST_KEY}" "QuietUninstallString" \
        '"$INSTDIR\uninstall.exe" /$Mode /S'
    WriteRegDWORD SHCTX "${UNINST_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINST_KEY}" "NoRepair" 1
    ; In KiB, which Settings shows as the program's size.
    SectionGetSize 0 $0
    WriteRegDWORD SHCTX "${UNINST_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Zelmoran.lnk"
    ; Only what the installer put there, then each folder if it is empty,
    ; in case the folder was one the user shares with other things.
    !include "${UNINSTALL_LIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINST_KEY}"
SectionEnd
