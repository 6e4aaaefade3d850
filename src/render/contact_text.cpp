/*
 * Builds the saved contact text and the preview header with one routine, ContactLines. It walks
 * three fixed tables and places the variable phone lines and an optional FullName line between
 * them. A table row with a null member is a group title appended verbatim; any other row goes
 * through FieldLine with its label and member. ContactLabels holds everything the two outputs
 * differ in, so ContactText and ContactHeaderText only choose a label set, a Form value and, for
 * the preview, a title line.
 */
#include "render/contact_text.h"

#include "render/header_text.h"

namespace ostrel {

namespace {

// One step of the contact text: a group title (field is null) or a labelled field line.
struct ContactLine {
  // A group title is appended as is, so it carries its own newlines; field is null for titles and
  // set for field lines.
  std::u16string_view text;
  std::u16string ContactFields::*field;
};

using F = ContactFields;

// Ends with the "Phone Numbers" title, so that title is written before the label-dependent phone
// lines that ContactLines adds next.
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

// The phone lines of the "Phone Numbers" group, whose labels differ between the two texts,
// come between these two tables; the office phone depends on primaryAddress.
constexpr ContactLine kLinesAfterPhones[] = {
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
};

// The saved text ends the addresses with the FullName line; the preview's header leaves it out.
constexpr ContactLine kLastLines[] = {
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

// What sets the two texts apart: the phone labels and the FullName line.
struct ContactLabels {
  // Labels of the four phone lines that ContactLines writes between the first and second tables,
  // in this order.
  std::u16string_view office, home, mobile, fax;
  // When true, the "Full Name: " line of FullName is written between the second and last tables.
  bool full_name_line;
};

// The saved labels put a space before the colon ("Business : ", "FAX :"); the preview labels do
// not.
constexpr ContactLabels kSavedLabels{u"Business : ", u"Home : ", u"Mobile : ", u"FAX :", true};
constexpr ContactLabels kPreviewLabels{u"Business: ", u"Home: ", u"Mobile: ", u"Fax:", false};

// A null member appends the text unchanged; for any other row, FieldLine receives the label and
// the member's value and decides what is written.
template <std::size_t N>
void AppendLines(std::u16string& out, const ContactFields& fields, const ContactLine (&lines)[N]) {
  for (const ContactLine& line : lines) {
    out += line.field ? FieldLine(line.text, fields.*line.field) : std::u16string(line.text);
  }
}

// The output order is fixed: Form, the first table, the four phone lines, the second table, the
// optional FullName line, then the last table.
std::u16string ContactLines(const ContactFields& fields, std::u16string_view form,
                            const ContactLabels& labels) {
  std::u16string out = FieldLine(u"Form: ", form);
  AppendLines(out, fields, kLinesBeforePhones);
  // The test is on primaryAddress, not on the office number: OfficePhoneNumber "555" together with
  // primaryAddress "x" writes no office line.
  if (fields.primaryAddress.empty()) out += FieldLine(labels.office, fields.OfficePhoneNumber);
  out += FieldLine(labels.home, fields.PhoneNumber);
  out += FieldLine(labels.mobile, fields.CellPhoneNumber);
  out += FieldLine(labels.fax, fields.OfficeFAXPhoneNumber);
  AppendLines(out, fields, kLinesAfterPhones);
  // Only the saved label set adds this line, which then follows "Other Country: " directly.
  if (labels.full_name_line) out += FieldLine(u"Full Name: ", fields.FullName);
  AppendLines(out, fields, kLastLines);
  return out;
}

}  // namespace

std::u16string ContactText(const ContactFields& fields, std::u16string_view form) {
  // kSavedLabels gives the spaced phone labels and turns on the FullName line.
  return ContactLines(fields, form, kSavedLabels);
}

std::u16string ContactHeaderText(const ContactFields& fields) {
  // The title line is prepended outside ContactLines, so the saved text never contains it.
  return u"Contact Item \n" + ContactLines(fields, fields.From, kPreviewLabels);
}

}  // namespace ostrel
