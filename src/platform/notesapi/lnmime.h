// Beyond the real API: what of an Internet (MIME) mail did not come out whole when the
// stand-in converted it to rich text (see "Internet (MIME) mail" in
// docs/notes-database-format.md).
#pragma once

#include <string>
#include <vector>

#include "platform/notesapi/lnitem.h"

// For the rich-text body of a MIME note: "encrypted body", a part that could not be read
// ("MIME part of Body not readable") and the conversion's other reasons, each once. Empty for
// any other item.
std::vector<std::string> GetMimeNotWholeReasons(const LNItem& body);
