// Reads the documents of one DXL export, as events of an XmlStream, into the database.
//
// Each <document>, and each data note of an export in note form (<note class='document'>, as
// the root or inside <database>), becomes a note: every <item> with its type (text and text
// lists, numbers, dates/times, rich text kept as its markup, "$FILE" objects as attachments
// with their exact bytes, MIME parts given as <rawitemdata type='502'> as MIME part items) and
// the document's form as its "Form" item. A document exported with its mail as one <mime>
// element (the whole Internet message) gets that message as the MIME part items Notes keeps it
// in (platform/notesapi/mime_items.h). The storage pages of an embedded OLE object ("$FILE"
// objects named "STG" and a number) become one attachment named after the object,
// "<object>.ole". A document whose UNID was met before with the same markup is not stored
// again; it is listed in this file's folders as well. One with other markup is stored too, as
// a conflict copy (a "$Conflict" item, as Notes marks a replication conflict), and named
// through FileContext::conflict.
//
// An item that cannot be imported whole is stored marked damaged and the document is kept:
// its name and the reason go into the document's "$ImportDamaged" text item ("Body: picture
// data that is not valid base64 (Inbox.dxl line 40)"), rich text carries damaged="reason",
// and a damaged attachment is stored with the size it should have beside the bytes that could
// be read (its reader reports a damaged attachment). Faults of the file itself (not a DXL
// export of documents, or a design-only export) end the parse through XmlStream::Fail.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dxlimport/mailbox_layout.h"
#include "platform/dxlimport/richtext_capture.h"
#include "platform/dxlimport/spill_buffer.h"
#include "platform/dxlimport/xml_stream.h"
#include "platform/notesapi/base64.h"
#include "platform/notesapi/import_damage.h"
#include "platform/notesapi/nsf_writer.h"

namespace ostrel::dxl {

struct FileContext {
  XmlStream& stream;
  NsfWriter& writer;
  MailboxLayout& layout;
  SpillBuffer& spill;        // for one large value at a time
  SpillBuffer& storage;      // the OLE storage pages of the document being read
  std::string label;         // the file as messages name it
  std::vector<int> folders;  // layout folders its documents are listed in
  // Called for each damaged item with "FILE:LINE: document "SUBJECT": ITEM: reason".
  std::function<void(const std::string&)> damaged;
  // Called for each conflict copy with "FILE:LINE: document "SUBJECT": ...".
  std::function<void(const std::string&)> conflict;
};

class DxlFileReader : public XmlEvents {
 public:
  explicit DxlFileReader(FileContext context);

  void StartElement(const char* name, const char** attributes) override;
  void EndElement(const char* name) override;
  void Text(std::string_view text) override;

  std::uint64_t Documents() const { return documents_; }
  std::uint64_t Repeated() const { return repeated_; }
  std::uint64_t Conflicts() const { return conflicts_; }
  std::uint64_t DamagedItems() const { return damagedItems_; }
  // The title of the exported database ("" when it has none).
  const std::string& Title() const { return title_; }
  // The replica ID of the exported database, upper-case ("" when it names none or a bad one).
  const std::string& ReplicaId() const { return replicaId_; }

 private:
  enum class Kind { None, Text, Number, Date, Rich, Object, MimePart, Unknown };

  void StartRoot(const char* name, const char** attributes);
  void StartInDatabase(const char* name, const char** attributes);
  void StartInDocument(const char* name, const char** attributes);
  void StartValue(const char* name, const char** attributes);
  void StartInValue(const char* name, const char** attributes);
  void EndRoot();

  void BeginDocument(const char** attributes);
  void NoteInfo(const char** attributes);
  void EndDocument();
  void BeginItem(const char** attributes);
  void EndItem();
  void EndMime();
  void BeginFile(const char** attributes);
  void EndFile();
  void EndFileData();
  void KeepFileBytes();
  void EndValue();
  void ObjectRef(const char** attributes);
  void AddObjectStorage();
  void BeginValue();
  void ItemDamaged(const std::string& reason);
  void NoteDamage(unsigned long line, const std::string& item, const std::string& reason);
  // Sets the item's kind from its first value element; false (the element is skipped and
  // the item marked damaged) when a value of another kind, or a second rich text, follows.
  bool SetKind(Kind kind, const char* element);
  void Skip() { skipDepth_ = depth_; }

  FileContext c_;
  RichTextCapture rich_;
  int depth_ = 0, skipDepth_ = 0;
  std::string root_, title_, replicaId_;
  std::uint64_t documents_ = 0, repeated_ = 0, conflicts_ = 0, damagedItems_ = 0;
  std::string firstDesign_;
  unsigned long firstDesignLine_ = 0;

  // The document being read.
  int documentDepth_ = 0;
  unsigned long documentLine_ = 0;
  std::int64_t documentBegin_ = 0;
  std::optional<LNUNID> unid_;
  LNNOTEID repeatOf_ = 0;
  std::string form_, subject_;
  bool formItem_ = false;
  struct Damage {
    unsigned long line;
    std::string item, reason;
  };
  std::vector<Damage> damage_;
  std::uint64_t unlistedDamage_ = 0;

  // The item being read.
  int itemDepth_ = 0;
  unsigned long itemLine_ = 0;
  std::string itemName_;
  Kind kind_ = Kind::None;
  std::string unknownElement_;
  LNITEMTYPE unknownType_ = 0;
  std::vector<std::string> values_;
  std::size_t valueBytes_ = 0;
  bool itemCut_ = false;
  int valueDepth_ = 0;  // depth of the value element being collected, 0 when none
  std::string value_;
  int richDepth_ = 0;  // depth of <richtext>, 0 when outside
  // The <mime> element being read (the whole message of a document exported as MIME).
  int mimeDepth_ = 0;
  std::string mime_;
  bool mimeCut_ = false;
  // The attachment being read.
  int fileDepth_ = 0;
  std::string fileName_, fileFault_, chunk_;
  std::optional<std::int64_t> declaredSize_;
  bool inFileData_ = false, keepFileData_ = true;
  bool storagePage_ = false;  // an OLE storage page: its bytes go to c_.storage
  // The OLE storage of the document: pages met, the size they should have together, and the
  // name of the first embedded object of its rich text.
  std::uint64_t storagePages_ = 0;
  std::int64_t storageSize_ = 0;
  std::string objectName_;
  std::uint64_t fileBytes_ = 0;
  lnapi::Base64Decoder fileData_;
};

}  // namespace ostrel::dxl
