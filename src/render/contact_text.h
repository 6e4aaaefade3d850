// The contact texts: the complete header document of a saved contact (handed to the PDF job
// with header mode 3, which writes it unchanged), listing the person fields in groups, and the
// preview's form of it.
#pragma once

#include <string>
#include <string_view>

#include "render/contact_fields.h"

namespace ostrel {

// The lines "label value\r\n" of every field that has a value ("." counts as a value), in the
// fixed order: first "Form: " with the document's "Form" item, the name, company and address
// fields, then the groups "\nE-mail\n", "\nPhone Numbers \n", "\nOther Information\n",
// "\nAddresses\n" and a last group after a bare "\n" that ends with "Attachment:". Group titles
// are written even when no line of the group follows. The "Business : " phone line is left out
// whenever primaryAddress has a value.
std::u16string ContactText(const ContactFields& fields, std::u16string_view form);

// The preview's header text of a contact: "Contact Item \n", then the lines of ContactText with
// these differences: the "Form: " line holds field From (the sender's common name), the phone
// labels are "Business: ", "Home: ", "Mobile: " and "Fax:", and the "Full Name: " line of
// field FullName after "Other Country: " is left out.
std::u16string ContactHeaderText(const ContactFields& fields);

}  // namespace ostrel
