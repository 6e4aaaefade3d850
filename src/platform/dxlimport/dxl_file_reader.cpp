#include "platform/dxlimport/dxl_file_reader.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/dxlimport/dxl_datetime.h"
#include "platform/notesapi/mime_items.h"
#include "platform/notesapi/mime_part.h"
#include "platform/os/control_text.h"

namespace ostrel::dxl {

namespace {

// The values of one item are held in memory (rich text and attachments are not): a bound
// far above any real item keeps a hostile export from exhausting memory. Each value counts
// with its own size in memory as well, so that a list of countless empty values is bounded
// too.
constexpr std::size_t kMaxItemBytes = 16u << 20;
// So is the list of a document's damaged items; past it they are counted only.
constexpr std::size_t kMaxDamageNotes = 100;
// A whole message given as <mime> is held in memory to be split into its parts.
constexpr std::size_t kMaxMimeBytes = 64u << 20;

const char* Attr(const char** attributes, const char* name) {
  for (int i = 0; attributes[i]; i += 2)
    if (std::strcmp(attributes[i], name) == 0) return attributes[i + 1];
  return nullptr;
}

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

bool SameName(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

std::string Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "";
  return std::string(s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1));
}

bool ValidNumber(const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && errno != ERANGE && std::isfinite(v);
}

// The type codes that the mailbox reads; an item of another DXL type must not pose as one.
bool ReadableType(unsigned long type) {
  return type == LNITEMTYPE_RICHTEXT || type == LNITEMTYPE_ATTACHMENT || type == LNITEMTYPE_NUMBERS ||
         type == LNITEMTYPE_DATETIMES || type == LNITEMTYPE_TEXT;
}

// Items the Notes client keeps for itself start with "$"; the file attachments are the user's.
bool InternalItem(const std::string& name) { return name.starts_with("$") && !SameName(name, "$FILE"); }

// Notes keeps the structured storage of an embedded OLE object as file objects named "STG"
// and a number ("STG41392."), one per page of the storage.
bool StoragePage(const std::string& name) {
  if (name.size() < 4 || ::strncasecmp(name.c_str(), "STG", 3) != 0) return false;
  std::size_t i = 3;
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
  return i > 3 && (i == name.size() || (i + 1 == name.size() && name[i] == '.'));
}

// The attachment the storage of an embedded object becomes: the object's name, "object" when
// it has none, without path separators or control characters, and ".ole".
std::string StorageFileName(const std::string& object) {
  std::string name;
  for (const char ch : object) {
    const auto c = static_cast<unsigned char>(ch);
    name.push_back(c < 0x20 || c == 0x7F || ch == '/' || ch == '\\' ? '_' : ch);
  }
  const std::size_t first = name.find_first_not_of(" .");
  name = first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(" .") - first + 1);
  return (name.empty() ? "object" : name) + ".ole";
}

// An export in note form (the exporter's ForceNoteFormat) writes every note as <note class=...>:
// class "document" is a data note, every other class (form, view, filter, field, icon, acl,
// help ...) design. The DTD's default class is "document".
bool DataNote(const char** attributes) {
  const char* noteClass = Attr(attributes, "class");
  return !noteClass || Is(noteClass, "document");
}

// How messages name a design element: its element, and a note's class.
std::string DesignName(const char* name, const char** attributes) {
  const char* noteClass = Is(name, "note") ? Attr(attributes, "class") : nullptr;
  return noteClass ? std::string(name) + " class='" + noteClass + "'" : std::string(name);
}

}  // namespace

DxlFileReader::DxlFileReader(FileContext context) : c_(std::move(context)), rich_(c_.spill) {}

void DxlFileReader::StartElement(const char* name, const char** attributes) {
  ++depth_;
  if (richDepth_) {
    if (Is(name, "objectref")) ObjectRef(attributes);
    return rich_.Start(name, attributes);
  }
  if (skipDepth_) return;
  if (depth_ == 1) return StartRoot(name, attributes);
  if (itemDepth_) {
    if (depth_ == itemDepth_ + 1) return StartValue(name, attributes);
    return StartInValue(name, attributes);
  }
  if (documentDepth_) {
    if (depth_ == documentDepth_ + 1) return StartInDocument(name, attributes);
    return Skip();
  }
  if (depth_ == 2 && root_ == "database") return StartInDatabase(name, attributes);
  Skip();
}

void DxlFileReader::EndElement(const char* name) {
  const int d = depth_--;
  if (richDepth_) {
    if (d != richDepth_) return rich_.End(name);
    richDepth_ = 0;
    if (!rich_.Finish())
      return c_.stream.Fail("cannot keep the rich text of " + itemName_ + ": " + rich_.Error());
    if (!rich_.Damage().empty()) ItemDamaged(rich_.Damage());
    c_.writer.AddItem(itemName_, LNITEMTYPE_RICHTEXT, rich_);
    c_.spill.Clear();
    return;
  }
  if (skipDepth_) {
    if (d == skipDepth_) skipDepth_ = 0;
    return;
  }
  if (d == mimeDepth_)
    EndMime();
  else if (d == valueDepth_)
    EndValue();
  else if (inFileData_ && d == fileDepth_ + 1)
    EndFileData();
  else if (d == fileDepth_)
    EndFile();
  else if (d == itemDepth_)
    EndItem();
  else if (d == documentDepth_)
    EndDocument();
  else if (d == 1)
    EndRoot();
}

void DxlFileReader::Text(std::string_view text) {
  if (richDepth_) return rich_.Text(text);
  if (skipDepth_) return;
  if (inFileData_) {
    chunk_.clear();
    fileData_.Feed(text, &chunk_);
    KeepFileBytes();
    return;
  }
  if (mimeDepth_) {
    if (mime_.size() + text.size() > kMaxMimeBytes) {
      if (!mimeCut_)
        NoteDamage(
            c_.stream.Line(), "Body",
            "a message of more than " + std::to_string(kMaxMimeBytes >> 20) + " MiB; the rest is cut off");
      mimeCut_ = true;
      text = text.substr(0, kMaxMimeBytes - std::min(kMaxMimeBytes, mime_.size()));
    }
    mime_.append(text);
    return;
  }
  if (!valueDepth_) return;
  const std::size_t used = valueBytes_ + value_.size();
  if (used + text.size() > kMaxItemBytes) {
    if (!itemCut_)
      ItemDamaged("holds more than " + std::to_string(kMaxItemBytes >> 20) + " MiB; the rest is cut off");
    itemCut_ = true;
    text = text.substr(0, kMaxItemBytes - std::min(kMaxItemBytes, used));
  }
  value_.append(text);
}

void DxlFileReader::StartRoot(const char* name, const char** attributes) {
  root_ = name;
  if (root_ == "database") {
    if (const char* title = Attr(attributes, "title")) title_ = title;
    if (const char* replica = Attr(attributes, "replicaid")) replicaId_ = ReplicaIdText(replica).value_or("");
  } else if (root_ == "document") {
    BeginDocument(attributes);
  } else if (root_ == "note") {
    if (DataNote(attributes)) return BeginDocument(attributes);
    // A design note alone: its content is passed over element by element, and its end
    // refuses the export as design only.
    firstDesign_ = DesignName(name, attributes);
    firstDesignLine_ = c_.stream.Line();
  } else {
    c_.stream.Fail("not a DXL export of documents: the root element is <" + Printable(root_) +
                   ">, not <database>, <document> or <note>");
  }
}

void DxlFileReader::StartInDatabase(const char* name, const char** attributes) {
  if (Is(name, "document") || (Is(name, "note") && DataNote(attributes))) return BeginDocument(attributes);
  // Database properties are no documents; everything else (forms, views, agents, design
  // notes in note form ...) is design.
  const bool properties = Is(name, "databaseinfo") || Is(name, "acl") || Is(name, "launchsettings") ||
                          Is(name, "fulltextsettings");
  if (!properties && firstDesign_.empty()) {
    firstDesign_ = DesignName(name, attributes);
    firstDesignLine_ = c_.stream.Line();
  }
  Skip();
}

void DxlFileReader::EndRoot() {
  if ((root_ == "database" || root_ == "note") && documents_ + repeated_ == 0 && !firstDesign_.empty())
    c_.stream.Fail("the export holds design elements (the first, <" + Printable(firstDesign_) +
                   ">, at line " + std::to_string(firstDesignLine_) +
                   ") and no documents: export the documents of the mail database, not its design");
}

void DxlFileReader::BeginDocument(const char** attributes) {
  documentDepth_ = depth_;
  documentLine_ = c_.stream.Line();
  documentBegin_ = c_.stream.ByteIndex();
  const char* form = Attr(attributes, "form");
  form_ = form ? form : "";
  subject_.clear();
  formItem_ = false;
  unid_.reset();
  repeatOf_ = 0;
  damage_.clear();
  unlistedDamage_ = 0;
  storagePages_ = 0;
  storageSize_ = 0;
  objectName_.clear();
  c_.storage.Clear();
  c_.writer.BeginNote();
}

void DxlFileReader::StartInDocument(const char* name, const char** attributes) {
  if (Is(name, "noteinfo")) NoteInfo(attributes);
  if (Is(name, "item")) return BeginItem(attributes);
  if (Is(name, "mime")) {
    mimeDepth_ = depth_;
    mime_.clear();
    mimeCut_ = false;
    return;
  }
  Skip();
}

void DxlFileReader::EndMime() {
  mimeDepth_ = 0;
  // XML reads the message's CR LF line ends as LF: they become CR LF again, as mail has them.
  std::string message;
  message.reserve(mime_.size() + mime_.size() / 32);
  for (std::size_t i = 0; i < mime_.size(); ++i) {
    if (mime_[i] == '\n' && (i == 0 || mime_[i - 1] != '\r')) message += '\r';
    message += mime_[i];
  }
  mime_ = std::string();
  const NsfNote note = MimeNoteItems(message);
  for (const NsfItem& item : note.items) c_.writer.AddItem(item);
  for (const NsfAttachment& object : note.attachments) {
    c_.spill.Clear();
    if (!c_.spill.Append(object.data))
      return c_.stream.Fail("cannot keep a part of the message: " + c_.spill.Error());
    c_.writer.AddAttachment(object.name, static_cast<std::int64_t>(object.data.size()), c_.spill);
  }
  c_.spill.Clear();
}

void DxlFileReader::NoteInfo(const char** attributes) {
  const char* unid = Attr(attributes, "unid");
  unid_ = unid ? LNUNID::Parse(unid) : std::nullopt;
  if (!unid_) return;
  // Stored before: read all the same, to tell a copy from a conflict at its end.
  repeatOf_ = c_.layout.Known(*unid_);
}

void DxlFileReader::EndDocument() {
  documentDepth_ = 0;
  const DocumentPlace place{c_.label, documentBegin_, c_.stream.ByteIndex()};
  if (repeatOf_) {
    const DocumentPlace* first = c_.layout.PlaceOf(*unid_);
    if (first && SameMarkup(*first, place)) {
      // The same document again: whatever was written or found damaged of this copy goes.
      c_.writer.AbandonNote();
      damagedItems_ -= damage_.size() + unlistedDamage_;
      c_.layout.ListAgain(repeatOf_, c_.folders);
      ++repeated_;
      return;
    }
    c_.writer.AddItem(TextItem("$Conflict", {""}));
    ++conflicts_;
    if (c_.conflict)
      c_.conflict(Printable(
          c_.label + ":" + std::to_string(documentLine_) + ": document \"" + subject_ +
          "\": its UNID was met before with other content; both are kept, this one as a conflict copy"));
  }
  if (!formItem_ && !form_.empty()) c_.writer.AddItem(TextItem("Form", {form_}));
  AddObjectStorage();
  std::vector<std::string> notes;
  for (const Damage& d : damage_) {
    notes.push_back(d.item + ": " + d.reason + " (" + c_.label + " line " + std::to_string(d.line) + ")");
    if (c_.damaged)
      c_.damaged(Printable(c_.label + ":" + std::to_string(d.line) + ": document \"" + subject_ +
                           "\": " + d.item + ": " + d.reason));
  }
  if (unlistedDamage_) {
    notes.push_back("and " + std::to_string(unlistedDamage_) + " more damaged items");
    if (c_.damaged)
      c_.damaged(Printable(c_.label + ":" + std::to_string(documentLine_) + ": document \"" + subject_ +
                           "\": " + notes.back()));
  }
  if (!notes.empty()) c_.writer.AddItem(TextItem(kImportDamagedItem, notes));
  // A conflict copy is a document of its own; the UNID stays with the first.
  if (unid_ && !repeatOf_) c_.writer.SetNoteUnid(*unid_);
  const LNNOTEID id = c_.writer.EndNote();
  if (!id) return c_.stream.Fail("the database could not be written");
  c_.layout.AddDocument(id, repeatOf_ ? std::nullopt : unid_, IsMailForm(form_), c_.folders);
  if (unid_ && !repeatOf_) c_.layout.NotePlace(*unid_, place);
  ++documents_;
}

void DxlFileReader::BeginItem(const char** attributes) {
  const char* name = Attr(attributes, "name");
  if (!name || !*name) {
    NoteDamage(c_.stream.Line(), "(an item without a name)", "left out");
    return Skip();
  }
  itemDepth_ = depth_;
  itemLine_ = c_.stream.Line();
  itemName_ = name;
  kind_ = Kind::None;
  unknownElement_.clear();
  unknownType_ = 0;
  values_.clear();
  valueBytes_ = 0;
  itemCut_ = false;
}

void DxlFileReader::ItemDamaged(const std::string& reason) {
  NoteDamage(itemLine_, kind_ == Kind::Object ? "$FILE \"" + fileName_ + "\"" : itemName_, reason);
}

void DxlFileReader::NoteDamage(unsigned long line, const std::string& item, const std::string& reason) {
  ++damagedItems_;
  if (damage_.size() < kMaxDamageNotes)
    damage_.push_back({line, item, reason});
  else
    ++unlistedDamage_;
}

bool DxlFileReader::SetKind(Kind kind, const char* element) {
  if (kind_ == Kind::None)
    kind_ = kind;
  else if (kind_ != kind || kind == Kind::Rich) {
    ItemDamaged(kind_ == kind ? std::string("holds a second <") + element + ">, which is left out"
                              : std::string("holds values of two types; the <") + element + "> is left out");
    Skip();
    return false;
  }
  return true;
}

void DxlFileReader::StartValue(const char* name, const char** attributes) {
  if (Is(name, "text") || Is(name, "number") || Is(name, "datetime")) {
    const Kind kind = Is(name, "text") ? Kind::Text : Is(name, "number") ? Kind::Number : Kind::Date;
    if (SetKind(kind, name)) BeginValue();
  } else if (Is(name, "textlist")) {
    SetKind(Kind::Text, name);
  } else if (Is(name, "numberlist")) {
    SetKind(Kind::Number, name);
  } else if (Is(name, "datetimelist") || Is(name, "datetimepair")) {
    SetKind(Kind::Date, name);
  } else if (Is(name, "richtext")) {
    if (!SetKind(Kind::Rich, name)) return;
    richDepth_ = depth_;
    rich_.Begin(attributes);
  } else if (Is(name, "object")) {
    SetKind(Kind::Object, name);
  } else if (Is(name, "rawitemdata") && Attr(attributes, "type") &&
             std::strtoul(Attr(attributes, "type"), nullptr, 16) == LNITEMTYPE_MIME_PART) {
    if (SetKind(Kind::MimePart, name)) BeginValue();
  } else if (SetKind(Kind::Unknown, name)) {
    unknownElement_ = name;
    // Raw item data names its Notes type in hexadecimal.
    if (const char* type = Attr(attributes, "type")) {
      char* end = nullptr;
      const unsigned long code = std::strtoul(type, &end, 16);
      if (*type && !*end && code <= 0xFFFF && !ReadableType(code))
        unknownType_ = static_cast<LNITEMTYPE>(code);
    }
    Skip();
  }
}

void DxlFileReader::StartInValue(const char* name, const char** attributes) {
  if (valueDepth_) {
    // A line break inside a text; other markup inside a value is passed over, its text kept.
    if (Is(name, "break")) value_ += "\r\n";
    return;
  }
  if ((kind_ == Kind::Text && Is(name, "text")) || (kind_ == Kind::Number && Is(name, "number")) ||
      (kind_ == Kind::Date && Is(name, "datetime")))
    return BeginValue();
  if (kind_ == Kind::Date && Is(name, "datetimepair")) return;
  if (kind_ == Kind::Object && Is(name, "file") && depth_ == itemDepth_ + 2 && SameName(itemName_, "$FILE"))
    return BeginFile(attributes);
  if (fileDepth_ && depth_ == fileDepth_ + 1 && Is(name, "filedata")) {
    inFileData_ = true;
    return;
  }
  // Dates of a file, objects that are no attachments, markup unknown here.
  Skip();
}

void DxlFileReader::BeginValue() {
  if (valueBytes_ >= kMaxItemBytes) {
    if (!itemCut_)
      ItemDamaged("holds more than " + std::to_string(kMaxItemBytes >> 20) + " MiB; the rest is cut off");
    itemCut_ = true;
    return Skip();
  }
  valueDepth_ = depth_;
  value_.clear();
}

void DxlFileReader::EndValue() {
  valueDepth_ = 0;
  valueBytes_ += value_.size() + sizeof(std::string);
  if (kind_ == Kind::Text || kind_ == Kind::MimePart) {
    values_.push_back(std::move(value_));
    return;
  }
  const std::string text = Trim(value_);
  if (text.empty()) return;
  std::string stored;
  if (kind_ == Kind::Number && ValidNumber(text)) {
    values_.push_back(text);
  } else if (kind_ == Kind::Date && StoredDatetime(text, &stored)) {
    values_.push_back(stored);
  } else {
    ItemDamaged("\"" + text.substr(0, 64) + "\" is not a " +
                (kind_ == Kind::Number ? "number" : "DXL date/time") + "; the value is left out");
  }
}

void DxlFileReader::EndItem() {
  itemDepth_ = 0;
  switch (kind_) {
    case Kind::None:
    case Kind::Text:
      if (SameName(itemName_, "Form") && !values_.empty()) {
        form_ = values_.front();
        formItem_ = true;
      }
      if (SameName(itemName_, "Subject") && !values_.empty()) subject_ = values_.front();
      c_.writer.AddItem(TextItem(itemName_, std::move(values_)));
      break;
    case Kind::Number: c_.writer.AddItem(NumberItem(itemName_, std::move(values_))); break;
    case Kind::Date: c_.writer.AddItem(DateItem(itemName_, std::move(values_))); break;
    case Kind::MimePart: {
      // One record, in base64; a fault keeps the bytes before it (the reader names the part).
      lnapi::Base64Decoder decoder;
      std::string record;
      for (const std::string& text : values_) decoder.Feed(text, &record);
      if (decoder.Failed() || !decoder.Complete()) ItemDamaged("MIME part data that is not valid base64");
      c_.writer.AddItem(NsfItem{itemName_, LNITEMTYPE_MIME_PART, {std::move(record)}});
      break;
    }
    case Kind::Rich:
    case Kind::Object: break;  // written as they ended
    case Kind::Unknown:
      // Kept by name (it may matter, as the kind of an item follows from the items it has),
      // without its value.
      c_.writer.AddItem(NsfItem{itemName_, unknownType_, {}});
      if (!InternalItem(itemName_))
        ItemDamaged("values of the DXL type <" + unknownElement_ + "> are not imported");
      break;
  }
  values_.clear();
}

void DxlFileReader::BeginFile(const char** attributes) {
  fileDepth_ = depth_;
  const char* name = Attr(attributes, "name");
  fileName_ = name ? name : "";
  const char* compression = Attr(attributes, "compression");
  const char* encoding = Attr(attributes, "encoding");
  fileFault_.clear();
  if (compression && !Is(compression, "none"))
    fileFault_ = std::string("stored compressed (") + compression +
                 "), which cannot be read; export with UncompressAttachments";
  else if (encoding && !Is(encoding, "none"))
    fileFault_ = std::string("stored encoded (") + encoding + "), which cannot be read";
  keepFileData_ = fileFault_.empty();
  declaredSize_.reset();
  if (const char* size = Attr(attributes, "size")) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(size, &end, 10);
    if (*size && !*end && errno == 0 && v >= 0) declaredSize_ = v;
  }
  fileData_ = lnapi::Base64Decoder();
  fileBytes_ = 0;
  storagePage_ = StoragePage(fileName_);
  c_.spill.Clear();
}

void DxlFileReader::KeepFileBytes() {
  fileBytes_ += chunk_.size();
  SpillBuffer& into = storagePage_ ? c_.storage : c_.spill;
  if (keepFileData_ && !into.Append(chunk_))
    c_.stream.Fail("cannot keep the attachment " + fileName_ + ": " + into.Error());
}

void DxlFileReader::EndFileData() {
  inFileData_ = false;
  chunk_.clear();
  fileData_.Finish(&chunk_);
  KeepFileBytes();
}

void DxlFileReader::EndFile() {
  fileDepth_ = 0;
  inFileData_ = false;
  if (fileName_.empty()) {
    fileName_ = "attachment";
    ItemDamaged("a file without a name, stored as \"attachment\"");
  }
  std::int64_t stored = storagePage_ ? static_cast<std::int64_t>(fileBytes_) : c_.spill.Size();
  if (!keepFileData_) {
    // Nothing of it can be used: no bytes, and the size of what the export holds.
    stored = static_cast<std::int64_t>(fileBytes_);
    ItemDamaged(fileFault_);
  } else if (fileData_.Failed() || !fileData_.Complete()) {
    stored = static_cast<std::int64_t>(fileData_.DeclaredSize());
    ItemDamaged(fileData_.Failed() ? "its data is not valid base64; the bytes before the fault are kept"
                                   : "its data ends in the middle of a base64 group");
  } else if (declaredSize_ && *declaredSize_ != stored) {
    ItemDamaged("declared as " + std::to_string(*declaredSize_) + " bytes, but its data holds " +
                std::to_string(stored));
    stored = *declaredSize_;
  }
  if (storagePage_) {
    // Joined with the other pages at the end of the document.
    ++storagePages_;
    storageSize_ += stored;
    return;
  }
  c_.writer.AddAttachment(fileName_, stored, c_.spill);
  c_.spill.Clear();
}

void DxlFileReader::ObjectRef(const char** attributes) {
  if (!objectName_.empty()) return;
  for (const char* attribute : {"displayname", "class"})
    if (const char* value = Attr(attributes, attribute); value && *value) {
      objectName_ = value;
      return;
    }
}

// The storage pages, in the order met, as one attachment; a page that could not be read whole
// leaves the attachment with the size it should have, which its reader reports as damaged.
void DxlFileReader::AddObjectStorage() {
  if (!storagePages_) return;
  c_.writer.AddAttachment(StorageFileName(objectName_), storageSize_, c_.storage);
  c_.storage.Clear();
}

}  // namespace ostrel::dxl
