// Internal to nsfgen: synthetic documents written as Domino DXL exports, the way an
// administrator exports a mail database one file per folder (see docs/dxl-import.md).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/notesapi/nsf_writer.h"

namespace ostrel::nsfgen {

struct DxlDocument {
  const NsfNote* note;
  std::string unid;  // 32 hexadecimal digits
};

// The exported database: its title and replica ID (16 hexadecimal digits; "" for none).
struct DxlDatabase {
  std::string title;
  std::string replica_id;
};

// Writes one export file of documents: the "Form" item becomes the form of its <document>,
// dates get the zone +01:00, "$FILE" attachments their base64 data. Rich-text values are
// written as they are and must be well-formed markup. False with a message when the file
// cannot be written.
bool WriteDxlFile(const std::string& path, const DxlDatabase& database,
                  const std::vector<DxlDocument>& documents, std::string* error);

// The UNID that the document of this index gets (the same for every file it is in, and in the
// database).
std::string SyntheticUnid(std::size_t index);
// The replica ID of the mailbox generated with this seed.
std::string SyntheticReplicaId(std::uint32_t seed);

}  // namespace ostrel::nsfgen
