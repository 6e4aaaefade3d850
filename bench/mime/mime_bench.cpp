// Benchmark of the MIME reader. Without arguments: messages per second and MB per second for
// typical mail (plain text; HTML with a text alternative; HTML with two inline pictures).
// With one argument, a single conversion of a large hostile message of about 25 MB, for the
// script to measure this process's peak memory: "tags" (dense HTML formatting), "picture"
// (a 20 MB inline picture), "nesting" (multiparts nested as deep as fits), "text" (plain text).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/mime/mime_message.h"

namespace {

// Shared header block, each line ending in CRLF and without the blank line that ends the headers,
// so every message adds its own Content-Type and then "\r\n\r\n".
const std::string kHead =
    "From: Anna <anna@example.com>\r\nTo: bob@example.org\r\nSubject: Report\r\n"
    "Date: Tue, 5 Aug 2014 13:18:33 -0400\r\nMIME-Version: 1.0\r\n";

// Gives n copies of one CRLF-terminated line; Hostile divides its target size by 90 to choose n,
// so each line counts as roughly 90 bytes.
std::string Paragraphs(int n) {
  std::string text;
  for (int i = 0; i < n; ++i)
    text += "The quarterly figures are ready; please check the table below before Friday's meeting.\r\n";
  return text;
}

std::string HtmlBody(int n) {
  std::string html = "<html><body><h1>Report</h1>";
  for (int i = 0; i < n; ++i)
    html +=
        "<p>The <b>quarterly</b> figures are <span style=\"color:#336699\">ready</span>; see "
        "<a href=\"https://example.com/r\">the report</a>.</p>\r\n";
  html += "<table border=\"1\"><tr><td>Q1</td><td>Q2</td></tr><tr><td>10</td><td>12</td></tr></table>";
  return html;
}

// Builds base64 for about `bytes` decoded bytes. It pads the fixed start with 'A' in runs of 76
// until it holds at least bytes * 4 / 3 characters, then cuts it into 76-character CRLF lines. For
// 30000 bytes the target is 40000 characters, which makes roughly 527 lines; the last one may be
// shorter.
std::string Base64Picture(std::size_t bytes) {
  static const char kPng[] =
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
  std::string b64 = kPng;
  b64.resize(b64.size() - 2);  // drop the padding, then pad with "A" (zero bytes)
  while (b64.size() < bytes * 4 / 3) b64.append(76, 'A');
  std::string lines;
  for (std::size_t i = 0; i < b64.size(); i += 76) lines += b64.substr(i, 76) + "\r\n";
  return lines;
}

std::string Plain() { return kHead + "Content-Type: text/plain; charset=utf-8\r\n\r\n" + Paragraphs(40); }

// Plain text and HTML as two parts of one multipart/alternative with boundary "a", closed by
// "--a--".
std::string Alternative() {
  return kHead +
         "Content-Type: multipart/alternative; boundary=\"a\"\r\n\r\n--a\r\nContent-Type: "
         "text/plain\r\n\r\n" +
         Paragraphs(40) + "\r\n--a\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" + HtmlBody(40) +
         "\r\n--a--\r\n";
}

// The HTML part refers to cid:one and cid:two, and two image parts with those Content-IDs follow
// it, each about 30000 decoded bytes. The CRLF at the end of the HTML part comes before the next
// "--r" delimiter.
std::string InlinePictures() {
  std::string m =
      kHead +
      "Content-Type: multipart/related; boundary=\"r\"\r\n\r\n--r\r\nContent-Type: text/html\r\n\r\n" +
      "<p><img src=\"cid:one\"></p>" + HtmlBody(30) + "<p><img src=\"cid:two\"></p>\r\n";
  for (const char* id : {"one", "two"})
    m += std::string("--r\r\nContent-Type: image/png\r\nContent-ID: <") + id +
         ">\r\nContent-Transfer-Encoding: base64\r\n\r\n" + Base64Picture(30000);
  return m + "--r--\r\n";
}

// kSize is 25 MiB. Each kind grows its payload until the message holds at least that much.
std::string Hostile(std::string_view kind) {
  constexpr std::size_t kSize = 25u << 20;
  if (kind == "tags") {
    std::string html;
    while (html.size() < kSize) html += "<b>a</b><i>b</i><u>c</u><span style=\"color:red\">d</span>";
    return kHead + "Content-Type: text/html\r\n\r\n" + html;
  }
  if (kind == "picture") {
    return kHead +
           "Content-Type: multipart/related; boundary=\"r\"\r\n\r\n--r\r\nContent-Type: text/html\r\n\r\n"
           "<img src=\"cid:big\">\r\n--r\r\nContent-Type: image/png\r\nContent-ID: <big>\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" +
           Base64Picture(20u << 20) + "--r--\r\n";
  }
  // Each round opens one more multipart/mixed level whose first part begins with the next level's
  // header. No level is ever closed, so depth grows with size.
  if (kind == "nesting") {
    std::string m = kHead;
    for (int i = 0; m.size() < kSize; ++i)
      m += "Content-Type: multipart/mixed; boundary=\"b" + std::to_string(i) + "\"\r\n\r\n--b" +
           std::to_string(i) + "\r\n";
    return m;
  }
  // Any other argument, "text" included, gives kSize / 90 plain-text lines.
  return kHead + "Content-Type: text/plain\r\n\r\n" + Paragraphs(static_cast<int>(kSize / 90));
}

}  // namespace

int main(int argc, char** argv) {
  // Hostile mode. The message is built before the clock starts, so the time covers only
  // ConvertMessage. The peak memory reported still includes the message itself.
  if (argc == 2) {
    const std::string message = Hostile(argv[1]);
    const auto start = std::chrono::steady_clock::now();
    const mime::Conversion conv = mime::ConvertMessage(message);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MB.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%-8s %6.1f MB in %6.2f s, markup %6.1f MB, %zu attachments, peak %6.1f MB, reasons:",
                argv[1], message.size() / 1048576.0, s, conv.richtext.size() / 1048576.0,
                conv.attachments.size(), usage.ru_maxrss / 1024.0);
    // Each entry of not_whole is printed in quotes after "reasons:".
    for (const std::string& r : conv.not_whole) std::printf(" \"%s\"", r.c_str());
    std::printf("\n");
    return 0;
  }
  // Throughput mode converts each of the three typical messages 2000 times.
  for (const auto& [name, message] :
       {std::pair{"plain text", Plain()}, std::pair{"html + text", Alternative()},
        std::pair{"html + 2 pictures", InlinePictures()}}) {
    const int n = 2000;
    std::size_t markup = 0;
    const auto start = std::chrono::steady_clock::now();
    // Summing the markup sizes uses every result and gives the average markup size that is
    // printed.
    for (int i = 0; i < n; ++i) markup += mime::ConvertMessage(message).richtext.size();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Messages per second is n / s. MB per second is n * size / s / 2^20.
    std::printf("%-18s %6.1f KB each: %8.0f messages/s, %6.1f MB/s (markup %.1f KB each)\n", name,
                message.size() / 1024.0, n / s, n * message.size() / s / 1048576.0, markup / 1024.0 / n);
  }
  return 0;
}
