// The formatted text of a libxml2 tree written by our own walk: byte for byte what libxml2's
// formatted UTF-8 dump writes, for the trees the SVG writer makes and for those it hands back
// to the dump (text, comments, namespaces, bytes beyond ASCII, entity references).

#include "platform/xml/XMLDocumentText.h"

#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::formattedUTF8TextOfXMLDocument;
using platform::libxmlFormattedUTF8TextOfXMLDocument;

// libxml2 takes unsigned bytes; the cast passes the same bytes on with no conversion, so the
// invalid UTF-8 of some cases below reaches the library unaltered.
const xmlChar* xml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Elements made detached and linked afterwards, as the SVG writer makes them.
xmlNodePtr element(const char* name, std::vector<std::pair<const char*, const char*>> attributes = {},
                   std::vector<xmlNodePtr> children = {})
{
    // The node belongs to no document yet. Because it is detached, a name such as xlink:href finds
    // no namespace for its prefix and stays a plain attribute with a colon in its name.
    xmlNodePtr node = xmlNewNode(nullptr, xml(name));
    // xmlSetProp copies key and value, so callers may pass pointers into temporaries. A null value
    // is handed on as null rather than as "", which keeps an absent value and an empty one two
    // different inputs.
    for (const auto& [key, value] : attributes)
        xmlSetProp(node, xml(key), value ? xml(value) : nullptr);
    // From here the parent owns the child: freeing the tree frees it, so a node must not be linked
    // into two places.
    for (xmlNodePtr child : children)
        xmlAddChild(node, child);
    return node;
}

// Holds a recipe rather than a finished tree: build is run on a new document that the test owns
// and frees.
struct Case {
    const char* name;
    // Builds the document's content (its doctype, its root).
    std::function<void(xmlDocPtr)> build;
    // libxml2's own values: 1 writes standalone="yes", 0 writes "no", and -1 leaves the
    // declaration without it.
    int standalone = 1;
};

// Linking the root moves the whole detached subtree into the document, which frees it in the end.
void withRoot(xmlDocPtr document, xmlNodePtr root) { xmlDocSetRootElement(document, root); }

// Wraps a leaf from the inside out, so the outermost group carries the highest number: nested(2)
// gives g n="1", then g n="0", then the leaf. The leaf sits at level `depth`, which puts the one
// of nested(40) ten levels past the point where indents stop growing.
xmlNodePtr nested(int depth)
{
    xmlNodePtr node = element("leaf", {{"depth", "last"}});
    for (int i = 0; i < depth; ++i)
        node = element("g", {{"n", std::to_string(i).c_str()}}, {node});
    return node;
}

const std::vector<Case>& cases()
{
    // Built on the first call and kept. The builders capture nothing and take the document as
    // their argument, so they can be run again without carrying anything over.
    static const std::vector<Case> all = {
        {"the writer's shape: doctype, root attributes, defs, a flipping group of paths",
         [](xmlDocPtr d) {
             // This only records the identifiers in a doctype node; nothing is fetched or
             // validated.
             xmlCreateIntSubset(d, xml("svg"), xml("-//W3C//DTD SVG 1.1//EN"), xml("http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd"));
             // The xmlns entries are ordinary attributes here, not libxml2 namespace declarations.
             // The cases further down that call xmlNewNs build the real ones.
             withRoot(d, element("svg", {{"width", "10"}, {"xmlns", "http://www.w3.org/2000/svg"}, {"xmlns:xlink", "http://www.w3.org/1999/xlink"}},
                                 {element("defs", {}, {element("linearGradient", {{"id", "g1_1"}}, {element("stop", {{"offset", "0%"}}), element("stop")})}),
                                  element("g", {{"transform", "scale(1.000000,-1.000000) translate(0,-10)"}},
                                          {element("path", {{"d", "M0 0L1 1Z"}, {"fill", "url(#g1_1)"}}), element("image", {{"xlink:href", "data:image/png;base64,AAAA+/=="}})})}));
         }},
        {"no standalone declaration", [](xmlDocPtr d) { withRoot(d, element("svg")); }, -1},
        {"standalone no", [](xmlDocPtr d) { withRoot(d, element("svg")); }, 0},
        {"a system doctype without public identifier",
         [](xmlDocPtr d) {
             xmlCreateIntSubset(d, xml("svg"), nullptr, xml("urn:svg.dtd"));
             withRoot(d, element("svg"));
         }},
        {"a doctype without identifiers",
         [](xmlDocPtr d) {
             xmlCreateIntSubset(d, xml("svg"), nullptr, nullptr);
             withRoot(d, element("svg"));
         }},
        {"a doctype alone, no root", [](xmlDocPtr d) { xmlCreateIntSubset(d, xml("svg"), nullptr, nullptr); }},
        {"an empty document", [](xmlDocPtr) {}},
        {"every escaped character, control bytes and empty and absent values",
         [](xmlDocPtr d) {
             // xmlSetProp takes raw text, so the "&amp;" in entity-like is five characters, not an
             // escape, and must come out as "&amp;amp;".
             withRoot(d, element("e", {{"all", "a<b>c&d\"e'f\ng\rh\ti"}, {"control", "\x01\x1f\x7f"}, {"empty", ""}, {"absent", nullptr},
                                       {"entity-like", "&amp; &#10;"}, {"ends", "&"}}));
         }},
        {"a set attribute replaces the earlier value in place",
         [](xmlDocPtr d) {
             xmlNodePtr node = element("e", {{"a", "1"}, {"b", "2"}});
             // The attribute keeps its position and changes only its value, so the expected order
             // is a="3" and then b="2".
             xmlSetProp(node, xml("a"), xml("3"));
             withRoot(d, node);
         }},
        {"siblings at many levels and empty elements among them",
         [](xmlDocPtr d) {
             withRoot(d, element("a", {}, {element("b"), element("c", {}, {element("d"), element("e", {}, {element("f")})}), element("g")}));
         }},
        {"indents stop growing past thirty levels", [](xmlDocPtr d) { withRoot(d, nested(40)); }},
        // From here the dump writes the text: the walk must recognise what it does not write.
        {"text content", [](xmlDocPtr d) { withRoot(d, element("a", {}, {element("b"), xmlNewText(xml("x<y")), element("c")})); }},
        {"text inside a nested element",
         [](xmlDocPtr d) {
             xmlNodePtr inner = element("title");
             // The content is raw text, so the ampersand is escaped on writing. libxml2 adds no
             // line breaks inside an element that has text among its children; here that is only
             // the title, while svg and g around it are still indented.
             xmlNodeAddContent(inner, xml("A & B"));
             withRoot(d, element("svg", {}, {element("g", {}, {inner, element("path")})}));
         }},
        {"a comment", [](xmlDocPtr d) { withRoot(d, element("a", {}, {xmlNewComment(xml(" c ")), element("b")})); }},
        {"a comment beside the root",
         [](xmlDocPtr d) {
             // xmlDoc starts with the same fields as xmlNode, which is what allows the cast. The
             // comment is added before the root and so stands ahead of it in the text.
             xmlAddChild(reinterpret_cast<xmlNodePtr>(d), xmlNewDocComment(d, xml("before")));
             xmlNodePtr root = element("svg");
             xmlAddChild(reinterpret_cast<xmlNodePtr>(d), root);
         }},
        {"a namespace declared and used",
         [](xmlDocPtr d) {
             xmlNodePtr root = element("svg");
             // The declaration is owned by the root, and the child and its attribute only point to
             // it. They must therefore stay under this root.
             xmlNsPtr ns = xmlNewNs(root, xml("urn:x"), xml("x"));
             xmlNodePtr child = xmlNewChild(root, ns, xml("g"), nullptr);
             xmlNewNsProp(child, ns, xml("kind"), xml("leaf"));
             withRoot(d, root);
         }},
        {"a namespaced element among plain ones",
         [](xmlDocPtr d) {
             xmlNodePtr root = element("svg", {{"width", "1"}});
             // The root carries the declaration without being in the namespace itself; of the two
             // children, only g points to it.
             xmlNsPtr ns = xmlNewNs(root, xml("urn:x"), xml("x"));
             xmlAddChild(root, element("path"));
             xmlNewChild(root, ns, xml("g"), nullptr);
             withRoot(d, root);
         }},
        {"the xml prefix on a detached element",
         [](xmlDocPtr d) { withRoot(d, element("text", {{"xml:space", "preserve"}, {"x", "1"}})); }},
        {"bytes beyond ASCII", [](xmlDocPtr d) { withRoot(d, element("a", {{"name", "caf\xc3\xa9 \xe2\x82\xac"}})); }},
        {"a byte that is not UTF-8", [](xmlDocPtr d) { withRoot(d, element("a", {{"name", "x\xff y"}})); }},
        {"an entity reference inside an attribute",
         [](xmlDocPtr d) {
             xmlNodePtr root = element("a");
             xmlAttrPtr attribute = xmlSetProp(root, xml("v"), xml("x"));
             // An attribute's value is a list of child nodes. This one becomes the text "x"
             // followed by a reference node named amp, so it is no longer a single string to
             // escape.
             xmlAddChild(reinterpret_cast<xmlNodePtr>(attribute), xmlNewReference(d, xml("&amp;")));
             withRoot(d, root);
         }},
        {"a doctype identifier holding a quote",
         [](xmlDocPtr d) {
             xmlCreateIntSubset(d, xml("svg"), nullptr, xml("urn:it's"));
             withRoot(d, element("svg"));
         }},
    };
    return all;
}

TEST(XMLDocumentText, EqualsLibxmlFormattedDumpByteForByte)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        xmlDocPtr document = xmlNewDoc(xml("1.0"));
        document->standalone = c.standalone;
        c.build(document);
        // The dump serves as the reference, so no expected text is kept in the tests.
        const std::string expected = libxmlFormattedUTF8TextOfXMLDocument(document);
        // Two empty strings would compare equal and hide a failed dump. Even the document without
        // content has its XML declaration, so empty always means failure here.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(formattedUTF8TextOfXMLDocument(document), expected);
        xmlFreeDoc(document);
    }
}

TEST(XMLDocumentText, AnAttributeOfEveryByteEqualsTheDumpWhicheverWritesIt)
{
    // Each byte alone between two letters: the walk escapes it, or hands the tree to the dump.
    for (int byte = 1; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const char value[] = {'a', char(byte), 'b', '\0'};
        xmlDocPtr document = xmlNewDoc(xml("1.0"));
        withRoot(document, element("e", {{"v", value}}));
        EXPECT_EQ(formattedUTF8TextOfXMLDocument(document), libxmlFormattedUTF8TextOfXMLDocument(document));
        xmlFreeDoc(document);
    }
}

// Pieces written one by one at their level, then put between the lines of their ancestors,
// against the dump of one document holding them all.
TEST(XMLDocumentText, PiecesWrittenAloneEqualTheDumpOfTheWholeDocument)
{
    struct Piece {
        const char* name;
        // Returns a new detached node at each call. Above level 0 a piece is needed four times,
        // twice in the whole document and twice written alone, and no node can serve two of these.
        std::function<xmlNodePtr()> make;
    };
    const std::vector<Piece> pieces = {
        {"a path with escaped attributes", [] { return element("path", {{"d", "M0 0L1 1Z"}, {"style", "a<b&\"c\"\n"}}); }},
        {"a gradient with stops", [] { return element("linearGradient", {{"id", "g1_1"}}, {element("stop", {{"offset", "0%"}}), element("stop")}); }},
        {"a deep group", [] { return nested(35); }},
        {"text among children", [] { return element("a", {}, {element("b"), xmlNewText(xml("x & y")), element("c")}); }},
        {"text deeper down", [] { return element("g", {}, {element("title", {}, {xmlNewText(xml("caf\xc3\xa9 <"))}), element("path")}); }},
        {"a comment", [] { return element("g", {}, {xmlNewComment(xml(" c ")), element("b")}); }},
        {"bytes beyond ASCII in an attribute", [] { return element("a", {{"name", "caf\xc3\xa9"}}); }},
        {"a byte that is not UTF-8", [] { return element("a", {{"name", "x\xff"}}); }},
        {"its own namespace",
         [] {
             // The piece declares the namespace it uses, so it means the same alone as inside the
             // ancestors.
             xmlNodePtr node = element("g");
             xmlNsPtr ns = xmlNewNs(node, xml("urn:x"), xml("x"));
             xmlNewChild(node, ns, xml("path"), nullptr);
             return node;
         }},
    };
    // Level 0 makes the piece the root itself, and 33 puts its ancestors and the piece past the
    // thirty levels where indents stop growing.
    for (int level : {0, 1, 2, 3, 33}) {
        for (const Piece& piece : pieces) {
            SCOPED_TRACE(std::string(piece.name) + " at level " + std::to_string(level));
            // The whole document: `level` ancestors, the innermost holding the piece twice.
            xmlDocPtr whole = xmlNewDoc(xml("1.0"));
            xmlNodePtr parent = nullptr;
            for (int i = 0; i < level; ++i) {
                xmlNodePtr ancestor = element("g", {{"level", std::to_string(i).c_str()}});
                if (parent)
                    xmlAddChild(parent, ancestor);
                else
                    xmlDocSetRootElement(whole, ancestor);
                parent = ancestor;
            }
            // A document has one root, so at level 0 the piece appears once. Elsewhere it appears
            // twice, which also checks the line break between one piece and the next.
            if (level == 0) {
                xmlDocSetRootElement(whole, piece.make());
            } else {
                xmlAddChild(parent, piece.make());
                xmlAddChild(parent, piece.make());
            }
            // xmlNewDoc leaves standalone unset, so the declaration has just version and encoding,
            // as in the frame written by hand below. The result is a string of its own and
            // outlives the document.
            const std::string expected = libxmlFormattedUTF8TextOfXMLDocument(whole);
            xmlFreeDoc(whole);

            // The same document as the frame of ancestors with the pieces written alone between.
            std::string written = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
            // Two spaces a level, capped at 60: level 3 gets 6 spaces, while levels 30, 31 and 32
            // all get 60.
            for (int i = 0; i < level; ++i)
                written += std::string(std::size_t(std::min(i, 30) * 2), ' ') + "<g level=\"" + std::to_string(i) + "\">\n";
            platform::appendFormattedUTF8TextOfXMLElementAndFree(written, piece.make(), level);
            if (level > 0)
                platform::appendFormattedUTF8TextOfXMLElementAndFree(written, piece.make(), level);
            // Closing tags run from the innermost ancestor outwards, each with the indent of its
            // opening tag.
            for (int i = level - 1; i >= 0; --i)
                written += std::string(std::size_t(std::min(i, 30) * 2), ' ') + "</g>\n";
            EXPECT_EQ(written, expected);
        }
    }
}

// A null document gives an empty string from both functions, with no XML declaration.
TEST(XMLDocumentText, NoDocumentIsNoText)
{
    EXPECT_EQ(formattedUTF8TextOfXMLDocument(nullptr), "");
    EXPECT_EQ(libxmlFormattedUTF8TextOfXMLDocument(nullptr), "");
}

} // namespace
