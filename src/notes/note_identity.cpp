/*
 * Reads a database's replica ID and a note's UNID, turning a failing status or a raised
 * LNException into an empty string or a value-initialized LNUNID.
 */
#include "notes/note_identity.h"

namespace ostrel {

std::string ReplicaIdOf(const LNDatabase& database) {
  try {
    LNString id;
    return database.GetReplicaID(&id) == LNNOERROR ? id.Native() : std::string();
  } catch (const LNException&) {
    return {};
  }
}

LNUNID UnidOf(const LNNote& note) {
  try {
    LNUNID unid;
    return note.GetUniversalID(&unid) == LNNOERROR ? unid : LNUNID{};
  } catch (const LNException&) {
    return {};
  }
}

}  // namespace ostrel
