/*
 * Builds the progress bar captions: FolderBarText(2, 5) gives "Saving Folder 2 of 5 ...".
 */
#include "conversion/run_texts.h"

#include <string>

namespace ostrel {

namespace {

std::u16string Decimal(long n) {
  // std::to_string gives ASCII digits and a leading "-", so widening each char keeps them.
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string OfText(std::u16string_view what, long k, long n) {
  return std::u16string(what) + Decimal(k) + u" of " + Decimal(n) + u" ...";
}

}  // namespace

std::u16string FolderBarText(long k, long n) { return OfText(u"Saving Folder ", k, n); }
std::u16string ItemBarText(long i, long n) { return OfText(u"Saving Item ", i, n); }

}  // namespace ostrel
