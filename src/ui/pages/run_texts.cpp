#include "ui/pages/run_texts.h"

#include <string>

namespace ostrel::ui {

namespace {

std::u16string Decimal(long n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string FolderBarText(long k, long n) {
  return u"Saving Folder " + Decimal(k) + u" of " + Decimal(n) + u" ...";
}

}  // namespace ostrel::ui
