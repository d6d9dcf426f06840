#include "platform/xml/XMLDocumentText.h"

#include <libxml/tree.h>

#include <cstring>

namespace platform {

namespace {

// libxml2 indents by two spaces a level and stops deepening the indent after thirty levels.
constexpr std::size_t kIndentSize = 2;
constexpr int kDeepestIndent = 30;

const char* text(const xmlChar* value) { return reinterpret_cast<const char*>(value); }

class Writer {
public:
    explicit Writer(std::string& out) : m_out(out) {}

    bool document(const xmlDoc& document)
    {
        m_out += "<?xml version=\"";
        m_out += document.version ? text(document.version) : "1.0";
        m_out += "\" encoding=\"UTF-8\"";
        if (document.standalone == 0)
            m_out += " standalone=\"no\"";
        else if (document.standalone == 1)
            m_out += " standalone=\"yes\"";
        m_out += "?>\n";
        for (const xmlNode* child = document.children; child; child = child->next) {
            if (child->type == XML_DTD_NODE) {
                if (!doctype(*reinterpret_cast<const xmlDtd*>(child)))
                    return false;
            } else if (child->type == XML_ELEMENT_NODE) {
                if (!element(*child, 0))
                    return false;
            } else {
                return false;
            }
            m_out += '\n';
        }
        return true;
    }

private:
    // A quoted identifier of the doctype; one holding a quote is the dump's to write.
    bool quoted(const xmlChar* value)
    {
        if (std::strchr(text(value), '"') || std::strchr(text(value), '\''))
            return false;
        m_out += '"';
        m_out += text(value);
        m_out += '"';
        return true;
    }

    bool doctype(const xmlDtd& dtd)
    {
        if (dtd.children || dtd.entities || dtd.elements || dtd.attributes || dtd.notations || dtd.pentities || !dtd.name)
            return false;
        m_out += "<!DOCTYPE ";
        m_out += text(dtd.name);
        if (dtd.ExternalID) {
            m_out += " PUBLIC ";
            if (!quoted(dtd.ExternalID))
                return false;
            if (dtd.SystemID) {
                m_out += ' ';
                if (!quoted(dtd.SystemID))
                    return false;
            }
        } else if (dtd.SystemID) {
            m_out += " SYSTEM ";
            if (!quoted(dtd.SystemID))
                return false;
        }
        m_out += '>';
        return true;
    }

    void indent(int level) { m_out.append(std::size_t(level < kDeepestIndent ? level : kDeepestIndent) * kIndentSize, ' '); }

    // The attribute escapes of the dump; false on a byte beyond ASCII.
    bool escaped(const char* value)
    {
        const char* run = value;
        for (const char* at = value;; ++at) {
            const char* replacement = nullptr;
            switch (*at) {
            case '\0': m_out.append(run, at); return true;
            case '\n': replacement = "&#10;"; break;
            case '\r': replacement = "&#13;"; break;
            case '\t': replacement = "&#9;"; break;
            case '"': replacement = "&quot;"; break;
            case '<': replacement = "&lt;"; break;
            case '>': replacement = "&gt;"; break;
            case '&': replacement = "&amp;"; break;
            default:
                if (static_cast<unsigned char>(*at) >= 0x80)
                    return false;
                continue;
            }
            m_out.append(run, at);
            m_out += replacement;
            run = at + 1;
        }
    }

    bool attribute(const xmlAttr& attribute)
    {
        if (attribute.ns || !attribute.name)
            return false;
        m_out += ' ';
        m_out += text(attribute.name);
        m_out += "=\"";
        for (const xmlNode* part = attribute.children; part; part = part->next) {
            if (part->type != XML_TEXT_NODE)
                return false;
            if (part->content && !escaped(text(part->content)))
                return false;
        }
        m_out += '"';
        return true;
    }

    bool element(const xmlNode& node, int level)
    {
        if (node.ns || node.nsDef || !node.name)
            return false;
        m_out += '<';
        m_out += text(node.name);
        for (const xmlAttr* attr = node.properties; attr; attr = attr->next)
            if (!this->attribute(*attr))
                return false;
        if (!node.children) {
            m_out += "/>";
            return true;
        }
        m_out += ">\n";
        for (const xmlNode* child = node.children; child; child = child->next) {
            // Text among the children turns the dump's indenting off for the element: the
            // dump writes that tree itself.
            if (child->type != XML_ELEMENT_NODE)
                return false;
            indent(level + 1);
            if (!element(*child, level + 1))
                return false;
            m_out += '\n';
        }
        indent(level);
        m_out += "</";
        m_out += text(node.name);
        m_out += '>';
        return true;
    }

    std::string& m_out;
};

} // namespace

std::string libxmlFormattedUTF8TextOfXMLDocument(_xmlDoc* document)
{
    if (!document)
        return {};
    xmlChar* bytes = nullptr;
    int length = 0;
    xmlDocDumpFormatMemoryEnc(document, &bytes, &length, "UTF-8", 1);
    std::string result = bytes && length > 0 ? std::string(text(bytes), std::size_t(length)) : std::string();
    xmlFree(bytes);
    return result;
}

std::string formattedUTF8TextOfXMLDocument(_xmlDoc* document)
{
    if (!document)
        return {};
    std::string out;
    if (Writer(out).document(*document))
        return out;
    return libxmlFormattedUTF8TextOfXMLDocument(document);
}

} // namespace platform
