// Internal to nsfgen: the edge mailbox's rich constructs, one e-mail each, as real Notes mail
// holds them and Domino's DTD writes them: Notes links of every kind, lists, pictures of every
// format and one that cannot be decoded, code that must never print, hidden paragraphs,
// sections, rules, table column widths and cell borders, OLE objects with and without a
// preview picture, right-to-left paragraphs, dates with zones, and a delivery failure report
// whose body is blank while its own items say what happened.
#pragma once

#include <string>
#include <vector>

#include "platform/notesapi/nsf_writer.h"

namespace ostrel::nsfgen {

struct EdgeMail {
  std::string subject;
  std::vector<NsfItem> items;  // replace the mail's own items of the same name
  std::vector<NsfAttachment> attachments;
};

std::vector<EdgeMail> EdgeRichMails();

}  // namespace ostrel::nsfgen
