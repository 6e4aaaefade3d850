#include "render/contact_text.h"

#include "render/header_text.h"

namespace ostrel {

namespace {

// One step of the contact text: a group title (field is null) or a labelled field line.
struct ContactLine {
  std::u16string_view text;
  std::u16string ContactFields::*field;
};

using F = ContactFields;

constexpr ContactLine kLinesBeforePhones[] = {
    {u"Full Name: ", &F::FullNameInput},
    {u"Name Helper: ", &F::NameHelperInput},
    {u"Company Name: ", &F::CompanyName},
    {u"Job Title: ", &F::JobTitle},
    {u"Alt FullName: ", &F::AltFullName},
    {u"First Name: ", &F::FirstName},
    {u"Middle Initial: ", &F::MiddleInitial},
    {u"Last Name: ", &F::LastName},
    {u"Title: ", &F::Title},
    {u"Suffix: ", &F::Suffix},
    {u"Mail Address: ", &F::MailAddress},
    {u"Internet Address: ", &F::InternetAddress},
    {u"Primary PhoneNumber: ", &F::primaryPhoneNumber},
    {u"Primary Address: ", &F::primaryAddress},
    {u"\nE-mail\n", nullptr},
    {u"Business: ", &F::email_1},
    {u"Personal: ", &F::MiscPhone1},
    {u"Assistant: ", &F::MiscPhone2},
    {u"Business 2: ", &F::MiscPhone3},
    {u"Personal 2: ", &F::email_5},
    {u"\nPhone Numbers \n", nullptr},
};

// The office phone comes between these two tables (it depends on primaryAddress).
constexpr ContactLine kLinesAfterOfficePhone[] = {
    {u"Home : ", &F::PhoneNumber},
    {u"Mobile : ", &F::CellPhoneNumber},
    {u"FAX :", &F::OfficeFAXPhoneNumber},
    {u"Pager: ", &F::PhoneNumber_6},
    {u"Phone Number 8: ", &F::PhoneNumber_8},
    {u"Home FAX Phone Number: ", &F::HomeFAXPhoneNumber},
    {u"Phone Number 9: ", &F::PhoneNumber_9},
    {u"Phone Number 10: ", &F::PhoneNumber_10},
    {u"\nOther Information\n", nullptr},
    {u"Messaging ID: ", &F::SametimeLogin},
    {u"Department: ", &F::Department},
    {u"Location: ", &F::Location},
    {u"Manager: ", &F::Manager},
    {u"Assistant: ", &F::Assistant},
    {u"WebSite: ", &F::WebSite},
    {u"Blogsite: ", &F::Blogsite},
    {u"Spouse: ", &F::Spouse},
    {u"Children: ", &F::Children},
    {u"Birthday: ", &F::Birthday},
    {u"Anniversary: ", &F::Anniversary},
    {u"Categories: ", &F::Categories},
    {u"\nAddresses\n", nullptr},
    {u"Office Street Address: ", &F::OfficeStreetAddress},
    {u"Office City: ", &F::OfficeCity},
    {u"Office State: ", &F::OfficeState},
    {u"Office ZIP: ", &F::OfficeZIP},
    {u"Office Country: ", &F::OfficeCountry},
    {u"Street Address: ", &F::StreetAddress},
    {u"City: ", &F::City},
    {u"State: ", &F::State},
    {u"Zip: ", &F::Zip},
    {u"country: ", &F::country},
    {u"Other StreetAddress: ", &F::OtherStreetAddress},
    {u"Other City: ", &F::OtherCity},
    {u"Other State: ", &F::OtherState},
    {u"Other Zip: ", &F::OtherZip},
    {u"Other Country: ", &F::OtherCountry},
    {u"Full Name: ", &F::FullName},
    {u"\n", nullptr},
    {u"Short Name: ", &F::ShortName},
    {u"Alt FullNameSort: ", &F::AltFullNameSort},
    {u"Mail Domain: ", &F::MailDomain},
    {u"Mail System: ", &F::MailSystem},
    {u"Type: ", &F::Type},
    {u"Internet Address1: ", &F::InternetAddress1},
    {u"Home Address: ", &F::HomeAddress},
    {u"Business Address: ", &F::BusinessAddress},
    {u"Attachment:", &F::Attachment},
};

template <std::size_t N>
void AppendLines(std::u16string& out, const ContactFields& fields, const ContactLine (&lines)[N]) {
  for (const ContactLine& line : lines) {
    out += line.field ? FieldLine(line.text, fields.*line.field) : std::u16string(line.text);
  }
}

}  // namespace

std::u16string ContactText(const ContactFields& fields, std::u16string_view form) {
  std::u16string out = FieldLine(u"Form: ", form);
  AppendLines(out, fields, kLinesBeforePhones);
  if (fields.primaryAddress.empty()) out += FieldLine(u"Business : ", fields.OfficePhoneNumber);
  AppendLines(out, fields, kLinesAfterOfficePhone);
  return out;
}

}  // namespace ostrel
