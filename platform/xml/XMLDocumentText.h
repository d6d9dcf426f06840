#pragma once

// The text of a libxml2 document as its formatted UTF-8 dump writes it (xmlDocDumpFormatMemoryEnc
// with "UTF-8" and format 1), byte for byte: declaration, doctype, elements indented by two
// spaces a level, attributes escaped. The dump writes through an encoder into a growing buffer
// that is copied once more into a string; the SVG writer's files of several megabytes spent
// about a seventh of their time there. Trees this writer does not know in every detail (text,
// comments, namespaces, entities, bytes beyond ASCII, a doctype with content) are left to
// libxml2's own dump, so that the text is the same whichever writes it.

#include <string>

struct _xmlDoc;
struct _xmlNode;

namespace platform {

std::string formattedUTF8TextOfXMLDocument(_xmlDoc* document);
// What that dump writes for `element` (detached, never linked) and everything below it when the
// element stands at `level` of a document (the root at 0, its children at 1): the indent, the
// element, the line end. The element is freed: a writer that writes each piece as it is made and
// lets it go at once reuses the same few blocks of memory, where a whole tree of a large file is
// hundreds of thousands of blocks to allocate, walk and free.
void appendFormattedUTF8TextOfXMLElementAndFree(std::string& out, _xmlNode* element, int level);
// Always libxml2's own dump (what the function above must equal).
std::string libxmlFormattedUTF8TextOfXMLDocument(_xmlDoc* document);

} // namespace platform
