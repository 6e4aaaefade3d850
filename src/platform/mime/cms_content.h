// The signed content inside an S/MIME signed-data object (CMS SignedData, RFC 5652), read
// without checking the signature.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mime {

// The encapsulated content of a DER or BER encoded ContentInfo holding SignedData, or nothing
// when the bytes are not one or carry no content (a detached signature).
std::optional<std::string> SignedDataContent(std::string_view der);

}  // namespace mime
