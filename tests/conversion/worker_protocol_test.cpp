#include "conversion/worker_protocol.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(WorkerProtocol, AnyTextSurvivesAsOneLine) {
  const std::vector<std::vector<std::string>> cases = {
      {"caption"},
      {"unsaved", "C:\\Out\\Inbox\\", "tab\there", "line\nfeed\r\n", "back\\slash\\t", ""},
      {"item", "Проекты – 日本語 😀", "\\", "\t\t"},
      {"", "", ""},
  };
  for (const auto& fields : cases) {
    const std::string line = EncodeFields(fields);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(DecodeFields(line), fields) << line;
  }
}

TEST(WorkerProtocol, SettingsAndTasksRoundTrip) {
  for (SavingMode mode : {SavingMode::Text, SavingMode::RtfLow, SavingMode::RtfBest}) {
    WorkerSettings s;
    s.saving_mode = mode;
    s.show_all_views = mode == SavingMode::RtfLow;
    s.pdf.encrypt = true;
    s.pdf.open_password = u"open\tsesame\\n\n";
    s.pdf.permission_password = u"Ünïcode 🔑";
    s.pdf.allow_copy = false;
    s.pdf.allow_annotate = false;
    s.pdf.paper_size = u"A4";
    // Each engine, method and embedding choice travels on its own.
    s.pdf.encryption_method = mode == SavingMode::RtfLow ? EncryptionMethod::Aes256 : EncryptionMethod::Rc4;
    s.pdf.embed_attachments = mode == SavingMode::RtfBest;
    s.pdf.engine = mode == SavingMode::Text ? PdfEngine::Direct : PdfEngine::Chain;
    s.journal_path = "/home/ann/run report.jsonl.journal";
    const std::optional<WorkerSettings> back = DecodeSettings(EncodeSettings(s));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->saving_mode, mode);
    EXPECT_EQ(back->show_all_views, s.show_all_views);
    EXPECT_EQ(back->pdf.open_password, s.pdf.open_password);
    EXPECT_EQ(back->pdf.permission_password, s.pdf.permission_password);
    EXPECT_TRUE(back->pdf.encrypt && back->pdf.allow_print && back->pdf.allow_modify);
    EXPECT_FALSE(back->pdf.allow_copy || back->pdf.allow_annotate);
    EXPECT_EQ(back->pdf.paper_size, u"A4");
    EXPECT_EQ(back->pdf.encryption_method, s.pdf.encryption_method);
    EXPECT_EQ(back->pdf.embed_attachments, s.pdf.embed_attachments);
    EXPECT_EQ(back->pdf.engine, s.pdf.engine);
    EXPECT_EQ(back->journal_path, s.journal_path);
  }
  SourceFolder unfiled{u"Unfiled\\"};
  unfiled.unfiled = true;
  unfiled.notes = {0x8FA, 0x8FE, 0xFFFFFFFF};
  const WorkerTask task{u"/mail/jdoe.nsf", u"CN=Srv/O=Acme", u"/out", u"JDOE",
                        {{u"($Inbox)\\", 3}, {u"Projects\\2009\\", -1}, {u"Archive: 2010?\\", 0}, unfiled}};
  const std::optional<WorkerTask> back = DecodeTask(EncodeTask(task));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->source_path, task.source_path);
  EXPECT_EQ(back->server_name, task.server_name);
  EXPECT_EQ(back->destination_root, task.destination_root);
  EXPECT_EQ(back->output_folder_name, task.output_folder_name);
  EXPECT_EQ(back->folders, task.folders);
}

TEST(WorkerProtocol, LinesOfAnotherShapeAreRefused) {
  const std::string good = EncodeSettings({});
  EXPECT_TRUE(DecodeSettings(good).has_value());
  for (const std::string& bad : {std::string(), std::string("hello"), "task\t" + good.substr(9),
                                 std::string("settings\t7\t0\t0\t\t\t1\t1\t1\t1\tA4\t0\t0\t0\t"),
                                 std::string("settings\t12\t2\t0\t\t\t1\t1\t1\t1\tA4\t0\t0\t0\t"),
                                 std::string("settings\t12\t0\t0\t\t\t1\t1\t1\t1\tA4\t0\t0\tdirect\t"),
                                 std::string("settings\t12\t0\t0\t\t\t1\t1\t1\t1\tA4\t0\t0\t0"), good + "\textra"})
    EXPECT_FALSE(DecodeSettings(bad).has_value()) << bad;
  EXPECT_FALSE(DecodeTask("task\t/a.nsf\t\t/out").has_value());
  EXPECT_FALSE(DecodeTask(good).has_value());
  EXPECT_TRUE(DecodeTask("task\t/a.nsf\t\t/out\tA").has_value());  // no folders: nothing to save
  EXPECT_TRUE(DecodeTask("task\t/a.nsf\t\t/out\tA\tInbox\\\\\t2\t0\t").has_value());
  for (const char* folder : {"Inbox\t2\t0", "Inbox\tx\t0\t", "Inbox\t-2\t0\t", "Inbox\t2\t7\t",
                             "U\t-1\t1\t12 x", "U\t-1\t1\t0", "U\t-1\t1\t4294967296"})
    EXPECT_FALSE(DecodeTask(std::string("task\t/a.nsf\t\t/out\tA\t") + folder).has_value()) << folder;
}

TEST(WorkerProtocol, ItemOutcomesRoundTrip) {
  ItemOutcome failed;
  failed.kind = ItemKind::Task;
  failed.name = u"(entry 3)";
  failed.output_folder = u"/out\\JDOE\\To Do\\";
  failed.reason = "the document cannot be opened: The entry of the view or folder is damaged";
  ItemOutcome damaged;
  damaged.name = u"Budget\tQ1 – Grüße";
  damaged.pdf_produced = true;
  damaged.damage = {"converted with a damaged body", "damaged attachment \"a\nb.bin\": 3 of 10 bytes written"};
  damaged.damaged_attachments = {u"a\nb.bin"};
  ItemOutcome whole;
  whole.kind = ItemKind::Contact;
  whole.pdf_produced = true;
  for (const ItemOutcome& o : {failed, damaged, whole}) {
    const std::string line = EncodeOutcome(o);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const std::optional<ItemOutcome> back = DecodeOutcome(DecodeFields(line));
    ASSERT_TRUE(back.has_value()) << line;
    EXPECT_EQ(back->kind, o.kind);
    EXPECT_EQ(back->name, o.name);
    EXPECT_EQ(back->output_folder, o.output_folder);
    EXPECT_EQ(back->pdf_produced, o.pdf_produced);
    EXPECT_EQ(back->reason, o.reason);
    EXPECT_EQ(back->damage, o.damage);
    EXPECT_EQ(back->damaged_attachments, o.damaged_attachments);
    EXPECT_EQ(back->Status(), o.Status());
  }
  EXPECT_EQ(failed.Status(), ItemStatus::Failed);
  EXPECT_EQ(damaged.Status(), ItemStatus::ConvertedWithDamage);
  EXPECT_EQ(whole.Status(), ItemStatus::Converted);
  // Lines of another shape: a field missing, damage texts that are not texts, another tag.
  std::string no_damage = EncodeOutcome(whole);
  no_damage.replace(no_damage.find("\"damage\""), 8, "\"damages\"");
  std::string damage_number = EncodeOutcome(whole);
  damage_number.replace(damage_number.find("\"damage\":[]"), 11, "\"damage\":[2]");
  std::string caption = EncodeOutcome(whole);
  caption.replace(0, 7, "caption");
  for (const std::string& bad : {no_damage, damage_number, caption, std::string("outcome\tnot json")})
    EXPECT_FALSE(DecodeOutcome(DecodeFields(bad)).has_value()) << bad;
}

TEST(WorkerProtocol, AnItemsWholeOutcomeSurvivesTheLine) {
  ItemOutcome o;
  o.kind = ItemKind::Contact;
  o.name = u"Ünïcode\tname";
  o.output_folder = u"/out\\JDOE\\My Contacts\\";
  o.pdf_produced = true;
  o.origin = {u"/mail/jdoe.nsf", u"Mail01", u"My Contacts\\", 4, 2314};
  o.subject = u"line\nbreak";
  o.sender = u"Bo Yu";
  o.date = u"03/02/2009";
  o.default_name = true;
  o.pdf_path = "/out/JDOE/My Contacts/ContectName0.pdf";
  o.attachment_folder = "/out/JDOE/My Contacts/ContectName0Attachments";
  o.attachments = {{u"Photo 😀.jpg", "/out/JDOE/My Contacts/ContectName0Attachments/Photo 😀.jpg"}};
  const std::string line = EncodeOutcome(o);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const std::optional<ItemOutcome> back = DecodeOutcome(DecodeFields(line));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->kind, o.kind);
  EXPECT_EQ(back->name, o.name);
  EXPECT_EQ(back->output_folder, o.output_folder);
  EXPECT_TRUE(back->pdf_produced);
  EXPECT_EQ(back->origin.source, o.origin.source);
  EXPECT_EQ(back->origin.server, o.origin.server);
  EXPECT_EQ(back->origin.folder, o.origin.folder);
  EXPECT_EQ(back->origin.entry, 4);
  EXPECT_EQ(back->origin.note_id, 2314u);
  EXPECT_EQ(back->subject, o.subject);
  EXPECT_TRUE(back->default_name);
  EXPECT_FALSE(back->already_converted);
  EXPECT_EQ(back->pdf_path, o.pdf_path);
  EXPECT_EQ(back->attachment_folder, o.attachment_folder);
  ASSERT_EQ(back->attachments.size(), 1u);
  EXPECT_EQ(back->attachments[0].name, o.attachments[0].name);
  EXPECT_EQ(back->attachments[0].path, o.attachments[0].path);
  EXPECT_FALSE(DecodeOutcome({"outcome", "{\"kind\":2}"}).has_value());
}

TEST(WorkerProtocol, SkipLinesCarryTheItemAndItsDefaultName) {
  const ItemKey key{"/mail/jdoe.nsf", "", "Projects\\2009", 7, 2330};
  const auto back = DecodeSkip(EncodeSkip(key, {ItemKind::Task, true}));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->first, key);
  EXPECT_EQ(back->second.kind, ItemKind::Task);
  EXPECT_TRUE(back->second.default_name);
  EXPECT_FALSE(DecodeSkip("skip\t/a.nsf\t\tInbox\tseven\t1\t2\t0").has_value());
  EXPECT_FALSE(DecodeSkip(EncodeTask({})).has_value());
}

}  // namespace
}  // namespace ostrel
