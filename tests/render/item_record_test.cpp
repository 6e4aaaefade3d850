// The record of an item: how its status is set when the item ends, and its JSON form.
#include "render/item_record.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using json = nlohmann::json;

TEST(ItemRecord, TheStatusComesFromWhyThereIsNoPdfAndTheDamage) {
  const struct {
    const char* why_no_pdf;
    std::vector<std::string> damage;
    ItemStatus status;
  } cases[] = {
      {"", {}, ItemStatus::Converted},
      {"", {"converted with a damaged body"}, ItemStatus::NotWhole},
      {"the print helper produced no PDF", {}, ItemStatus::Failed},
      {"the print helper produced no PDF", {"converted with a damaged body"}, ItemStatus::Failed},
  };
  for (const auto& c : cases) {
    ItemRecord r;
    EXPECT_EQ(r.status, ItemStatus::NotReached);  // until the item ends
    r.damage = c.damage;
    r.End(c.why_no_pdf);
    EXPECT_EQ(r.status, c.status) << c.why_no_pdf;
    EXPECT_EQ(r.reason, c.why_no_pdf);
    EXPECT_EQ(CountsAsConverted(r.status), c.status != ItemStatus::Failed);
  }
}

TEST(ItemRecord, KindAndStatusAreTheirWords) {
  ItemRecord r;
  EXPECT_EQ(json(r)["kind"], "");
  EXPECT_EQ(json(r)["status"], "not reached");
  const std::pair<ItemKind, const char*> kinds[] = {{ItemKind::Email, "email"},
                                                    {ItemKind::Calendar, "calendar"},
                                                    {ItemKind::Task, "task"},
                                                    {ItemKind::Journal, "journal"},
                                                    {ItemKind::Contact, "contact"}};
  for (const auto& [kind, word] : kinds) {
    r.kind = kind;
    EXPECT_EQ(json(r)["kind"], word);
    EXPECT_EQ(json(r).get<ItemRecord>().kind, kind) << word;
  }
  const std::pair<ItemStatus, const char*> statuses[] = {{ItemStatus::Converted, "converted"},
                                                         {ItemStatus::NotWhole, "converted, not whole"},
                                                         {ItemStatus::Failed, "failed"},
                                                         {ItemStatus::NotReached, "not reached"}};
  for (const auto& [status, word] : statuses) {
    r.status = status;
    EXPECT_EQ(json(r)["status"], word);
    EXPECT_EQ(json(r).get<ItemRecord>().status, status) << word;
  }
}

// A kind of no word reads as none; a status of a later version that begins with "converted" reads
// as a PDF made but not known whole; any other status is not a record's.
TEST(ItemRecord, WordsOfNoKindOrStatusRead) {
  json j = ItemRecord();
  j["kind"] = "memo";
  EXPECT_EQ(j.get<ItemRecord>().kind, std::nullopt);
  j["status"] = "converted, signed";
  EXPECT_EQ(j.get<ItemRecord>().status, ItemStatus::NotWhole);
  for (const char* status : {"finished", "", "Converted"}) {
    j["status"] = status;
    EXPECT_THROW(j.get<ItemRecord>(), json::exception) << status;
  }
}

}  // namespace
}  // namespace ostrel
