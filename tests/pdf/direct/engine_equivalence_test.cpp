// The two engines of the PDF job on the same items: the print chain (rtfprint, the virtual
// printer, psconv, Ghostscript) and the direct engine give the same pages and the same text.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>

#include "pdf/job/pdf_job.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

using test::RunCapture;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The "Pages:" and "Page size:" lines of pdfinfo.
std::string Pages(const std::string& pdf) {
  const std::string info = RunCapture("pdfinfo " + Quoted(pdf));
  std::string out;
  for (const char* key : {"Pages:", "Page size:"}) {
    const std::size_t at = info.find(key);
    if (at != std::string::npos) out += info.substr(at, info.find('\n', at) - at + 1);
  }
  return out;
}

struct Item {
  const char* name;
  BodyKind kind;
  std::string body;
  std::u16string header;
  HeaderForm header_form;
  const char* paper;
};

std::vector<Item> Items() {
  std::string long_rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f0\\fs22 ";
  for (int i = 0; i < 120; ++i) {
    long_rtf += "Paragraph " + std::to_string(i) + " with {\\b bold} and {\\i italic} words";
    if (i % 9 == 0) long_rtf += " that run on long enough to wrap onto a second line of the page";
    long_rtf += "\\par\n";
    if (i == 60)
      long_rtf +=
          "\\trowd\\trgaph108\\cellx2500\\cellx6000\\intbl Cell one\\cell {\\f1 Cell two}\\cell\\row\\pard ";
  }
  long_rtf += "}";
  std::u16string text;
  for (int i = 0; i < 90; ++i) text += u"Line " + W(std::to_string(i)) + u": Ελληνικά, Русский, 日本語\r\n";
  return {
      {"rtf over pages", BodyKind::Rtf, long_rtf,
       u"E-mail\r\nSubject: Quarterly report\r\nFrom: Ann Smith\r\nSendTo: Bob Jones\r\nCC: Carol\r\n"
       u"MailDate: 03/04/2009 10:15:00\r\nAttachment: a.xls\r\n",
       HeaderForm::Fields, "A4"},
      {"text on letter", BodyKind::Text, test::Utf16Le(text),
       u"Task\r\nSubject: Call the bank\r\nDueDate: 05/06/2009\r\n", HeaderForm::Fields, "letter"},
      {"contact", BodyKind::Rtf, "{\\rtf1 Notes on the contact.\\par}",
       u"Contact\r\nSubject: Ann Smith\r\n\nBusiness\n\r\nCompany: Example Ltd\r\n", HeaderForm::Complete,
       "A4"},
      {"wide header", BodyKind::Rtf, "{\\rtf1 Body.\\par}",
       u"E-mail\r\nSubject: Καλημέρα — 日本語\r\nFrom: Ἀθηνᾶ\r\n", HeaderForm::Fields, "A4"},
  };
}

// RTF text for Unicode text: \uN? escapes (surrogate pairs as two).
std::string RtfText(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80 && c != '\\' && c != '{' && c != '}')
      out += static_cast<char>(c);
    else
      out += "\\u" + std::to_string(static_cast<std::int16_t>(c)) + "?";
  }
  return out;
}

// A word of pdftotext -bbox: its text and box (points, origin top left).
struct Word {
  std::string text;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};

std::vector<Word> Words(const std::string& pdf) {
  const std::string html = RunCapture("pdftotext -q -bbox " + Quoted(pdf) + " -");
  std::vector<Word> words;
  const auto attribute = [](const std::string& tag, const std::string& name) {
    const std::size_t at = tag.find(name + "=\"");
    return at == std::string::npos ? 0.0 : std::stod(tag.substr(at + name.size() + 2));
  };
  for (std::size_t at = 0; (at = html.find("<word ", at)) != std::string::npos;) {
    const std::size_t close = html.find('>', at), end = html.find("</word>", close);
    const std::string tag = html.substr(at, close - at);
    words.push_back(Word{html.substr(close + 1, end - close - 1), attribute(tag, "xMin"),
                         attribute(tag, "yMin"), attribute(tag, "xMax"), attribute(tag, "yMax")});
    at = end;
  }
  return words;
}

const Word* Find(const std::vector<Word>& words, const std::string& text) {
  for (const Word& word : words)
    if (word.text == text) return &word;
  return nullptr;
}

// The pixel sizes and encodings pdfimages -list gives, "width x height encoding" per picture.
std::vector<std::string> PictureSizes(const std::string& pdf) {
  const std::string list = RunCapture("pdfimages -list " + Quoted(pdf));
  std::vector<std::string> sizes;
  std::istringstream lines(list);
  std::string line;
  for (int n = 0; std::getline(lines, line); ++n) {
    if (n < 2) continue;  // the heading and its rule
    std::istringstream fields(line);
    std::string page, num, type, width, height, color, components, bits, encoding;
    fields >> page >> num >> type >> width >> height >> color >> components >> bits >> encoding;
    sizes.push_back(width + "x" + height + " " + encoding);
  }
  return sizes;
}

// A PNG picture of width x height pixels, a different colour in every pixel, as RTF hex.
std::string PngHex(int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      auto* pixel = reinterpret_cast<std::uint32_t*>(data + y * stride) + x;
      *pixel =
          static_cast<std::uint32_t>((x * 255 / width) << 16 | (y * 255 / height) << 8 | ((x ^ y) & 1) * 255);
    }
  cairo_surface_mark_dirty(surface);
  std::string png;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* bytes, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(surface);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : png) {
    hex += kHex[c >> 4];
    hex += kHex[c & 15];
  }
  return hex;
}

class EngineEquivalence : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int code = 0;
    const std::string out =
        RunCapture("OSTREL_PRNINST_PAUSE_MS=0 OSTREL_BIN_DIR=" + Quoted(OSTREL_BIN_DIR) + " " +
                       Quoted(std::string(OSTREL_SOURCE_DIR) + "/scripts/install-printer.sh") + " 2>&1",
                   &code);
    ASSERT_EQ(code, 0) << out;
  }

  void SetUp() override {
    job_.SetHelperPath(test::BinPath("rtfprint"));
    chain_out_ = test::MakeTempFolder("chain") + "/";
    direct_out_ = test::MakeTempFolder("direct") + "/";
  }

  // Makes the item's PDF with the print chain and with the direct engine; their paths, chain
  // first, or empty paths after a failed assertion.
  std::pair<std::string, std::string> ProduceWithBoth(const Item& item) {
    PdfRequest request;
    request.body_kind = item.kind;
    request.header_text = item.header;
    request.header_form = item.header_form;
    request.pdf_name = W(item.name);
    request.settings.paper_size = W(item.paper);
    // The print chain reads the body from its work file, the direct engine takes its bytes.
    const std::string document = TempFolder() + (item.kind == BodyKind::Rtf ? "NewRtf1.rtf" : "NewTxt1.txt");
    test::WriteFile(document, item.body);
    request.document_path = W(document);
    job_.SetOutputFolder(W(chain_out_));
    if (!job_.ProducePdf(request)) {
      ADD_FAILURE() << "chain: " << job_.LastError();
      return {};
    }
    request.document_path.clear();
    request.body = item.body;
    request.settings.engine = PdfEngine::Direct;
    job_.SetOutputFolder(W(direct_out_));
    if (!job_.ProducePdf(request)) {
      ADD_FAILURE() << "direct: " << job_.LastError();
      return {};
    }
    return {chain_out_ + item.name + ".pdf", direct_out_ + item.name + ".pdf"};
  }

  ScriptedDialogs dialogs_;
  PdfJob job_{dialogs_};
  std::string chain_out_, direct_out_;
};

TEST_F(EngineEquivalence, SamePagesAndTextForEachItem) {
  for (const Item& item : Items()) {
    SCOPED_TRACE(item.name);
    const auto [chain, direct] = ProduceWithBoth(item);
    ASSERT_FALSE(chain.empty());
    ASSERT_NE(Pages(chain).find("Page size:"), std::string::npos) << chain;
    EXPECT_EQ(Pages(direct), Pages(chain));
    const std::string text = test::NormalizedPdfText(chain);
    EXPECT_NE(text.find("Subject:"), std::string::npos) << text;
    EXPECT_EQ(test::NormalizedPdfText(direct), text);
  }
}

// The text area of an A4 page as both engines lay it out, in points from the left: the page
// counted in whole inches (8), an inch of margin on either side.
constexpr double kTextLeft = 72, kTextRight = 504;

// The words of a PDF's first page in lines, top to bottom, each line left to right.
std::vector<std::vector<Word>> Lines(const std::vector<Word>& words) {
  std::map<long, std::vector<Word>> by_top;
  for (const Word& word : words) by_top[std::lround(word.y_min)].push_back(word);
  std::vector<std::vector<Word>> lines;
  for (auto& [top, line] : by_top) {
    std::sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.x_min < b.x_min; });
    lines.push_back(line);
  }
  return lines;
}

TEST_F(EngineEquivalence, ParagraphsStandWhereTheirAlignmentPutsThemWhateverTheirScript) {
  enum class Where { Left, Centre, Right };
  struct Case {
    std::u16string text;
    const char* align;
    Where where;
  };
  const std::vector<Case> cases = {
      {u"Latin right", "\\qr", Where::Right},
      {u"Latin left", "\\ql", Where::Left},
      {u"שלום עולם", "\\qr", Where::Right},
      {u"مرحبا بالعالم", "\\qr", Where::Right},
      {u"Latin centred", "\\qc", Where::Centre},
      // Without an alignment of its own a right-to-left paragraph starts on the right.
      {u"תודה רבה", "\\ql", Where::Right},
  };
  std::string rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 ";
  for (const Case& c : cases) rtf += "\\pard" + std::string(c.align) + " " + RtfText(c.text) + "\\par\n";
  rtf += "}";
  const auto [chain, direct] = ProduceWithBoth(
      Item{"aligned", BodyKind::Rtf, rtf, u"E-mail\r\nSubject: Aligned\r\n", HeaderForm::Fields, "A4"});
  ASSERT_FALSE(chain.empty());
  for (const std::string& pdf : {chain, direct}) {
    SCOPED_TRACE(pdf);
    // The header's line, then one line per paragraph.
    const auto lines = Lines(Words(pdf));
    ASSERT_EQ(lines.size(), cases.size() + 1);
    EXPECT_EQ(lines[0].front().text, "Subject:");
    for (std::size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(Utf16ToUtf8(cases[i].text));
      const double left = lines[i + 1].front().x_min, right = lines[i + 1].back().x_max;
      switch (cases[i].where) {
        case Where::Left: EXPECT_NEAR(left, kTextLeft, 1.0); break;
        case Where::Centre: EXPECT_NEAR((left + right) / 2, (kTextLeft + kTextRight) / 2, 1.0); break;
        case Where::Right: EXPECT_NEAR(right, kTextRight, 1.0); break;
      }
    }
  }
}

TEST_F(EngineEquivalence, LinksArePdfLinksInBothEngines) {
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 See {\\field{\\*\\fldinst HYPERLINK "
      "\"https://example.org/a b?q=(1)\"}{\\fldrslt the plan}} and\\par {\\field{\\*\\fldinst HYPERLINK "
      "\"notes://Mail01/85256F2A0051B6C4/0/4A1B2C3D4E5F60718293A4B5C6D7E8F9\"}{\\fldrslt "
      "Link to a Notes document}}\\par}";
  const auto [chain, direct] = ProduceWithBoth(
      Item{"linked", BodyKind::Rtf, rtf, u"E-mail\r\nSubject: Linked\r\n", HeaderForm::Fields, "A4"});
  ASSERT_FALSE(chain.empty());
  const auto from_chain = test::PdfLinks(chain), from_direct = test::PdfLinks(direct);
  ASSERT_EQ(from_direct.size(), 2u);
  ASSERT_EQ(from_chain.size(), 2u);
  EXPECT_EQ(from_direct[0].uri, "https://example.org/a%20b?q=(1)");
  EXPECT_EQ(from_direct[1].uri, "notes://Mail01/85256F2A0051B6C4/0/4A1B2C3D4E5F60718293A4B5C6D7E8F9");
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(from_chain[i].uri, from_direct[i].uri);
    EXPECT_EQ(from_chain[i].page, 1);
    // Over the same text: the chain's rectangle lies where the direct engine's does (which
    // cairo writes in whole points).
    EXPECT_NEAR(from_chain[i].x0, from_direct[i].x0, 1.0);
    EXPECT_NEAR(from_chain[i].y0, from_direct[i].y0, 1.0);
    EXPECT_NEAR(from_chain[i].x1, from_direct[i].x1, 1.0);
    EXPECT_NEAR(from_chain[i].y1, from_direct[i].y1, 1.0);
  }
}

TEST_F(EngineEquivalence, PicturesKeepTheirPixelsInBothEngines) {
  // A picture of fewer pixels than its printed size needs; one of more, which is printed at no
  // more than 300 pixels per inch; and a photograph of 1200 pixels per inch, which goes in as
  // it is.
  const std::string jpeg = test::MakeTempFolder() + "/photo.jpg";
  RunCapture("gs -q -dNOPAUSE -dBATCH -sDEVICE=jpeg -g1200x800 -sOutputFile=" + Quoted(jpeg) +
             " -c '0 1 1199 {dup 1200 div 0.5 1 sethsbcolor 0 1 1 800 rectfill} for showpage'");
  std::string jpeg_hex;
  for (unsigned char c : test::ReadFile(jpeg)) {
    static constexpr char kHex[] = "0123456789abcdef";
    jpeg_hex += kHex[c >> 4];
    jpeg_hex += kHex[c & 15];
  }
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 Small {\\pict\\pngblip\\picw60\\pich40"
      "\\picwgoal2880\\pichgoal1920 " +
      PngHex(60, 40) + "}\\par Large {\\pict\\pngblip\\picw900\\pich600\\picwgoal1440\\pichgoal960 " +
      PngHex(900, 600) + "}\\par Photo {\\pict\\jpegblip\\picw1200\\pich800\\picwgoal1440\\pichgoal960 " +
      jpeg_hex + "}\\par}";
  const auto [chain, direct] = ProduceWithBoth(
      Item{"pictures", BodyKind::Rtf, rtf, u"E-mail\r\nSubject: Pictures\r\n", HeaderForm::Fields, "A4"});
  ASSERT_FALSE(chain.empty());
  EXPECT_EQ(PictureSizes(direct),
            (std::vector<std::string>{"60x40 image", "300x200 image", "1200x800 jpeg"}));
  EXPECT_EQ(PictureSizes(chain), PictureSizes(direct));
}

TEST_F(EngineEquivalence, TheChainsTextLayerKeepsEveryCharacterItDraws) {
  // An emoji beyond the Basic Multilingual Plane, a ligature, and Arabic letters in joined forms.
  const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 " +
                          RtfText(u"Grüße – Привет – 日本語 😀") + "\\par " + RtfText(u"ﬁne café done") +
                          "\\par " + RtfText(u"مرحبا بالعالم") + "\\par}";
  const auto [chain, direct] = ProduceWithBoth(
      Item{"scripts", BodyKind::Rtf, rtf, u"E-mail\r\nSubject: Scripts 😀\r\n", HeaderForm::Fields, "A4"});
  ASSERT_FALSE(chain.empty());
  const std::string latin = "Subject: Scripts 😀 Grüße – Привет – 日本語 😀 ﬁne café done ";
  for (const std::string& pdf : {chain, direct}) {
    SCOPED_TRACE(pdf);
    const std::string text = test::NormalizedPdfText(pdf);
    EXPECT_EQ(text.substr(0, latin.size()), latin) << text;
    // pdftotext may break Arabic words where the glyphs' positions let it; every letter is there.
    std::string arabic = text.substr(std::min(text.size(), latin.size()));
    std::erase(arabic, ' ');
    EXPECT_NE(arabic.find("مرحبابالعالم"), std::string::npos) << text;
  }
}

TEST_F(EngineEquivalence, HeaderLabelsStandOnTheirValuesBaseline) {
  // The value's Latin word is set in the label's font, so the two share a baseline when their
  // boxes share top and bottom: within half a point, as Pango sets Latin words in a line led by
  // a Japanese font a fraction of a point off the line's baseline. A label aligned to the top
  // of its cell instead stands two and a half points higher.
  const auto [chain, direct] = ProduceWithBoth(
      Item{"baseline", BodyKind::Rtf, "{\\rtf1 Body.\\par}",
           u"E-mail\r\nSubject: 日本語の件名 Budget\r\nFrom: Ann Budget\r\n", HeaderForm::Fields, "A4"});
  ASSERT_FALSE(chain.empty());
  for (const std::string& pdf : {chain, direct}) {
    SCOPED_TRACE(pdf);
    const std::vector<Word> words = Words(pdf);
    const Word* label = Find(words, "Subject:");
    ASSERT_NE(label, nullptr);
    const Word* value = nullptr;
    for (const Word& word : words)
      if (word.text == "Budget" && (!value || word.y_min < value->y_min)) value = &word;
    ASSERT_NE(value, nullptr);
    EXPECT_NEAR(value->y_max, label->y_max, 0.5);
    EXPECT_NEAR(value->y_min, label->y_min, 0.5);
  }
}

}  // namespace
}  // namespace ostrel
