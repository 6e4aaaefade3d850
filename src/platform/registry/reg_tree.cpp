/*
 * Implements lookups and edits on the key tree with names compared without case. Child, Value,
 * SetValue and RemoveValue each scan linearly using NamesEqual, and Find chains Child calls along
 * a path.
 */
#include "platform/registry/reg_tree.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>

namespace ostrel::registry {

namespace {

// ASCII letters are mapped directly. Other units go through towupper_l under a C.UTF-8 locale that
// is created once. When that locale is unavailable, or the upper-case form lies outside the BMP,
// the unit compares as it is.
char16_t Upper(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;  // surrogate halves compare as they are
  static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (!utf8) return c;
  const wint_t up = ::towupper_l(static_cast<wint_t>(c), utf8);
  return up <= 0xFFFF ? static_cast<char16_t>(up) : c;
}

}  // namespace

bool NamesEqual(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

RegNode* RegNode::Child(std::u16string_view child_name) const {
  for (const auto& c : children)
    if (NamesEqual(c->name, child_name)) return c.get();
  return nullptr;
}

RegNode& RegNode::AddChild(std::u16string child_name) {
  children.push_back(std::make_unique<RegNode>());
  children.back()->name = std::move(child_name);
  return *children.back();
}

RegNode* RegNode::Find(const std::vector<std::u16string>& path) {
  RegNode* node = this;
  for (const auto& part : path)
    if (!(node = node->Child(part))) return nullptr;
  return node;
}

const RegValue* RegNode::Value(std::u16string_view value_name) const {
  for (const auto& v : values)
    if (NamesEqual(v.name, value_name)) return &v;
  return nullptr;
}

void RegNode::SetValue(RegValue value) {
  for (auto& v : values)
    if (NamesEqual(v.name, value.name)) {
      // For example, after a value "Path" exists, SetValue with "PATH" replaces its contents but
      // the stored name remains "Path".
      value.name = v.name;  // the name keeps the case it was created with, as on Windows
      v = std::move(value);
      return;
    }
  values.push_back(std::move(value));
}

bool RegNode::RemoveValue(std::u16string_view value_name) {
  const auto it = std::find_if(values.begin(), values.end(),
                               [&](const RegValue& v) { return NamesEqual(v.name, value_name); });
  if (it == values.end()) return false;
  // Only the first match is removed; SetValue never creates a second value with the same name.
  values.erase(it);
  return true;
}

}  // namespace ostrel::registry
