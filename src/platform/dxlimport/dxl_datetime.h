// DXL date/time values in the stored form of the mailbox format.
//
// DXL writes ISO 8601 basic forms: "20090302T091500,00-05" (date and time, hundredths, zone
// offset of two or four digits, or "Z"), "20090302" (date only) and "T091500,00" (time only).
// The mailbox keeps wall-clock times without a zone, so a value keeps the wall-clock time
// that the export shows ("2009-03-02T09:15:00"); its zone offset is dropped.
#pragma once

#include <string>
#include <string_view>

namespace ostrel::dxl {

// The stored form ("YYYY-MM-DD", "YYYY-MM-DDThh:mm:ss" or "hh:mm:ss") of a DXL value; false
// when the value is not a valid DXL date/time (white space around it is allowed).
bool StoredDatetime(std::string_view dxl, std::string* stored);

}  // namespace ostrel::dxl
