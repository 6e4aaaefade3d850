/*
 * Tests for the contact texts: the full text with its form line and the preview's header text.
 * Both lay fields out in four titled groups, each title set off by bare "\n" while value lines end
 * in CRLF. The two differ in labels, spacing and which fields they show. A last test checks that
 * kContactItems gives each item name a distinct entry and that it writes the field of that name.
 */
#include "render/contact_text.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/os/text.h"

namespace ostrel {
namespace {

// Group titles only: each is preceded and followed by "\n", and "Phone Numbers " keeps its
// trailing blank.
constexpr std::u16string_view kTitlesOnly =
    u"\nE-mail\n\nPhone Numbers \n\nOther Information\n\nAddresses\n\n";

// With no fields and an empty form name, neither a Form line nor any value line appears, but every
// group title does.
TEST(ContactText, EmptyContactKeepsEveryGroupTitle) { EXPECT_EQ(ContactText({}, u""), kTitlesOnly); }

// Most lines are "Label: value", but phone lines put a blank before the colon, "FAX :" has no
// blank after it, and "Attachment:" has none either. MiscPhone2 appears as "Assistant", a lone "."
// is printed as it is, From is not printed, and Business Address gets an extra "\n" before it.
TEST(ContactText, LinesInGroupsWithExactLabels) {
  ContactFields f;
  f.FullNameInput = u"Ann Lee";
  f.primaryPhoneNumber = u".";
  f.MiscPhone2 = u"Cy";
  f.OfficePhoneNumber = u"111";
  f.PhoneNumber = u"222";
  f.CellPhoneNumber = u"333";
  f.OfficeFAXPhoneNumber = u"444";
  f.Categories = u"vip";
  f.country = u"NZ";
  f.FullName = u"Ann Lee/Org";
  f.BusinessAddress = u"1 Road";
  f.Attachment = u"ContactPhoto Size :10 ";
  f.From = u"not printed";
  EXPECT_EQ(ContactText(f, u"Person"),
            u"Form: Person\r\nFull Name: Ann Lee\r\nPrimary PhoneNumber: .\r\n"
            u"\nE-mail\nAssistant: Cy\r\n"
            u"\nPhone Numbers \nBusiness : 111\r\nHome : 222\r\nMobile : 333\r\nFAX :444\r\n"
            u"\nOther Information\nCategories: vip\r\n"
            u"\nAddresses\ncountry: NZ\r\nFull Name: Ann Lee/Org\r\n"
            u"\nBusiness Address: 1 Road\r\nAttachment:ContactPhoto Size :10 \r\n");
}

// The header begins with "Contact Item " and uses From as the form value. Its phone labels have no
// blank before the colon, and it writes "Fax". FullName is left out, so only FullNameInput shows a
// name, while ShortName gets a "\n" before it. Setting primaryAddress drops the Business line here
// too.
TEST(ContactHeaderText, ThePreviewsLabelsFormLineAndNoSecondFullName) {
  ContactFields f;
  f.From = u"Ann Lee";
  f.FullNameInput = u"Bob Ray";
  f.OfficePhoneNumber = u"111";
  f.PhoneNumber = u"222";
  f.CellPhoneNumber = u"333";
  f.OfficeFAXPhoneNumber = u"444";
  f.OtherCountry = u"NZ";
  f.FullName = u"Bob Ray/Org";
  f.ShortName = u"bray";
  EXPECT_EQ(ContactHeaderText(f),
            u"Contact Item \nForm: Ann Lee\r\nFull Name: Bob Ray\r\n\nE-mail\n"
            u"\nPhone Numbers \nBusiness: 111\r\nHome: 222\r\nMobile: 333\r\nFax:444\r\n"
            u"\nOther Information\n\nAddresses\nOther Country: NZ\r\n\nShort Name: bray\r\n");
  f.primaryAddress = u"1";
  EXPECT_EQ(ContactHeaderText(f).find(u"Business: "), std::u16string::npos);
}

// A non-empty primaryAddress hides the Business phone line and is printed itself under "Primary
// Address".
TEST(ContactText, PrimaryAddressSuppressesTheBusinessPhone) {
  ContactFields f;
  f.primaryAddress = u"Home";
  f.OfficePhoneNumber = u"111";
  const std::u16string text = ContactText(f, u"");
  EXPECT_EQ(text.find(u"Business : "), std::u16string::npos);
  EXPECT_NE(text.find(u"Primary Address: Home\r\n"), std::u16string::npos);
}

// Item names are distinct, and each writes the field of the same name. From and Attachment stay
// empty because the table does not fill them.
TEST(ContactItems, EveryItemFillsItsOwnField) {
  ContactFields f;
  std::set<std::u16string> names;
  for (const ContactItem& item : kContactItems) {
    EXPECT_TRUE(names.insert(std::u16string(item.item_name)).second) << N(item.item_name);
    f.*item.field = std::u16string(item.item_name);
  }
  EXPECT_EQ(f.FullNameInput, u"FullNameInput");
  EXPECT_EQ(f.primaryPhoneNumber, u"primaryPhoneNumber");
  EXPECT_EQ(f.email_1, u"email_1");
  EXPECT_EQ(f.PhoneNumber_10, u"PhoneNumber_10");
  EXPECT_EQ(f.country, u"country");
  EXPECT_EQ(f.BusinessAddress, u"BusinessAddress");
  EXPECT_EQ(f.From, u"");
  EXPECT_EQ(f.Attachment, u"");
  // Each field was written once with its own name: the text shows every value after its label.
  const std::u16string text = ContactText(f, u"");
  EXPECT_NE(text.find(u"Other Zip: OtherZip\r\n"), std::u16string::npos);
  // The label can differ from the item name: PhoneNumber_6 shows as "Pager" and SametimeLogin as
  // "Messaging ID".
  EXPECT_NE(text.find(u"Pager: PhoneNumber_6\r\n"), std::u16string::npos);
  EXPECT_NE(text.find(u"Messaging ID: SametimeLogin\r\n"), std::u16string::npos);
}

}  // namespace
}  // namespace ostrel
