/*
 * Tests for the contact list text, which lays a contact's fields out as three blocks of "Label :
 * value" lines stored as from, subject and date. ContactNameInListText reads a name back from such
 * text. Named fills each field through kContactItems' member pointers with its own item name, so
 * the expected text shows which field lands under which label and in which block.
 */
#include "render/contact_list_text.h"

#include <gtest/gtest.h>

#include "platform/os/text.h"

namespace ostrel {
namespace {

// Every field holds its own item name, From and Attachment their field names.
ContactFields Named() {
  ContactFields f;
  // Each entry's pointer-to-member writes the field that belongs to that item name.
  for (const ContactItem& item : kContactItems) f.*item.field = std::u16string(item.item_name);
  // From and Attachment are not in kContactItems (the contact text test checks they stay empty),
  // so they are set by hand.
  f.From = u"From";
  f.Attachment = u"Attachment";
  return f;
}

TEST(ContactListTexts, ThreeBlocksOfLabelledLines) {
  // Lines are "Label : value" with CRLF, in a fixed order. From comes first, and some labels
  // differ from their item names, such as "Email 1" for email_1.
  const ContactListTexts texts = MakeContactListTexts(Named());
  EXPECT_EQ(texts.from,
            u"From : From\r\nFull Name : FullNameInput\r\nName Helper : NameHelperInput\r\n"
            u"Company Name : CompanyName\r\nJob Title : JobTitle\r\nAlt FullName : AltFullName\r\n"
            u"First Name : FirstName\r\nMiddle Initial : MiddleInitial\r\nLast Name : LastName\r\n"
            u"Title : Title\r\nSuffix : Suffix\r\nMail Address : MailAddress\r\n"
            u"Internet Address : InternetAddress\r\nPrimary PhoneNumber : primaryPhoneNumber\r\n"
            u"Primary Address : primaryAddress\r\nEmail 1 : email_1\r\nMisc Phone1 : MiscPhone1\r\n"
            u"Misc Phone1 : MiscPhone2\r\nMisc Phone3 : MiscPhone3\r\nEmail 5 : email_5\r\n"
            u"Office Phone Number : OfficePhoneNumber\r\nPhone Number : PhoneNumber\r\n");
  EXPECT_EQ(texts.subject,
            u"Cell Phone Number : CellPhoneNumber\r\nOffice FAX Phone Number : OfficeFAXPhoneNumber\r\n"
            u"Phone Number 6 : PhoneNumber_6\r\nPhone Number 8 : PhoneNumber_8\r\n"
            u"Home FAX Phone Number : HomeFAXPhoneNumber\r\nPhone Number 9 : PhoneNumber_9\r\n"
            u"Phone Number 10 : PhoneNumber_10\r\nSametime Login : SametimeLogin\r\n"
            u"Department : Department\r\nLocation : Location\r\nManager : Manager\r\n"
            u"Assistant : Assistant\r\nWebSite : WebSite\r\nBlogsite : Blogsite\r\nSpouse : Spouse\r\n"
            u"Children : Children\r\nBirthday : Birthday\r\nAnniversary : Anniversary\r\n");
  // Attachment closes the date block under the label "Attachments".
  EXPECT_EQ(texts.date,
            u"Office Street Address : OfficeStreetAddress\r\nOffice City : OfficeCity\r\n"
            u"Office State : OfficeState\r\nOffice ZIP : OfficeZIP\r\nOffice Country : OfficeCountry\r\n"
            u"Street Address : StreetAddress\r\nCity : City\r\nState : State\r\nZip : Zip\r\n"
            u"Country : country\r\nOther StreetAddress : OtherStreetAddress\r\nOther City : OtherCity\r\n"
            u"Other State : OtherState\r\nOther Zip : OtherZip\r\nOther Country : OtherCountry\r\n"
            u"Categories : Categories\r\nFull Name : FullName\r\nShort Name : ShortName\r\n"
            u"Alt FullNameSort : AltFullNameSort\r\nMail Domain : MailDomain\r\nMailSystem : MailSystem\r\n"
            u"Type : Type\r\nInternet Address1 : InternetAddress1\r\nHome Address : HomeAddress\r\n"
            u"Business Address : BusinessAddress\r\nAttachments : Attachment\r\n");
}

// Empty fields still give their "Label : " lines, so the date block always has 26 line ends.
TEST(ContactListTexts, EmptyFieldsKeepTheirLines) {
  const ContactListTexts texts = MakeContactListTexts({});
  EXPECT_EQ(texts.from.substr(0, 27), u"From : \r\nFull Name : \r\nName");
  EXPECT_EQ(std::count(texts.date.begin(), texts.date.end(), u'\n'), 26);
}

// The value of the first "Full Name : " line is returned, which is empty if that line is empty and
// runs to the end of the text when no CRLF follows. Without such a line the result is nullopt
// rather than empty.
TEST(ContactNameInListText, TheFirstFullNameLine) {
  EXPECT_EQ(ContactNameInListText(u"From : Ann\r\nFull Name : Ann Lee\r\nName Helper : x\r\n"), u"Ann Lee");
  EXPECT_EQ(ContactNameInListText(u"From : \r\nFull Name : \r\n"), u"");
  EXPECT_EQ(ContactNameInListText(u"Full Name : no line end"), u"no line end");
  EXPECT_EQ(ContactNameInListText(u"From : Ann\r\n"), std::nullopt);
}

}  // namespace
}  // namespace ostrel
