// A rich-text body in a one-note database, and its two RTF exports.
#pragma once

#include <string>

#include "notes_fixture.h"
#include "support/test_env.h"

namespace ostrel::test {

class RichTextTest : public NotesTest {
 protected:
  // Each call writes a new one-note database and replaces db_ with it; ids_[0] is that note. The
  // statuses of GetDocument and Open go unchecked, so a failure there shows up as GetItem failing.
  LNRichText Body(const std::string& dxl) {
    NsfNote n;
    n.items.push_back(RichTextItem("Body", dxl));
    db_ = OpenDatabase(MakeDatabase({n}, {}));
    LNDocument doc;
    db_.GetDocument(ids_[0], &doc);
    doc.Open(0);
    LNRichText rt;
    EXPECT_EQ(doc.GetItem("Body", &rt), LNNOERROR);
    return rt;
  }
  std::string Export(const LNRichText& rt, bool filter, LNSTATUS* status = nullptr) {
    LNRTCursor start, end;
    rt.GetCursor(&start);
    rt.GetEndCursor(&end);
    const std::string file = MakeTempFolder("rtf") + "/ch1111.rtf";
    const LNSTATUS st = filter ? rt.Export(file.c_str(), "nxrtf2.dll", start, end, "RTF")
                               : rt.Export(file.c_str(), start, end, "RTF");
    if (status)
      *status = st;
    else
      EXPECT_EQ(st, LNNOERROR);
    // Returns an empty string when the export wrote no file.
    return FileExists(file) ? ReadFile(file) : "";
  }
  LNDatabase db_;
};

}  // namespace ostrel::test
