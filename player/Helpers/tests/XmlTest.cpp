/*
 * Runs ForEachElementNamed over small documents and joins the "n" attributes of the visited
 * elements, so one string shows both which were visited and in what order.
 */
#include "Helpers/Xml.h"

#include <gtest/gtest.h>

#include <string>

namespace Morvanel::UI::Helpers {
namespace {

// Element 3 lies inside the matching element 2, so a match must still be descended into. The
// lower-case s would add an "x" to the result.
TEST(XmlTest, VisitsNamedElementsAtAnyDepthInDocumentOrder) {
    pugi::xml_document document;
    ASSERT_TRUE(
        document.load_string(R"(<R><S n="1"/><G><S n="2"><S n="3"/></S></G><s n="x"/><S n="4"/></R>)"));
    std::string seen;
    ForEachElementNamed(document, "S",
                        [&](const pugi::xml_node& node) { seen += node.attribute("n").value(); });
    EXPECT_EQ(seen, "1234");
}

// The walk starts at A and must end there, without moving on to A's sibling, number 2.
TEST(XmlTest, StaysInsideTheGivenSubtree) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(R"(<R><A><S n="1"/></A><S n="2"/></R>)"));
    std::string seen;
    ForEachElementNamed(document.child("R").child("A"), "S",
                        [&](const pugi::xml_node& node) { seen += node.attribute("n").value(); });
    EXPECT_EQ(seen, "1");
}

} // namespace
} // namespace Morvanel::UI::Helpers
