// gumbo within a memory budget. gumbo allocates only through the allocator of its options, so
// every block it holds is counted and linked here; when a block would go past the budget the
// parse is abandoned with longjmp (gumbo is C: no destructors are skipped) and every block it
// held is freed.
#include "platform/mime/html_parse.h"

#include <csetjmp>
#include <cstdlib>
#include <string>

#include "platform/mime/ascii.h"

namespace mime {

namespace {

struct alignas(16) Header {
  Header* prev;
  Header* next;
  std::size_t size;
};

struct Budget {
  Header blocks{&blocks, &blocks, 0};  // a ring of the blocks the parser holds
  std::size_t live = 0;
  std::size_t limit = 0;
  std::jmp_buf exceeded;
};

void* Allocate(void* userdata, std::size_t size) {
  Budget& b = *static_cast<Budget*>(userdata);
  if (size > b.limit - b.live) std::longjmp(b.exceeded, 1);
  auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
  if (!h) std::longjmp(b.exceeded, 1);
  h->size = size;
  h->prev = &b.blocks;
  h->next = b.blocks.next;
  b.blocks.next->prev = h;
  b.blocks.next = h;
  b.live += size;
  return h + 1;
}

void Deallocate(void* userdata, void* ptr) {
  if (!ptr) return;
  Budget& b = *static_cast<Budget*>(userdata);
  Header* h = static_cast<Header*>(ptr) - 1;
  h->prev->next = h->next;
  h->next->prev = h->prev;
  b.live -= h->size;
  std::free(h);
}

void FreeAll(Budget& b) {
  while (b.blocks.next != &b.blocks) Deallocate(&b, b.blocks.next + 1);
}

bool StartsParagraph(std::string_view tag) {
  const std::string name = AsciiLower(tag.substr(0, tag.find_first_of(" \t\r\n/>")));
  return name == "p" || name == "div" || name == "br" || name == "tr" || name == "li" ||
         name == "blockquote" || (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6');
}

// Where "</name" (in any case) starts at or after from, or npos.
std::size_t FindEndTag(std::string_view html, std::size_t from, std::string_view name) {
  for (std::size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2))
    if (AsciiLower(html.substr(at + 2, name.size())) == name) return at;
  return std::string_view::npos;
}

}  // namespace

bool ParseHtmlWithin(std::string_view html, std::size_t budget,
                     const std::function<void(const GumboNode*)>& use) {
  Budget b;
  b.limit = budget;
  GumboOptions options = kGumboDefaultOptions;
  options.allocator = Allocate;
  options.deallocator = Deallocate;
  options.userdata = &b;
  options.max_errors = 0;  // parse errors are not needed, and would cost memory
  GumboOutput* output = nullptr;
  if (setjmp(b.exceeded) != 0) {
    FreeAll(b);
    return false;
  }
  output = gumbo_parse_with_options(&options, html.data(), html.size());
  if (!output) {
    FreeAll(b);
    return false;
  }
  use(output->document);
  gumbo_destroy_output(&options, output);
  FreeAll(b);
  return true;
}

void WriteTagFreeText(std::string_view html, MarkupWriter& writer) {
  static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", "\xC2\xA0"}};
  std::string text;
  const auto flush = [&] {
    const std::string_view trimmed = TrimWhite(text);
    if (!trimmed.empty()) {
      writer.StartParagraph(ParStyle{});
      writer.Text(trimmed, RunStyle{});
      writer.EndParagraph();
    }
    text.clear();
  };
  bool space = false;
  for (std::size_t i = 0; i < html.size();) {
    const char c = html[i];
    if (c == '<') {
      std::size_t end = html.find('>', i);
      const std::string_view tag =
          html.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
      if (StartsParagraph(tag)) flush();
      // What scripts and style sheets hold is no text.
      for (std::string_view skipped : {"script", "style"}) {
        if (AsciiLower(tag.substr(0, skipped.size())) == skipped && end != std::string_view::npos) {
          const std::size_t close = FindEndTag(html, end, skipped);
          end = close == std::string_view::npos ? close : html.find('>', close);
        }
      }
      if (end == std::string_view::npos) break;
      i = end + 1;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      space = true;
      ++i;
      continue;
    }
    if (space && !text.empty()) text.push_back(' ');
    space = false;
    bool entity = false;
    if (c == '&') {
      for (const auto& [name, value] : kEntities) {
        if (html.substr(i, name.size()) == name) {
          text.append(value);
          i += name.size();
          entity = true;
          break;
        }
      }
    }
    if (!entity) text.push_back(html[i++]);
  }
  flush();
}

}  // namespace mime
