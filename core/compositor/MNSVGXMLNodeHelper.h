#pragma once

// Small libxml2 tree pieces the SVG writer and the planes share: new elements, attributes in the
// order they are set, and reading an attribute back. Numbers are formatted by the callers with
// fmt ("{:f}" gives six decimals in the C locale whatever the process locale is).

#include <optional>
#include <string>
#include <string_view>

struct _xmlNode;

class MNSVGXMLNodeHelper
{
public:
    // A new element without document or parent; the caller owns it until it is linked.
    static _xmlNode* newElement(std::string_view name);
    static _xmlNode* newElement(const char* name);
    // Sets (replaces, or appends at the end of the attributes) one attribute. The overloads of
    // terminated text hand it to libxml2 as it is: a view is copied to be terminated first,
    // which for path data and pictures is the whole attribute once more.
    static void setAttribute(_xmlNode* node, std::string_view name, std::string_view value);
    static void setAttribute(_xmlNode* node, const char* name, const std::string& value);
    static void setAttribute(_xmlNode* node, const char* name, const char* value);
    static std::optional<std::string> attribute(const _xmlNode* node, std::string_view name);
    // Links `child` as the last child of `parent`.
    static void appendChild(_xmlNode* parent, _xmlNode* child);
    // Frees an element that was never linked (and everything below it); null is allowed.
    static void freeElement(_xmlNode* node);
};
