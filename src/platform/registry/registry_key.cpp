/*
 * Implements RegistryKey on top of the hive files. An open key holds only its hive, its split path
 * and whether writes are allowed. Every query reloads the hive, adding the answered Ghostscript
 * keys where the path can reach them, and looks the path up anew. Every write goes through
 * UpdateHive, which re-reads the hive under the lock. A key therefore sees other processes'
 * changes, and a key deleted in the meantime gives kErrorKeyDeleted. Failures that carry a reason
 * store it in a per-thread text that RegistryErrorText returns.
 */
#include <functional>
#include <vector>

#include "platform/os/text.h"
#include "platform/registry/ghostscript_keys.h"
#include "platform/registry/hive_store.h"
#include "platform/registry/registry.h"

namespace ostrel {

using registry::RegNode;
using registry::RegValue;

namespace {

// Only Fail writes this, so the text from an earlier failure remains after later calls succeed.
thread_local std::string last_error;

constexpr std::size_t kMaxKeyNameChars = 255;

// Splits "A\B\C" into its key names; the empty path is the root.
long SplitPath(std::u16string_view path, std::vector<std::u16string>& parts) {
  parts.clear();
  if (path.empty()) return kErrorSuccess;
  std::size_t start = 0;
  for (;;) {
    const std::size_t sep = path.find(u'\\', start);
    // For the last part sep is npos, and a length of npos takes the rest of the path.
    const std::u16string_view part = path.substr(start, sep == std::u16string_view::npos ? sep : sep - start);
    // A leading, trailing or doubled "\" yields an empty part, which is rejected, as is any name
    // longer than 255 characters.
    if (part.empty() || part.size() > kMaxKeyNameChars) return kErrorInvalidParameter;
    parts.emplace_back(part);
    if (sep == std::u16string_view::npos) return kErrorSuccess;
    start = sep + 1;
  }
}

long Fail(long status, const std::string& why) {
  last_error = why;
  return status;
}

// True when a key path can reach the answered Ghostscript keys: the root, "SOFTWARE", or
// anything below "SOFTWARE\GPL Ghostscript". Only those lookups pay for finding the installed
// library (a dlopen of libgs), so the spooler's and other programs' registry reads stay cheap.
bool ReachesGhostscriptKeys(const std::vector<std::u16string>& parts) {
  if (parts.empty()) return true;
  if (!EqualsNoCase(parts[0], u"SOFTWARE")) return false;
  return parts.size() == 1 || EqualsNoCase(parts[1], u"GPL Ghostscript");
}

// The hive as readers of the key path see it: the stored keys plus, on HKLM where the path can
// reach them, the answered Ghostscript keys.
long LoadView(Hive hive, const std::vector<std::u16string>& parts, RegNode& root) {
  std::string why;
  const long rc = registry::LoadHive(hive, root, why);
  if (rc != kErrorSuccess) return Fail(rc, why);
  // Only this read view gains the answered keys; UpdateHive edits only the stored tree.
  if (hive == Hive::LocalMachine && ReachesGhostscriptKeys(parts)) registry::AddGhostscriptKeys(root);
  return kErrorSuccess;
}

long CheckWritable(Hive hive, const RegNode& node) {
  // Answered keys are refused before the hive file is checked, even when the file is writable.
  if (node.synthetic)
    return Fail(kErrorAccessDenied, "the key is answered from the installed Ghostscript and is read-only");
  std::string why;
  const long rc = registry::CheckWritable(hive, why);
  return rc == kErrorSuccess ? rc : Fail(rc, why);
}

}  // namespace

const std::string& RegistryErrorText() { return last_error; }

struct RegistryKey::State {
  Hive hive;
  std::vector<std::u16string> path;
  bool writable;

  // Runs read on the key as it is now.
  long Read(const std::function<long(const RegNode&)>& read) const {
    RegNode root;
    if (const long rc = LoadView(hive, path, root); rc != kErrorSuccess) return rc;
    const RegNode* node = root.Find(path);
    // The key existed when it was opened but is gone now, for example deleted by another process.
    return node ? read(*node) : kErrorKeyDeleted;
  }

  // Applies write to the stored key under the hive's lock.
  long Write(const std::function<long(RegNode&)>& write) const {
    if (!writable) return Fail(kErrorAccessDenied, "the key was opened for reading only");
    std::string why;
    const long rc = registry::UpdateHive(
        hive,
        [&](RegNode& root, bool& changed) -> long {
          RegNode* node = root.Find(path);
          if (!node) return kErrorKeyDeleted;
          // changed is set unconditionally; by UpdateHive's contract nothing is written unless
          // write also returns kErrorSuccess, so DeleteValue on an absent name leaves the file
          // untouched.
          changed = true;
          return write(*node);
        },
        why);
    // why is filled only by UpdateHive. Statuses returned by write itself, such as
    // kErrorFileNotFound, leave last_error alone; DeleteSubKey's own Fail call sets it directly.
    return why.empty() ? rc : Fail(rc, why);
  }
};

RegistryKey::RegistryKey() = default;
RegistryKey::~RegistryKey() = default;
RegistryKey::RegistryKey(RegistryKey&&) noexcept = default;
RegistryKey& RegistryKey::operator=(RegistryKey&&) noexcept = default;

void RegistryKey::Close() { state_.reset(); }
bool RegistryKey::IsOpen() const { return state_ != nullptr; }

long RegistryKey::Open(Hive hive, std::u16string_view path, RegAccess access) {
  // Closing first means a failed Open leaves the key closed.
  Close();
  std::vector<std::u16string> parts;
  if (const long rc = SplitPath(path, parts); rc != kErrorSuccess) return rc;
  RegNode root;
  if (const long rc = LoadView(hive, parts, root); rc != kErrorSuccess) return rc;
  const RegNode* node = root.Find(parts);
  if (!node) return kErrorFileNotFound;
  // Both Write and All allow writes, and both are checked against the hive file now.
  const bool writable = access != RegAccess::Read;
  if (writable)
    if (const long rc = CheckWritable(hive, *node); rc != kErrorSuccess) return rc;
  state_.reset(new State{hive, std::move(parts), writable});
  return kErrorSuccess;
}

long RegistryKey::Create(Hive hive, std::u16string_view path) {
  Close();
  std::vector<std::u16string> parts;
  if (const long rc = SplitPath(path, parts); rc != kErrorSuccess) return rc;
  RegNode view;
  if (const long rc = LoadView(hive, parts, view); rc != kErrorSuccess) return rc;
  // An existing key needs no rewrite, only the writability check, so an answered Ghostscript key
  // gives kErrorAccessDenied here.
  if (const RegNode* existing = view.Find(parts)) {
    if (const long rc = CheckWritable(hive, *existing); rc != kErrorSuccess) return rc;
  } else {
    std::string why;
    const long rc = registry::UpdateHive(
        hive,
        [&](RegNode& root, bool& changed) -> long {
          RegNode* node = &root;
          for (const auto& part : parts) {
            RegNode* next = node->Child(part);
            if (!next) {
              next = &node->AddChild(part);
              // changed is set only when a node is added, so a key created meanwhile by another
              // process causes no rewrite.
              changed = true;
            }
            node = next;
          }
          return kErrorSuccess;
        },
        why);
    if (rc != kErrorSuccess) return Fail(rc, why);
  }
  // A created key is always opened for all access.
  state_.reset(new State{hive, std::move(parts), true});
  return kErrorSuccess;
}

long RegistryKey::EnumSubKey(std::uint32_t index, std::u16string& name, std::size_t max_chars) const {
  if (!state_) return kErrorInvalidHandle;
  return state_->Read([&](const RegNode& node) -> long {
    // The index counts the children present at this moment, in creation order.
    if (index >= node.children.size()) return kErrorNoMoreItems;
    const std::u16string& child = node.children[index]->name;
    // With the default max_chars of 256, names of up to 255 units fit; a 256-unit name gives
    // kErrorMoreData.
    if (child.size() >= max_chars) return kErrorMoreData;
    name = child;
    return kErrorSuccess;
  });
}

long RegistryKey::QueryString(std::u16string_view name, std::u16string& value, std::size_t max_bytes) const {
  if (!state_) return kErrorInvalidHandle;
  return state_->Read([&](const RegNode& node) -> long {
    const RegValue* v = node.Value(name);
    // A number stored under the name counts as absent for a string query.
    if (!v || v->is_number) return kErrorFileNotFound;
    // With the default 65536 bytes, a text of 32767 units fits, since (32767 + 1) × 2 = 65536;
    // 32768 units would need 65538 bytes and gives kErrorMoreData.
    if ((v->text.size() + 1) * sizeof(char16_t) > max_bytes) return kErrorMoreData;
    value = v->text;
    return kErrorSuccess;
  });
}

long RegistryKey::QueryNumber(std::u16string_view name, std::uint32_t& value) const {
  if (!state_) return kErrorInvalidHandle;
  return state_->Read([&](const RegNode& node) -> long {
    const RegValue* v = node.Value(name);
    if (!v || !v->is_number) return kErrorFileNotFound;
    value = v->number;
    return kErrorSuccess;
  });
}

long RegistryKey::SetString(std::u16string_view name, std::u16string_view value) {
  if (!state_) return kErrorInvalidHandle;
  return state_->Write([&](RegNode& node) -> long {
    // SetValue replaces by name regardless of type, so a string can replace a number.
    node.SetValue({std::u16string(name), false, std::u16string(value), 0});
    return kErrorSuccess;
  });
}

long RegistryKey::SetNumber(std::u16string_view name, std::uint32_t value) {
  if (!state_) return kErrorInvalidHandle;
  return state_->Write([&](RegNode& node) -> long {
    node.SetValue({std::u16string(name), true, {}, value});
    return kErrorSuccess;
  });
}

long RegistryKey::DeleteValue(std::u16string_view name) {
  if (!state_) return kErrorInvalidHandle;
  return state_->Write(
      [&](RegNode& node) -> long { return node.RemoveValue(name) ? kErrorSuccess : kErrorFileNotFound; });
}

long RegistryKey::DeleteSubKey(std::u16string_view name) {
  if (!state_) return kErrorInvalidHandle;
  std::vector<std::u16string> parts;
  // name may be a path below this key; an empty name or an invalid path gives
  // kErrorInvalidParameter.
  if (const long rc = SplitPath(name, parts); rc != kErrorSuccess || parts.empty())
    return kErrorInvalidParameter;
  return state_->Write([&](RegNode& node) -> long {
    // parts is copied and trimmed inside the lambda, which Write runs once.
    const std::u16string leaf = parts.back();
    parts.pop_back();
    RegNode* parent = node.Find(parts);
    RegNode* target = parent ? parent->Child(leaf) : nullptr;
    if (!target) return kErrorFileNotFound;
    // Only keys without subkeys are deleted; the reason goes to RegistryErrorText.
    if (!target->children.empty()) return Fail(kErrorAccessDenied, "the key has subkeys");
    // Erasing by pointer identity removes exactly the node that was found.
    std::erase_if(parent->children, [&](const auto& child) { return child.get() == target; });
    return kErrorSuccess;
  });
}

}  // namespace ostrel
