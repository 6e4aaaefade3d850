// Internal: how operations of the stand-in report failures, and the session/thread checks.
#pragma once

#include "platform/notesapi/lnglobal.h"

namespace lnapi {

// Returns status for the caller to return: raises LNException instead when status is an
// error and throw-all-errors is on. 0 and warnings are passed through.
LNSTATUS Fail(LNSTATUS status);

// The message text of a status.
const char* MessageText(LNSTATUS status);

// Session state. Initialize/Term are process-wide; threads are admitted one by one.
void StartSession();
void EndSession();
bool SessionStarted();
void AdmitThread();
void DismissThread();

// LNNOERROR when the process session is started and this thread was admitted,
// else the status to fail with.
LNSTATUS CheckThread();

}  // namespace lnapi
