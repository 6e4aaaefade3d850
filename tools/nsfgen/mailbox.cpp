/*
 * Builds a synthetic Notes mailbox in memory and writes it either as one database or as a folder
 * of DXL export files. Generate picks a profile, and AddSample, AddEdge or the bench fillers
 * append documents to one Mailbox through Add and AddMime, using its Mail, Calendar, Task, Journal
 * and Contact helpers for the common items and its single Rng for all generated content. Each
 * document records the names of the views that list it, and its position in the list decides its
 * UNID. Write adds every note, then builds each view from the documents that name it and fills the
 * optional summary in the same pass. WriteDxl instead groups the documents by export file, and
 * SummaryToJson renders the summary.
 */
#include "mailbox.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>

#include "content.h"
#include "dxl_export.h"
#include "edge_rich_items.h"
#include "mime_mail.h"
#include "platform/dxlimport/mail_folders.h"
#include "platform/notesapi/mime_items.h"
#include "platform/notesapi/nsf_writer.h"

namespace ostrel::nsfgen {

namespace {

// Views and folders in database order; the last flag marks folders.
struct ViewDef {
  const char* name;
  bool isFolder;
};

// Write creates the views in exactly this order, which is the order the summary reports.
// "Projects\\2009" uses a backslash for the nested folder, and WriteDxl turns it into a
// subdirectory path.
constexpr ViewDef kStandardViews[] = {
    {"($Inbox)", true},     {"($Sent)", false},          {"($Drafts)", false},     {"($All)", false},
    {"($Trash)", true},     {"($JunkMail)", true},       {"($Alarms)", false},     {"($Calendar)", false},
    {"($Meetings)", false}, {"($ToDo)", false},          {"($Journal)", false},    {"($Follow-Up)", false},
    {"My Contacts", false}, {"Mail By Category", false}, {"By Diary Date", false}, {"($Threads)", false},
    {"Projects", true},     {"Projects\\2009", true},    {"Empty Folder", true}};

// Added after the standard views only for the edge profile. They hold a name that differs from a
// standard one only in case, the characters ':' and '?', and Cyrillic text. WriteDxl reads only
// kStandardViews, so these never become export files.
constexpr ViewDef kEdgeViews[] = {
    {"All Documents", false}, {"mail by category", false}, {"Archive: 2010?", true}, {"Проекты", true}};

// One document in insertion order. Its index in docs_ feeds SyntheticUnid, so the same calls in
// the same order give the same UNIDs. View names are matched by exact string comparison.
struct Doc {
  NsfNote note;
  std::string subject;
  std::vector<std::string> views;
  int attachments = -1;  // the attachments of a MIME message; -1: those of the note
};

// Exact, case-sensitive comparison of item names; the first match ends the scan.
bool Has(const NsfNote& note, const char* name) {
  for (const NsfItem& item : note.items)
    if (item.name == name) return true;
  return false;
}

// The kind that the converter decides from the items a note has.
std::string KindOf(const NsfNote& note) {
  // The order of the checks decides the kind. Any contact field wins over Location, Location wins
  // over DueDate, and so on. For example, the edge mail with a Location item is reported as
  // "calendar" even though its Form is Memo.
  for (const char* n :
       {"MiddleInitial", "BusinessAddress", "CellPhoneNumber", "OfficePhoneNumber", "LastName", "FirstName"})
    if (Has(note, n)) return "contact";
  if (Has(note, "Location")) return "calendar";
  if (Has(note, "DueDate")) return "task";
  if (Has(note, "DiaryDate")) return "journal";
  return "email";
}

class Mailbox {
 public:
  // The replica ID is derived from the seed, so the database and the DXL exports of one seed carry
  // the same ID.
  explicit Mailbox(std::uint32_t seed) : rng_(seed), replicaId_(SyntheticReplicaId(seed)) {}
  Rng& rng() { return rng_; }

  void Add(NsfNote note, const std::string& subject, std::vector<std::string> views) {
    // An empty subject adds no Subject item at all. Contacts and the edge empty-subject cases rely
    // on this, while the summary still records "".
    if (!subject.empty()) note.items.insert(note.items.begin(), TextItem("Subject", {subject}));
    docs_.push_back({std::move(note), subject, std::move(views)});
  }

  // An Internet mail, stored as native MIME: its headers and parts as MIME part items.
  void AddMime(const MimeMail& mail, std::vector<std::string> views) {
    // No Subject item is added here. The subject is kept only for the summary, and the attachment
    // count comes from the MIME message rather than from the note.
    NsfNote note = MimeNoteItems(mail.message);
    note.items.insert(note.items.begin(), TextItem("Form", {"Memo"}));
    docs_.push_back({std::move(note), mail.subject, std::move(views), mail.attachments});
  }

  // Common mail items: form, sender, recipients, dates.
  NsfNote Mail(const Person& from, const std::vector<Person>& to, int day, bool sent) {
    NsfNote n;
    n.items.push_back(TextItem("Form", {"Memo"}));
    n.items.push_back(TextItem("From", {from.Canonical()}));
    n.items.push_back(TextItem("INetFrom", {from.Inet()}));
    AddRecipients(n, "SendTo", to);
    // Every mail gets a "." blind-copy value. The edge profile appends its own BlindCopyTo after
    // this item.
    n.items.push_back(TextItem("BlindCopyTo", {"."}));
    if (sent) {
      n.items.push_back(DateItem("PostedDate", {DateTime(day, 9 + day % 8, (day * 7) % 60)}));
      n.items.push_back(DateItem("DeliveredDate", {DateTime(day, 9 + day % 8, (day * 7 + 1) % 60)}));
    }
    return n;
  }

  NsfNote Calendar(const Person& chair, const std::vector<Person>& invitees, int day,
                   const std::string& location) {
    NsfNote n;
    n.items.push_back(TextItem("Form", {"Appointment"}));
    n.items.push_back(TextItem("From", {chair.Canonical()}));
    // A calendar entry without invitees has no SendTo item and AppointmentType "0". With invitees
    // it gets SendTo and "3".
    if (!invitees.empty()) AddRecipients(n, "SendTo", invitees);
    n.items.push_back(TextItem("Location", {location}));
    n.items.push_back(DateItem("STARTDATETIME", {DateTime(day, 10, 0)}));
    n.items.push_back(DateItem("EndDateTime", {DateTime(day, 11, 30)}));
    n.items.push_back(NumberItem("AppointmentType", {invitees.empty() ? "0" : "3"}));
    return n;
  }

  NsfNote Task(const Person& from, int day) {
    NsfNote n;
    n.items.push_back(TextItem("Form", {"Task"}));
    n.items.push_back(TextItem("From", {from.Canonical()}));
    // The due date is always seven days after the start. It is the DueDate item that makes KindOf
    // report "task".
    n.items.push_back(DateItem("STARTDATETIME", {DateOnly(day)}));
    n.items.push_back(DateItem("DueDate", {DateOnly(day + 7)}));
    n.items.push_back(NumberItem("Priority", {"2"}));
    return n;
  }

  NsfNote Journal(const Person& from, int day, std::vector<std::string> categories) {
    NsfNote n;
    n.items.push_back(TextItem("Form", {"JournalEntry"}));
    n.items.push_back(TextItem("From", {from.Canonical()}));
    n.items.push_back(DateItem("TimeCreated", {DateTime(day, 18, 5)}));
    n.items.push_back(DateItem("DiaryDate", {DateOnly(day)}));
    if (!categories.empty()) n.items.push_back(TextItem("Categories", std::move(categories)));
    return n;
  }

  // Every contact carries MiddleInitial, FirstName and LastName, so KindOf always reports
  // "contact". The photo bytes are drawn from rng_, so each contact advances the shared random
  // sequence.
  NsfNote Contact(const Person& p, const Person& owner, bool withPrimaryAddress) {
    NsfNote n;
    n.items.push_back(TextItem("Form", {"Person"}));
    n.items.push_back(TextItem("From", {owner.Canonical()}));
    n.items.push_back(TextItem("FirstName", {p.first}));
    n.items.push_back(TextItem("MiddleInitial", {"Q"}));
    n.items.push_back(TextItem("LastName", {p.last}));
    n.items.push_back(TextItem("FullNameInput", {p.Full()}));
    n.items.push_back(TextItem("FullName", {p.Canonical(), p.Full()}));
    n.items.push_back(TextItem("CompanyName", {"Acme Ltd"}));
    n.items.push_back(TextItem("JobTitle", {"Project Manager"}));
    n.items.push_back(TextItem("MailAddress", {p.Inet()}));
    n.items.push_back(TextItem("InternetAddress", {p.Inet()}));
    n.items.push_back(TextItem("OfficePhoneNumber", {"+1 555 0100"}));
    n.items.push_back(TextItem("CellPhoneNumber", {"+1 555 0199"}));
    n.items.push_back(TextItem("PhoneNumber", {"+1 555 0142"}));
    n.items.push_back(TextItem("OfficeFAXPhoneNumber", {"+1 555 0101"}));
    n.items.push_back(TextItem("email_1", {p.Inet()}));
    if (withPrimaryAddress) n.items.push_back(TextItem("primaryAddress", {"1"}));
    n.items.push_back(TextItem("OfficeStreetAddress", {"1 Main Street"}));
    n.items.push_back(TextItem("OfficeCity", {"Springfield"}));
    n.items.push_back(TextItem("OfficeZIP", {"12345"}));
    n.items.push_back(TextItem("OfficeCountry", {"USA"}));
    n.items.push_back(TextItem("Birthday", {"04/12/1975"}));
    n.items.push_back(TextItem("Categories", {"Business", "Friends"}));
    n.items.push_back(TextItem("MailDomain", {"Acme"}));
    n.attachments.push_back({"ContactPhoto", AttachmentBytes(rng_, 600, "\xFF\xD8\xFF\xE0")});
    return n;
  }

  // The converter's own standard views, and those of the edge profile.
  bool Write(const std::string& path, bool edgeViews, std::vector<SummaryView>* summary, std::string* error) {
    NsfWriter writer;
    if (!writer.Create(path, error)) return false;
    writer.SetTitle("Synthetic mailbox");
    writer.SetReplicaId(replicaId_);
    std::vector<LNNOTEID> ids;
    for (std::size_t i = 0; i < docs_.size(); ++i) {
      NsfNote& note = docs_[i].note;
      // UNIDs follow the document index, matching the ones WriteDxl gives the same documents.
      note.unid = *LNUNID::Parse(SyntheticUnid(i));
      ids.push_back(writer.AddNote(note));
    }
    std::vector<ViewDef> views(std::begin(kStandardViews), std::end(kStandardViews));
    if (edgeViews) views.insert(views.end(), std::begin(kEdgeViews), std::end(kEdgeViews));
    // Clearing the summary first stops a second call from appending to an earlier result.
    if (summary) summary->clear();
    for (const ViewDef& v : views) {
      std::vector<LNNOTEID> entries;
      SummaryView sv{v.name, v.isFolder, {}};
      for (std::size_t i = 0; i < docs_.size(); ++i) {
        for (const std::string& name : docs_[i].views) {
          if (name != v.name) continue;
          entries.push_back(ids[i]);
          // MIME documents report their message's attachment count. Others, marked by -1, report
          // their note attachments.
          const int attachments = docs_[i].attachments >= 0
                                      ? docs_[i].attachments
                                      : static_cast<int>(docs_[i].note.attachments.size());
          sv.entries.push_back({KindOf(docs_[i].note), ids[i], docs_[i].subject, attachments});
        }
      }
      writer.AddView(v.name, v.isFolder, entries);
      if (summary) summary->push_back(std::move(sv));
    }
    return writer.Finish(error);
  }

  // One export per folder and per mail view that the import fills ("($Calendar)" and
  // "($Meetings)" share "Calendar.dxl"); "($All)" and the other views are not exported, as
  // the import makes "($All)" itself.
  bool WriteDxl(const std::string& dir, std::string* error) {
    // Files are kept in first-seen order. Views that share a stem, such as ($Calendar) and
    // ($Meetings), collect into one entry, and a document is added only once per file.
    std::vector<std::pair<std::string, std::vector<std::size_t>>> files;
    for (const ViewDef& v : kStandardViews) {
      if (std::string(v.name) == dxl::kAllDocumentsView) continue;
      std::string stem = dxl::ExportFileStem(v.name);
      // A view with no export stem is skipped unless it is a folder. A folder falls back to its
      // own name with backslashes made slashes: "Projects\\2009" becomes "Projects/2009", written
      // as Projects/2009.dxl.
      if (stem.empty() && !v.isFolder) continue;
      if (stem.empty())
        std::replace_copy(v.name, v.name + std::strlen(v.name), std::back_inserter(stem), '\\', '/');
      auto file = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == stem; });
      if (file == files.end()) file = files.insert(files.end(), {stem, {}});
      for (std::size_t i = 0; i < docs_.size(); ++i)
        if (std::find(docs_[i].views.begin(), docs_[i].views.end(), v.name) != docs_[i].views.end() &&
            std::find(file->second.begin(), file->second.end(), i) == file->second.end())
          file->second.push_back(i);
    }
    for (auto& [stem, indexes] : files) {
      // Sorting restores database order after merging views. For example, "Project kickoff",
      // listed in both calendar views, appears once in Calendar.dxl at its original position.
      std::sort(indexes.begin(), indexes.end());
      std::vector<DxlDocument> documents;
      for (std::size_t i : indexes) documents.push_back({&docs_[i].note, SyntheticUnid(i)});
      const std::filesystem::path path = std::filesystem::path(dir) / (stem + ".dxl");
      std::error_code ec;
      // Creates the subdirectory a nested folder needs. The error code is not checked here.
      std::filesystem::create_directories(path.parent_path(), ec);
      if (!WriteDxlFile(path.string(), {"Synthetic mailbox", replicaId_}, documents, error)) return false;
    }
    return true;
  }

 private:
  Rng rng_;
  std::string replicaId_;
  std::vector<Doc> docs_;
};

// The index wraps modulo the number of people, so any non-negative index picks someone.
const Person& P(int i) { return People()[static_cast<std::size_t>(i) % People().size()]; }

// The order of the calls fixes both the document indexes and the random draws, so reordering
// changes the UNIDs and the generated text.
void AddSample(Mailbox& m) {
  Rng& r = m.rng();
  const Person& me = P(0);
  struct MailDef {
    const char* subject;
    int from;
    int day;
    std::vector<const char*> views;
  };
  const std::vector<MailDef> inbox = {
      {"Budget 2009 first draft", 1, 0, {"($Inbox)", "($All)", "($Threads)", "($Follow-Up)"}},
      {"Team lunch on Friday", 2, 2, {"($Inbox)", "($All)", "($Threads)"}},
      {"Quarterly report figures", 3, 5, {"($Inbox)", "($All)", "($Threads)", "Mail By Category"}},
      {"Travel plans for the conference", 4, 8, {"($Inbox)", "($All)", "($Threads)"}},
      {"Welcome to the new office", 5, 12, {"($Inbox)", "($All)", "($Threads)"}}};
  for (const MailDef& def : inbox) {
    // Each inbox mail goes to the mailbox owner and the person after the sender.
    NsfNote n = m.Mail(P(def.from), {me, P(def.from + 1)}, def.day, true);
    n.items.push_back(RichTextItem("Body", ProseBody(r, 3, def.day == 0)));
    // The days pick out single mails: day 5, "Quarterly report figures", gets categories and a CSV
    // attachment, and day 2, "Team lunch", gets copy recipients.
    if (def.day == 5) {
      n.items.push_back(TextItem("Categories", {"Finance", "Reports"}));
      n.attachments.push_back({"figures.csv", "Quarter,Revenue\r\nQ1,1200\r\nQ2,1350\r\n"});
    }
    if (def.day == 2) AddRecipients(n, "CopyTo", {P(6), P(7)});
    m.Add(std::move(n), def.subject, {def.views.begin(), def.views.end()});
  }
  for (int i = 0; i < 2; ++i) {
    NsfNote n = m.Mail(me, {P(2 + i)}, 3 + i, true);
    n.items.push_back(RichTextItem("Body", ProseBody(r, 2, false)));
    m.Add(std::move(n), i ? "Re: Team lunch on Friday" : "Re: Budget 2009 first draft",
          {"($Sent)", "($All)"});
  }
  {
    NsfNote n = m.Mail(me, {P(3)}, 14, false);
    n.items.push_back(TextItem("Body", {"Notes for the next review (unfinished)."}));
    m.Add(std::move(n), "Draft: review notes", {"($Drafts)", "($All)"});
  }
  {
    NsfNote n = m.Mail(P(9), {me}, 1, true);
    n.items.push_back(TextItem("Body", {"This message was deleted."}));
    m.Add(std::move(n), "Old newsletter", {"($Trash)"});
    NsfNote j = m.Mail(P(10), {me}, 1, true);
    j.items.push_back(TextItem("Body", {"You have won a prize!"}));
    m.Add(std::move(j), "You have won", {"($JunkMail)"});
  }
  for (int i = 0; i < 3; ++i) {
    std::vector<Person> invitees;
    // Index 1, "Dentist", has no invitees. It therefore gets AppointmentType "0" and stays out of
    // ($Meetings).
    if (i != 1) invitees = {P(1), P(2)};
    NsfNote n = m.Calendar(me, invitees, 6 + i * 3, i == 2 ? "Board room" : "Room 101");
    n.items.push_back(RichTextItem("Body", ProseBody(r, 1, false)));
    std::vector<std::string> views = {"($Calendar)", "($All)"};
    if (!invitees.empty()) views.push_back("($Meetings)");
    if (i == 0) views.push_back("($Alarms)");
    const char* subjects[] = {"Project kickoff", "Dentist", "Board meeting"};
    m.Add(std::move(n), subjects[i], views);
  }
  for (int i = 0; i < 2; ++i) {
    NsfNote n = m.Task(me, 4 + i * 5);
    n.items.push_back(RichTextItem("Body", ProseBody(r, 1, false)));
    m.Add(std::move(n), i ? "Book travel" : "Prepare budget slides", {"($ToDo)", "($All)"});
  }
  for (int i = 0; i < 2; ++i) {
    NsfNote n = m.Journal(
        me, 10 + i, i ? std::vector<std::string>{"Personal"} : std::vector<std::string>{"Work", "Travel"});
    n.items.push_back(RichTextItem("Body", ProseBody(r, 2, false)));
    m.Add(std::move(n), i ? "Weekend ideas" : "Conference day one", {"($Journal)", "By Diary Date"});
  }
  // Contacts get an empty subject, so they have no Subject item.
  for (int i = 0; i < 3; ++i) m.Add(m.Contact(P(3 + i), me, false), "", {"My Contacts"});
  {
    NsfNote n = m.Mail(P(6), {me}, 20, true);
    n.items.push_back(RichTextItem("Body", ProseBody(r, 2, true)));
    n.attachments.push_back({"plan.txt", "Phase 1: design\nPhase 2: build\n"});
    m.Add(std::move(n), "Project plan", {"Projects", "($All)"});
    NsfNote o = m.Mail(P(7), {me}, 21, true);
    o.items.push_back(RichTextItem("Body", ProseBody(r, 2, false)));
    m.Add(std::move(o), "Project archive 2009", {"Projects\\2009", "($All)"});
  }
  for (const MimeMail& mail : SampleMimeMails(r)) m.AddMime(mail, {"($Inbox)", "($All)"});
}

// Generate calls this after AddSample, so the edge documents follow the sample ones and continue
// the same random sequence.
void AddEdge(Mailbox& m) {
  Rng& r = m.rng();
  const Person& me = P(0);
  // Subjects with each character that file names cannot hold, and all of them at once.
  const char* nine[] = {"Quote \" in subject",   "Star * in subject",       "Slash / in subject",
                        "Colon : in subject",    "Less < in subject",       "Greater > in subject",
                        "Question ? in subject", "Backslash \\ in subject", "Pipe | in subject",
                        "All \"*/:<>?\\| nine"};
  for (const char* s : nine) {
    NsfNote n = m.Mail(P(1), {me}, 30, true);
    n.items.push_back(RichTextItem("Body", ProseBody(r, 1, false)));
    m.Add(std::move(n), s, {"($Inbox)", "($All)", "All Documents"});
  }
  // Empty subjects of every kind.
  {
    NsfNote n = m.Mail(P(2), {me}, 31, true);
    n.items.push_back(RichTextItem("Body", ProseBody(r, 1, false)));
    m.Add(std::move(n), "", {"($Inbox)", "($All)"});
    NsfNote c = m.Calendar(me, {}, 32, "Room 7");
    m.Add(std::move(c), "", {"($Calendar)", "($All)"});
    NsfNote t = m.Task(me, 33);
    m.Add(std::move(t), "", {"($ToDo)", "($All)"});
    NsfNote j = m.Journal(me, 34, {});
    m.Add(std::move(j), "", {"($Journal)", "By Diary Date"});
  }
  // A contact with neither subject nor FullNameInput, and one whose primaryAddress is set.
  {
    NsfNote c = m.Contact(P(8), me, false);
    // Removes the only name field a converter might use as a title, leaving this contact with no
    // Subject and no FullNameInput.
    std::erase_if(c.items, [](const NsfItem& i) { return i.name == "FullNameInput"; });
    m.Add(std::move(c), "", {"My Contacts"});
    m.Add(m.Contact(P(9), me, true), "", {"My Contacts"});
  }
  // Recipients of "." and the Inet/Enter fall-backs.
  {
    NsfNote n = m.Mail(P(3), {}, 35, true);
    // The substring match also removes any item whose name merely contains "SendTo", not only
    // SendTo itself.
    std::erase_if(n.items, [](const NsfItem& i) { return i.name.find("SendTo") != std::string::npos; });
    n.items.push_back(TextItem("SendTo", {"."}));
    n.items.push_back(TextItem("EnterCopyTo", {"."}));
    n.items.push_back(TextItem("Body", {"Recipients are only dots."}));
    m.Add(std::move(n), "Dot recipients", {"($Inbox)", "($All)"});
    NsfNote k = m.Mail(P(4), {}, 35, true);
    std::erase_if(k.items, [](const NsfItem& i) { return i.name.find("SendTo") != std::string::npos; });
    // SendTo holds one empty string, so only InetSendTo and the blind copies name recipients.
    k.items.push_back(TextItem("SendTo", {""}));
    k.items.push_back(TextItem("InetSendTo", {"ann.lee@acme.example"}));
    AddRecipients(k, "BlindCopyTo", {P(5), P(6), P(7)});
    k.items.push_back(TextItem("Body", {"Only Internet recipients and blind copies."}));
    m.Add(std::move(k), "Internet recipients only", {"($Inbox)", "($All)"});
  }
  // Bodies above 61,440 bytes: rich text and plain text.
  {
    NsfNote n = m.Mail(P(5), {me}, 36, true);
    n.items.push_back(RichTextItem("Body", LargeBody(r, 130000)));
    m.Add(std::move(n), "Very long rich text", {"($Inbox)", "($All)"});
    NsfNote t = m.Mail(P(5), {me}, 36, true);
    std::string text;
    while (text.size() < 70000) text += Sentence(r, 12) + "\r\n";
    t.items.push_back(TextItem("Body", {text}));
    m.Add(std::move(t), "Very long plain text", {"($Inbox)", "($All)"});
  }
  // Text beyond Latin-1 in subject, body and folder names.
  {
    NsfNote n = m.Mail(P(10), {me}, 37, true);
    n.items.push_back(
        RichTextItem("Body", RichText(Par("Ελληνικά, Русский, 日本語のテキスト, emoji 😀, café") +
                                      Par(Run("中文 粗体", "style=\"bold\" color=\"red\"")))));
    m.Add(std::move(n), "Grüße – Привет – 日本語 😀", {"($Inbox)", "($All)", "Проекты"});
  }
  // Attachments: two of the same name, one without extension, one with illegal characters.
  {
    NsfNote n = m.Mail(P(11), {me}, 38, true);
    n.items.push_back(RichTextItem(
        "Body",
        RichText(Par("Files attached: <attachmentref name=\"report.pdf\" displayname=\"report.pdf\"/>"))));
    n.attachments.push_back({"report.pdf", AttachmentBytes(r, 1200, "%PDF-1.4\n")});
    n.attachments.push_back({"report.pdf", AttachmentBytes(r, 900, "%PDF-1.4\n")});
    n.attachments.push_back({"README", "Read me first.\n"});
    n.attachments.push_back({"a:b?.txt", "odd name\n"});
    // "Archive: 2010?" is an edge view, so this mail is listed there only in the edge database.
    m.Add(std::move(n), "Attachments of every sort", {"($Inbox)", "($All)", "Archive: 2010?"});
  }
  // Comment-only task and journal entry, and a task with a plain-text Comment.
  {
    NsfNote t = m.Task(me, 39);
    t.items.push_back(RichTextItem("Comment", ProseBody(r, 2, false)));
    m.Add(std::move(t), "Task with comment only", {"($ToDo)", "($All)"});
    NsfNote j = m.Journal(me, 40, {"Work", "Ideas", "Later"});
    j.items.push_back(RichTextItem("Comment", ProseBody(r, 2, true)));
    m.Add(std::move(j), "Journal with comment only", {"($Journal)", "By Diary Date"});
    NsfNote p = m.Task(me, 41);
    p.items.push_back(TextItem("Comment", {"Plain comment", "second value"}));
    m.Add(std::move(p), "Task with plain comment", {"($ToDo)", "($All)"});
  }
  // A mail with a Location item (classified as a calendar entry) and a calendar entry at ".".
  {
    NsfNote n = m.Mail(P(1), {me}, 42, true);
    // The Location item alone makes KindOf report "calendar", although the note is a Memo.
    n.items.push_back(TextItem("Location", {"Lobby"}));
    n.items.push_back(TextItem("Body", {"Meet me in the lobby."}));
    m.Add(std::move(n), "Mail with a location", {"($Inbox)", "($All)"});
    NsfNote c = m.Calendar(me, {P(2)}, 43, ".");
    m.Add(std::move(c), "Location is a dot", {"($Calendar)", "($Meetings)", "($All)"});
  }
  // A mail without body, and one whose rich text is damaged.
  {
    NsfNote n = m.Mail(P(2), {me}, 44, true);
    m.Add(std::move(n), "No body at all", {"($Inbox)", "($All)", "mail by category"});
    NsfNote d = m.Mail(P(2), {me}, 44, true);
    // The rich text is deliberately left unclosed. Generate refuses DXL output for the edge
    // profile because of it.
    d.items.push_back(RichTextItem("Body", "<richtext><par>unclosed"));
    m.Add(std::move(d), "Damaged rich text", {"($Inbox)", "($All)"});
  }
  // Rich constructs of real mail, one e-mail each: an item of the construct replaces the mail's
  // own item of that name where it stands, other items follow.
  for (EdgeMail& e : EdgeRichMails()) {
    // Edge items replace same-named items in place, keeping their position. For example, a From
    // item would overwrite Mail's From, while Body, which Mail never adds, is appended at the end.
    NsfNote n = m.Mail(P(3), {me}, 45, true);
    for (NsfItem& item : e.items) {
      auto same =
          std::find_if(n.items.begin(), n.items.end(), [&](const NsfItem& i) { return i.name == item.name; });
      if (same != n.items.end())
        *same = std::move(item);
      else
        n.items.push_back(std::move(item));
    }
    // The edge mail's attachments replace the note's list outright rather than being added to it.
    n.attachments = std::move(e.attachments);
    m.Add(std::move(n), e.subject, {"($Inbox)", "($All)"});
  }
  for (const MimeMail& mail : EdgeMimeMails(r)) m.AddMime(mail, {"($Inbox)", "($All)"});
}

// Only mail, one kind of body: for comparing the cost of MIME and rich-text bodies.
void AddBenchMail(Mailbox& m, int count, bool mime) {
  Rng& r = m.rng();
  for (int i = 0; i < count; ++i) {
    if (mime) {
      // The even indexes get the variant chosen by the second argument, giving the half-and-half
      // split of the two bench modes.
      m.AddMime(BenchMimeMail(r, i, i % 2 == 0), {"($Inbox)", "($All)"});
      continue;
    }
    NsfNote n = m.Mail(P(1 + r.Below(11)), {P(r.Below(12))}, r.Below(365), true);
    n.items.push_back(RichTextItem("Body", ProseBody(r, 2 + r.Below(4), i % 2 == 0)));
    m.Add(std::move(n), Sentence(r, 3 + r.Below(4)), {"($Inbox)", "($All)"});
  }
}

void AddBench(Mailbox& m, int count) {
  Rng& r = m.rng();
  const Person& me = P(0);
  for (int i = 0; i < count; ++i) {
    // pick, day and subject are drawn for every item before branching, so each item consumes at
    // least these draws. Pick below 60 gives mail, 60 to 74 calendar, 75 to 84 task, 85 to 89
    // journal, and otherwise a contact.
    const int pick = r.Below(100);
    const int day = r.Below(365);
    const std::string subject = Sentence(r, 3 + r.Below(4));
    if (pick < 60) {
      const bool sent = pick >= 40 && pick < 50;
      const bool draft = pick >= 50 && pick < 55;
      // Only received mail is a candidate. Index 3, 8, 13 and so on becomes MIME when its pick
      // chose received mail, and indexes 3, 13, 23 and so on get the second-argument variant.
      if (!sent && !draft && i % 5 == 3) {  // Internet mail as it arrives
        m.AddMime(BenchMimeMail(r, i, i % 10 == 3), {"($All)", "($Inbox)"});
        continue;
      }
      NsfNote n =
          m.Mail(sent || draft ? me : P(1 + r.Below(11)), {P(r.Below(12)), P(r.Below(12))}, day, !draft);
      n.items.push_back(
          RichTextItem("Body", i % 97 == 0 ? LargeBody(r, 64000) : ProseBody(r, 2 + r.Below(4), i % 5 == 0)));
      if (i % 10 == 0)
        n.attachments.push_back({"file" + std::to_string(i) + ".bin", AttachmentBytes(r, 4096)});
      std::vector<std::string> views = {"($All)"};
      // Received mail with pick 0 to 39, 55 or 56 is filed only in "Projects". Pick 57 to 59 goes
      // to "($Inbox)" and also "Projects\\2009". For example, pick 12 gives {"($All)",
      // "Projects"}.
      views.push_back(sent ? "($Sent)" : draft ? "($Drafts)" : pick < 57 ? "Projects" : "($Inbox)");
      if (pick >= 57) views.push_back("Projects\\2009");
      m.Add(std::move(n), subject, views);
    } else if (pick < 75) {
      NsfNote n = m.Calendar(me, {P(r.Below(12))}, day, "Room " + std::to_string(100 + r.Below(20)));
      n.items.push_back(RichTextItem("Body", ProseBody(r, 1, false)));
      m.Add(std::move(n), subject, {"($Calendar)", "($Meetings)", "($All)"});
    } else if (pick < 85) {
      NsfNote n = m.Task(me, day);
      n.items.push_back(RichTextItem("Body", ProseBody(r, 1, false)));
      m.Add(std::move(n), subject, {"($ToDo)", "($All)"});
    } else if (pick < 90) {
      NsfNote n = m.Journal(me, day, {"Work"});
      n.items.push_back(RichTextItem("Body", ProseBody(r, 2, false)));
      m.Add(std::move(n), subject, {"($Journal)", "By Diary Date"});
    } else {
      m.Add(m.Contact(P(r.Below(12)), me, r.Below(2) == 0), "", {"My Contacts"});
    }
  }
}

}  // namespace

// The edge profile is the sample content followed by the edge cases. The bench profile also needs
// a known mail mode. The DXL path writes no summary.
bool Generate(const Options& options, const std::string& path, std::vector<SummaryView>* summary,
              std::string* error) {
  Mailbox m(options.seed);
  if (options.profile == "sample") {
    AddSample(m);
  } else if (options.profile == "edge") {
    AddSample(m);
    AddEdge(m);
  } else if (options.profile == "bench") {
    if (options.mail == "mixed")
      AddBench(m, options.items);
    else if (options.mail == "mime" || options.mail == "richtext")
      AddBenchMail(m, options.items, options.mail == "mime");
    else {
      *error = "unknown mail \"" + options.mail + "\" (mixed, mime or richtext)";
      return false;
    }
  } else {
    *error = "unknown profile \"" + options.profile + "\" (sample, edge or bench)";
    return false;
  }
  if (options.dxl) {
    // The edge profile holds rich text that is not well-formed, which no export can hold.
    if (options.profile == "edge") {
      *error = "DXL exports are written for the sample and bench profiles";
      return false;
    }
    return m.WriteDxl(path, error);
  }
  // The edge views are added only for the edge profile.
  return m.Write(path, options.profile == "edge", summary, error);
}

std::string SummaryToJson(const std::vector<SummaryView>& summary) {
  using json = nlohmann::ordered_json;
  json views = json::array();
  for (const SummaryView& view : summary) {
    json entries = json::array();
    for (const SummaryEntry& e : view.entries)
      entries.push_back(
          {{"kind", e.kind}, {"noteid", e.noteId}, {"subject", e.subject}, {"attachments", e.attachments}});
    views.push_back({{"name", view.name},
                     {"folder", view.isFolder},
                     {"count", view.entries.size()},
                     {"entries", entries}});
  }
  // ordered_json keeps the keys in insertion order. The replace handler substitutes invalid UTF-8
  // in subjects instead of throwing. -1 gives compact output, and a final newline ends the file.
  return json{{"views", views}}.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace ostrel::nsfgen
