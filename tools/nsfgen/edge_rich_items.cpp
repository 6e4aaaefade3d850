#include "edge_rich_items.h"

#include <cstdint>

#include "content.h"
#include "platform/notesapi/base64.h"

namespace ostrel::nsfgen {

namespace {

void Word(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void DWord(std::string& out, std::uint32_t v) {
  Word(out, static_cast<std::uint16_t>(v & 0xFFFF));
  Word(out, static_cast<std::uint16_t>(v >> 16));
}

// A 1x1 GIF of one red pixel.
std::string Gif() {
  return std::string(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
      "\x02\x02\x44\x01\x00;",
      35);
}

// A 2x1 Windows bitmap, 24 bits per pixel: one blue and one green pixel.
std::string Bmp() {
  std::string b = "BM";
  DWord(b, 14 + 40 + 8);
  DWord(b, 0);
  DWord(b, 14 + 40);
  DWord(b, 40);  // BITMAPINFOHEADER
  DWord(b, 2);
  DWord(b, 1);
  Word(b, 1);
  Word(b, 24);
  DWord(b, 0);
  DWord(b, 8);
  DWord(b, 2835);
  DWord(b, 2835);
  DWord(b, 0);
  DWord(b, 0);
  b += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00", 8);  // blue, green (BGR), row padded to 4
  return b;
}

// A 2x1 Notes bitmap as the C API's CD records describe it (editods.h): CDBITMAPHEADER,
// CDCOLORTABLE, one CDBITMAPSEGMENT; 8 bits per pixel mapped through a table of two colours.
// Each record starts with an LSIG: a signature word and a double-word length that counts the
// whole record.
std::string NotesBitmap() {
  auto record = [](std::uint16_t signature, const std::string& body) {
    std::string r;
    Word(r, signature);
    DWord(r, static_cast<std::uint32_t>(6 + body.size()));
    return r + body;
  };
  std::string header;
  Word(header, 2);  // Dest: width, height
  Word(header, 1);
  Word(header, 0);  // Crop
  Word(header, 0);
  Word(header, 0);  // Flags
  Word(header, 0);
  DWord(header, 0);
  Word(header, 2);                                          // Width
  Word(header, 1);                                          // Height
  Word(header, 8);                                          // BitsPerPixel
  Word(header, 1);                                          // SamplesPerPixel
  Word(header, 8);                                          // BitsPerSample
  Word(header, 1);                                          // SegmentCount
  Word(header, 2);                                          // ColorCount
  Word(header, 0);                                          // PatternCount
  const std::string colors("\xFF\x00\x00\x00\x00\xFF", 6);  // red, blue
  std::string segment;
  DWord(segment, 0);
  DWord(segment, 0);
  Word(segment, 1);  // ScanlineCount
  Word(segment, 2);  // DataSize
  segment += std::string("\x00\x01", 2);
  return record(61, header) + record(63, colors) + record(62, segment);
}

std::string Base64(const std::string& bytes) { return lnapi::EncodeBase64(bytes, 0); }

NsfItem Body(const std::string& parts) { return RichTextItem("Body", RichText(parts)); }

// Dates of a mail written at New York's summer time.
std::vector<NsfItem> ZonedDates() {
  return {DateItem("PostedDate", {"2014-08-08T13:18:33-04:00"}),
          DateItem("DeliveredDate", {"2014-08-08T13:18:35-04:00"})};
}

std::vector<NsfItem> With(std::vector<NsfItem> items, NsfItem more) {
  items.push_back(std::move(more));
  return items;
}

constexpr const char* kServer = "CN=Mail01/O=Acme";
constexpr const char* kReplica = "85257D5A0053B0E2";
constexpr const char* kView = "38D46BF5E8F08834852564B500129B2C";
constexpr const char* kDocument = "1A2B3C4D5E6F70818293A4B5C6D7E8F9";

std::string Ids(bool view, bool document) {
  std::string ids = std::string("server='") + kServer + "' database='" + kReplica + "'";
  if (view) ids += std::string(" view='") + kView + "'";
  if (document) ids += std::string(" document='") + kDocument + "'";
  return ids;
}

}  // namespace

std::vector<EdgeMail> EdgeRichMails() {
  const std::string png =
      "<png>iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==<"
      "/png>";
  std::vector<EdgeMail> mails;
  mails.push_back(
      {"Links to Notes documents",
       {Body(Par("The minutes: <doclink " + Ids(true, true) + " description='Budget minutes'/>") +
             Par("No description: <doclink " + Ids(true, true) + "/>") +
             Par("The inbox: <viewlink " + Ids(true, false) + " description='Inbox of Jane Doe'/>") +
             Par("Her mail file: <databaselink " + Ids(false, false) + " description='Mail of Jane Doe'/>") +
             Par("A hotspot: <doclink " + Ids(true, true) +
                 " description='Budget minutes' showborder='false'>"
                 "open the minutes</doclink>") +
             Par("The agenda on the web: " + Link("https://www.example.com/agenda", "agenda page")))},
       {}});
  mails.push_back(
      {"Lists of every type",
       {Body(
           "<pardef id='3' list='number'/><pardef id='4' list='bullet'/><pardef id='5' list='square'/>"
           "<pardef id='6' list='alphaupper'/><pardef id='7' list='alphalower'/><pardef id='8' "
           "list='romanupper'/>"
           "<pardef id='9' list='romanlower'/><pardef id='10' list='circle'/><pardef id='11' list='uncheck'/>"
           "<pardef id='12' list='check'/>" +
           Par("Numbered first", "3") + Par("Numbered second", "3") + Par("Bullet item", "4") +
           Par("Square item", "5") + Par("Upper letter first", "6") + Par("Upper letter second", "6") +
           Par("Lower letter item", "7") + Par("Upper roman first", "8") + Par("Upper roman second", "8") +
           Par("Lower roman item", "9") + Par("Circle item", "10") + Par("Open task", "11") +
           Par("Done task", "12"))},
       {}});
  mails.push_back(
      {"Pictures of every format",
       {Body(Par("GIF: <picture width='16px' height='16px'><gif>" + Base64(Gif()) + "</gif></picture>") +
             Par("BMP: <picture width='32px' height='16px'><bmp>" + Base64(Bmp()) + "</bmp></picture>") +
             Par("Notes bitmap: <picture width='32px' height='16px'><notesbitmap>" + Base64(NotesBitmap()) +
                 "</notesbitmap></picture>") +
             Par("Metafile: <picture width='32px' height='16px'><cgm>" + Base64("not a metafile at all") +
                 "</cgm></picture>"))},
       {}});
  mails.push_back(
      {"Code and hidden paragraphs",
       {Body(
           "<pardef id='3' hide='print'/><pardef id='4'><code event='hidewhen'><formula>@IsNewDoc</formula>"
           "</code></pardef>" +
           Par("Computed: <computedtext><code "
               "event='value'><formula>@UserName</formula></code></computedtext> "
               "stored value") +
           Par("<button><code event='click'><formula>@Command([Compose]; \"Memo\")</formula></code>New "
               "memo</button>") +
           Par("<actionhotspot><code event='click'><lotusscript>Print \"never printed\"</lotusscript></code>"
               "Run the agent</actionhotspot>") +
           Par("<popup><popuptext>The popup's own text</popuptext>Point here</popup>") +
           Par("Hidden when printed", "3") + Par("Shown with a hide-when formula", "4") +
           "<section><sectiontitle pardef='1'><text>Section title</text></sectiontitle>" +
           Par("Section content expanded") + "</section>")},
       {}});
  mails.push_back(
      {"Rules, column widths and borders",
       {Body(Par("Above the rule") +
             "<horizrule height='2px' width='100%' use3dshading='true' color='gray'/>" +
             Par("Below the rule") +
             "<table widthtype='fixedleft' cellborderstyle='solid'><tablecolumn width='1in'/>"
             "<tablecolumn width='3in'/><tablerow><tablecell borderwidth='1px'>" +
             Par("Narrow") + "</tablecell><tablecell borderwidth='0px 2px 2px 0px'>" + Par("Wide column") +
             "</tablecell></tablerow></table>" +
             "<table widthtype='fitmargins'><tablecolumn width='25%'/><tablecolumn width='75%'/><tablerow>"
             "<tablecell>" +
             Par("A quarter") + "</tablecell><tablecell>" + Par("Three quarters") +
             "</tablecell></tablerow></table>")},
       {}});
  mails.push_back(
      {"OLE object with a preview",
       {Body(Par("The sheet:") + Par("<objectref name='EXT41392' class='Excel.Sheet.8' displayname="
                                     "'Budget 2014' version='2' type='embedded'><picture width='64px' "
                                     "height='32px'>" +
                                     png + "</picture></objectref>"))},
       {{"Budget 2014.ole", "OLE storage of Budget 2014"}}});
  mails.push_back(
      {"OLE object without a preview",
       {Body(Par("The report:") + Par("<objectref name='EXT41400' class='Word.Document.8' displayname="
                                      "'Quarterly report' version='2' type='embedded'/>"))},
       {{"Quarterly report.ole", "OLE storage of Quarterly report"}}});
  mails.push_back({"Right-to-left paragraphs",
                   {Body("<pardef id='3' align='right' readingorder='rtl'/>" +
                         Par("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D", "3") +
                         Par("Latin right-aligned", "3"))},
                   {}});
  mails.push_back(
      {"Posted in New York", With(ZonedDates(), Body(Par("Posted at 1:18 PM New York summer time."))), {}});
  mails.push_back(
      {"Delivery failure report",
       With(With(With(With(ZonedDates(), TextItem("Form", {"NonDelivery Report"})),
                      TextItem("FailureReason", {"User bob.gone not listed in Domino Directory"})),
                 TextItem("IntendedRecipient", {"bob.gone@acme.example"})),
            RichTextItem("Body", "<richtext><par/></richtext>")),
       {}});
  return mails;
}

}  // namespace ostrel::nsfgen
