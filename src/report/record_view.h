// An item's record as a report writes it, from the record the run made of it.
#pragma once

#include <string>

#include "render/item_record.h"
#include "report/pdf_facts.h"

namespace ostrel {

// The report's view of the record of an item that ended: its paths (the PDF, the attachment
// folder and its files) relative to destination, its source as the user named it (source), and
// the facts of its PDF (read with password, the PDFs' open password) when it was made and can
// be read. An item without a PDF names none.
ItemRecord ReportView(ItemRecord record, const std::string& destination, const std::string& source,
                      const std::string& password);

// The record of an item the run did not reach (key in the run's terms), and why; source as the
// user named it.
ItemRecord NotReachedRecord(const ItemKey& key, const std::string& source, const std::string& reason);

// The path below destination as records write it ("EDGE/Inbox/x.pdf"); the path itself when it
// is not below destination.
std::string RecordPath(const std::string& destination, const std::string& path);

}  // namespace ostrel
