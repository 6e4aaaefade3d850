// Internal: the document model of a rich-text item, read from its DXL markup.
//
// Accepted markup (namespace prefixes are not used; unknown elements are skipped but their
// text is kept):
//   <richtext [damaged="reason"]>
//     <pardef id="1" align="left|center|right|full" leftmargin="1.5in"
//          firstlineleftmargin="1.25in" list="bullet|number|alphaupper|..." hide="print ..."/>
//     <par def="1"> text <run><font name="Arial" size="12pt" style="bold italic underline
//          strikethrough" color="#rrggbb|red|..."/>text</run> <break/> <tab/>
//          <urllink href="https://...">text or runs</urllink>
//          <doclink server=".." database="replica" view="unid" document="unid"
//                   description=".."/>  (or viewlink, databaselink; with content: a hotspot)
//          <picture width="32px" height="16px"><png>BASE64</png></picture>  (or jpeg, gif,
//                   bmp, notesbitmap)
//          <objectref class="Word.Document.8"><picture>...</picture></objectref>
//          <attachmentref name="a.pdf" displayname="a.pdf"/> <horizrule/> </par>
//     <section><sectiontitle>title</sectiontitle><par>...</par></section>
//     <table widthtype="fixedleft|fitmargins|..." cellbordertype="flat|none">
//       <tablecolumn width="1.5in|25%"/>
//       <tablerow><tablecell borderwidth="1px 0px"><par>...</par></tablecell></tablerow></table>
//   </richtext>
// Code is never text: <code>, <formula>, <lotusscript>, <javascript>, popup texts and the
// base64 data of pictures and objects are left out, so computed text shows nothing, and
// buttons, hotspots and popups show their label. Paragraphs hidden from Notes or from print
// (hide="notes" or "print") are left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lnapi {

struct RichStyle {
  std::string font;    // empty: the default font
  int halfPoints = 0;  // 0: the default size
  bool hasColor = false;
  std::uint32_t color = 0;  // 0xRRGGBB
  bool bold = false, italic = false, underline = false, strike = false;
};

struct RichInline {
  enum class Kind { Text, Break, Tab, Picture, Attachment } kind = Kind::Text;
  std::string text;  // Text: UTF-8; Attachment: the displayed name; Picture that
                     // cannot be shown: what it is ("GIF picture")
  RichStyle style;
  std::string link;           // href of the enclosing link, if any
  std::string pictureFormat;  // "png" or "jpeg" (other formats are converted to PNG); empty
                              // when the picture cannot be shown
  std::string pictureData;    // the picture's bytes
  int width = 0, height = 0;  // pixels, 0 when not given
  std::size_t offset = 0;     // start in the plain text
};

struct RichParagraph {
  int align = 0;        // 0 left, 1 center, 2 right, 3 justified
  int leftIndent = 0;   // twips beyond the page's text margin
  int firstIndent = 0;  // twips, relative to leftIndent (negative: hanging)
  std::string label;    // a list item's number, letter or bullet ("3.", "b.", "\u2022")
  std::vector<RichInline> inlines;
  std::size_t start = 0, end = 0;  // range in the plain text
};

struct RichCell {
  std::vector<RichParagraph> paragraphs;
  int borders[4] = {10, 10, 10, 10};  // twips: top, right, bottom, left; 0 is none
  std::uint32_t borderColor = 0;      // 0xRRGGBB
  int columnSpan = 1;                 // the grid columns the cell covers
};

struct RichRow {
  std::vector<RichCell> cells;
};

// A paragraph, a table, or a horizontal rule (isRule: paragraph.start gives its place).
struct RichBlock {
  bool isTable = false;
  bool isRule = false;
  RichParagraph paragraph;
  std::vector<RichRow> rows;
  std::vector<int> columns;  // tables: column widths in twips, when the markup gives them
  int ruleWidth = 0;         // rules: twips, 0 for the full width
  int ruleHeight = 30;       // rules: twips
  std::uint32_t ruleColor = 0x808080;
};

struct RichDocument {
  std::vector<RichBlock> blocks;
  std::string plain;         // the plain text, see lnrichtext.h
  bool damaged = false;      // not well-formed (read leniently), or marked damaged by an import
  int picturesNotShown = 0;  // pictures whose data cannot be decoded: placeholders instead
  int objectsNotShown = 0;   // embedded objects without a preview picture: placeholders
};

// Parses DXL markup into *doc; returns whether it was well-formed. Markup that is not (unclosed
// elements, a document type declaration, a NUL or invalid UTF-8, plain text stored as rich
// text) is read leniently, so that its text is kept: what expat reads of the markup with the
// bytes XML cannot hold taken out and the declaration removed (its entities are never
// defined), then the rest with its tags read by name (see ReadLeniently); doc->damaged is then
// set.
// Markup whose <richtext> carries a damaged="reason" attribute (set by the DXL import, see
// docs/dxl-import.md) is read as usual and also marked damaged.
bool ParseRichText(std::string_view dxl, RichDocument* doc);

// RTF of the plain-text range [start, end). full: the filter export (fonts, colours,
// alignment, tables, links, pictures); otherwise the API's own export.
std::string ExportRtf(const RichDocument& doc, std::size_t start, std::size_t end, bool full);

}  // namespace lnapi
