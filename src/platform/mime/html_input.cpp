// Pieces and nesting limits of HTML bodies.
#include "platform/mime/html_input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace mime {

namespace {

// A '<' counts only when followed by a letter or '/', so "a < b" and "<!doctype" are not tags; a
// '<' in the last byte never is.
bool IsTagStart(std::string_view html, std::size_t at) {
  if (at + 1 >= html.size() || html[at] != '<') return false;
  const char c = html[at + 1];
  return std::isalpha(static_cast<unsigned char>(c)) || c == '/';
}

bool Among(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold children, or that close themselves when a sibling starts (and so do
// not nest by repetition).
bool DoesNotNest(std::string_view name) {
  // These tags are ignored when counting depth, whether as start or end tags.
  return Among(name,
               {"area",    "base",  "br",     "col",    "embed",    "hr",    "img",   "input", "link",
                "meta",    "param", "source", "track",  "wbr",      "p",     "li",    "td",    "th",
                "tr",      "dt",    "dd",     "option", "optgroup", "tbody", "thead", "tfoot", "colgroup",
                "caption", "rb",    "rt",     "rp",     "html",     "head",  "body"});
}

// Elements whose content is text, not tags, so nothing inside them is counted.
bool IsRawText(std::string_view name) {
  return Among(name,
               {"script", "style", "textarea", "title", "xmp", "noscript", "iframe", "noembed", "noframes"});
}

// Scans html; when out is given, copies it without the start and end tags beyond max_depth.
// Returns whether any tag is beyond it.
bool Scan(std::string_view html, int max_depth, std::string* out) {
  // depth counts the open elements that are kept; dropped counts removed start tags not yet
  // matched by a removed end tag.
  int depth = 0;
  int dropped = 0;
  bool deep = false;
  std::size_t copied = 0;  // html[copied..] is not yet in *out
  // Copies html[copied, from) into out and then skips to `to`, leaving the tag in between out of
  // the copy.
  const auto drop = [&](std::size_t from, std::size_t to) {
    deep = true;
    if (out) out->append(html.substr(copied, from - copied));
    copied = to;
  };
  std::size_t i = 0;
  while ((i = html.find('<', i)) != std::string_view::npos) {
    // Comments are skipped whole; a comment never closed ends the scan, and the rest is copied
    // unchanged.
    if (html.compare(i, 4, "<!--") == 0) {
      const std::size_t end = html.find("-->", i + 4);
      if (end == std::string_view::npos) break;
      i = end + 3;
      continue;
    }
    if (!IsTagStart(html, i)) {
      ++i;
      continue;
    }
    const bool closing = html[i + 1] == '/';
    std::size_t name_end = i + (closing ? 2 : 1);
    // Only letters and digits form the name, lowered; names longer than 16 characters keep their
    // first 16.
    std::array<char, 16> name_buf{};
    std::size_t n = 0;
    while (name_end < html.size() && std::isalnum(static_cast<unsigned char>(html[name_end]))) {
      if (n < name_buf.size())
        name_buf[n++] = static_cast<char>(std::tolower(static_cast<unsigned char>(html[name_end])));
      ++name_end;
    }
    const std::string_view name(name_buf.data(), n);
    std::size_t tag_end = html.find('>', name_end);
    // A tag with no '>' ends the scan.
    if (tag_end == std::string_view::npos) break;
    ++tag_end;
    // End tags are matched by count, not by name. With max_depth 2,
    // "<div><div><div>x</div></div></div>" drops the third start tag and then the first end tag,
    // giving "<div><div>x</div></div>".
    if (closing) {
      if (!DoesNotNest(name)) {
        if (dropped > 0) {
          --dropped;
          drop(i, tag_end);
        } else if (depth > 0) {
          --depth;
        }
      }
    } else if (IsRawText(name)) {
      // Its text is not markup: skip to its end tag.
      std::size_t end = tag_end;
      // Looks for "</" followed by the element's name in any case. When none is found, the element
      // runs to the end of html.
      while ((end = html.find("</", end)) != std::string_view::npos) {
        if (end + 2 + name.size() <= html.size() &&
            std::equal(name.begin(), name.end(), html.begin() + static_cast<std::ptrdiff_t>(end + 2),
                       [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
          break;
        end += 2;
      }
      // Past its end tag too, which closes what this start tag opened.
      const std::size_t close = end == std::string_view::npos ? end : html.find('>', end);
      tag_end = close == std::string_view::npos ? html.size() : close + 1;
    } else if (!DoesNotNest(name) && html[tag_end - 2] != '/') {
      if (depth >= max_depth) {
        ++dropped;
        drop(i, tag_end);
      } else {
        ++depth;
      }
    }
    i = tag_end;
  }
  // The tail after the last dropped tag is copied only when something was dropped.
  if (out && deep) out->append(html.substr(copied));
  return deep;
}

}  // namespace

std::vector<std::string_view> HtmlPieces(std::string_view html, std::size_t piece_size) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  // Each cut is the first real tag start at or after start + piece_size. If there is none, the
  // rest stays one piece. With piece_size 10, "<p>abcdefghij<b>x</b>" gives "<p>abcdefghij" and
  // "<b>x</b>".
  while (html.size() - start > piece_size) {
    std::size_t cut = html.find('<', start + piece_size);
    while (cut != std::string_view::npos && !IsTagStart(html, cut)) cut = html.find('<', cut + 1);
    if (cut == std::string_view::npos) break;
    pieces.push_back(html.substr(start, cut - start));
    start = cut;
  }
  pieces.push_back(html.substr(start));
  return pieces;
}

bool LimitNesting(std::string_view html, int max_depth, std::string* limited) {
  // The first scan only checks depth, so html within the limit is never copied; the second scan
  // builds the copy.
  if (!Scan(html, max_depth, nullptr)) return false;
  limited->clear();
  limited->reserve(html.size());
  Scan(html, max_depth, limited);
  return true;
}

}  // namespace mime
