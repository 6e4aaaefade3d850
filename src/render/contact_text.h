// The contact text: the complete header document of a contact (handed to the PDF job with
// header mode 3, which writes it unchanged), listing the person fields in groups.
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

}  // namespace ostrel
