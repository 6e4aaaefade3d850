// The report's record of an item from what the run learned of it.
#pragma once

#include <optional>
#include <string>

#include "render/save_target.h"
#include "report/item_record.h"
#include "report/pdf_facts.h"

namespace ostrel {

// The item's key in the run's own terms (the source as the run holds it).
ItemKey KeyOfOrigin(const ItemOrigin& origin);

// The record of an item that ended: status "converted" when its PDF was made, else "failed"
// with the reason; paths relative to destination; source is the source as the user named it;
// facts of the PDF when it was made and could be read.
ItemRecord RecordOfOutcome(const ItemOutcome& outcome, const std::string& destination,
                           const std::string& source, const std::optional<PdfFacts>& facts);

// The record of an item the run did not reach, and why; source as the user named it.
ItemRecord NotReachedRecord(const ItemOrigin& origin, const std::string& source, const std::string& reason);

// The path below destination as records write it ("EDGE/Inbox/x.pdf"); the path itself when it
// is not below destination.
std::string RecordPath(const std::string& destination, const std::string& path);

}  // namespace ostrel
