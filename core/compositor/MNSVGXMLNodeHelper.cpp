/*
 * Wraps the few libxml2 tree calls needed to build elements and read their attributes. libxml2
 * wants zero-terminated text, so views are copied into temporary strings that live until the call
 * returns, and libxml2 keeps its own copy. Null nodes are ignored, or read as having no attribute.
 */
#include "core/compositor/MNSVGXMLNodeHelper.h"

#include <libxml/tree.h>

namespace {

const xmlChar* xml(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

} // namespace

_xmlNode* MNSVGXMLNodeHelper::newElement(std::string_view name)
{
    return xmlNewNode(nullptr, xml(std::string(name)));
}

_xmlNode* MNSVGXMLNodeHelper::newElement(const char* name)
{
    return xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>(name));
}

void MNSVGXMLNodeHelper::setAttribute(_xmlNode* node, std::string_view name, std::string_view value)
{
    if (node)
        xmlSetProp(node, xml(std::string(name)), xml(std::string(value)));
}

void MNSVGXMLNodeHelper::setAttribute(_xmlNode* node, const char* name, const std::string& value)
{
    // c_str() picks the overload for plain characters; passing the string itself would call this
    // method again without end.
    setAttribute(node, name, value.c_str());
}

void MNSVGXMLNodeHelper::setAttribute(_xmlNode* node, const char* name, const char* value)
{
    if (node)
        xmlSetProp(node, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(value));
}

std::optional<std::string> MNSVGXMLNodeHelper::attribute(const _xmlNode* node, std::string_view name)
{
    if (!node)
        return std::nullopt;
    // Attributes are set without namespace (an "xlink:href" keeps its prefix in its name).
    xmlChar* value = xmlGetNoNsProp(node, xml(std::string(name)));
    // A missing attribute gives nullopt, an attribute that is present but empty gives an empty
    // string.
    if (!value)
        return std::nullopt;
    // libxml2 hands over an allocated buffer, so the text is copied before the buffer is freed.
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

void MNSVGXMLNodeHelper::appendChild(_xmlNode* parent, _xmlNode* child)
{
    if (parent && child)
        xmlAddChild(parent, child);
}

void MNSVGXMLNodeHelper::freeElement(_xmlNode* node)
{
    if (node)
        xmlFreeNode(node);
}
