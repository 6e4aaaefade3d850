/*
 * Checks the line protocol between a worker and its parent. Each Encode function turns a task, the
 * settings, an item's outcome, a skip or a run event into one line of JSON, and the matching
 * Decode or ...Of function reads it back, or returns an empty optional for a line of another
 * shape. Most tests encode, decode and compare field by field. Others edit an encoded line by
 * plain string replacement to show that a missing field, an extra field, a wrong tag or a value of
 * the wrong type is refused. Events decode generically first and are then read only as their own
 * kind.
 */
#include "conversion/worker_protocol.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(WorkerProtocol, EveryLineIsOneJsonObjectWhateverItsTexts) {
  // The texts hold a tab, CR LF, a literal backslash-t pair and characters outside the Basic
  // Multilingual Plane, and the one folder is named by two tabs. A raw newline let through by the
  // encoder would split one message into two lines.
  WorkerTask task{u"tab\there", u"line\nfeed\r\n", u"back\\slash\\t", u"Проекты – 日本語 😀", {{u"\t\t"}}};
  WorkerSettings settings;
  // The open password carries a newline, a quote and a brace, so escaping is checked on the
  // settings line as well as the task line.
  settings.run.pdf.open_password = u"open\nsesame\"{";
  for (const std::string& line :
       {EncodeTask(task), EncodeSettings(settings), EncodeEnd(SourceState::Failed, u"a\nb"),
        EncodeFolderStart({u"/a.nsf", u"In\nbox\\", 1, 2})}) {
    // A line is one message only if it holds no newline at all. Passing false for allow_exceptions
    // makes a bad line parse to a discarded value, which is not an object, so the check fails
    // instead of throwing.
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << line;
  }
  // Only the four text fields are compared here; the folder named by tabs is checked above for the
  // shape of the line, not for its value.
  const std::optional<WorkerTask> back = DecodeTask(EncodeTask(task));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->source_path, task.source_path);
  EXPECT_EQ(back->server_name, task.server_name);
  EXPECT_EQ(back->destination_root, task.destination_root);
  EXPECT_EQ(back->output_folder_name, task.output_folder_name);
}

TEST(WorkerProtocol, SettingsAndTasksRoundTrip) {
  // Each saving mode makes one pass, and the other choices change with the mode, so a decoder that
  // swapped two fields of the same type fails on at least one pass.
  for (SavingMode mode : {SavingMode::Text, SavingMode::RtfLow, SavingMode::RtfBest}) {
    WorkerSettings s;
    s.run.saving_mode = mode;
    // True only for RtfLow, false for the other two modes.
    s.run.show_all_views = mode == SavingMode::RtfLow;
    s.run.pdf.encrypt = true;
    s.run.pdf.open_password = u"open\tsesame\\n\n";
    s.run.pdf.permission_password = u"Ünïcode 🔑";
    s.run.pdf.allow_copy = false;
    s.run.pdf.allow_annotate = false;
    s.run.pdf.paper_size = u"A4";
    // Each engine, method and embedding choice travels on its own.
    s.run.pdf.encryption_method =
        mode == SavingMode::RtfLow ? EncryptionMethod::Aes256 : EncryptionMethod::Rc4;
    s.run.pdf.embed_attachments = mode == SavingMode::RtfBest;
    s.run.pdf.engine = mode == SavingMode::Text ? PdfEngine::Direct : PdfEngine::Chain;
    // A path with a space in it must come back byte for byte.
    s.journal_path = "/home/ann/run report.jsonl.journal";
    const std::optional<WorkerSettings> back = DecodeSettings(EncodeSettings(s));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->run.saving_mode, mode);
    EXPECT_EQ(back->run.show_all_views, s.run.show_all_views);
    EXPECT_EQ(back->run.pdf.open_password, s.run.pdf.open_password);
    EXPECT_EQ(back->run.pdf.permission_password, s.run.pdf.permission_password);
    // allow_print and allow_modify are left at their defaults, and the test expects both to come
    // back true.
    EXPECT_TRUE(back->run.pdf.encrypt && back->run.pdf.allow_print && back->run.pdf.allow_modify);
    EXPECT_FALSE(back->run.pdf.allow_copy || back->run.pdf.allow_annotate);
    EXPECT_EQ(back->run.pdf.paper_size, u"A4");
    EXPECT_EQ(back->run.pdf.encryption_method, s.run.pdf.encryption_method);
    EXPECT_EQ(back->run.pdf.embed_attachments, s.run.pdf.embed_attachments);
    EXPECT_EQ(back->run.pdf.engine, s.run.pdf.engine);
    EXPECT_EQ(back->journal_path, s.journal_path);
  }
  // The note IDs end with 0xFFFFFFFF, the top of the unsigned 32-bit range, which has to travel
  // unchanged.
  SourceFolder unfiled{u"Unfiled\\"};
  unfiled.unfiled = true;
  unfiled.notes = {0x8FA, 0x8FE, 0xFFFFFFFF};
  unfiled.entries = {1, 3};
  // The second member is the folder's index; -1 is used below and must round-trip, while -2 is
  // refused further on.
  SourceFolder part{u"($Inbox)\\", 3};
  // An end of -1 is the same value the default entries encode with.
  part.entries = {240, -1};
  const WorkerTask task{u"/mail/jdoe.nsf",
                        u"CN=Srv/O=Acme",
                        u"/out",
                        u"JDOE",
                        {part, {u"Projects\\2009\\", -1}, {u"Archive: 2010?\\", 0}, unfiled}};
  const std::optional<WorkerTask> back = DecodeTask(EncodeTask(task));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->source_path, task.source_path);
  EXPECT_EQ(back->server_name, task.server_name);
  EXPECT_EQ(back->destination_root, task.destination_root);
  EXPECT_EQ(back->output_folder_name, task.output_folder_name);
  // Compared with ==, so the order of folders, the unfiled flag, the notes and the entries must
  // all survive.
  EXPECT_EQ(back->folders, task.folders);
}

TEST(WorkerProtocol, LinesOfAnotherShapeAreRefused) {
  // The line made from default settings is the reference that every bad case below edits.
  const std::string good = EncodeSettings({});
  EXPECT_TRUE(DecodeSettings(good).has_value());
  // Returns the line with the first occurrence of from replaced by to, or a "not found: " text
  // naming the pattern, which then shows in the failure message.
  auto with = [](std::string line, const std::string& from, const std::string& to) {
    const std::size_t at = line.find(from);
    return at == std::string::npos ? std::string("not found: ") + from : line.replace(at, from.size(), to);
  };
  // Refused: empty text, non-JSON, an empty object, an array, a task tag, unknown mode and engine
  // words, a number or a string where a bool belongs, journal_path missing, and an extra top-level
  // field.
  for (const std::string& bad :
       {std::string(), std::string("hello"), std::string("{}"), std::string("[1]"),
        with(good, "\"settings\"", "\"task\""), with(good, "\"mode\":\"text\"", "\"mode\":\"fast\""),
        with(good, "\"engine\":\"chain\"", "\"engine\":\"ink\""),
        with(good, "\"show_views\":false", "\"show_views\":2"),
        with(good, "\"encrypt\":false", "\"encrypt\":\"no\""), with(good, "\"journal_path\":\"\",", ""),
        with(good, "}}", "},\"extra\":1}")})
    EXPECT_FALSE(DecodeSettings(bad).has_value()) << bad;
  // The reference task has one folder, Inbox at index 2. Its encoding holds unfiled false, an
  // empty notes list and entries with first 0 and end -1, which the patterns below edit.
  const std::string task = EncodeTask({u"/a.nsf", u"", u"/out", u"A", {{u"Inbox\\", 2}}});
  EXPECT_TRUE(DecodeTask(task).has_value());
  // A task with no folders still decodes.
  EXPECT_TRUE(DecodeTask(EncodeTask({u"/a.nsf", u"", u"/out", u"A", {}})).has_value());  // nothing to save
  // A settings line is never read as a task.
  EXPECT_FALSE(DecodeTask(good).has_value());
  for (const std::string& bad :
       {with(task, "\"index\":2", "\"index\":\"x\""), with(task, "\"index\":2", "\"index\":-2"),
        with(task, "\"unfiled\":false", "\"unfiled\":7"), with(task, "\"notes\":[]", "\"notes\":[\"12 x\"]"),
        with(task, ",\"output_folder_name\":\"A\"", ""),
        with(task, "\"entries\":{\"end\":-1,\"first\":0}", "\"entries\":{\"end\":-1,\"first\":-3}"),
        with(task, "\"entries\":{\"end\":-1,\"first\":0}", "\"entries\":{\"end\":2,\"first\":5}"),
        with(task, ",\"entries\":{\"end\":-1,\"first\":0}", "")})
    EXPECT_FALSE(DecodeTask(bad).has_value()) << bad;
}

TEST(WorkerProtocol, ItemOutcomesRoundTrip) {
  ItemRecord failed;
  failed.kind = ItemKind::Task;
  failed.name = "(entry 3)";
  failed.output_folder = "/out\\JDOE\\To Do\\";
  // A non-empty reason makes End mark the record Failed.
  failed.End("the document cannot be opened: The entry of the view or folder is damaged");
  ItemRecord damaged;
  damaged.name = "Budget\tQ1 – Grüße";
  damaged.damage = {"converted with a damaged body",
                    "damaged attachment \"a\nb.bin\": 3 of 10 bytes written"};
  damaged.damaged_attachments = {"a\nb.bin"};
  // With an empty reason but damage texts present, End gives NotWhole, as the checks below
  // confirm.
  damaged.End({});
  ItemRecord whole;
  whole.kind = ItemKind::Contact;
  whole.End({});
  EXPECT_EQ(failed.status, ItemStatus::Failed);
  EXPECT_EQ(damaged.status, ItemStatus::NotWhole);
  EXPECT_EQ(whole.status, ItemStatus::Converted);
  // Each record goes out as one line, through the generic event decoder and then OutcomeOf, and
  // must equal the original in every field.
  for (const ItemRecord& o : {failed, damaged, whole}) {
    const std::string line = EncodeOutcome(o);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const std::optional<WorkerEvent> event = DecodeEvent(line);
    ASSERT_TRUE(event.has_value()) << line;
    const std::optional<ItemRecord> back = OutcomeOf(*event);
    ASSERT_TRUE(back.has_value()) << line;
    EXPECT_EQ(*back, o) << line;
  }
  // Lines of another shape: a field missing, damage texts that are not texts, a status of no
  // word, another tag.
  std::string no_damage = EncodeOutcome(whole);
  // 8 is the length of "\"damage\"", so the required field is renamed away.
  no_damage.replace(no_damage.find("\"damage\""), 8, "\"damages\"");
  std::string damage_number = EncodeOutcome(whole);
  // 11 is the length of "\"damage\":[]"; the list then holds a number, not a text.
  damage_number.replace(damage_number.find("\"damage\":[]"), 11, "\"damage\":[2]");
  std::string other_status = EncodeOutcome(whole);
  other_status.replace(other_status.find("\"converted\""), 11, "\"finished\"");
  std::string folder_end = EncodeOutcome(whole);
  // The tag becomes another event's, so the line may decode, but it is not an outcome.
  folder_end.replace(folder_end.find("\"item\""), 6, "\"folder-end\"");
  for (const std::string& bad :
       {no_damage, damage_number, other_status, folder_end, std::string("{\"event\":\"item\"}")}) {
    const std::optional<WorkerEvent> event = DecodeEvent(bad);
    // It is enough that either DecodeEvent or OutcomeOf refuses the line.
    EXPECT_FALSE(event && OutcomeOf(*event)) << bad;
  }
  EXPECT_FALSE(DecodeEvent("item\tnot json").has_value());
}

TEST(WorkerProtocol, AnItemsWholeOutcomeSurvivesTheLine) {
  ItemRecord o;
  o.kind = ItemKind::Contact;
  o.name = "Ünïcode\tname";
  o.output_folder = "/out\\JDOE\\My Contacts\\";
  // The fourth member is the entry and the fifth the note ID, which is checked below as 2314.
  o.key = {"/mail/jdoe.nsf",
           "Mail01",
           "My Contacts",
           4,
           2314,
           "85257D5A0053B0E2",
           "4F535452454C00000000000000000004"};
  o.subject = "line\nbreak";
  o.sender = "Bo Yu";
  o.date = "03/02/2009";
  o.default_name = true;
  o.pdf = "/out/JDOE/My Contacts/ContectName0.pdf";
  o.attachment_folder = "/out/JDOE/My Contacts/ContectName0Attachments";
  o.attachments = {{"Photo 😀.jpg", "/out/JDOE/My Contacts/ContectName0Attachments/Photo 😀.jpg"}};
  o.End({});
  const std::string line = EncodeOutcome(o);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const std::optional<WorkerEvent> event = DecodeEvent(line);
  ASSERT_TRUE(event.has_value());
  const std::optional<ItemRecord> back = OutcomeOf(*event);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, o);
  EXPECT_EQ(back->key.note_id, 2314u);
  EXPECT_EQ(back->status, ItemStatus::Converted);
  // Never set above, so it must stay false after the trip.
  EXPECT_FALSE(back->already_converted);
  // A kind travels as its word, never as the number the item loop dispatches on.
  EXPECT_NE(line.find("\"kind\":\"contact\""), std::string::npos) << line;
  // Built directly from kEventItem and a JSON object, bypassing EncodeOutcome.
  EXPECT_FALSE(OutcomeOf({kEventItem, {{"outcome", {{"kind", 2}}}}}).has_value());
}

TEST(WorkerProtocol, SkipLinesCarryTheItemAndItsDefaultName) {
  const ItemKey key{"/mail/jdoe.nsf",
                    "",
                    "Projects\\2009",
                    7,
                    2330,
                    "85257D5A0053B0E2",
                    "4F535452454C00000000000000000007"};
  // EncodeSkip takes the key and a pair of kind and default-name flag; DecodeSkip returns the key
  // with that same pair.
  const auto back = DecodeSkip(EncodeSkip(key, {ItemKind::Task, true}));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->first, key);
  EXPECT_EQ(back->second.kind, ItemKind::Task);
  EXPECT_TRUE(back->second.default_name);
  std::string seven = EncodeSkip(key, {ItemKind::Task, true});
  // 9 is the length of "\"entry\":7"; the entry becomes a string.
  seven.replace(seven.find("\"entry\":7"), 9, "\"entry\":\"seven\"");
  EXPECT_FALSE(DecodeSkip(seven).has_value());
  // A task line, even for an empty task, is not a skip line.
  EXPECT_FALSE(DecodeSkip(EncodeTask({})).has_value());
}

// The run's events a worker tells its parent come back with their data.
TEST(WorkerProtocol, EventsRoundTrip) {
  // A line that fails to decode records a failure but still yields an empty WorkerEvent, so the
  // reader called on it has something to refuse.
  const auto decode = [](const std::string& line) {
    const std::optional<WorkerEvent> event = DecodeEvent(line);
    EXPECT_TRUE(event.has_value()) << line;
    return event.value_or(WorkerEvent{});
  };
  const std::optional<FolderStart> start =
      FolderStartOf(decode(EncodeFolderStart({u"/m/a.nsf", u"Évents\\", 2, 5, false})));
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->source, u"/m/a.nsf");
  EXPECT_EQ(start->folder, u"Évents\\");
  EXPECT_EQ(start->number, 2);
  EXPECT_EQ(start->count, 5);
  EXPECT_FALSE(start->converted);
  const std::optional<FolderEnd> end =
      FolderEndOf(decode(EncodeFolderEnd({u"/m/a.nsf", u"Inbox\\", "", {"a view is damaged", "a name"}})));
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->not_saved, "");
  EXPECT_EQ(end->incomplete, (std::vector<std::string>{"a view is damaged", "a name"}));
  const auto items = ItemsProgressOf(decode(EncodeItemsProgress(u"Saving Item 2 of 3 ...", 66)));
  ASSERT_TRUE(items.has_value());
  EXPECT_EQ(items->first, u"Saving Item 2 of 3 ...");
  EXPECT_EQ(items->second, 66);
  EXPECT_EQ(TooLongOf(decode(EncodeTooLong(u"Projects\\"))).value_or(u""), u"Projects\\");
  const auto ended = EndOf(decode(EncodeEnd(SourceState::Failed, u"cannot open")));
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(ended->first, SourceState::Failed);
  EXPECT_EQ(ended->second, u"cannot open");
  // An event is read only as what it is.
  const WorkerEvent too_long = decode(EncodeTooLong(u"X"));
  // Every reader except TooLongOf must refuse this event.
  EXPECT_FALSE(FolderStartOf(too_long) || FolderEndOf(too_long) || OutcomeOf(too_long) || EndOf(too_long) ||
               ItemsProgressOf(too_long));
  // An object without an event tag is not an event.
  EXPECT_FALSE(DecodeEvent("{\"folder\":\"x\"}").has_value());
}

}  // namespace
}  // namespace ostrel
