// A small DER/BER reader for the one path through CMS that holds the signed content:
// ContentInfo { contentType, [0] SignedData { version, digestAlgorithms,
// encapContentInfo { eContentType, [0] eContent OCTET STRING } ... } }.
#include "platform/mime/cms_content.h"

#include <cstdint>

namespace mime {

namespace {

constexpr int kMaxNesting = 32;

struct Element {
  unsigned tag = 0;
  std::size_t start = 0;  // the first byte of the contents
  std::size_t end = 0;    // one past the contents (before the end-of-contents octets when indefinite)
  std::size_t next = 0;   // the first byte after the element
  bool constructed() const { return tag & 0x20; }
};

class Reader {
 public:
  explicit Reader(std::string_view d) : d_(d) {}

  // Reads the element at pos (contents found whole, indefinite lengths followed to their end).
  bool Read(std::size_t pos, Element* e, int depth = 0) {
    if (depth > kMaxNesting || pos + 2 > d_.size()) return false;
    e->tag = Byte(pos++);
    if ((e->tag & 0x1F) == 0x1F) return false;  // high tag numbers never occur on this path
    unsigned first = Byte(pos++);
    if (first == 0x80) {  // indefinite: constructed contents up to the end-of-contents octets
      if (!e->constructed()) return false;
      e->start = pos;
      std::size_t at = pos;
      while (true) {
        if (at + 2 > d_.size()) return false;
        if (Byte(at) == 0 && Byte(at + 1) == 0) break;
        Element child;
        if (!Read(at, &child, depth + 1)) return false;
        at = child.next;
      }
      e->end = at;
      e->next = at + 2;
      return true;
    }
    std::size_t length = first;
    if (first & 0x80) {
      const unsigned count = first & 0x7F;
      if (count > 4 || pos + count > d_.size()) return false;
      length = 0;
      for (unsigned k = 0; k < count; ++k) length = length << 8 | Byte(pos++);
    }
    if (length > d_.size() - pos) return false;
    e->start = pos;
    e->end = pos + length;
    e->next = e->end;
    return true;
  }

  // The first child of a constructed element.
  bool First(const Element& parent, Element* child) {
    return parent.constructed() && parent.start < parent.end && Read(parent.start, child);
  }
  bool Next(const Element& parent, const Element& prev, Element* next) {
    return prev.next < parent.end && Read(prev.next, next);
  }

  // The bytes of an OCTET STRING, its segments joined when it is constructed.
  bool Octets(const Element& e, std::string* out, int depth = 0) {
    if (depth > kMaxNesting) return false;
    if (!e.constructed()) {
      out->append(d_.substr(e.start, e.end - e.start));
      return true;
    }
    Element part;
    for (bool ok = First(e, &part); ok; ok = Next(e, part, &part))
      if (!Octets(part, out, depth + 1)) return false;
    return true;
  }

 private:
  unsigned Byte(std::size_t i) const { return static_cast<unsigned char>(d_[i]); }
  std::string_view d_;
};

constexpr std::string_view kSignedDataOid = "\x2A\x86\x48\x86\xF7\x0D\x01\x07\x02";

}  // namespace

std::optional<std::string> SignedDataContent(std::string_view der) {
  Reader r(der);
  Element info, type, explicit0, signed_data, version, digests, encap, econtent_type, econtent0, octets;
  if (!r.Read(0, &info) || info.tag != 0x30) return std::nullopt;
  if (!r.First(info, &type) || type.tag != 0x06 ||
      der.substr(type.start, type.end - type.start) != kSignedDataOid)
    return std::nullopt;
  if (!r.Next(info, type, &explicit0) || explicit0.tag != 0xA0) return std::nullopt;
  if (!r.First(explicit0, &signed_data) || signed_data.tag != 0x30) return std::nullopt;
  if (!r.First(signed_data, &version) || version.tag != 0x02) return std::nullopt;
  if (!r.Next(signed_data, version, &digests) || digests.tag != 0x31) return std::nullopt;
  if (!r.Next(signed_data, digests, &encap) || encap.tag != 0x30) return std::nullopt;
  if (!r.First(encap, &econtent_type) || econtent_type.tag != 0x06) return std::nullopt;
  if (!r.Next(encap, econtent_type, &econtent0) || econtent0.tag != 0xA0) return std::nullopt;
  if (!r.First(econtent0, &octets) || (octets.tag & ~0x20u) != 0x04) return std::nullopt;
  std::string content;
  if (!r.Octets(octets, &content)) return std::nullopt;
  return content;
}

}  // namespace mime
