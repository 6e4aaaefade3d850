// Makes a failure status returned by the API (when throw-all-errors is off) take the same path
// as a raised one, so every caller handles failures in one place.
#pragma once

#include "platform/notesapi/lnglobal.h"

namespace ostrel {

// Raises LNException for an error status; 0 and warnings pass.
inline LNSTATUS Require(LNSTATUS status) {
  if (status != LNNOERROR && !LNIsWarning(status)) throw LNException(status);
  return status;
}

}  // namespace ostrel
