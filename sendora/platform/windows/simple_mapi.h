// The Simple MAPI declarations that mingw-w64's <mapi.h> lacks: the UTF-16
// message of MAPISendMailW and the newer error codes.
#pragma once

// <mapi.h> uses the types of <windows.h> without including it.
// clang-format off
#include <windows.h>
#include <mapi.h>
// clang-format on

#ifndef MAPI_E_UNICODE_NOT_SUPPORTED
#define MAPI_E_UNICODE_NOT_SUPPORTED 27
#endif
#ifndef MAPI_E_ATTACHMENT_TOO_LARGE
#define MAPI_E_ATTACHMENT_TOO_LARGE 28
#endif

namespace vorlane::sendora::mapi {

// As the system's headers lay them out since MAPISendMailW came (Windows 8).
struct RecipDescW {
    ULONG ulReserved;
    ULONG ulRecipClass;
    PWSTR lpszName;
    PWSTR lpszAddress;
    ULONG ulEIDSize;
    LPVOID lpEntryID;
};

struct FileDescW {
    ULONG ulReserved;
    ULONG flFlags;
    ULONG nPosition;
    PWSTR lpszPathName;
    PWSTR lpszFileName;
    LPVOID lpFileType;
};

struct MessageW {
    ULONG ulReserved;
    PWSTR lpszSubject;
    PWSTR lpszNoteText;
    PWSTR lpszMessageType;
    PWSTR lpszDateReceived;
    PWSTR lpszConversationID;
    FLAGS flFlags;
    RecipDescW* lpOriginator;
    ULONG nRecipCount;
    RecipDescW* lpRecips;
    ULONG nFileCount;
    FileDescW* lpFiles;
};

using SendMailW = ULONG(WINAPI*)(LHANDLE session, ULONG_PTR uiParam, MessageW* message, FLAGS flags,
                                 ULONG reserved);

} // namespace vorlane::sendora::mapi
