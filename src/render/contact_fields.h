// The person fields of a contact. Member names are the Notes item names they are read from,
// case included ("primaryPhoneNumber", "email_1", "country"); From holds the common name of
// "From" and Attachment the attachment list line. An absent item is an empty text.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

struct ContactFields {
  std::u16string From;
  std::u16string FullNameInput, NameHelperInput, CompanyName, JobTitle, AltFullName;
  std::u16string FirstName, MiddleInitial, LastName, Title, Suffix;
  std::u16string MailAddress, InternetAddress, primaryPhoneNumber, primaryAddress;
  std::u16string email_1, MiscPhone1, MiscPhone2, MiscPhone3, email_5;
  std::u16string OfficePhoneNumber, PhoneNumber, CellPhoneNumber, OfficeFAXPhoneNumber, PhoneNumber_6,
      PhoneNumber_8, HomeFAXPhoneNumber, PhoneNumber_9, PhoneNumber_10;
  std::u16string SametimeLogin, Department, Location, Manager, Assistant, WebSite, Blogsite, Spouse, Children,
      Birthday, Anniversary;
  std::u16string OfficeStreetAddress, OfficeCity, OfficeState, OfficeZIP, OfficeCountry;
  std::u16string StreetAddress, City, State, Zip, country;
  std::u16string OtherStreetAddress, OtherCity, OtherState, OtherZip, OtherCountry;
  std::u16string Categories, FullName, ShortName, AltFullNameSort, MailDomain, MailSystem, Type,
      InternetAddress1, HomeAddress, BusinessAddress;
  std::u16string Attachment;
};

// One field that is read as the plain text of the Notes item of the same name.
struct ContactItem {
  std::u16string_view item_name;
  std::u16string ContactFields::*field;
};

// Every field except From and Attachment, in record order, with its Notes item name; a reader
// fills the record by reading each item's text into its field.
extern const ContactItem kContactItems[64];

}  // namespace ostrel
