/*
 * Checks that ProtectionOf derives the same PdfProtection from PdfSettings directly as from the
 * job settings file that JobSettingsLines writes and ParseJobSettings reads back. Each case fixes
 * the expected user and owner passwords and permission number, or expects no protection at all.
 */
#include "pdf/finish/pdf_protection.h"

#include <gtest/gtest.h>

#include "pdf/jobfile/job_settings.h"
#include "platform/os/text.h"

namespace ostrel {
namespace {

// The same settings seen by both engines: directly, and read back from the job settings file
// the converter writes for the print chain.
TEST(PdfProtection, SettingsAndJobSettingsGiveTheSameProtection) {
  // From the cases: an open password alone becomes both passwords and the permission number stays
  // 65532 whatever the allow flags say; with no password, or with encrypt off, there is no
  // protection.
  struct Case {
    const char* name;
    bool encrypt;
    std::u16string open, permission;
    bool print, copy, modify, annotate;
    bool protected_;
    std::u16string user, owner;
    std::uint16_t permissions;
  } cases[] = {
      {"both passwords", true, u"open", u"perm", false, true, false, true, true, u"open", u"perm", 65528 - 8},
      {"permission password only", true, u"", u"perm", true, false, true, false, true, u"", u"perm",
       65532 - 16 - 32},
      {"open password only: permissions do not count", true, u"o p", u"", false, false, false, false, true,
       u"o p", u"o p", 65532},
      {"no password: no encryption", true, u"", u"", false, false, false, false, false, u"", u"", 0},
      {"encryption off", false, u"open", u"perm", true, true, true, true, false, u"", u"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PdfSettings s;
    s.encrypt = c.encrypt;
    s.open_password = c.open;
    s.permission_password = c.permission;
    s.allow_print = c.print;
    s.allow_copy = c.copy;
    s.allow_modify = c.modify;
    s.allow_annotate = c.annotate;
    s.encryption_method = EncryptionMethod::Aes256;
    JobSettings job;
    job.pdf = s;
    std::string file;
    // Each line is ended with "\n" and encoded with EncodeSingleByte, giving the bytes that the
    // parser reads.
    for (const auto& line : JobSettingsLines(job, "/tmp/TempPdfFile")) file += EncodeSingleByte(line + u"\n");
    // For the parsed settings the encryption method is passed in as an argument, and both results
    // must agree with the case.
    for (const auto& p : {ProtectionOf(s), ProtectionOf(ParseJobSettings(file), EncryptionMethod::Aes256)}) {
      ASSERT_EQ(p.has_value(), c.protected_);
      if (!p) continue;
      EXPECT_EQ(p->user_password, c.user);
      EXPECT_EQ(p->owner_password, c.owner);
      EXPECT_EQ(p->permissions, c.permissions);
      EXPECT_EQ(p->method, EncryptionMethod::Aes256);
    }
  }
}

// A non-ASCII open password must come back unchanged through the file's single-byte encoding.
TEST(PdfProtection, SingleBytePasswordsComeBackFromTheJobSettings) {
  PdfSettings s;
  s.encrypt = true;
  s.open_password = u"caf\u00e9";
  JobSettings job;
  job.pdf = s;
  std::string file;
  for (const auto& line : JobSettingsLines(job, "/tmp/TempPdfFile")) file += EncodeSingleByte(line + u"\n");
  const auto p = ProtectionOf(ParseJobSettings(file), EncryptionMethod::Rc4);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->user_password, u"caf\u00e9");
}

}  // namespace
}  // namespace ostrel
