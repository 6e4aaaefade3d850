/*
 * Prints rows of cells either as tab-separated lines, each cell passed through Printable, or as
 * one indented JSON array whose shape depends on how many column names are given.
 */
#include "cli/list_output.h"

#include <nlohmann/json.hpp>

#include "platform/os/control_text.h"

namespace ostrel::cli {

void PrintList(const std::vector<std::vector<std::string>>& rows, const std::vector<std::string>& columns,
               bool json, std::ostream& out) {
  if (!json) {
    for (const std::vector<std::string>& row : rows) {
      for (std::size_t i = 0; i < row.size(); ++i) out << (i ? "\t" : "") << Printable(row[i]);
      out << "\n";
    }
    return;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const std::vector<std::string>& row : rows) {
    // One column gives bare strings; row.at throws std::out_of_range when a row has fewer cells
    // than the columns read from it.
    if (columns.size() == 1) {
      list.push_back(row.at(0));
      continue;
    }
    nlohmann::json object = nlohmann::json::object();
    for (std::size_t i = 0; i < columns.size(); ++i) object[columns[i]] = row.at(i);
    list.push_back(std::move(object));
  }
  // Names from a mailbox may hold bytes that are not UTF-8: they are replaced, never fatal.
  out << list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace ostrel::cli
