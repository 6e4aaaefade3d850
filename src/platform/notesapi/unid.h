// The identities that stay with a document and a database wherever the file goes: a note's
// universal ID (UNID, the same in every replica and every export of the document) and a
// database's replica ID (the same in every copy of the database).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct LNUNID {
  std::uint64_t high = 0, low = 0;

  // An all-zero UNID stands for none (a note stored without one).
  bool IsNull() const { return high == 0 && low == 0; }
  auto operator<=>(const LNUNID&) const = default;

  // The UNID of 32 hexadecimal digits (either case); nullopt for any other text.
  static std::optional<LNUNID> Parse(std::string_view text);
  // 32 upper-case hexadecimal digits, as Notes shows UNIDs; "" for the null UNID.
  std::string Text() const;
};

// A replica ID as stored and shown: 16 upper-case hexadecimal digits; nullopt for text that is
// not 16 hexadecimal digits (either case).
std::optional<std::string> ReplicaIdText(std::string_view text);
