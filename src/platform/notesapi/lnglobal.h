// Basic types, status codes and global functions of the Notes C++ API stand-in.
//
// The stand-in offers the classes and calls of the Lotus C++ API for Notes/Domino that the
// converter uses, over our own storage (SQLite ".nsf" files, see docs/notes-database-format.md).
// Every operation returns an LNSTATUS: 0 is success. After LNSetThrowAllErrorsGlobal(TRUE)
// every failing operation raises LNException carrying the same status instead of returning
// it. Warnings (LNWARN_...) are never raised: they are returned in both modes.
//
// Threads: LNNotesSession::Initialize starts the process-wide session and admits the calling
// thread; every other thread calls LNNotesSession::InitThread before its first call and
// TermThread after its last. Calls from a thread that has not been admitted fail with
// LNERR_THREAD_NOT_INITIALIZED.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

using LNSTATUS = std::uint32_t;
using LNINT = std::int32_t;
using LNBOOL = int;
using LNNOTEID = std::uint32_t;
using LNCHAR = char;
using LNITEMTYPE = std::uint16_t;
using LNCHARSET = LNINT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Item type codes, as stored and as LNNote::GetItemType reports them.
constexpr LNITEMTYPE LNITEMTYPE_NONE = 0;             // the note has no such item
constexpr LNITEMTYPE LNITEMTYPE_RICHTEXT = 0x0001;    // rich text (DXL markup)
constexpr LNITEMTYPE LNITEMTYPE_ATTACHMENT = 0x0003;  // "$FILE": a file attachment object
constexpr LNITEMTYPE LNITEMTYPE_NUMBERS = 0x0301;     // one or more numbers
constexpr LNITEMTYPE LNITEMTYPE_DATETIMES = 0x0401;   // one or more dates/times
constexpr LNITEMTYPE LNITEMTYPE_TEXT = 0x0501;        // one or more texts

// Character sets for LNStringTranslate.
constexpr LNCHARSET LNCHARSET_UNICODE = 0;  // UTF-16, native byte order

// Largest number of bytes that one LNRichText::GetText call returns.
constexpr LNINT LNRICHTEXT_MAX_READ = 60000;

// Status codes. 0 is success; the texts are those of LNGetErrorMessageText.
constexpr LNSTATUS LNNOERROR = 0;
constexpr LNSTATUS LNERR_NOT_INITIALIZED = 0xD0000101;
constexpr LNSTATUS LNERR_NO_INSTALLATION = 0xD0000102;
constexpr LNSTATUS LNERR_THREAD_NOT_INITIALIZED = 0xD0000103;
constexpr LNSTATUS LNERR_NULL_OBJECT = 0xD0000104;
constexpr LNSTATUS LNERR_INVALID_PARAMETER = 0xD0000105;
constexpr LNSTATUS LNERR_INDEX_OUT_OF_RANGE = 0xD0000106;
constexpr LNSTATUS LNERR_SERVER_UNKNOWN = 0xD0000110;
constexpr LNSTATUS LNERR_SERVER_NOT_RESPONDING = 0xD0000111;
constexpr LNSTATUS LNERR_INVALID_PATH = 0xD0000112;
constexpr LNSTATUS LNERR_FILE_NOT_FOUND = 0xD0000120;
constexpr LNSTATUS LNERR_NOT_A_DATABASE = 0xD0000121;
constexpr LNSTATUS LNERR_DATABASE_CORRUPT = 0xD0000122;
constexpr LNSTATUS LNERR_NO_ACCESS = 0xD0000123;
constexpr LNSTATUS LNERR_DATABASE_VERSION = 0xD0000124;
constexpr LNSTATUS LNERR_DATABASE_NOT_OPEN = 0xD0000125;
constexpr LNSTATUS LNERR_VIEW_NOT_FOUND = 0xD0000130;
constexpr LNSTATUS LNERR_VIEW_NOT_OPEN = 0xD0000131;
constexpr LNSTATUS LNERR_ENTRY_CORRUPT = 0xD0000132;  // an entry names no possible note
constexpr LNSTATUS LNWARN_VIEW_DAMAGED = 0xD000013F;  // some entries could not be read
constexpr LNSTATUS LNERR_NOTE_NOT_FOUND = 0xD0000140;
constexpr LNSTATUS LNERR_NOTE_NOT_OPEN = 0xD0000141;
constexpr LNSTATUS LNERR_ITEM_NOT_FOUND = 0xD0000142;
constexpr LNSTATUS LNERR_ITEM_WRONG_TYPE = 0xD0000143;
constexpr LNSTATUS LNWARN_TOO_MUCH_TEXT = 0xD000014F;  // more rich text than one read returns
constexpr LNSTATUS LNERR_RICHTEXT_CORRUPT = 0xD0000150;
constexpr LNSTATUS LNERR_INVALID_CURSOR = 0xD0000151;
constexpr LNSTATUS LNERR_EXPORT_FORMAT = 0xD0000152;
constexpr LNSTATUS LNERR_EXPORT_FILTER = 0xD0000153;
constexpr LNSTATUS LNERR_FILE_WRITE = 0xD0000160;
constexpr LNSTATUS LNERR_ATTACHMENT_CORRUPT = 0xD0000161;
constexpr LNSTATUS LNERR_TRANSLATE = 0xD0000170;
constexpr LNSTATUS LNERR_BUFFER_TOO_SMALL = 0xD0000171;
constexpr LNSTATUS LNERR_UNKNOWN_CHARSET = 0xD0000172;

// Whether a status is a warning: the operation did its work (perhaps not all of it) and
// says so. Warnings are returned, never raised.
constexpr bool LNIsWarning(LNSTATUS status) {
  return status == LNWARN_TOO_MUCH_TEXT || status == LNWARN_VIEW_DAMAGED;
}

// Raised for every failure while throw-all-errors is on.
class LNException : public std::exception {
 public:
  explicit LNException(LNSTATUS status);
  LNSTATUS GetStatus() const { return status_; }
  // The message text of the status (as LNGetErrorMessageText gives it).
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  LNSTATUS status_;
  std::string text_;
};

class LNString;

// Switches throw-all-errors on or off for the whole process (default off).
void LNSetThrowAllErrorsGlobal(LNBOOL on);
LNBOOL LNGetThrowAllErrorsGlobal();

// Writes the message text of a status into buffer (at most bufferSize bytes including the
// terminating NUL; the text is cut when longer). The text is 7-bit ASCII. Returns the
// number of bytes written without the NUL; *length receives the same when given.
LNINT LNGetErrorMessageText(LNSTATUS status, char* buffer, LNINT bufferSize, LNINT* length = nullptr);

// Native (UTF-8) to another character set: writes the translation of input into outBuffer.
// For LNCHARSET_UNICODE the output is UTF-16 code units; a NUL unit follows when it fits.
// Fails with LNERR_TRANSLATE when input is not valid UTF-8, LNERR_BUFFER_TOO_SMALL when the
// translation does not fit (nothing is written past outBufferBytes).
LNSTATUS LNStringTranslate(const LNString& input, LNCHARSET to, LNINT outBufferBytes, char* outBuffer);

// Another character set to native: translates inputBytes bytes of input into *output.
// For LNCHARSET_UNICODE the input is UTF-16 code units; translation stops at a NUL unit.
// Fails with LNERR_TRANSLATE on an unpaired surrogate.
LNSTATUS LNStringTranslate(const void* input, LNINT inputBytes, LNCHARSET from, LNString* output);
