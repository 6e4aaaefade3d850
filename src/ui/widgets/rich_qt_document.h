// The rich edit stand-in's document model shown through Qt's rich text: the preview pane loads
// RTF (or plain text) into the same model that the print helper prints, then builds the Qt
// text document from it, so the pane shows what the PDF will hold.
#pragma once

#include <QString>
#include <string_view>

#include "platform/richedit/rich_document.h"

class QTextDocument;

namespace ostrel::ui {

// Replaces the content of target with document: paragraphs with their alignment, indents and
// spacing, runs with font, size, weight, slant, underline, strike-through, colour and
// highlight, tables with their column widths and cell edges, line breaks, tabs and pictures
// (PNG and JPEG; others show as an empty box of their size).
void FillQtDocument(const RichDocument& document, QTextDocument& target);

// The RTF (a document starting with "{\rtf") read into the model and shown in target; false,
// with target left empty, when the bytes are not RTF.
bool ShowRtf(std::string_view rtf, QTextDocument& target);

}  // namespace ostrel::ui
