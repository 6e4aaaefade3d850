// Reads RTF into a RichDocument, the way a rich text control's RTF stream-in does.
//
// Understood: the font and colour tables; character formatting (\f, \fs, \b, \i, \ul...,
// \strike, \cf, \highlight/\cb, \plain); paragraph formatting (\pard, \ql/\qc/\qr/\qj, \li,
// \ri, \fi, \sb, \sa); \par, \line, \tab and the named special characters; \uN with \ucN
// skipping; \'hh and raw 8-bit text decoded through the font's \fcharset or the document's
// \ansicpg (Windows-1252 built in, other code pages through iconv); tables (\trowd, \trleft,
// \trgaph, \trrh, \cellx, \clbrdrt/l/b/r with \brdrw and \brdrcf, \intbl, \cell, \row);
// fields (the \fldrslt text is shown, the instruction is not); pictures (\pict with
// \pngblip or \jpegblip data, hex or \bin, and their goal sizes). Destinations it does not
// know (\*\..., \info, \stylesheet, headers and footers, list tables ...) are skipped.
//
// The input is untrusted. Reading is a single pass without recursion: group depth, table
// cells per row, table sizes, names and numbers are bounded, so malformed or hostile RTF
// gives a (possibly partial) document, never a crash, a hang or unbounded memory beyond a
// small multiple of the input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/richedit/rich_document.h"

namespace ostrel {

// True when the bytes start with "{\rtf", the test the control makes before reading RTF.
bool LooksLikeRtf(std::string_view bytes);

// Reads an RTF document. Returns nothing (and sets *error when given) when the input does
// not start with "{\rtf"; everything after that header is read as well as it can be.
std::optional<RichDocument> ReadRtf(std::string_view rtf, std::string* error = nullptr);

}  // namespace ostrel
