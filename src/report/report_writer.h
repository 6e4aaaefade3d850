// Writing a report as the run goes: the report is started whole (its run record and the records
// a resumed run keeps) under a temporary name and renamed into place, then every item record is
// appended with one write to the file, so that the report read after a crash holds every
// record completed before it (the reader leaves out a last one cut short).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "render/item_record.h"
#include "report/report_format.h"

namespace ostrel {

class ReportWriter {
 public:
  // Writes run and kept to path (in the format its name says), replacing what was there, and
  // opens it for appending. nullopt with *error when it cannot be written.
  static std::optional<ReportWriter> Start(const std::string& path, const RunRecord& run,
                                           const std::vector<ItemRecord>& kept, std::string* error);

  ReportWriter(ReportWriter&& other) noexcept;
  ReportWriter& operator=(ReportWriter&&) = delete;
  ReportWriter(const ReportWriter&) = delete;
  ~ReportWriter();

  // Appends one record. False with the reason in Error() when it could not be written whole;
  // nothing more is appended after that, so the report stays readable up to that record.
  bool Append(const ItemRecord& item);
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }

 private:
  ReportWriter(std::string path, ReportFormat format, int fd)
      : path_(std::move(path)), format_(format), fd_(fd) {}

  std::string path_;
  ReportFormat format_;
  int fd_;
  std::string error_;
};

}  // namespace ostrel
