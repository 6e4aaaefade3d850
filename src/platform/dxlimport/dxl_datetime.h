// DXL date/time values in the stored form of the mailbox format.
//
// DXL writes ISO 8601 basic forms: "20090302T091500,00-05" (date and time, hundredths, zone
// offset of two or four digits, or "Z"), "20090302" (date only) and "T091500,00" (time only).
// A value keeps the wall-clock time that the export shows together with its zone, so that it
// prints as it was written: "20140808T131833,00-04" is stored as "2014-08-08T13:18:33-04:00"
// ("Z" as "+00:00"); a value without a zone stays a wall-clock time ("2009-03-02T09:15:00").
#pragma once

#include <string>
#include <string_view>

namespace ostrel::dxl {

// The stored form ("YYYY-MM-DD", "YYYY-MM-DDThh:mm:ss" or "hh:mm:ss", the forms with a time
// followed by "+hh:mm" or "-hh:mm" when the value has a zone) of a DXL value; false
// when the value is not a valid DXL date/time (white space around it is allowed).
bool StoredDatetime(std::string_view dxl, std::string* stored);

}  // namespace ostrel::dxl
