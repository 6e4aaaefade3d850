// The three texts that stand for a contact in the preview's item list, in the places of From,
// Subject and Date: one line per field, label (ending in " : ") + value + CR LF, written also
// for empty values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/contact_fields.h"

namespace ostrel {

struct ContactListTexts {
  std::u16string from;     // "From : ", "Full Name : " (FullNameInput), ... "Phone Number : "
  std::u16string subject;  // "Cell Phone Number : " ... "Anniversary : "
  std::u16string date;     // "Office Street Address : " ... "Attachments : " (Attachment)
};

ContactListTexts MakeContactListTexts(const ContactFields& fields);

// The contact's name in its From text: what follows "Full Name : " up to the next CR LF (to
// the end when none follows); nullopt when the label is not there.
std::optional<std::u16string> ContactNameInListText(std::u16string_view from_text);

}  // namespace ostrel
