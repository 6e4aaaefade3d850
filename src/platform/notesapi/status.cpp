/*
 * Turns status codes into message texts and routes failures through the global throw-all-errors
 * switch. It also tracks whether the process session has started and how often the current thread
 * was admitted. Fail is where an error becomes an LNException when the switch is on; LNNOERROR and
 * warnings are returned as values. Session state is split: g_session is process-wide and atomic,
 * while the admission count is thread_local, so CheckThread reads the calling thread's own count.
 * LNException and LNGetErrorMessageText both take their text from TextOf, which formats a
 * code-based message for any status not in the table.
 */
#include "platform/notesapi/status.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/notesapi/lnstring.h"

namespace lnapi {

namespace {

std::atomic<bool> g_throwAll{false};
std::atomic<bool> g_session{false};
// The starting thread counts as admitted, because StartSession increments this count as well.
thread_local int t_admitted = 0;

struct Message {
  LNSTATUS status;
  const char* text;
};

// MessageText searches this table linearly; a status that is not listed gets nullptr.
constexpr Message kMessages[] = {
    {LNERR_NOT_INITIALIZED, "The Notes session has not been initialized"},
    {LNERR_NO_INSTALLATION, "Unable to locate the Notes data directory or its notes.ini"},
    {LNERR_THREAD_NOT_INITIALIZED, "This thread has not been initialized for Notes"},
    {LNERR_NULL_OBJECT, "The object has not been initialized"},
    {LNERR_INVALID_PARAMETER, "Invalid argument"},
    {LNERR_INDEX_OUT_OF_RANGE, "Index is out of range"},
    {LNERR_SERVER_UNKNOWN, "Unable to find path to server"},
    {LNERR_SERVER_NOT_RESPONDING, "Server not responding"},
    {LNERR_INVALID_PATH, "Invalid file name or path"},
    {LNERR_FILE_NOT_FOUND, "File does not exist"},
    {LNERR_NOT_A_DATABASE, "File is not a database"},
    {LNERR_DATABASE_CORRUPT, "Database is corrupt -- Cannot read it"},
    {LNERR_NO_ACCESS, "You are not authorized to access that database"},
    {LNERR_DATABASE_VERSION, "Database is of a newer version than this program can read"},
    {LNERR_DATABASE_NOT_OPEN, "The database is not open"},
    {LNERR_VIEW_NOT_FOUND, "Unable to find view or folder"},
    {LNERR_VIEW_NOT_OPEN, "The view or folder is not open"},
    {LNERR_ENTRY_CORRUPT, "The entry of the view or folder is damaged"},
    {LNWARN_VIEW_DAMAGED, "Some entries of the view or folder are damaged and cannot be read"},
    {LNERR_NOTE_NOT_FOUND, "Invalid or nonexistent document"},
    {LNERR_NOTE_NOT_OPEN, "The document is not open"},
    {LNERR_ITEM_NOT_FOUND, "Note item not found"},
    {LNERR_ITEM_WRONG_TYPE, "The item is not of the requested data type"},
    {LNWARN_TOO_MUCH_TEXT, "There is more text than can be returned in one call"},
    {LNERR_RICHTEXT_CORRUPT, "The rich text item is damaged and cannot be read"},
    {LNERR_INVALID_CURSOR, "The rich text cursor is not valid for this item"},
    {LNERR_EXPORT_FORMAT, "The export format is not supported"},
    {LNERR_EXPORT_FILTER, "Unable to load the export filter library"},
    {LNERR_FILE_WRITE, "Unable to write to the file"},
    {LNERR_ATTACHMENT_CORRUPT, "The attachment is damaged and cannot be extracted"},
    {LNERR_TRANSLATE, "The text cannot be translated to the requested character set"},
    {LNERR_BUFFER_TOO_SMALL, "The buffer is too small for the translated text"},
    {LNERR_UNKNOWN_CHARSET, "Unknown character set"},
};

}  // namespace

const char* MessageText(LNSTATUS status) {
  if (status == LNNOERROR) return "No error";
  for (const Message& m : kMessages)
    if (m.status == status) return m.text;
  return nullptr;
}

LNSTATUS Fail(LNSTATUS status) {
  if (status != LNNOERROR && !LNIsWarning(status) && g_throwAll.load()) throw LNException(status);
  return status;
}

void StartSession() {
  g_session = true;
  ++t_admitted;
}

void EndSession() {
  g_session = false;
  // Only the calling thread's count is cleared. Other threads keep theirs, but CheckThread still
  // fails for them because g_session is false.
  t_admitted = 0;
}

bool SessionStarted() { return g_session.load(); }

void AdmitThread() { ++t_admitted; }

void DismissThread() {
  // The count stops at zero, so extra dismissals leave it at zero.
  if (t_admitted > 0) --t_admitted;
}

LNSTATUS CheckThread() {
  if (!g_session.load()) return LNERR_NOT_INITIALIZED;
  if (t_admitted == 0) return LNERR_THREAD_NOT_INITIALIZED;
  return LNNOERROR;
}

}  // namespace lnapi

namespace {

std::string TextOf(LNSTATUS status) {
  if (const char* text = lnapi::MessageText(status)) return text;
  char buf[64];
  // Status 0x1234, for example, becomes "Unknown error code 0x00001234".
  std::snprintf(buf, sizeof buf, "Unknown error code 0x%08X", static_cast<unsigned>(status));
  return buf;
}

}  // namespace

LNException::LNException(LNSTATUS status) : status_(status), text_(TextOf(status)) {}

// Any value other than FALSE turns the switch on.
void LNSetThrowAllErrorsGlobal(LNBOOL on) { lnapi::g_throwAll = on != FALSE; }

LNBOOL LNGetThrowAllErrorsGlobal() { return lnapi::g_throwAll.load() ? TRUE : FALSE; }

LNINT LNGetErrorMessageText(LNSTATUS status, char* buffer, LNINT bufferSize, LNINT* length) {
  LNINT written = 0;
  if (buffer != nullptr && bufferSize > 0) {
    const std::string text = TextOf(status);
    // The text is cut to bufferSize - 1 bytes to leave room for the NUL: a 10-byte buffer receives
    // 9 characters. The result and *length count the bytes written, not the full text, and are 0
    // when there is no buffer or its size is 0.
    written = static_cast<LNINT>(std::min<std::size_t>(text.size(), bufferSize - 1));
    std::memcpy(buffer, text.data(), written);
    buffer[written] = '\0';
  }
  if (length) *length = written;
  return written;
}
