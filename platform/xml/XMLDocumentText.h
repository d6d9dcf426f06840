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

namespace platform {

std::string formattedUTF8TextOfXMLDocument(_xmlDoc* document);
// Always libxml2's own dump (what the function above must equal).
std::string libxmlFormattedUTF8TextOfXMLDocument(_xmlDoc* document);

} // namespace platform
