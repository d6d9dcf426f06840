#pragma once

// A read-only view of one element of a parsed XML document (libxml2 underneath). Elements
// share their document, so an element stays valid as long as any element of it is kept.
//
// Parsing treats the bytes as hostile: no network access, no entity substitution, no external
// DTD, and libxml2's default size limits. A document that does not parse gives an error
// carrying libxml2's own message.

#include "platform/foundation/Error.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace platform {

class XMLElement {
public:
    static constexpr const char* kErrorDomain = "XMLParser";

    // The root element of a document.
    static Result<XMLElement> rootElementOfDocumentWithBytes(const void* bytes, std::size_t length);
    static Result<XMLElement> rootElementOfDocumentWithString(std::string_view text)
    {
        return rootElementOfDocumentWithBytes(text.data(), text.size());
    }
    // A detached element made in memory, e.g. for an importer's own use.
    static XMLElement elementWithNameAndAttributes(std::string_view name,
                                                   const std::vector<std::pair<std::string, std::string>>& attributes);

    // The name with its namespace prefix, "svg:path" or "path".
    std::string name() const;
    // The name without prefix.
    std::string localName() const;
    // The value of an attribute named exactly so (prefix included); none when absent.
    std::optional<std::string> attributeForName(std::string_view name) const;
    bool hasAttribute(std::string_view name) const { return attributeForName(name).has_value(); }
    // Child elements in document order (text and comments left out).
    std::vector<XMLElement> childElements() const;
    // This element and every element below it whose name() is `name`, in document order.
    std::vector<XMLElement> descendantElementsNamed(std::string_view name) const;
    // Whether two views show the same element.
    bool isSameElement(const XMLElement& other) const { return m_node == other.m_node; }
    // The text of the element and all its descendants.
    std::string textContent() const;
    // The text of the element's own text nodes, joined in document order; child elements and
    // their text are left out. Reading stops once more than maxBytes would be joined, and
    // `truncated` (when given) says so.
    std::string directChildTextContent(std::size_t maxBytes = std::size_t(-1), bool* truncated = nullptr) const;

private:
    XMLElement(std::shared_ptr<_xmlDoc> document, _xmlNode* node) : m_document(std::move(document)), m_node(node) {}

    std::shared_ptr<_xmlDoc> m_document;
    _xmlNode* m_node = nullptr;
};

} // namespace platform
