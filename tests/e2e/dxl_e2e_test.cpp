// Hand-written Domino DXL exports end to end: nsfimport writes the mailbox, ostrelconv
// converts it through the real print chain, and the PDFs and detached attachments are read
// back.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_support.h"
#include "platform/os/paths.h"
#include "support/test_env.h"

namespace ostrel::e2e {
namespace {

// Resolves a path inside the DXL import test data of the source tree, so every test reads the same
// checked-in exports whatever its working folder.
std::string Data(const std::string& relative) {
  return std::string(OSTREL_SOURCE_DIR) + "/tests/platform/dxlimport/data/" + relative;
}

// Runs build/bin/nsfimport; returns its exit status.
int Nsfimport(const std::string& args, std::string* output) {
  int code = -1;
  *output = test::RunCapture(Quote(test::BinPath("nsfimport")) + " " + args + " 2>&1", &code);
  return code;
}

// The number of images in a PDF, by pdfimages.
int ImageCount(const std::string& pdf) {
  const std::string list = test::RunCapture("pdfimages -list " + Quote(pdf) + " 2>/dev/null");
  // pdfimages -list prints two heading lines and then one line per image, so a PDF with one image
  // gives three newlines and a count of 1; an empty listing gives -2, which no check here expects.
  return static_cast<int>(std::count(list.begin(), list.end(), '\n')) - 2;  // less the two heading lines
}

TEST(DxlEndToEnd, HandWrittenExportsGivePdfsWithTheirHeadersBodiesAndAttachments) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("dxl");
  std::string log;
  // ASSERT rather than EXPECT: without an imported mailbox every later step would fail for the
  // same reason.
  ASSERT_EQ(Nsfimport(Quote(work + "/jdoe.nsf") + " " + Quote(Data("mailbox")), &log), 0) << log;
  const CommandResult run = RunOstrelconv("--convert " + Quote(work + "/jdoe.nsf") + " --dest " +
                                          Quote(work + "/out") + " --mode rtf-best");
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  // Seven items match the seven PDFs below: "Project archive 2009" is held by two folders and is
  // converted once for each.
  EXPECT_NE(run.out.find("Items converted: 7\nItems without PDF: 0\n"), std::string::npos) << run.out;

  const std::string base = work + "/out/JDOE/";
  // The mailbox jdoe.nsf gives the output folder JDOE; the colon of "Budget review: agenda &
  // figures" becomes "_" in the file name, and each item's detached files go into a folder named
  // after its PDF with "Attachments" appended.
  EXPECT_EQ(TreeBelow(base), (std::set<std::string>{
                                 "Calendar/",
                                 "Calendar/Budget review with New York.pdf",
                                 "Inbox/",
                                 "Inbox/Budget review_ agenda & figures.pdf",
                                 "Inbox/Budget review_ agenda & figuresAttachments/",
                                 "Inbox/Budget review_ agenda & figuresAttachments/agenda.txt",
                                 "Inbox/Project archive 2009.pdf",
                                 "Inbox/Project archive 2009Attachments/",
                                 "Inbox/Project archive 2009Attachments/all-bytes.bin",
                                 "My Contacts/",
                                 "My Contacts/Alice M Wong.pdf",
                                 "Projects/",
                                 "Projects/2009/",
                                 "Projects/2009/Kick-off notes 2009.pdf",
                                 "Projects/2009/Project archive 2009.pdf",
                                 "Projects/2009/Project archive 2009Attachments/",
                                 "Projects/2009/Project archive 2009Attachments/all-bytes.bin",
                                 "To Do/",
                                 "To Do/Prepare the budget slides.pdf",
                             }));

  const std::string mail = base + "Inbox/Budget review_ agenda & figures.pdf";
  // pdftotext reads the header as one block of labels followed by one block of values in the same
  // order, then a blank line, the body, and a form feed that ends the page.
  EXPECT_EQ(PdfText(mail),
            "Subject:\nMailDate:\nFrom:\nSendTo:\nCC:\nAttachment:\n\n"
            "Budget review: agenda & figures\n03/02/2009 09:15:00 AM +01:00\nRobert Miller\n"
            "Jane Doe/Acme;Ann Lee/Acme\nBo Yu/Acme\nagenda.txt Size :81\n\n"
            "Hello Jane,\nhere are the figures for the review:\nQuarter\nRevenue\nQ1\n1200\nQ2\n1350\n"
            "Details are on the budget page.\nThe agenda is attached: [agenda.txt]\nRegards,\nRobert\n\n\f");
  // In rtf-best mode the body's picture is drawn into the PDF, so the page holds exactly one
  // image.
  EXPECT_EQ(ImageCount(mail), 1);
  EXPECT_EQ(test::ReadFile(base + "Inbox/Budget review_ agenda & figuresAttachments/agenda.txt"),
            test::ReadFile(Data("attachments/agenda.txt")));
  // Each folder that holds the archive mail gets its own copy of the attachment, and both must
  // equal the source byte for byte, including the 256 bytes that the header reports as "Size
  // :256".
  for (const char* folder : {"Inbox/", "Projects/2009/"}) {
    EXPECT_EQ(test::ReadFile(base + folder + "Project archive 2009Attachments/all-bytes.bin"),
              test::ReadFile(Data("attachments/all-bytes.bin")))
        << folder;
    EXPECT_EQ(
        PdfText(base + folder + "Project archive 2009.pdf"),
        "Subject:\nMailDate:\nFrom:\nSendTo:\nAttachment:\n\nProject archive 2009\n03/04/2009 04:10:00 PM "
        "+01:00\n"
        "Carla Diaz\nJane Doe/Acme\nall-bytes.bin Size :256\n\nThe archive of all bytes is attached.\n\n\f");
  }
  // Calendar entries carry their start and end dates with the zone of the entry, -05:00 here,
  // while the mails above print +01:00.
  EXPECT_EQ(PdfText(base + "Calendar/Budget review with New York.pdf"),
            "Subject:\nStartDate:\nEndDate:\nFrom:\nSendTo:\nLocation:\n\nBudget review with New York\n"
            "03/10/2009 05:00:00 PM -05:00\n03/10/2009 11:30:00 PM -05:00\nJane Doe\nRobert Miller/Acme;Ann "
            "Lee/Acme\n"
            "Room 12, New York office\n\nWe go through the figures line by line.\n\n\f");
  // To-do dates print as dates only, with no time of day or zone.
  EXPECT_EQ(PdfText(base + "To Do/Prepare the budget slides.pdf"),
            "Subject:\nStartDate:\nDueDate:\nFrom:\n\nPrepare the budget slides\n03/04/2009\n03/11/2009\n"
            "Jane Doe\n\nSlides for the figures, one per quarter.\n\n\f");
  EXPECT_EQ(
      PdfText(base + "Projects/2009/Kick-off notes 2009.pdf"),
      "Subject:\nMailDate:\nFrom:\nSendTo:\n\nKick-off notes 2009\n01/06/2009 08:45:00 AM +01:00\nJane Doe\n"
      "Robert Miller/Acme\n\nGrüße an das Team – the kick-off went well.\n\n\f");
  // Contacts print as "Label: value" lines rather than the label and value blocks of mail; a
  // two-line office address keeps its line break inside the value.
  const std::string contact = PdfText(base + "My Contacts/Alice M Wong.pdf");
  for (const char* line :
       {"Full Name: Alice M Wong\n", "Company Name: Wong Consulting\n", "Business : +1 555 0123\n",
        "Office Street Address: 12 Harbour Road\nBuilding B\n", "Categories: Business;Audit\n"})
    EXPECT_NE(contact.find(line), std::string::npos) << line << "\n" << contact;
}

// Exports in note form convert in one command through either engine: the delivery failure
// report's blank body gives way to its own fields, its date prints with its zone, and the
// storage pages of an embedded object are one attachment named after the object.
TEST(DxlEndToEnd, NoteFormExportsConvertThroughBothEngines) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("noteform");
  // The same export goes through both engines; SCOPED_TRACE tags every failure with the engine
  // that produced it, and each engine writes to a destination of its own so the two runs cannot
  // mix files.
  for (const std::string engine : {"chain", "direct"}) {
    SCOPED_TRACE(engine);
    const std::string dest = work + "/" + engine;
    // The folder of DXL exports is given straight to ostrelconv, with no separate nsfimport step.
    const CommandResult run = RunOstrelconv("--convert " + Quote(Data("noteform")) + " --dest " +
                                            Quote(dest) + " --engine " + engine + " --mode rtf-best");
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Items converted: 3\nItems without PDF: 0\n"), std::string::npos) << run.out;
    const std::string base = dest + "/NOTEFORM/";
    EXPECT_EQ(TreeBelow(base), (std::set<std::string>{
                                   "Delivery failure/",
                                   "Delivery failure/DELIVERY FAILURE_ bob.gone.pdf",
                                   "Mail in note form/",
                                   "Mail in note form/Budget sheet embedded.pdf",
                                   "Mail in note form/Budget sheet embeddedAttachments/",
                                   "Mail in note form/Budget sheet embeddedAttachments/Budget 2014.ole",
                                   "Mail in note form/Budget sheet embeddedAttachments/notes.txt",
                                   "Mail in note form/Minutes in note form.pdf",
                               }));
    // The storage pages of the embedded object come out as one file whose name is taken from the
    // object.
    EXPECT_EQ(test::ReadFile(base + "Mail in note form/Budget sheet embeddedAttachments/Budget 2014.ole"),
              "OLE1-page");
    const std::string report = PdfText(base + "Delivery failure/DELIVERY FAILURE_ bob.gone.pdf");
    // Only fragments are checked, so the parts of the report that these strings do not cover may
    // change freely.
    for (const char* part : {"\nDELIVERY FAILURE: bob.gone\n08/08/2014 01:18:33 PM -04:00\nMail Router\n",
                             "\nFailureReason: User bob.gone not listed in Domino Directory\n"
                             "IntendedRecipient: bob.gone@acme.example\n"})
      EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
    const std::string minutes = PdfText(base + "Mail in note form/Minutes in note form.pdf");
    EXPECT_NE(minutes.find("\nThe minutes are below.\n"), std::string::npos) << minutes;
  }
}

TEST(DxlEndToEnd, OstrelconvConvertsExportsInOneCommandAndNamesDamagedItems) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("dxl");
  // Two sources in one command, a single DXL file and a folder of exports, each converted into its
  // own upper-cased output folder.
  const CommandResult run = RunOstrelconv("--convert " + Quote(Data("mailbox/To Do.dxl")) + " " +
                                          Quote(Data("damaged")) + " --dest " + Quote(work + "/out"));
  // Both exports convert; the damaged items make the status 1.
  EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
  // The damaged document is named with each item the import marked and each attachment
  // written incomplete.
  const std::string damaged = "Items converted: 2\nItems converted, but not whole: 1\n  " + work +
                              "/out/DAMAGED/Inbox/Damaged but readable - converted with a damaged body; "
                              "marked damaged by the import: DeliveredDate: ";
  // The expected text ends at the first marked item's name, so only the order and the wording up
  // to that point are checked here.
  EXPECT_NE(run.out.find(damaged), std::string::npos) << run.out;
  for (const std::string part :
       {"; marked damaged by the import: Body: a paragraph inside a paragraph (" + Data("damaged") +
            "/Inbox.dxl line 10);",
        std::string(
            "; damaged attachment \"broken.txt\": 15 of 22 bytes written; damaged attachment \"short.txt\": "
            "6 of 100 bytes written\nItems without PDF: 0\n")})
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
  // The count of items the import marked is printed as its own summary line, separate from the
  // list of items converted but not whole.
  EXPECT_NE(run.out.find("Items marked damaged by the DXL import: 5\n"), std::string::npos) << run.out;
  // The sources as the user named them, not the temporary mailboxes read.
  EXPECT_NE(run.out.find("Process Completed : " + Data("mailbox/To Do.dxl") +
                         "\nProcess Completed : " + Data("damaged") + "\n"),
            std::string::npos)
      << run.out;
  // Import damage is also reported on stderr, as the export file and line, then the document
  // subject, then the item.
  EXPECT_NE(run.err.find(
                "ostrelconv: damaged item: " + Data("damaged") +
                "/Inbox.dxl:10: document \"Damaged but readable\": Body: a paragraph inside a paragraph\n"),
            std::string::npos)
      << run.err;
  // The output folder name comes from the export file name "To Do.dxl", upper-cased to "TO DO".
  EXPECT_EQ(PdfText(work + "/out/TO DO/To Do/Prepare the budget slides.pdf"),
            "Subject:\nStartDate:\nDueDate:\nFrom:\n\nPrepare the budget slides\n03/04/2009\n03/11/2009\n"
            "Jane Doe\n\nSlides for the figures, one per quarter.\n\n\f");
  // The damaged document still prints its header values in order: subject, date with zone, sender.
  const std::string text = PdfText(work + "/out/DAMAGED/Inbox/Damaged but readable.pdf");
  EXPECT_NE(text.find("Damaged but readable\n03/02/2009 09:15:00 AM +01:00\nRobert Miller\n"),
            std::string::npos)
      << text;
  // The temporary mailboxes went with the run.
  for (const auto& entry : std::filesystem::directory_iterator(RuntimeFolder()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("run-")) << entry.path();
}

// A single-source run of exports, and its mistakes, name the exports the user gave, never the
// temporary mailbox read for them.
TEST(DxlEndToEnd, ASingleSourceRunNamesTheExportsNotItsTemporaryMailbox) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("dxl");
  const std::string source = Data("mailbox") + "/";
  // The source keeps its trailing slash so the error and the summary can be checked for the exact
  // text the user typed.
  const CommandResult wrong =
      RunOstrelconv("--convert " + Quote(source) + " --folder Nowhere --dest " + Quote(work));
  // An unknown folder name fails the run with status 2, and the message points to --list-folders
  // for the source as given.
  EXPECT_EQ(wrong.exit_code, 2);
  EXPECT_NE(wrong.err.find("no view or folder \"Nowhere\" in " + source + " ('ostrelconv --list-folders " +
                           source + "' lists them)"),
            std::string::npos)
      << wrong.err;

  // The folder name is single-quoted so that the shell passes the parentheses and the "$" through
  // unchanged.
  const CommandResult run = RunOstrelconv("--convert " + Quote(source) + " --folder '($ToDo)' --dest " +
                                          Quote(work) + " --report " + Quote(work + "/r.jsonl"));
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(run.out.rfind("Process Completed : " + source + "\n", 0), 0u) << run.out;
  // With --folder, the items go straight into ConvertedItems under the destination instead of into
  // a folder named after the mailbox.
  EXPECT_NE(run.out.find("Output folder: " + work + "/ConvertedItems\n"), std::string::npos) << run.out;
  // No output stream and no line of the report may mention the temporary mailbox, which is
  // recognised by its "/run-" prefix.
  for (const std::string& text : {wrong.err, run.out, run.err, test::ReadFile(work + "/r.jsonl")})
    EXPECT_EQ(text.find("/run-"), std::string::npos) << text;
}

}  // namespace
}  // namespace ostrel::e2e
