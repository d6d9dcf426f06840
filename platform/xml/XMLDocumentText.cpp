/*
 * Writes a libxml2 tree as indented UTF-8 text straight into a string, and hands the work to
 * libxml2's own dump when it meets something it does not handle. Writer walks the tree recursively
 * and appends as it goes; a refusal deep in the tree comes back as false through each caller up to
 * the two entry points. Part of the text may already be written by then, so the document function
 * abandons its local string, and the element function cuts the shared one back to its earlier size
 * before it asks the dump.
 */
#include "platform/xml/XMLDocumentText.h"

#include <libxml/tree.h>

#include <array>
#include <cstring>

namespace platform {

namespace {

// libxml2 indents by two spaces a level and stops deepening the indent after thirty levels.
constexpr std::size_t kIndentSize = 2;
constexpr int kDeepestIndent = 30;

const char* text(const xmlChar* value) { return reinterpret_cast<const char*>(value); }

// What the attribute writer does on a byte: copy it, replace it, stop at the terminating zero, or
// give up. Plain has the value zero, so a table that is only value-initialised starts out all
// Plain.
enum class Byte : unsigned char { Plain, Escaped, End, Beyond };

constexpr std::array<Byte, 256> attributeBytes()
{
    std::array<Byte, 256> table{};
    table[0] = Byte::End;
    // Line feed, carriage return and tab are here because an XML reader turns them into spaces
    // when they stand literally in an attribute value.
    for (unsigned char c : {'\n', '\r', '\t', '"', '<', '>', '&'})
        table[c] = Byte::Escaped;
    // The counter is an int, since an unsigned char would wrap to 0 and never reach 256.
    for (int c = 0x80; c < 256; ++c)
        table[std::size_t(c)] = Byte::Beyond;
    return table;
}

constexpr std::array<Byte, 256> kAttributeByte = attributeBytes();

// Expects only bytes marked Escaped in the table. The default stands for the ampersand, so a byte
// newly marked there needs its own case here, or it would come out as an ampersand.
const char* escapeOf(unsigned char c)
{
    switch (c) {
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    case '\t': return "&#9;";
    case '"': return "&quot;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return "&amp;";
    }
}

// Only appends and never takes anything back, so whoever gets false has to discard the partial
// text. The string is held by reference and must outlive the writer.
class Writer {
public:
    explicit Writer(std::string& out) : m_out(out) {}

    bool document(const xmlDoc& document)
    {
        m_out += "<?xml version=\"";
        m_out += document.version ? text(document.version) : "1.0";
        m_out += "\" encoding=\"UTF-8\"";
        // libxml2 keeps negative values for a document that states no standalone; those write
        // nothing.
        if (document.standalone == 0)
            m_out += " standalone=\"no\"";
        else if (document.standalone == 1)
            m_out += " standalone=\"yes\"";
        m_out += "?>\n";
        for (const xmlNode* child = document.children; child; child = child->next) {
            if (child->type == XML_DTD_NODE) {
                // The node's type tells that it is really an xmlDtd, which begins with the same
                // fields as xmlNode.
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

    // One element standing at `level` of a document, as a line of its parent's.
    bool elementLine(const xmlNode& node, int level)
    {
        if (node.type != XML_ELEMENT_NODE)
            return false;
        indent(level);
        if (!element(node, level))
            return false;
        m_out += '\n';
        return true;
    }

    // Level 3 gives 6 spaces; levels 30 and 45 both give 60. The level must not be negative,
    // because the cast would make a huge count of it.
    void indent(int level) { m_out.append(std::size_t(level < kDeepestIndent ? level : kDeepestIndent) * kIndentSize, ' '); }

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
        // The plain form holds just a name and identifiers; any declaration inside the doctype
        // goes to the dump.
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

    // The attribute escapes of the dump; false on a byte beyond ASCII. Runs of plain bytes are
    // found by table and copied whole.
    bool escaped(const char* value)
    {
        // Read as unsigned, so that bytes from 0x80 up index the upper half of the table instead
        // of becoming negative.
        const auto* at = reinterpret_cast<const unsigned char*>(value);
        for (;;) {
            const unsigned char* run = at;
            // Needs no length, since the terminating zero is marked End and stops the run. For a<b
            // the loop copies a, writes the escape for <, copies b and returns at the zero.
            while (kAttributeByte[*at] == Byte::Plain)
                ++at;
            m_out.append(reinterpret_cast<const char*>(run), std::size_t(at - run));
            switch (kAttributeByte[*at]) {
            case Byte::End: return true;
            case Byte::Beyond: return false;
            default: break;
            }
            m_out += escapeOf(*at);
            ++at;
        }
    }

    bool attribute(const xmlAttr& attribute)
    {
        if (attribute.ns || !attribute.name)
            return false;
        m_out += ' ';
        m_out += text(attribute.name);
        m_out += "=\"";
        // libxml2 keeps a value as a list of nodes, in which an entity reference is a node of its
        // own and is refused. An attribute without nodes is written with an empty value.
        for (const xmlNode* part = attribute.children; part; part = part->next) {
            if (part->type != XML_TEXT_NODE)
                return false;
            if (part->content && !escaped(text(part->content)))
                return false;
        }
        m_out += '"';
        return true;
    }

    // Writes neither the indent before the start tag nor the line feed after the end tag; both
    // belong to the caller, because the root and a nested element get them from different places.
    bool element(const xmlNode& node, int level)
    {
        // An element can declare a namespace without being in one, so both fields are checked.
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
    // A failed dump leaves the pointer null and gives an empty string.
    std::string result = bytes && length > 0 ? std::string(text(bytes), std::size_t(length)) : std::string();
    xmlFree(bytes);
    return result;
}

void appendFormattedUTF8TextOfXMLElementAndFree(std::string& out, _xmlNode* element, int level)
{
    if (!element)
        return;
    // Keeps the indent count from going negative.
    if (level < 0)
        level = 0;
    // The string may already hold earlier pieces, so only what is added from here on may be cut
    // off again.
    const std::size_t start = out.size();
    Writer writer(out);
    if (writer.elementLine(*element, level)) {
        // The element was never linked, so it is freed by itself here; on the other path the
        // scratch document owns it and frees it.
        xmlFreeNode(element);
        return;
    }
    out.resize(start);
    // The dump's own text of the element in a document where it stands at the same level, under
    // a chain of plain ancestors; their lines and the declaration are known, and cut off.
    xmlDocPtr scratch = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    std::string opening = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    std::string closing;
    std::string lines;
    Writer indents(lines);
    xmlNodePtr parent = nullptr;
    // For level 2 the opening becomes the declaration, <a> and an <a> indented by two spaces, and
    // the closing becomes the indented </a> followed by the outer one. End tags come in reverse
    // order, hence the insertion at the front.
    for (int i = 0; i < level; ++i) {
        xmlNodePtr ancestor = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("a"));
        if (parent)
            xmlAddChild(parent, ancestor);
        else
            xmlDocSetRootElement(scratch, ancestor);
        parent = ancestor;
        // The indents writer appends to this same string, so it is emptied for each ancestor.
        lines.clear();
        indents.indent(i);
        opening += lines + "<a>\n";
        closing.insert(0, lines + "</a>\n");
    }
    if (parent)
        xmlAddChild(parent, element);
    else
        xmlDocSetRootElement(scratch, element);
    const std::string text = libxmlFormattedUTF8TextOfXMLDocument(scratch);
    xmlFreeDoc(scratch);
    // The size test has to come first: without it the subtraction in the last comparison could
    // wrap around.
    if (text.size() >= opening.size() + closing.size() && text.compare(0, opening.size(), opening) == 0 &&
        text.compare(text.size() - closing.size(), closing.size(), closing) == 0)
        out.append(text, opening.size(), text.size() - opening.size() - closing.size());
}

std::string formattedUTF8TextOfXMLDocument(_xmlDoc* document)
{
    if (!document)
        return {};
    std::string out;
    // On false the partly filled string is simply dropped and the document, which was only read,
    // is dumped afresh.
    if (Writer(out).document(*document))
        return out;
    return libxmlFormattedUTF8TextOfXMLDocument(document);
}

} // namespace platform
