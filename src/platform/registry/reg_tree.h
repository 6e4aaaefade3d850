// The in-memory form of one registry hive: a tree of keys, each with named values and
// subkeys kept in the order they were created. Names are compared without case.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::registry {

struct RegValue {
  std::u16string name;
  bool is_number = false;
  std::u16string text;       // when !is_number
  std::uint32_t number = 0;  // when is_number
};

struct RegNode {
  std::u16string name;
  // Answered from the installed system rather than stored in the hive (read-only).
  bool synthetic = false;
  std::vector<RegValue> values;
  std::vector<std::unique_ptr<RegNode>> children;

  RegNode* Child(std::u16string_view child_name) const;
  RegNode& AddChild(std::u16string child_name);
  // The node at path below this one (an empty path is this node), or nullptr.
  RegNode* Find(const std::vector<std::u16string>& path);

  const RegValue* Value(std::u16string_view value_name) const;
  void SetValue(RegValue value);  // replaces a value of the same name in place, else appends
  bool RemoveValue(std::u16string_view value_name);
};

// Windows compares key and value names without case, using Unicode's simple upper-case
// mapping of each UTF-16 unit.
bool NamesEqual(std::u16string_view a, std::u16string_view b);

}  // namespace ostrel::registry
