// Test helpers: every test process runs with HOME, the XDG folders, TMPDIR and OSTREL_SYSROOT
// pointed at a fresh temporary folder (set up by the shared test main), so tests never touch
// the real user's state and can run in parallel.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::test {

// The fresh root folder of this test process (removed when the process ends).
const std::string& TestRoot();

// A new empty folder below TestRoot() for one test.
std::string MakeTempFolder(const std::string& hint = "t");

// Whole-file helpers for fixtures and checks.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// Runs a shell pipeline for a test check (pdftotext, qpdf, ...); returns its standard output.
// exit_code, when given, receives the command's exit status.
std::string RunCapture(const std::string& command, int* exit_code = nullptr);

// Path of a program built by this project (build/bin/<name>).
std::string BinPath(const std::string& name);

// text as UTF-16LE bytes with the FF FE byte order mark, as plain-text item documents are.
std::string Utf16Le(std::u16string_view text);

// pdftotext -layout's text of a PDF (opened with password when given) with every run of
// white space made one blank and none at either end.
std::string NormalizedPdfText(const std::string& pdf, const std::string& password = "");

// Runs body in a child process that sees folder as a read-only file system (a tmpfs mounted
// read-only in a mount namespace of its own; root only) and returns the text body gave back,
// or nullopt when no private mount namespace can be had here. The child calls no Qt.
std::optional<std::string> InReadOnlyMount(const std::string& folder,
                                           const std::function<std::string()>& body);

}  // namespace ostrel::test
