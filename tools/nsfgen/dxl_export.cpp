#include "dxl_export.h"

#include <cstdio>
#include <fstream>

#include "content.h"
#include "platform/notesapi/base64.h"
#include "platform/notesapi/mime_part.h"

namespace ostrel::nsfgen {

namespace {

// Text in DXL: line ends as <break/>, a carriage return of its own as a reference.
std::string TextValue(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    switch (value[i]) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r':
        if (i + 1 < value.size() && value[i + 1] == '\n') {
          out += "<break/>";
          ++i;
        } else {
          out += "&#13;";
        }
        break;
      default: out.push_back(value[i]);
    }
  }
  return out;
}

// "2009-03-02T09:15:00" -> "20090302T091500,00"; "2014-08-08T13:18:33-04:00" ->
// "20140808T131833,00-04:00"; "2009-03-02" -> "20090302"; "09:15:00" -> "T091500,00". A value
// without a zone is written without one, so that the import stores it as it was.
std::string DxlDatetime(const std::string& stored) {
  std::string out;
  std::size_t time = 0;
  if (stored.size() >= 10 && stored[4] == '-') {
    out = stored.substr(0, 4) + stored.substr(5, 2) + stored.substr(8, 2);
    if (stored.size() == 10) return out;
    time = 11;
  }
  return out + "T" + stored.substr(time, 2) + stored.substr(time + 3, 2) + stored.substr(time + 6, 2) +
         ",00" + stored.substr(time + 8);
}

void WriteValues(std::ostream& out, const NsfItem& item) {
  const char* one = item.type == LNITEMTYPE_NUMBERS     ? "number"
                    : item.type == LNITEMTYPE_DATETIMES ? "datetime"
                                                        : "text";
  const bool list = item.values.size() != 1;
  if (list) out << "<" << one << "list>";
  for (const std::string& v : item.values) {
    out << "<" << one << ">";
    out << (item.type == LNITEMTYPE_DATETIMES ? DxlDatetime(v)
            : item.type == LNITEMTYPE_NUMBERS ? v
                                              : TextValue(v));
    out << "</" << one << ">";
  }
  if (list) out << "</" << one << "list>";
}

void WriteDocument(std::ostream& out, const DxlDocument& doc) {
  std::string form;
  for (const NsfItem& item : doc.note->items)
    if (item.name == "Form" && !item.values.empty()) form = item.values[0];
  out << "<document form='" << XmlEscape(form) << "'>\n<noteinfo unid='" << doc.unid << "' sequence='1'/>\n";
  for (const NsfItem& item : doc.note->items) {
    if (item.name == "Form") continue;
    out << "<item name='" << XmlEscape(item.name) << "'>";
    if (item.type == LNITEMTYPE_RICHTEXT)
      out << (item.values.empty() ? "<richtext/>" : item.values[0]);
    else if (item.type == LNITEMTYPE_MIME_PART)  // as Domino exports MIME by default: the raw record
      out << "<rawitemdata type='502'>\n"
          << lnapi::EncodeBase64(item.values.empty() ? "" : item.values[0], 76) << "</rawitemdata>";
    else
      WriteValues(out, item);
    out << "</item>\n";
  }
  for (const NsfAttachment& a : doc.note->attachments) {
    out << "<item name='$FILE' summary='true'><object><file hosttype='msdos' compression='none'"
           " flags='storedindoc' encoding='none' name='"
        << XmlEscape(a.name)
        << "'><created><datetime>20090301T080000,00+01</datetime></created><modified><datetime"
           ">20090301T080000,00+01</datetime></modified><filedata>\n"
        << lnapi::EncodeBase64(a.data, 76) << "</filedata></file></object></item>\n";
  }
  out << "</document>\n";
}

}  // namespace

std::string SyntheticUnid(std::size_t index) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "4F535452454C0000%016llX", static_cast<unsigned long long>(index) + 1);
  return buf;
}

std::string SyntheticReplicaId(std::uint32_t seed) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "4F535452%08X", static_cast<unsigned>(seed));
  return buf;
}

bool WriteDxlFile(const std::string& path, const DxlDatabase& database,
                  const std::vector<DxlDocument>& documents, std::string* error) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version='1.0' encoding='utf-8'?>\n"
         "<!DOCTYPE database SYSTEM 'xmlschemas/domino_9_0_1.dtd'>\n"
         "<database xmlns='http://www.lotus.com/dxl' version='9.0' title='"
      << XmlEscape(database.title) << "'";
  if (!database.replica_id.empty()) out << " replicaid='" << database.replica_id << "'";
  out << ">\n";
  for (const DxlDocument& doc : documents) WriteDocument(out, doc);
  out << "</database>\n";
  if (!out.flush()) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace ostrel::nsfgen
