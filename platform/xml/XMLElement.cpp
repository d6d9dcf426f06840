/*
 * Parses XML bytes into a libxml2 tree, or builds a document of one element, and reads names,
 * attributes, children and text from the nodes. An XMLElement pairs a bare node pointer with
 * shared ownership of its document; elements reached from it carry the same ownership, so the tree
 * stays alive while one of them exists. Text is copied into std::string on the way out and does
 * not depend on the tree afterwards.
 */
#include "platform/xml/XMLElement.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <limits>
#include <mutex>

namespace platform {

namespace {
const xmlChar* xml(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

// A null pointer becomes an empty string, so callers can pass on what libxml2 returns without a
// check.
std::string fromXML(const xmlChar* text)
{
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// Errors are collected per parser context, not printed; the first one names the cause (a
// later "premature end" only follows from it).
void ignoreGenericError(void*, const char*, ...) {}

struct FirstError {
    bool seen = false;
    std::string message;
    int code = 1;
};

void keepFirstError(void* userData, xmlErrorPtr error)
{
    // libxml2 passes the parser context as user data by default, and the context's private field
    // leads to the FirstError of the running parse.
    auto* context = static_cast<xmlParserCtxtPtr>(userData);
    auto* first = context ? static_cast<FirstError*>(context->_private) : nullptr;
    // Warnings rank below XML_ERR_ERROR and must not take the place of the first real error.
    if (!first || first->seen || !error || error->level < XML_ERR_ERROR)
        return;
    first->seen = true;
    first->code = error->code;
    if (error->message)
        first->message = error->message;
}

// Call it once per document: a second shared pointer made from the same raw one would free the
// tree twice. Further owners copy the existing pointer.
std::shared_ptr<_xmlDoc> adopt(xmlDocPtr document)
{
    return std::shared_ptr<_xmlDoc>(document, [](xmlDocPtr d) { xmlFreeDoc(d); });
}

// libxml2 ends its messages with a line feed, which does not belong in an Error.
std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}
} // namespace

Result<XMLElement> XMLElement::rootElementOfDocumentWithBytes(const void* bytes, std::size_t length)
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
    // The parser takes the length as an int, so a larger size would be changed by the cast below.
    if (length > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Error{kErrorDomain, 1, "The XML document is too large.", ""};
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context)
        return Error{kErrorDomain, 1, "The XML parser could not be created.", ""};
    xmlSetGenericErrorFunc(nullptr, ignoreGenericError);
    // The context points to this local, so it must live until the context is freed; both exits
    // after the parse free it first.
    FirstError first;
    context->_private = &first;
    context->sax->serror = keepFirstError;
    // No network, no entity substitution, no external DTD, no "huge" mode; warnings and errors
    // kept in the context instead of printed.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr document = xmlCtxtReadMemory(context, static_cast<const char*>(bytes), static_cast<int>(length),
                                           nullptr, nullptr, options);
    if (!document || !context->wellFormed) {
        // This error belongs to the context, so its message and code are copied before the context
        // is freed. The first error kept wins, then the context's last one, then a fixed text.
        const xmlError* error = xmlCtxtGetLastError(context);
        std::string message = first.seen && !first.message.empty() ? trimmed(first.message)
                               : error && error->message   ? trimmed(error->message)
                                                           : "The XML document could not be read.";
        const int code = first.seen ? first.code : error ? error->code : 1;
        if (document)
            xmlFreeDoc(document);
        xmlFreeParserCtxt(context);
        return Error{kErrorDomain, code, message, ""};
    }
    xmlFreeParserCtxt(context);
    // Takes ownership before the root is looked up, so that the return without a root frees the
    // document too.
    auto shared = adopt(document);
    xmlNodePtr root = xmlDocGetRootElement(document);
    if (!root)
        return Error{kErrorDomain, 1, "The XML document has no root element.", ""};
    return XMLElement(shared, root);
}

XMLElement XMLElement::elementWithNameAndAttributes(std::string_view name,
                                                    const std::vector<std::pair<std::string, std::string>>& attributes)
{
    xmlDocPtr document = xmlNewDoc(xml("1.0"));
    // A string_view need not end in a zero, which libxml2 expects, hence the copy.
    const std::string nameText(name);
    xmlNodePtr node = xmlNewDocNode(document, nullptr, xml(nameText.c_str()), nullptr);
    xmlDocSetRootElement(document, node);
    for (const auto& [key, value] : attributes)
        xmlNewProp(node, xml(key.c_str()), xml(value.c_str()));
    return XMLElement(adopt(document), node);
}

// Prefix svg and local name rect give svg:rect. An element in a default namespace has no prefix
// and gives just rect.
std::string XMLElement::name() const
{
    const std::string local = localName();
    if (m_node->ns && m_node->ns->prefix)
        return fromXML(m_node->ns->prefix) + ":" + local;
    return local;
}

std::string XMLElement::localName() const
{
    return fromXML(m_node->name);
}

std::optional<std::string> XMLElement::attributeForName(std::string_view name) const
{
    for (xmlAttrPtr attribute = m_node->properties; attribute; attribute = attribute->next) {
        std::string full = fromXML(attribute->name);
        if (attribute->ns && attribute->ns->prefix)
            full = fromXML(attribute->ns->prefix) + ":" + full;
        // Compared with the prefix included, so asking for href does not find xlink:href.
        if (full != name)
            continue;
        // The last argument asks for entity references to be replaced by their text. An attribute
        // that is present but empty gives an empty string, and only a missing one gives nullopt.
        xmlChar* value = xmlNodeListGetString(m_node->doc, attribute->children, 1);
        std::string text = fromXML(value);
        xmlFree(value);
        return text;
    }
    return std::nullopt;
}

std::vector<XMLElement> XMLElement::childElements() const
{
    std::vector<XMLElement> children;
    for (xmlNodePtr child = m_node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            children.push_back(XMLElement(m_document, child));
    return children;
}

// Finds matches in document order and tests the starting element as well. For a holding b and d,
// with c inside b, the order is a, b, c, then up to b and across to d, then up to a, where it
// ends.
std::vector<XMLElement> XMLElement::descendantElementsNamed(std::string_view name) const
{
    // Walked without recursion: the depth of a document is not ours to choose.
    std::vector<XMLElement> found;
    xmlNodePtr node = m_node;
    while (node) {
        if (node->type == XML_ELEMENT_NODE && XMLElement(m_document, node).name() == name)
            found.push_back(XMLElement(m_document, node));
        // Only elements are entered: the children of an entity reference node lead to the entity's
        // declaration, outside this subtree.
        if (node->children && node->type == XML_ELEMENT_NODE) {
            node = node->children;
            continue;
        }
        // Climbs to the nearest ancestor with a next sibling but never above the starting element,
        // whose own siblings are not part of the search.
        while (node && node != m_node && !node->next)
            node = node->parent;
        if (!node || node == m_node)
            break;
        node = node->next;
    }
    return found;
}

// Gathers the text of the whole subtree, unlike directChildTextContent, which does not enter child
// elements.
std::string XMLElement::textContent() const
{
    xmlChar* text = xmlNodeGetContent(m_node);
    std::string result = fromXML(text);
    xmlFree(text);
    return result;
}

std::string XMLElement::directChildTextContent(std::size_t maxBytes, bool* truncated) const
{
    std::string joined;
    if (truncated)
        *truncated = false;
    for (xmlNodePtr child = m_node->children; child; child = child->next) {
        if (child->type != XML_TEXT_NODE || !child->content)
            continue;
        const std::string piece = fromXML(child->content);
        // The joined text never exceeds maxBytes, so the subtraction cannot wrap. A piece is taken
        // whole or not at all: with a limit of 10 and pieces of 6 and 5 bytes, 5 is more than the
        // 4 left, so the result keeps 6 bytes and later pieces are not tried.
        if (piece.size() > maxBytes - joined.size()) {
            if (truncated)
                *truncated = true;
            break;
        }
        joined += piece;
    }
    return joined;
}

} // namespace platform
