; The game's installer for 64-bit Windows, built by makensis from make-installer.sh:
;   makensis -INPUTCHARSET UTF8 -DVERSION=… -DSTAGE=<the game's folder> -DICON=<.ico>
;            -DOUTFILE=<setup.exe> -DSHIPPED=<what the folder holds, as NSIS> installer.nsi
; It installs for the player alone, without administrator rights, into
; %LOCALAPPDATA%\Programs\Tyubelki (or where an earlier version went), puts the
; game in the Start menu and its uninstaller in the list of installed programs.
; /S installs and uninstalls silently.
;
; The game's files, one by one, are listed in installed-files.txt in the game's
; folder: the uninstaller removes what it lists, and the next installer removes
; what it lists and the new version no longer ships. While the game runs (it holds
; the mutex RUNNING_MARK for its life: RunningMark.cpp), Windows keeps its files
; locked: the installer and the uninstaller ask the player to close it first, and
; silently they stop with status 2 before they touch a file. A file that cannot
; be written or removed all the same stops them with a message; the uninstaller
; then keeps its entry in the list of programs, so that it can be run again.

Unicode true
; A 64-bit installer for a 64-bit game (Wine here runs 64-bit programs only).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
; Sharp at 125 % and 150 %: Windows scales a program that does not say it is
; DPI-aware as a blurred bitmap.
ManifestDPIAware true
; A file that cannot be written is never skipped (NSIS offers Ignore otherwise,
; which would leave a mix of two versions' files).
AllowSkipFiles off

!define NAME "Тюбельки"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tyubelki"
!define RUNNING_MARK "Local\Tyubelki.Running"
!define MANIFEST "installed-files.txt"

; The version on every page: in the window's caption, in the pages' texts
; (which name the program by Name) and at the foot of each page.
Name "${NAME} ${VERSION}"
BrandingText "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tyubelki"
; A second install goes where the first one went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка игры ${NAME} ${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "The ${NAME} developers; MIT licence"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WinVer.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tyubelki.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; What this version ships: the macro WRITE_MANIFEST (writes the list to the file
; handle $0) and the function IsShipped ($R1, a path in the game's folder, gives
; $R2 = 1 when this version ships it), made by make-installer.sh.
!include "${SHIPPED}"

; Waits until the game is closed, asking the player; silently, or when the player
; gives up, stops the installer or uninstaller with status 2.
!macro WAIT_FOR_THE_GAME_TO_CLOSE un
Function ${un}WaitForTheGameToClose
  ${Do}
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MARK}") p .r0'
    ${If} $0 == 0
      ${Break}
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Игра «${NAME}» запущена. Закройте её и нажмите «Повтор»." /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
    retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_FOR_THE_GAME_TO_CLOSE ""
!insertmacro WAIT_FOR_THE_GAME_TO_CLOSE "un."

; $R1 a line of a list of installed files: sets $R1 to the path it names, or to ""
; when the line names nothing in the game's folder (blank, or leading out of it).
!macro LIST_LINE un
Function ${un}ListLine
  ${Do}
    StrCpy $R3 $R1 1 -1
    ${If} $R3 == "$\n"
    ${OrIf} $R3 == "$\r"
      StrCpy $R1 $R1 -1
    ${Else}
      ${Break}
    ${EndIf}
  ${Loop}
  StrCpy $R3 $R1 1
  ${If} $R3 == "\"
    StrCpy $R1 ""
  ${EndIf}
  ; No drive, no parent folder.
  Push $R1
  Push ":"
  Call ${un}Contains
  Pop $R3
  ${If} $R3 == 1
    StrCpy $R1 ""
  ${EndIf}
  Push $R1
  Push ".."
  Call ${un}Contains
  Pop $R3
  ${If} $R3 == 1
    StrCpy $R1 ""
  ${EndIf}
FunctionEnd

; Pushes 1 when the string (pushed first) contains the part (pushed last), else 0.
Function ${un}Contains
  Exch $R5 ; the part
  Exch
  Exch $R4 ; the string
  Push $R6
  Push $R7
  StrLen $R6 $R5
  StrCpy $R7 0
  ${Do}
    StrCpy $R0 $R4 $R6 $R7
    ${If} $R0 == ""
      StrCpy $R0 0
      ${Break}
    ${ElseIf} $R0 == $R5
      StrCpy $R0 1
      ${Break}
    ${EndIf}
    IntOp $R7 $R7 + 1
  ${Loop}
  Pop $R7
  Pop $R6
  Pop $R4
  Pop $R5
  Push $R0
FunctionEnd
!macroend
!insertmacro LIST_LINE ""
!insertmacro LIST_LINE "un."

Function .onInit
  ; Qt 6, and so the game, runs on Windows 10 and later.
  ${IfNot} ${AtLeastWin10}
    MessageBox MB_OK|MB_ICONSTOP "Игре «${NAME}» нужна Windows 10 или новее." /SD IDOK
    SetErrorLevel 3
    Quit
  ${EndIf}
FunctionEnd

Section
  SetShellVarContext current
  Call WaitForTheGameToClose
  SetOutPath "$INSTDIR"
  ; An earlier version's files that this one does not ship go first, as its list
  ; names them (one without a list leaves nothing behind that this one does not
  ; overwrite: the first versions shipped the same files).
  ClearErrors
  FileOpen $1 "$INSTDIR\${MANIFEST}" r
  ${IfNot} ${Errors}
    ${Do}
      ClearErrors
      FileRead $1 $R1
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      Call ListLine
      StrCpy $R3 $R1 1 -1
      ${If} $R1 == ""
      ${OrIf} $R3 == "\"
        ${Continue}
      ${EndIf}
      Call IsShipped
      ${If} $R2 == 0
        ClearErrors
        Delete "$INSTDIR\$R1"
        ${If} ${Errors}
          FileClose $1
          MessageBox MB_OK|MB_ICONSTOP "Не удалось удалить файл прежней версии: $INSTDIR\$R1" /SD IDOK
          SetErrorLevel 2
          Quit
        ${EndIf}
      ${EndIf}
    ${Loop}
    FileClose $1
    ; The earlier version's folders, deepest first, where nothing is left in them.
    FileOpen $1 "$INSTDIR\${MANIFEST}" r
    ${Do}
      ClearErrors
      FileRead $1 $R1
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      Call ListLine
      StrCpy $R3 $R1 1 -1
      ${If} $R1 != ""
      ${AndIf} $R3 == "\"
        RMDir "$INSTDIR\$R1"
      ${EndIf}
    ${Loop}
    FileClose $1
  ${EndIf}

  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ClearErrors
  FileOpen $0 "$INSTDIR\${MANIFEST}" w
  !insertmacro WRITE_MANIFEST
  FileClose $0
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "Не удалось записать список файлов игры: $INSTDIR\${MANIFEST}" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\tyubelki.exe" "" "$INSTDIR\tyubelki.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The ${NAME} developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tyubelki.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "https://github.com/tyubelki/tyubelki"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

; The uninstaller removes what the list of installed files names, file by file,
; and the folders once they are empty: never a whole folder the player may have
; chosen. When a file stays, so do the list, the uninstaller and its entry.
Section "Uninstall"
  SetShellVarContext current
  Call un.WaitForTheGameToClose
  StrCpy $2 0 ; files that stayed
  ClearErrors
  FileOpen $1 "$INSTDIR\${MANIFEST}" r
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "Нет списка файлов игры: $INSTDIR\${MANIFEST}" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  ${Do}
    ClearErrors
    FileRead $1 $R1
    ${If} ${Errors}
      ${Break}
    ${EndIf}
    Call un.ListLine
    StrCpy $R3 $R1 1 -1
    ${If} $R1 == ""
    ${OrIf} $R3 == "\"
      ${Continue}
    ${EndIf}
    ClearErrors
    Delete "$INSTDIR\$R1"
    ${If} ${Errors}
      IntOp $2 $2 + 1
      DetailPrint "Не удалось удалить: $INSTDIR\$R1"
    ${EndIf}
  ${Loop}
  FileClose $1

  ${If} $2 != 0
    MessageBox MB_OK|MB_ICONSTOP \
      "Не все файлы игры удалось удалить (их $2). Закройте игру и удалите её ещё раз." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}

  FileOpen $1 "$INSTDIR\${MANIFEST}" r
  ${Do}
    ClearErrors
    FileRead $1 $R1
    ${If} ${Errors}
      ${Break}
    ${EndIf}
    Call un.ListLine
    StrCpy $R3 $R1 1 -1
    ${If} $R1 != ""
    ${AndIf} $R3 == "\"
      RMDir "$INSTDIR\$R1"
    ${EndIf}
  ${Loop}
  FileClose $1
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$INSTDIR\${MANIFEST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
