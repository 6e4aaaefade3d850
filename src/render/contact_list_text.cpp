/*
 * Turns a contact's fields into the three label-value blocks of the preview list. Each block is
 * driven by a fixed table of labels and member pointers, and one template renders any of the
 * tables. MakeContactListTexts renders the tables in column order. ContactNameInListText searches
 * the From block for the same label constant that the first table writes before FullNameInput, so
 * the name comes back out of the text this file built.
 */
#include "render/contact_list_text.h"

namespace ostrel {

namespace {

// One output line: the label written before the value, and the member the value is read from. The
// member pointer lets a single loop serve every table.
struct ListLine {
  std::u16string_view label;
  std::u16string ContactFields::*field;
};

using F = ContactFields;

// Shared by the From and Date tables and by the name search, so changing it changes both the list
// text and what ContactNameInListText finds.
constexpr std::u16string_view kFullNameLabel = u"Full Name : ";

// Rendered into the From column; the FullNameInput line under kFullNameLabel is the one
// ContactNameInListText reads back.
constexpr ListLine kFromLines[] = {
    {u"From : ", &F::From},
    {kFullNameLabel, &F::FullNameInput},
    {u"Name Helper : ", &F::NameHelperInput},
    {u"Company Name : ", &F::CompanyName},
    {u"Job Title : ", &F::JobTitle},
    {u"Alt FullName : ", &F::AltFullName},
    {u"First Name : ", &F::FirstName},
    {u"Middle Initial : ", &F::MiddleInitial},
    {u"Last Name : ", &F::LastName},
    {u"Title : ", &F::Title},
    {u"Suffix : ", &F::Suffix},
    {u"Mail Address : ", &F::MailAddress},
    {u"Internet Address : ", &F::InternetAddress},
    {u"Primary PhoneNumber : ", &F::primaryPhoneNumber},
    {u"Primary Address : ", &F::primaryAddress},
    {u"Email 1 : ", &F::email_1},
    {u"Misc Phone1 : ", &F::MiscPhone1},
    // The second phone carries the first one's label, as the list has always shown it.
    {u"Misc Phone1 : ", &F::MiscPhone2},
    {u"Misc Phone3 : ", &F::MiscPhone3},
    {u"Email 5 : ", &F::email_5},
    {u"Office Phone Number : ", &F::OfficePhoneNumber},
    {u"Phone Number : ", &F::PhoneNumber},
};

constexpr ListLine kSubjectLines[] = {
    {u"Cell Phone Number : ", &F::CellPhoneNumber},
    {u"Office FAX Phone Number : ", &F::OfficeFAXPhoneNumber},
    {u"Phone Number 6 : ", &F::PhoneNumber_6},
    {u"Phone Number 8 : ", &F::PhoneNumber_8},
    {u"Home FAX Phone Number : ", &F::HomeFAXPhoneNumber},
    {u"Phone Number 9 : ", &F::PhoneNumber_9},
    {u"Phone Number 10 : ", &F::PhoneNumber_10},
    {u"Sametime Login : ", &F::SametimeLogin},
    {u"Department : ", &F::Department},
    {u"Location : ", &F::Location},
    {u"Manager : ", &F::Manager},
    {u"Assistant : ", &F::Assistant},
    {u"WebSite : ", &F::WebSite},
    {u"Blogsite : ", &F::Blogsite},
    {u"Spouse : ", &F::Spouse},
    {u"Children : ", &F::Children},
    {u"Birthday : ", &F::Birthday},
    {u"Anniversary : ", &F::Anniversary},
};

constexpr ListLine kDateLines[] = {
    {u"Office Street Address : ", &F::OfficeStreetAddress},
    {u"Office City : ", &F::OfficeCity},
    {u"Office State : ", &F::OfficeState},
    {u"Office ZIP : ", &F::OfficeZIP},
    {u"Office Country : ", &F::OfficeCountry},
    {u"Street Address : ", &F::StreetAddress},
    {u"City : ", &F::City},
    {u"State : ", &F::State},
    {u"Zip : ", &F::Zip},
    {u"Country : ", &F::country},
    {u"Other StreetAddress : ", &F::OtherStreetAddress},
    {u"Other City : ", &F::OtherCity},
    {u"Other State : ", &F::OtherState},
    {u"Other Zip : ", &F::OtherZip},
    {u"Other Country : ", &F::OtherCountry},
    {u"Categories : ", &F::Categories},
    {kFullNameLabel, &F::FullName},
    {u"Short Name : ", &F::ShortName},
    {u"Alt FullNameSort : ", &F::AltFullNameSort},
    {u"Mail Domain : ", &F::MailDomain},
    {u"MailSystem : ", &F::MailSystem},
    {u"Type : ", &F::Type},
    {u"Internet Address1 : ", &F::InternetAddress1},
    {u"Home Address : ", &F::HomeAddress},
    {u"Business Address : ", &F::BusinessAddress},
    {u"Attachments : ", &F::Attachment},
};

// Writes every row even when its value is empty, so each block has exactly N lines in table order;
// an empty Department still yields "Department : \r\n".
template <std::size_t N>
std::u16string Lines(const ContactFields& fields, const ListLine (&lines)[N]) {
  std::u16string out;
  for (const ListLine& line : lines) {
    out += line.label;
    out += fields.*line.field;
    out += u"\r\n";
  }
  return out;
}

}  // namespace

// The braced order from, subject, date follows the member order of ContactListTexts; swapping two
// tables here would put their blocks in the wrong columns.
ContactListTexts MakeContactListTexts(const ContactFields& fields) {
  return {Lines(fields, kFromLines), Lines(fields, kSubjectLines), Lines(fields, kDateLines)};
}

std::optional<std::u16string> ContactNameInListText(std::u16string_view from_text) {
  // find takes the first occurrence of the label anywhere in the text.
  const std::size_t at = from_text.find(kFullNameLabel);
  if (at == std::u16string_view::npos) return std::nullopt;
  // Starts just past the label, whose trailing space is therefore not part of the result.
  const std::u16string_view rest = from_text.substr(at + kFullNameLabel.size());
  // From "From : Ann\r\nFull Name : Ann Lee\r\nName Helper : \r\n" this gives "Ann Lee"; with no
  // CR LF after the value, find returns npos and substr keeps the rest to the end.
  return std::u16string(rest.substr(0, rest.find(u"\r\n")));
}

}  // namespace ostrel
