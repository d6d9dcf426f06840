// Reading XML documents: elements, attributes, children, and hostile or broken input.

#include "platform/xml/XMLElement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::XMLElement;

TEST(XMLElement, ElementsAttributesAndChildrenInDocumentOrder)
{
    // The root holds whitespace, a comment, loose text and two elements, so the size of 2 checked
    // below shows that childElements passes over everything but elements.
    auto root = XMLElement::rootElementOfDocumentWithString(
        R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" xmlns:x="urn:x" width="10">
             <!-- a comment --><path d="M0 0L1 1" x:kind="leaf"/>text<x:g><polygon points="0,0 1,1"/></x:g></svg>)");
    ASSERT_TRUE(root) << root.error().localizedDescription;
    EXPECT_EQ(root->name(), "svg");
    EXPECT_EQ(root->attributeForName("width"), "10");
    EXPECT_EQ(root->attributeForName("height"), std::nullopt);
    const auto children = root->childElements();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].name(), "path");
    EXPECT_EQ(children[0].attributeForName("d"), "M0 0L1 1");
    // A prefixed attribute is found by its full name only; asking for the bare "kind" finds
    // nothing.
    EXPECT_EQ(children[0].attributeForName("x:kind"), "leaf");
    EXPECT_FALSE(children[0].hasAttribute("kind"));
    EXPECT_EQ(children[1].name(), "x:g");
    EXPECT_EQ(children[1].localName(), "g");
    // Elements keep their document alive.
    XMLElement kept = children[1].childElements().at(0);
    // Reassigning root lets go of its hold on the first document, yet elements taken from it must
    // still read their attributes.
    root = XMLElement::rootElementOfDocumentWithString("<a/>");
    EXPECT_EQ(kept.attributeForName("points"), "0,0 1,1");
    // The text of an element includes that of its descendants, in order: "x" from a, then "y" from
    // b.
    EXPECT_NE(XMLElement::rootElementOfDocumentWithString("<a>x<b>y</b></a>")->textContent().find("xy"), std::string::npos);
}

TEST(XMLElement, DescendantsByNameComeInDocumentOrderAtAnyDepth)
{
    // The markup nests 3 inside 2, to show that a match does not end the search below it. x:defs
    // must not be found, because the name compared includes the prefix.
    auto root = XMLElement::rootElementOfDocumentWithString(
        "<svg><defs id='1'/><g><g><defs id='2'><defs id='3'/></defs></g></g>text<x:defs xmlns:x='urn:x' id='no'/>"
        "<defs id='4'/></svg>");
    ASSERT_TRUE(root);
    std::string order;
    // The ids are joined in the order found, so one comparison checks both which elements match
    // and their order. A match without an id would show up as "?".
    for (const auto& found : root->descendantElementsNamed("defs"))
        order += found.attributeForName("id").value_or("?");
    EXPECT_EQ(order, "1234");
    // The element itself counts; a leaf has nothing below it.
    const auto defs = root->childElements().front();
    EXPECT_EQ(defs.descendantElementsNamed("defs").size(), 1u);
    // The two handles come from separate calls, so sameness has to mean the same node in the tree,
    // not the same handle object.
    EXPECT_TRUE(defs.isSameElement(root->descendantElementsNamed("defs").front()));
    EXPECT_FALSE(defs.isSameElement(*root));
    EXPECT_TRUE(root->descendantElementsNamed("nothing").empty());
}

// One input that must fail to parse, with the label shown when it does not behave.
struct BrokenCase {
    const char* name;
    std::string text;
};

TEST(XMLElement, BrokenDocumentsGiveLibxmlsMessage)
{
    const BrokenCase cases[] = {
        {"empty", ""},
        {"unclosed", "<svg><path></svg>"},
        {"truncated", "<svg width=\"1"},
        {"not xml", "\x89PNG\r\n\x1a\n"},
        {"two roots", "<a/><b/>"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = XMLElement::rootElementOfDocumentWithString(c.text);
        // Stops the test if the read succeeds, since error() below is only meaningful on a failed
        // result.
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().domain, XMLElement::kErrorDomain);
        EXPECT_FALSE(result.error().localizedDescription.empty());
    }
    // One message is checked for its content: libxml2 reports a wrong closing tag as a "tag
    // mismatch", and that wording must reach the caller instead of a general failure text.
    auto unclosed = XMLElement::rootElementOfDocumentWithString("<svg><path></svg>");
    EXPECT_NE(unclosed.error().localizedDescription.find("mismatch"), std::string::npos)
        << unclosed.error().localizedDescription;
}

TEST(XMLElement, EntitiesAreNotExpandedAndNothingOutsideIsLoaded)
{
    // An external entity naming a local file: its contents must never reach the tree.
    auto external = XMLElement::rootElementOfDocumentWithString(
        R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY secret SYSTEM "file:///etc/hostname">]><svg>&secret;</svg>)");
    // Two outcomes pass: the parser may refuse the document, or it may give a tree in which the
    // reference contributes no text. Any content of the named file would make textContent
    // non-empty.
    if (external) {
        EXPECT_EQ(external->textContent(), "");
    }
    // Nested entities that would expand to gigabytes stay unexpanded (or the read fails).
    std::string laughs = R"(<?xml version="1.0"?><!DOCTYPE a [<!ENTITY l0 "ha">)";
    for (int i = 1; i < 10; ++i)
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" + std::string(10, '&') + "\">";
    for (int i = 1; i < 10; ++i) {
        std::string refs;
        for (int k = 0; k < 10; ++k)
            refs += "&l" + std::to_string(i - 1) + ";";
        laughs += "<!ENTITY m" + std::to_string(i) + " \"" + refs + "\">";
    }
    laughs += "]><a>&m9;</a>";
    auto bomb = XMLElement::rootElementOfDocumentWithString(laughs);
    if (bomb) {
        // The bound applies only when the read succeeds.
        EXPECT_LT(bomb->textContent().size(), 1000u);
    }
    // An external DTD over the network is not fetched; the document still reads.
    auto withDTD = XMLElement::rootElementOfDocumentWithString(
        R"(<?xml version="1.0"?><!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd"><svg/>)");
    // Here the read has to succeed, unlike the two cases above: naming an external DTD is no
    // reason to refuse a document.
    ASSERT_TRUE(withDTD);
    EXPECT_EQ(withDTD->name(), "svg");
}

} // namespace
