/*
 * Predicts the relative paths that converting the named views should produce, using the naming
 * rules on nsfgen's summary. The taken set and the default-name counters are shared by all views
 * in the order given, so uniqueness digits and default-name numbers carry on from one folder to
 * the next. Each item may reserve an attachment folder before its PDF. Both kinds of name come
 * from the same taken set.
 */
#include "expected_tree.h"

#include "naming/backslash_path.h"
#include "naming/folder_names.h"
#include "naming/name_rules.h"
#include "platform/os/text.h"
#include "render/address_text.h"

namespace ostrel::e2e {

namespace {

// Removes every occurrence of what, not only a trailing one.
std::string Erase(std::string text, const std::string& what) {
  for (std::size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
  return text;
}

// The print helper's rule: name.pdf, else (name without ".pdf") + n + ".pdf".
std::string UniquePdf(std::set<std::string>& taken, const std::string& dir, const std::string& name) {
  // Suppose "Inbox/A.pdf" and "Inbox/A0.pdf" are taken. A third A tries A.pdf, then A0.pdf (n=0),
  // and settles on "Inbox/A1.pdf" (n=1).
  std::string candidate = dir + name + ".pdf";
  for (int n = 0; taken.count(candidate); ++n)
    candidate = dir + Erase(name, ".pdf") + std::to_string(n) + ".pdf";
  taken.insert(candidate);
  return candidate;
}

std::string UniqueFolder(std::set<std::string>& taken, const std::string& path) {
  std::string candidate = path + "/";
  // Same scheme for folders: "XAttachments/", then "XAttachments0/", "XAttachments1/".
  for (int n = 0; taken.count(candidate); ++n) candidate = path + std::to_string(n) + "/";
  taken.insert(candidate);
  return candidate;
}

class Counters {
 public:
  std::u16string Next(const std::string& kind) {
    // Journal entries always get JournalName0 and use no counter.
    if (kind == "journal") return u"JournalName0";
    static const std::map<std::string, std::u16string> prefix = {{"email", u"EmailName"},
                                                                 {"calendar", u"CalenderName"},
                                                                 {"task", u"TaskName"},
                                                                 {"contact", u"ContectName"}};
    // Each kind counts from 0 on its own. A kind missing from the table makes at() throw.
    return prefix.at(kind) + Utf8ToUtf16(std::to_string(counts_[kind]++));
  }

 private:
  std::map<std::string, int> counts_;
};

}  // namespace

ExpectedTree ComputeExpectedTree(const std::vector<nsfgen::SummaryView>& summary,
                                 const std::vector<std::string>& views,
                                 const std::map<LNNOTEID, std::string>& contact_names) {
  ExpectedTree tree;
  std::set<std::string> taken;
  Counters counters;
  for (const std::string& wanted : views) {
    const nsfgen::SummaryView* view = nullptr;
    // If several views share the name, the last one wins. A name not in the summary is skipped.
    for (const nsfgen::SummaryView& v : summary)
      if (v.name == wanted) view = &v;
    if (!view) continue;
    const std::string dir = ToDiskPath(MapFolderName(Utf8ToUtf16(view->name) + u"\\"));
    // Records each ancestor folder: "A/B/" adds "A/" and "A/B/".
    for (std::size_t slash = dir.find('/'); slash != std::string::npos; slash = dir.find('/', slash + 1))
      tree.entries.insert(dir.substr(0, slash + 1));
    for (const nsfgen::SummaryEntry& e : view->entries) {
      std::u16string name = Utf8ToUtf16(e.subject);
      if (e.kind == "email") name = ToSingleLine(name);
      // A contact without a subject falls back to its FullNameInput. If that is missing or empty,
      // it takes the counter name.
      if (e.kind == "contact" && name.empty()) {
        const auto found = contact_names.find(e.noteId);
        if (found != contact_names.end()) name = Utf8ToUtf16(found->second);
      }
      if (name.empty()) name = counters.Next(e.kind);
      name = SafeNameComponent(name);
      if (e.attachments > 0) {
        // Once cleaned, the name is used for both the attachment folder and the PDF that follows.
        name = CleanName(name);
        const std::string folder = UniqueFolder(taken, dir + Utf16ToUtf8(name) + "Attachments");
        tree.attachment_folders[folder] = e.attachments;
      }
      const std::string pdf = UniquePdf(taken, dir, Utf16ToUtf8(PdfNameField(name)));
      tree.entries.insert(pdf);
      tree.kinds[pdf] = e.kind;
    }
  }
  return tree;
}

}  // namespace ostrel::e2e
