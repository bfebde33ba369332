/*
 * Measures an SVG file against limits on bytes, elements and letters of text, streaming it through
 * libxml2's reader. CheckSvgBounds tests the file's size before it parses, shuts out external
 * entities, then walks the nodes once and stops at the first limit exceeded. The depth of the open
 * text element tells which letters count, and the parser's first error is kept for the failure
 * message.
 */
#include "render/svg_bounds.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <cstring>
#include <memory>
#include <string>
#include <system_error>

namespace tales::render {
namespace {

// Frees the reader on the early returns of CheckSvgBounds too.
struct ReaderFree {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

Failure Fault(const std::filesystem::path& file, const std::string& problem) {
  return {file.string() + ": " + problem};
}

// A null text counts as 0. The bytes c3 a9, one accented letter, count as 1, because a9 masked
// with c0 is 80.
std::size_t Letters(const xmlChar* text) {
  std::size_t count = 0;
  for (const xmlChar* at = text; at != nullptr && *at != 0; ++at)
    if ((*at & 0xc0) != 0x80) ++count;  // UTF-8: one lead byte a letter
  return count;
}

// Keeps the parser's first complaint, which names the line, in place of printing it.
void KeepFirstError(void* kept, const char* message, xmlParserSeverities severity,
                    xmlTextReaderLocatorPtr) {
  // `kept` is the string given to xmlTextReaderSetErrorHandler. Warnings are passed over, and
  // later errors too, as they often just follow from the first.
  auto& text = *static_cast<std::string*>(kept);
  if (severity != XML_PARSER_SEVERITY_ERROR || !text.empty() || message == nullptr) return;
  text = message;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
    text.pop_back();
}

xmlParserInputPtr NoOutsideInput(const char*, const char*, xmlParserCtxtPtr) {
  return nullptr;
}

}  // namespace

void RefuseOutsideEntities() {
  // The loader is one setting for the whole process and stays in place after the check.
  xmlSetExternalEntityLoader(NoOutsideInput);
}

Result<void> CheckSvgBounds(const std::filesystem::path& file, const SvgBounds& bounds) {
  std::error_code error;
  // With an error code, a missing file becomes a Failure instead of an exception.
  const auto size = std::filesystem::file_size(file, error);
  if (error) return Fault(file, "no such drawing");
  if (size > bounds.fileBytes)
    return Fault(file, "is " + std::to_string(size) + " bytes; a drawing may have at most " +
                           std::to_string(bounds.fileBytes));
  RefuseOutsideEntities();
  // XML_PARSE_NOENT, despite its name, puts an entity's content in its place, so the loop below
  // counts what it expands to.
  std::unique_ptr<xmlTextReader, ReaderFree> reader(
      xmlReaderForFile(file.c_str(), nullptr, XML_PARSE_NOENT | XML_PARSE_NONET));
  if (reader == nullptr) return Fault(file, "cannot be read");
  std::string complaint;
  xmlTextReaderSetErrorHandler(reader.get(), KeepFirstError, &complaint);
  std::size_t elements = 0, letters = 0;
  int textDepth = -1;  // the depth of the <text> being read, -1 outside one
  int step;
  // The reader gives 1 for a node, 0 at the end of the document and -1 on an error.
  while ((step = xmlTextReaderRead(reader.get())) == 1) {
    const int depth = xmlTextReaderDepth(reader.get());
    // A text element at depth 2 holds nodes at depth 3 or more, so the next node at depth 2 or
    // less, such as its end tag, closes it. This comes before the switch so that a following text
    // element can set the mark again.
    if (textDepth >= 0 && depth <= textDepth) textDepth = -1;
    switch (xmlTextReaderNodeType(reader.get())) {
      case XML_READER_TYPE_ELEMENT: {
        // Counted before the comparison, so a drawing with exactly the limit passes.
        if (++elements > bounds.elements)
          return Fault(file, "has more than " + std::to_string(bounds.elements) +
                                 " elements; a drawing may have at most that many");
        const xmlChar* name = xmlTextReaderConstLocalName(reader.get());
        // The local name also matches a prefixed element such as svg:text. A text element nested
        // in another keeps the outer depth, and an empty one has no letters to count.
        if (textDepth < 0 && name != nullptr &&
            std::strcmp(reinterpret_cast<const char*>(name), "text") == 0 &&
            !xmlTextReaderIsEmptyElement(reader.get()))
          textDepth = depth;
        break;
      }
      case XML_READER_TYPE_TEXT:
      case XML_READER_TYPE_CDATA:
      case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        // The sum runs over the whole drawing: with a limit of 4,000, ten texts of 500 letters
        // fail at the ninth.
        if (textDepth >= 0 &&
            (letters += Letters(xmlTextReaderConstValue(reader.get()))) > bounds.textCharacters)
          return Fault(file, "has more than " + std::to_string(bounds.textCharacters) +
                                 " letters of text; a drawing may have at most that many");
        break;
      default:
        break;
    }
  }
  if (step != 0)
    return Fault(file, "not a readable SVG drawing" + (complaint.empty() ? "" : ": " + complaint));
  return {};
}

}  // namespace tales::render
