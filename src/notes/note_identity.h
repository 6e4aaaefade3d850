// What identifies a mailbox and its documents wherever the file goes: the database's replica
// ID and each note's UNID, read without failing (a database or note stored without them, or
// one that cannot be read, has none).
#pragma once

#include <string>

#include "platform/notesapi/lncppapi.h"

namespace ostrel {

// The replica ID of the open database (16 hexadecimal digits); "" when it has none.
std::string ReplicaIdOf(const LNDatabase& database);

// The note's UNID; the null UNID when it has none.
LNUNID UnidOf(const LNNote& note);

}  // namespace ostrel
