// The twenty-one business cards: two canvases of 252 x 144 points (3.5 x 2 inches), "Front" and
// "Back". Each design names exactly the objects its class's table lists
// (MNBusinessCardConfigurableObjectsContainerPresets.cpp); everything else on a card is unnamed
// and stays as drawn.
//
// House rules of the cards: margins of 16 points, one typeface family per card (two at most),
// names 12 to 15 points, titles in tracked capitals, contact lines of 6.5 to 7 points, two or
// three colours plus a neutral.

#include "app/tools/ConfigurablePresetDesigns.h"
#include "app/tools/ConfigurablePresetDocumentKit.h"

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextObject.h"

using namespace presetkit;
using platform::Color;
using platform::Point;
using platform::Rect;

namespace {

// Coordinates are in points with the origin in the bottom left corner and y growing upwards, so a
// Rect's origin is its lower left corner: a band at y 100 with a height of 44 ends at the top
// edge, 144. Many positions below are plain numbers worked out for this size, so changing W or H
// moves some objects and leaves others where they are.
constexpr double W = 252;
constexpr double H = 144;
// Backgrounds, bands and edge strips ignore the margin, and text boxes mostly start on it. Contact
// icons are often centred at M + 4 = 20: an icon for 6.4 point text is 7.36 wide, so its left edge
// falls at 16.32, almost exactly on the margin.
constexpr double M = 16;

// The order of the two names fixes the canvas indices that front() and back() rely on: "Front" is
// container 0 and "Back" is container 1. Swapping or inserting a name here would make the builders
// draw on the wrong side.
std::shared_ptr<MNDocument> twoSidedCard()
{
    return documentWithCanvases(platform::Size(W, H), {"Front", "Back"});
}

// Takes the canvas by position, not by name, so the document has to be one made by twoSidedCard().
// The same holds for back(), which needs a second container to exist.
Canvas front(const std::shared_ptr<MNDocument>& document)
{
    return document->objectsContainers()[0];
}

Canvas back(const std::shared_ptr<MNDocument>& document)
{
    return document->objectsContainers()[1];
}

// The full card area, without margin. Each side draws an object of this size first, because what
// is added later lies over it; a background moved further down in a builder would cover the
// objects drawn before it.
Rect whole()
{
    return Rect(0, 0, W, H);
}

// Icons beside contact lines: one per line, centred on the line.
enum class Icon { Phone, Mail, Address };
// Turns a centre and a side length into the square frame that the kit's icon functions take, and
// hands the name on so that the icon can be found later. The switch has no default, so a new Icon
// value without its own case would draw nothing.
void icon(const Canvas& canvas, Icon kind, Point centre, double side, const Color& color, const char* userName)
{
    // For example, a centre of (20, 58) and a side of 7.36 give a frame with its lower left corner
    // at (16.32, 54.32).
    const Rect frame(centre.x - side / 2, centre.y - side / 2, side, side);
    switch (kind) {
    case Icon::Phone:
        phoneIcon(canvas, frame, color, userName);
        break;
    case Icon::Mail:
        mailIcon(canvas, frame, color, userName);
        break;
    case Icon::Address:
        addressIcon(canvas, frame, color, userName);
        break;
    }
}

// One line of contact text with its icon in front: the icon centred at `x`, the text starting
// `gap` further, both on the line through `y`.
void contactLine(const Canvas& canvas, Icon kind, const char* iconName, const std::string& line, const char* textName,
                 double x, double y, double width, const Type& type, const Color& iconColor, double gap = 7)
{
    // The icon is sized from the text, a little larger than the type size, so both grow together
    // when a card uses another size: 6.4 point text gets an icon of 7.36 points.
    const double side = type.size * 1.15;
    icon(canvas, kind, Point(x, y), side, iconColor, iconName);
    // The box is 1.7 type sizes high and starts 0.85 below y, which puts its middle on y, level
    // with the icon. With 6.4 point text at y 58 it runs from 52.56 to 63.44. The width is counted
    // from the icon's centre, so the text itself gets width - gap, for instance 200 - 7 = 193.
    textBox(canvas, line, Rect(x + gap, y - type.size * 0.85, width - gap, type.size * 1.7), type, Align::Left, textName);
}

// The distance between two lines of a multi-line text set in `type`.
double linePitch(const Type& type)
{
    // A size of 6.4 with a lineHeight of 1.1 gives 6.4 * 1.2 * 1.1 = 8.448 points. iconedText()
    // places its icons by this value, so they stay beside their lines only while it agrees with
    // the spacing at which the text box really sets its lines.
    return type.size * 1.2 * type.lineHeight;
}

// A multi-line text whose lines get an icon each, the icons centred at `x`; `top` is the
// middle of the first line.
void iconedText(const Canvas& canvas, const std::vector<std::pair<Icon, const char*>>& icons, const std::string& lines,
                const char* textName, double x, double top, double width, const Type& type, const Color& iconColor,
                double gap = 7)
{
    // The lines are one text object with line breaks in it, while each icon is an object of its
    // own with its own name. Nothing ties the two together but the arithmetic here, so the icons
    // have to be listed in the order of the lines they belong to.
    const double pitch = linePitch(type);
    const double side = type.size * 1.15;
    // Icon i sits i pitches below the first line, since y grows upwards. With a pitch of 8.448 and
    // top at 54, three icons are centred at 54, 45.552 and 37.104.
    for (std::size_t i = 0; i < icons.size(); ++i)
        icon(canvas, icons[i].first, Point(x, top - i * pitch), side, iconColor, icons[i].second);
    // The height follows the number of icons, not the number of line breaks in the text. It is one
    // pitch per icon plus 0.6 of the type size, which is shared out as 0.3 above the first line
    // and 0.3 below the last.
    const double height = pitch * icons.size() + type.size * 0.6;
    // The upper edge is fixed first, half a pitch and 0.3 of the size above the middle of the
    // first line, and the height is then subtracted to reach the origin. With size 6.4, pitch
    // 8.448, three icons and top 54, the upper edge is 60.144, the height 29.184 and the origin's
    // y 30.96.
    textBox(canvas, lines, Rect(x + gap, top + pitch / 2 + type.size * 0.3 - height, width - gap, height), type, Align::Left,
            textName);
}

// Shared by the builders below. It is a namespace-scope object set by a function call, so unless
// that call is a constant expression, no builder may run from the static initialisation of another
// source file, where this colour might not be set yet.
const Color kWhite = Color::rgb(1, 1, 1);

// --- Business Card 1: a navy front with the company beside a gold bar; a white back under a navy
// band.
std::shared_ptr<MNDocument> businessCard1()
{
    const Color navy = hex("#1d2b3f"), gold = hex("#c9a24a"), ink = hex("#233248"), grey = hex("#5f6b7a");
    // The builders share one pattern: make the document, draw the front from the rearmost object
    // to the foremost, do the same for the back, and return the document. Nothing is kept between
    // calls, so each call makes a fresh card.
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), navy, "Background Front");
    // The bar runs from y 54 to 92 and so stands beside both text boxes, the slogan from 54 to 66
    // and the company from 70 to 94. Its right edge is at 23 and the texts start at 32, which
    // leaves a gap of 9 points.
    rect(f, Rect(M + 4, 54, 3, 38), gold, "Front Rect");
    textBox(f, "HARBOR & CO.", Rect(M + 16, 70, 200, 24), {"LeagueSpartan-Bold", 20, kWhite, 1.2f}, Align::Left, "Company");
    textBox(f, "ARCHITECTURE  \u00b7  INTERIORS", Rect(M + 16, 54, 200, 12), {"Lato-Bold", 6.2, gold, 1.6f}, Align::Left, "Slogan");

    auto b = back(card);
    rect(b, whole(), kWhite, "Background Back");
    rect(b, Rect(0, 100, W, 44), navy, "Background Back Upper");
    rect(b, Rect(0, 0, W, 5), gold, "Background Back Lower");
    rect(b, Rect(M + 4, 118, 8, 8), gold, "Back Rect");
    textBox(b, "HARBOR & CO.", Rect(M + 18, 114, 150, 16), {"LeagueSpartan-Bold", 9, kWhite, 1.0f}, Align::Left, "Company Back");
    textBox(b, "Eleanor Vance", Rect(M + 4, 58, 120, 20), {"Lato-Bold", 13, ink}, Align::Left, "Name");
    textBox(b, "PRINCIPAL ARCHITECT", Rect(M + 4, 46, 120, 12), {"Lato-Bold", 5.8, gold, 1.4f}, Align::Left, "Title");
    // The box ends at 128 + 108 = 236, which is W - M, so the right-aligned lines close on the
    // right margin. A change of x needs the opposite change of width to keep that edge.
    textBox(b, "+1 (555) 014 2290\neleanor@harborco.com\n214 Harbour Street, Portland", Rect(128, 38, 108, 44),
            {"Lato-Regular", 6.4, grey, 0.2f, 1.3f}, Align::Right, "Contact");
    return card;
}

// --- Business Card 2: a monogram in a teal circle on cream; a quiet serif back with a rule.
std::shared_ptr<MNDocument> businessCard2()
{
    const Color cream = hex("#f4efe6"), teal = hex("#1f4f5b"), ink = hex("#22343a"), muted = hex("#6d7b7f");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), cream, "Front Background");
    // The circle is placed by its corner and the initials by their middle, and both come out
    // centred on (126, 72). The initials take the background's cream, so they look cut out of the
    // teal.
    ellipse(f, Rect(W / 2 - 40, H / 2 - 40, 80, 80), teal, "Front Ellipse");
    text(f, "EM", Point(W / 2, H / 2), {"P052-Bold", 34, cream, 1.0f}, "Initials");

    auto b = back(card);
    rect(b, whole(), kWhite, "Back Background");
    textBox(b, "Elise Moreau", Rect(M + 8, 84, 200, 22), {"P052-Bold", 15, ink}, Align::Left, "Name");
    textBox(b, "Interior Designer", Rect(M + 8, 70, 200, 14), {"P052-Italic", 8, teal}, Align::Left, "Title");
    rect(b, Rect(M + 9, 62, 28, 1.2), teal, "Line");
    textBox(b, "MOREAU INTERIORS", Rect(M + 8, 44, 200, 12), {"Lato-Bold", 6, ink, 1.6f}, Align::Left, "Company");
    textBox(b, "+33 6 12 34 56 78   \u00b7   elise@moreau-interiors.fr", Rect(M + 8, 24, 220, 14),
            {"Lato-Regular", 6.2, muted, 0.2f}, Align::Left, "Contact");
    return card;
}

// --- Business Card 3: a violet gradient with white bars and a panel for the name; the same
// gradient on the back.
std::shared_ptr<MNDocument> businessCard3()
{
    const Color deep = hex("#2b1e6b"), bright = hex("#7b4fe0"), ink = hex("#241a4f"), soft = hex("#6b6392");
    auto card = twoSidedCard();
    auto f = front(card);
    auto background = rect(f, whole(), kWhite, "Background Front");
    // rect() takes one plain colour, so the gradient is a second step on the object it returns.
    // The back uses the angle 150, which is 180 minus the 30 used here, so that the same two
    // colours run in mirrored directions.
    linearGradient(background, deep, bright, 30);
    // Four bars stand on y 30, at x 16, 23, 30 and 37, with heights of 84, 70, 56 and 42, so they
    // step down towards the panel. They get no names of their own; only the group made from them
    // has one.
    std::vector<Object> bars;
    for (int i = 0; i < 4; ++i)
        bars.push_back(rect(f, Rect(M + i * 7, 30, 4, 84 - i * 14), withAlpha(kWhite, 0.45)));
    auto barsGroup = group(f, bars, "Rectangles Front");
    // The colour is set on the group as well as on the bars, because the group is the object that
    // carries the name. The two values should stay equal, or the group's own colour no longer
    // tells how its bars were drawn.
    fill(barsGroup, withAlpha(kWhite, 0.45));
    rect(f, Rect(78, 46, 158, 52), kWhite, "Logo Rectangle Front", 6);
    textBox(f, "LUMEN LABS", Rect(90, 70, 136, 20), {"LeagueSpartan-Bold", 15, ink, 1.4f}, Align::Left, "Company Front");
    textBox(f, "Light for the things you build", Rect(90, 54, 136, 12), {"Lato-Italic", 6.6, soft}, Align::Left, "Slogan");

    auto b = back(card);
    auto backGround = rect(b, whole(), kWhite, "Background Back");
    linearGradient(backGround, deep, bright, 150);
    // The back's bars count inwards from the right margin: the first has its right edge at W - M =
    // 236 and the others follow 7 points further left each. They stand on y 66 with heights of 62,
    // 50 and 38, so the tallest reaches 128, which is H - M.
    std::vector<Object> backBars;
    for (int i = 0; i < 3; ++i)
        backBars.push_back(rect(b, Rect(W - M - 4 - i * 7, 66, 4, 62 - i * 12), withAlpha(kWhite, 0.45)));
    auto backBarsGroup = group(b, backBars, "Rectangles Back");
    fill(backBarsGroup, withAlpha(kWhite, 0.45));
    textBox(b, "Noah Lindqvist", Rect(M, 96, 180, 20), {"Lato-Bold", 13, kWhite}, Align::Left, "Name");
    textBox(b, "HEAD OF RESEARCH", Rect(M, 84, 180, 12), {"Lato-Bold", 5.8, withAlpha(kWhite, 0.8), 1.5f}, Align::Left, "Title");
    rect(b, Rect(M, 14, W - 2 * M, 48), kWhite, "Logo Rectangle Back", 6);
    textBox(b, "LUMEN LABS", Rect(M + 10, 34, 90, 14), {"LeagueSpartan-Bold", 8.5, ink, 1.2f}, Align::Left, "Company Back");
    // The white panel spans 16 to 236 across and 14 to 62 up. This box lies 16 points inside its
    // right edge and 6 points inside its top and bottom, while the company on the left is inset by
    // 10.
    textBox(b, "+46 70 123 45 67\nnoah@lumenlabs.io\nlumenlabs.io", Rect(116, 20, 104, 36),
            {"Lato-Regular", 6.2, soft, 0.1f, 1.25f}, Align::Right, "Contact");
    return card;
}

// --- Business Card 4: two cogwheels in steel and orange on charcoal; a light back with a dark
// column and icons.
std::shared_ptr<MNDocument> businessCard4()
{
    const Color charcoal = hex("#26292e"), steel = hex("#5b626b"), orange = hex("#f28c28"), deepOrange = hex("#c9631a"),
                paper = hex("#f3f2ef"), ink = hex("#26292e"), grey = hex("#6a6f76");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), charcoal, "Background Front");
    cogwheel(f, Rect(22, 46, 62, 62), steel, 12, "Cogwheel Dark");
    // The frames overlap on purpose, from x 66 to 84 and from y 46 to 66, so that the wheels seem
    // to mesh. The orange wheel is added second and therefore lies over the steel one; the
    // smaller, unnamed pair on the back is built in the same order.
    cogwheel(f, Rect(66, 26, 40, 40), orange, 9, "Cogwheel Light");
    textBox(f, "GEARWORKS", Rect(118, 72, 120, 22), {"LeagueSpartan-Bold", 17, kWhite, 1.4f}, Align::Left, "Company Front");
    rect(f, Rect(118, 62, 86, 3), orange, "Small Rectangle Front");
    rect(f, Rect(0, 0, W, 12), deepOrange, "Big Rectangle Front");

    auto b = back(card);
    rect(b, whole(), paper, "Background Back");
    // The dark column and the orange strip meet at x 64, so the two have to be changed together.
    // The text boxes begin at 84 and the icons are centred at 88, clear of the strip's right edge
    // at 68.
    rect(b, Rect(0, 0, 64, H), charcoal, "Big Rectangle Back");
    rect(b, Rect(64, 0, 4, H), orange, "Small Rectangle Back");
    cogwheel(b, Rect(10, 80, 40, 40), steel, 12);
    cogwheel(b, Rect(36, 62, 24, 24), orange, 9);
    textBox(b, "Marcus Bell", Rect(84, 100, 150, 20), {"LeagueSpartan-Bold", 13, ink, 0.4f}, Align::Left, "Name");
    textBox(b, "MECHANICAL ENGINEER", Rect(84, 88, 150, 12), {"Lato-Bold", 5.8, deepOrange, 1.5f}, Align::Left, "Title");
    const Type line{"Lato-Regular", 6.4, grey, 0.1f};
    iconedText(b, {{Icon::Phone, "Phone Icon Color"}, {Icon::Mail, "Mail Icon Color"}}, "+1 (555) 203 8841\nmarcus@gearworks.com",
               "Contact", 88, 62, 150, line, orange);
    // "Adress" is part of the objects' names here and on the other cards. The names are what the
    // class's table refers to, so the spelling can be changed only in both places at once.
    contactLine(b, Icon::Address, "Adress Icon Color", "88 Foundry Road, Detroit MI", "Adress", 88, 34, 150, line, orange);
    return card;
}

// --- Business Card 5: a coloured mosaic and a tinted photograph; the mosaic's colours turn
// together with the hue.
std::shared_ptr<MNDocument> businessCard5()
{
    const Color ink = hex("#1f2a36"), grey = hex("#66717d");
    const std::vector<Color> mosaic{hex("#0f7c8c"), hex("#1aa6b7"), hex("#f2a541"), hex("#e4572e"), hex("#2e4057")};
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), kWhite);
    picture(f, Rect(0, 0, 132, H), scenePicture(Scene::Mountains, platform::Size(420, 460), 3), "Picture");
    // The tint is a fill of 22 percent opacity set on the picture object itself, not a rectangle
    // laid over it. The object is found by the name given on the line above, so the two strings
    // have to stay the same.
    fill(f->findFirstObjectWithUserName("Picture"), withAlpha(hex("#0f7c8c"), 0.22));
    // The tiles are stacked downwards from the top edge, each H / 5 = 28.8 points high: the first
    // starts at y 115.2 and the fifth at 0. The column begins at x 132, where the photograph ends.
    std::vector<Object> tiles;
    for (int i = 0; i < 5; ++i)
        tiles.push_back(rect(f, Rect(132, H - (i + 1) * (H / 5), 8, H / 5), mosaic[i]));
    group(f, tiles, "Rectangles");
    // The hue adjustment goes on the group rather than on the tiles, so one setting acts on the
    // five colours and keeps their relation to each other. The group must therefore exist under
    // this name before the lookup.
    hueAdjust(f->findFirstObjectWithUserName("Rectangles"));
    textBox(f, "ATLAS\nTRAVEL", Rect(154, 62, 90, 46), {"LeagueSpartan-Bold", 16, ink, 1.6f, 0.95f}, Align::Left, "Company");
    textBox(f, "Journeys made personal", Rect(154, 44, 90, 12), {"Lato-Italic", 6.6, grey}, Align::Left, "Slogan");

    auto b = back(card);
    rect(b, whole(), kWhite);
    // The same five colours in the same order, laid from left to right in pieces of 252 / 5 = 50.4
    // points along the top edge, so the strip fills the width exactly whatever W is.
    std::vector<Object> backTiles;
    for (int i = 0; i < 5; ++i)
        backTiles.push_back(rect(b, Rect(i * (W / 5), H - 8, W / 5, 8), mosaic[i]));
    group(b, backTiles, "Rectangles Back");
    hueAdjust(b->findFirstObjectWithUserName("Rectangles Back"));
    textBox(b, "Sofia Marin", Rect(M, 96, 150, 20), {"LeagueSpartan-Bold", 13, ink, 0.4f}, Align::Left, "Name");
    textBox(b, "TRAVEL CONSULTANT", Rect(M, 84, 150, 12), {"Lato-Bold", 5.8, hex("#0f7c8c"), 1.5f}, Align::Left, "Title");
    const Type line{"Lato-Regular", 6.4, grey, 0.1f};
    contactLine(b, Icon::Phone, "Phone Icon", "+34 612 345 678", "Phone Number", M + 4, 58, 200, line, hex("#e4572e"));
    contactLine(b, Icon::Mail, "Mail Icon", "sofia@atlas-travel.es", "Mail", M + 4, 44, 200, line, hex("#e4572e"));
    contactLine(b, Icon::Address, "Adress Icon", "Carrer del Mar 12, Barcelona", "Adress", M + 4, 30, 200, line, hex("#e4572e"));
    return card;
}

// A low-poly mosaic in the top right corner (mirrored into the bottom left), scaled about its
// corner, one colour per facet.
std::vector<Object> cornerMosaic(const Canvas& canvas, bool topRight, const std::vector<Color>& colors, double scale = 1)
{
    // Offsets from the corner, into the card.
    const Point p[] = {{0, 0}, {72, 0}, {44, 0}, {52, 20}, {26, 26}, {0, 30}, {0, 58}, {18, 48}, {30, 4}};
    // Each row names three entries of p, and neighbouring facets share two of them: the first two
    // rows share the edge between points 2 and 3. Moving a point in p therefore moves the facets
    // around it together and opens no gap between them.
    const int facets[][3] = {{1, 2, 3}, {2, 4, 3}, {2, 0, 4}, {0, 5, 4}, {4, 5, 7}, {5, 6, 7}};
    auto at = [&](int i) {
        // The offsets are scaled before they are placed, so the mosaic shrinks towards its corner
        // and stays attached to it. Point 1, at (72, 0), lands on (180, 144) in the top right
        // corner at full scale and on (201.6, 144) at a scale of 0.7; in the bottom left corner
        // the offsets are used as they are.
        const double dx = p[i].x * scale, dy = p[i].y * scale;
        return topRight ? Point(W - dx, H - dy) : Point(dx, dy);
    };
    std::vector<Object> made;
    int c = 0;
    // The colours are dealt out in the order of the facets and start again when they run out, so a
    // shorter list works but an empty one would divide by zero. Six colours for six facets use
    // each colour once.
    for (const auto& facet : facets)
        made.push_back(polygon(canvas, {at(facet[0]), at(facet[1]), at(facet[2])}, colors[c++ % colors.size()]));
    // The facets come back as separate, unnamed polygons. The caller groups them, and that group
    // is what gets the name and the hue adjustment.
    return made;
}

// --- Business Card 6: low-poly triangles in two corners, their colours turned by hue; the
// same corners on the back.
std::shared_ptr<MNDocument> businessCard6()
{
    const Color paper = hex("#fbfaf7"), ink = hex("#2a2438"), grey = hex("#6e6a78");
    const std::vector<Color> warm{hex("#ff8a65"), hex("#ffb74d"), hex("#f4511e"), hex("#ff7043"), hex("#ffa726"), hex("#e64a19")};
    const std::vector<Color> cool{hex("#7e57c2"), hex("#9575cd"), hex("#5e35b1"), hex("#b39ddb"), hex("#673ab7"), hex("#4527a0")};
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), paper, "Background Front");
    group(f, cornerMosaic(f, true, warm), "Top Triangles Front");
    hueAdjust(f->findFirstObjectWithUserName("Top Triangles Front"));
    group(f, cornerMosaic(f, false, cool), "Bottom Triangles Front");
    hueAdjust(f->findFirstObjectWithUserName("Bottom Triangles Front"));
    textBox(f, "PRISM", Rect(40, 62, 172, 30), {"LeagueSpartan-Bold", 24, ink, 4}, Align::Center, "Company");
    textBox(f, "CREATIVE AGENCY", Rect(40, 50, 172, 12), {"Lato-Bold", 6, grey, 2.4f}, Align::Center, "Title");

    auto b = back(card);
    rect(b, whole(), paper, "Background Back");
    // The scale of 0.7 makes the corners smaller on this side, to leave room for the name and the
    // contact lines. The colour lists are the front's, so each corner keeps its colours from one
    // side to the other.
    group(b, cornerMosaic(b, true, warm, 0.7), "Top Triangles Back");
    hueAdjust(b->findFirstObjectWithUserName("Top Triangles Back"));
    group(b, cornerMosaic(b, false, cool, 0.7), "Bottom Triangles Back");
    hueAdjust(b->findFirstObjectWithUserName("Bottom Triangles Back"));
    textBox(b, "Lena Hartmann", Rect(60, 88, 170, 20), {"LeagueSpartan-Bold", 13, ink, 0.4f}, Align::Left, "Name");
    const Type line{"Lato-Regular", 6.4, grey, 0.1f};
    contactLine(b, Icon::Phone, "Phone Icon", "+49 151 2345 6789", "Phone Number", 64, 70, 170, line, hex("#c44569"));
    contactLine(b, Icon::Mail, "Mail Icon", "lena@prism-agency.de", "Mail", 64, 56, 170, line, hex("#c44569"));
    contactLine(b, Icon::Address, "Adress Icon", "Torstra\u00dfe 61, Berlin", "Adress", 64, 42, 170, line, hex("#c44569"));
    return card;
}

// A photograph on a white mat, slightly raised.
void matted(const Canvas& canvas, const Rect& frame, double mat, const Color& color, const platform::Image& image,
            const char* borderName, const char* pictureName)
{
    // The mat is a larger rectangle, not a stroke: it extends the frame by `mat` on all four sides
    // and is drawn first, so the picture covers its middle. A frame at (19, 40) of 84 x 86 with a
    // mat of 3 gives a rectangle at (16, 37) of 90 x 92, whose left edge is on the margin.
    rect(canvas, Rect(frame.origin.x - mat, frame.origin.y - mat, frame.size.width + 2 * mat, frame.size.height + 2 * mat), color,
         borderName);
    picture(canvas, frame, image, pictureName);
}

// --- Business Card 7: a photographer's card: two matted prints on the front, four on the back.
std::shared_ptr<MNDocument> businessCard7()
{
    const Color sand = hex("#ece6dc"), ink = hex("#2d2a26"), grey = hex("#6f675e"), accent = hex("#a0522d");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), sand, "Background Front");
    matted(f, Rect(M + 3, 40, 84, 86), 3, kWhite, scenePicture(Scene::Sea, platform::Size(340, 340), 1), "Border Picture 1 Front", "Picture 1 Front");
    matted(f, Rect(M + 96, 40, 84, 86), 3, kWhite, scenePicture(Scene::Forest, platform::Size(340, 340), 2), "Border Picture 2 Front", "Picture 2 Front");
    textBox(f, "MIRA LENS  \u00b7  PHOTOGRAPHY", Rect(M, 12, W - 2 * M, 16), {"Lato-Bold", 7.4, ink, 2}, Align::Left, "Company");

    auto b = back(card);
    rect(b, whole(), kWhite, "Background Back");
    // The three arrays are read with the same index, so entry i of each belongs to one print. A
    // fifth print would need an entry in each of them, another loop bound and a new divisor in
    // `side`.
    const Scene scenes[] = {Scene::Mountains, Scene::City, Scene::Desert, Scene::Meadow};
    const char* borders[] = {"Border Picture 1 Back", "Border Picture 2 Back", "Border Picture 3 Back", "Border Picture 4 Back"};
    const char* pictures[] = {"Picture 1 Back", "Picture 2 Back", "Picture 3 Back", "Picture 4 Back"};
    // Four squares and three gaps of 8 fill the width between the margins: (252 - 32 - 24) / 4 =
    // 49. The prints start at x 16, 73, 130 and 187, and the last ends at 236. The 8 here has to
    // match the one in the loop; the mats take 2 points from each side of a gap and leave 4
    // visible.
    const double side = (W - 2 * M - 3 * 8) / 4;
    for (int i = 0; i < 4; ++i)
        matted(b, Rect(M + i * (side + 8), 82, side, side), 2, sand, scenePicture(scenes[i], platform::Size(240, 240), 10 + i),
               borders[i], pictures[i]);
    rect(b, Rect(M, 68, W - 2 * M, 0.8), hex("#cfc6b8"), "Parting Line");
    const Type line{"Lato-Regular", 6.4, grey, 0.1f};
    contactLine(b, Icon::Phone, "Phone Icon", "+1 (555) 301 7720", "Phone Number", M + 4, 52, 110, line, accent);
    contactLine(b, Icon::Mail, "Mail Icon", "hello@miralens.com", "Mail", M + 4, 38, 110, line, accent);
    contactLine(b, Icon::Address, "Adress Icon", "Studio 4, 19 Mill Lane, Bath", "Adress", M + 4, 24, 150, line, accent);
    return card;
}

// --- Business Card 8: a florist's card: a photograph beside a green panel with a leaf mark.
std::shared_ptr<MNDocument> businessCard8()
{
    const Color green = hex("#2f5d50"), blush = hex("#f6e7e1"), rose = hex("#d9897a"), ink = hex("#26443b"),
                grey = hex("#6c7a74");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), green, "Background Front");
    picture(f, Rect(0, 0, 110, H), scenePicture(Scene::Meadow, platform::Size(360, 470), 4), "Picture");
    // The photograph ends at x 110 and this strip covers 110 to 114. Both numbers change together
    // if the photograph is made wider, and so do the leaf and the company, which are placed with
    // fixed numbers within the green area.
    rect(f, Rect(110, 0, 4, H), rose, "Border Front");
    libraryClipart(f, "Ornaments", "Leaf", Rect(163, 78, 26, 34), blush, "Logo Front Color");
    textBox(f, "BLOOM & BRANCH", Rect(124, 50, 114, 18), {"P052-Bold", 11, blush, 1.2f}, Align::Center, "Company Front");

    auto b = back(card);
    rect(b, whole(), blush, "Background Back");
    rect(b, Rect(0, 0, 6, H), green, "Border Back");
    // The drawing is picked from the library by its category and its name, the same pair as on the
    // front. Its frame is counted from the top right corner, so its edges lie on the margins at x
    // 236 and y 128.
    libraryClipart(b, "Ornaments", "Leaf", Rect(W - M - 18, H - M - 24, 18, 24), green, "Logo Back Color");
    textBox(b, "BLOOM & BRANCH", Rect(M + 6, 112, 150, 14), {"P052-Bold", 8, ink, 1.2f}, Align::Left, "Company Back");
    textBox(b, "Clara Jensen", Rect(M + 6, 70, 180, 22), {"P052-Bold", 14, ink}, Align::Left, "Name");
    textBox(b, "Florist & Owner", Rect(M + 6, 58, 180, 13), {"P052-Italic", 8, rose}, Align::Left, "Title");
    textBox(b, "+45 20 12 34 56  \u00b7  clara@bloomandbranch.dk", Rect(M + 6, 30, 220, 12), {"Lato-Regular", 6.3, grey, 0.1f},
            Align::Left, "Contact");
    textBox(b, "N\u00f8rregade 7, Copenhagen", Rect(M + 6, 18, 220, 12), {"Lato-Regular", 6.3, grey, 0.1f}, Align::Left, "Adress");
    return card;
}

// --- Business Card 9: large initials on deep red; small initials over the details on the back.
std::shared_ptr<MNDocument> businessCard9()
{
    const Color wine = hex("#6b1d2f"), rose = hex("#f3d9dc"), ink = hex("#3b1420"), grey = hex("#7a6065");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), wine, "Background Front");
    text(f, "JR", Point(W / 2, H / 2 + 2), {"NotoSerifDisplay-Regular", 52, rose, 6}, "Logo Front");

    auto b = back(card);
    rect(b, whole(), kWhite, "Background Back");
    // text() is given the middle of the initials instead of a box, here (220, 116), so larger type
    // or wider spacing grows in all directions and can cross the margin.
    text(b, "JR", Point(W - M - 16, H - M - 12), {"NotoSerifDisplay-Regular", 20, wine, 2}, "Logo Back");
    textBox(b, "Julian Reyes", Rect(M, 88, 160, 22), {"NotoSerifDisplay-Regular", 15, ink}, Align::Left, "Name");
    textBox(b, "ATTORNEY AT LAW", Rect(M, 76, 160, 12), {"Lato-Bold", 5.8, wine, 1.6f}, Align::Left, "Title");
    const Type line{"Lato-Regular", 6.4, grey, 0.1f};
    contactLine(b, Icon::Phone, "Phone Icon", "+1 (555) 448 1200", "Phone Number", M + 4, 52, 200, line, wine);
    contactLine(b, Icon::Mail, "Mail Icon", "j.reyes@reyeslaw.com", "Mail", M + 4, 38, 200, line, wine);
    contactLine(b, Icon::Address, "Adress Icon", "500 Market Street, Suite 12, San Francisco", "Adress", M + 4, 24, 220, line, wine);
    return card;
}

// A mark of three rising bars in a rounded square.
void barsMark(const Canvas& canvas, const Rect& frame, const Color& color, const char* userName)
{
    const double w = frame.size.width, h = frame.size.height;
    // The first part is the square, with a corner radius of 22 percent of its width. Every measure
    // in this mark is a fraction of the frame, so the same code serves the 28 point mark on the
    // front and the 18 point one on the back.
    std::vector<Object> parts{rect(canvas, frame, color, nullptr, w * 0.22)};
    for (int i = 0; i < 3; ++i) {
        // The bars start at 0.22, 0.42 and 0.62 of the width and are 0.14 wide, which leaves gaps
        // of 0.06. They stand on 0.22 of the height. In a 28 point frame they are 3.92 wide and 7,
        // 11.76 and 16.52 high.
        auto bar = rect(canvas, Rect(frame.origin.x + w * (0.22 + i * 0.2), frame.origin.y + h * 0.22, w * 0.14, h * (0.25 + i * 0.17)),
                        color);
        // The bars have the very colour of the square behind them, so it is only through the way
        // the group combines its parts that they can show up. The mode is set on the bars and not
        // on the square; leaving it out would make the mark a plain square.
        bar->setEnclosingGroupObjectCombineMode(1);
        parts.push_back(bar);
    }
    auto mark = group(canvas, parts, userName);
    // Square and bars were drawn in this colour already. Setting it on the group too gives the one
    // named object the mark's colour.
    fill(mark, color);
}

// --- Business Card 10: a consultancy: a mark, a rule and a band; the back mirrors it.
std::shared_ptr<MNDocument> businessCard10()
{
    const Color slate = hex("#243447"), sky = hex("#4f9dde"), paper = hex("#f5f7fa"), ink = hex("#1c2a3a"), grey = hex("#627080");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), slate, "Background Front");
    barsMark(f, Rect(M + 4, 72, 28, 28), sky, "Logo Front Color");
    textBox(f, "NORTHLINE", Rect(M + 40, 82, 160, 20), {"LeagueSpartan-Bold", 15, kWhite, 2}, Align::Left, "Company Front");
    textBox(f, "STRATEGY  \u00b7  OPERATIONS", Rect(M + 40, 70, 160, 12), {"Lato-Bold", 5.8, sky, 1.6f}, Align::Left, "Slogan");
    rect(f, Rect(M + 4, 58, W - 2 * M - 8, 0.8), withAlpha(kWhite, 0.35), "Line Front");
    rect(f, Rect(0, 0, W, 18), sky, "Rectangle Front");

    auto b = back(card);
    rect(b, whole(), paper, "Background Back");
    barsMark(b, Rect(M, H - M - 18, 18, 18), slate, "Logo Back Color");
    // This box runs from y 112 to 126 and the mark from 110 to 128, so both are centred on 119.
    // They are placed by separate offsets from the top, and moving one means moving the other.
    textBox(b, "NORTHLINE", Rect(M + 24, H - M - 16, 120, 14), {"LeagueSpartan-Bold", 9, slate, 1.4f}, Align::Left, "Company Back");
    rect(b, Rect(0, H - 4, W, 4), sky, "Rectangle Back");
    textBox(b, "Daniel Okafor", Rect(M, 70, 150, 20), {"LeagueSpartan-Bold", 13, ink, 0.3f}, Align::Left, "Name");
    textBox(b, "SENIOR CONSULTANT", Rect(M, 58, 150, 12), {"Lato-Bold", 5.8, sky, 1.5f}, Align::Left, "Title");
    rect(b, Rect(M, 50, 40, 0.8), slate, "Line Back");
    const Type line{"Lato-Regular", 6.3, grey, 0.1f};
    // This block and the address block to its right both take 36 as the middle of their first
    // line, which keeps the two columns level.
    iconedText(b, {{Icon::Phone, "Phone Icon Color"}, {Icon::Mail, "Mail Icon Color"}}, "+44 20 7946 0321\ndaniel@northline.co.uk",
               "Contact", M + 4, 36, 120, line, sky);
    iconedText(b, {{Icon::Address, "Adress Icon Color"}}, "12 Fenchurch Avenue\nLondon EC3M 5BN", "Adress", 150, 36, 90,
               {"Lato-Regular", 6.3, grey, 0.1f}, sky);
    return card;
}

// --- Business Card 11: a double frame around a serif name; a round photograph on the back.
std::shared_ptr<MNDocument> businessCard11()
{
    const Color ivory = hex("#f7f3ea"), bottle = hex("#24483e"), gold = hex("#b8934a"), ink = hex("#243a33"), grey = hex("#6a746f");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), ivory, "Background Front");
    frameRect(f, Rect(10, 10, W - 20, H - 20), bottle, 1.6f, "Outer Line Front");
    // The inner line is inset by 15 points against 10 for the outer one, which leaves 5 between
    // them on all sides. The back repeats the same four numbers, so a change to the frame has to
    // be made on both sides to keep them alike.
    frameRect(f, Rect(15, 15, W - 30, H - 30), gold, 0.7f, "Inner Line Front");
    textBox(f, "ASHFORD\nESTATE", Rect(40, 50, 172, 48), {"NotoSerifDisplay-Regular", 17, bottle, 4, 1.0f}, Align::Center, "Company");

    auto b = back(card);
    rect(b, whole(), ivory, "Background Back");
    frameRect(b, Rect(10, 10, W - 20, H - 20), bottle, 1.6f, "Outer Line Back");
    frameRect(b, Rect(15, 15, W - 30, H - 30), gold, 0.7f, "Inner Line Back");
    // The last argument is the corner radius: 34 is half of the 68 point side, which turns the
    // square picture into a circle. A new size needs a new radius, and width and height must stay
    // equal. The gold border is then set on the picture itself.
    auto portrait = picture(b, Rect(30, 38, 68, 68), scenePicture(Scene::Desert, platform::Size(300, 300), 6), "Picture", 34);
    border(portrait, gold, 1.2f);
    textBox(b, "Henry Ashford", Rect(112, 80, 120, 20), {"NotoSerifDisplay-Regular", 13, ink}, Align::Left, "Name");
    textBox(b, "VINTNER", Rect(112, 68, 120, 12), {"Lato-Bold", 5.8, gold, 2}, Align::Left, "Title");
    const Type line{"Lato-Regular", 6.2, grey, 0.1f};
    iconedText(b, {{Icon::Phone, "Phone Icon"}, {Icon::Mail, "Mail Icon"}}, "+44 1234 567 890\nhenry@ashford.wine", "Contact", 116, 54,
               116, line, gold);
    contactLine(b, Icon::Address, "Adress Icon", "Ashford Lane, Kent", "Adress", 116, 32, 116, line, gold);
    return card;
}

// A mountain mark of two overlapping triangles.
void mountainMark(const Canvas& canvas, const Rect& frame, const Color& color, const char* userName)
{
    const double w = frame.size.width, h = frame.size.height;
    // Both triangles stand on the frame's lower edge and overlap between 0.4 and 0.75 of its
    // width; having one colour, they merge into a single outline with two tops. In a frame of 44 x
    // 30 the large one is 33 x 30, and the small one starts 17.6 points in and measures 26.4 x 21.
    auto big = triangle(canvas, Rect(frame.origin.x, frame.origin.y, w * 0.75, h), color);
    auto small = triangle(canvas, Rect(frame.origin.x + w * 0.4, frame.origin.y, w * 0.6, h * 0.7), color);
    auto mark = group(canvas, {big, small}, userName);
    fill(mark, color);
}

// A band along the bottom (or, upside down, the top) edge whose inner edge is a row of peaks.
Object peaks(const Canvas& canvas, double depth, double height, double pitch, bool top, const Color& color, const char* userName)
{
    // The outline starts in the corner, zigzags across the card and comes back down at the right
    // edge, so the band is one closed polygon with a straight outer side.
    std::vector<Point> points{{0, 0}};
    int i = 0;
    // A point is set every half pitch, with the odd ones raised by `height`. A depth of 8, a
    // height of 10 and a pitch of 20 give (0, 8), (10, 18), (20, 8) and so on. The 0.01 keeps
    // rounding from dropping a last point that falls exactly on W. The pitch must be greater than
    // zero, or the loop would never end.
    for (double x = 0; x <= W + 0.01; x += pitch / 2, ++i)
        points.emplace_back(x, depth + (i % 2 ? height : 0));
    points.emplace_back(W, 0);
    // The band is always built along the bottom and then turned over by mirroring each y. With a
    // depth of 4 and a height of 8 the inner edge then moves between 140 and 132.
    if (top)
        for (auto& p : points)
            p.y = H - p.y;
    return polygon(canvas, points, color, userName, 0);
}

// --- Business Card 12: an outdoor shop: a mountain mark and a band of triangles.
std::shared_ptr<MNDocument> businessCard12()
{
    const Color pine = hex("#1e3d33"), moss = hex("#5c8d5a"), amber = hex("#e7a33e"), snow = hex("#f6f4ee"),
                grey = hex("#68736d");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), snow, "Background Front");
    mountainMark(f, Rect(W / 2 - 22, 82, 44, 30), pine, "Logo");
    textBox(f, "SUMMIT OUTFITTERS", Rect(30, 60, 192, 18), {"LeagueSpartan-Bold", 12, pine, 2}, Align::Center, "Company Front");
    textBox(f, "Gear for the long way up", Rect(30, 47, 192, 12), {"Lato-Italic", 6.6, grey}, Align::Center, "Slogan");
    peaks(f, 8, 10, 20, false, moss, "Triangles Front");

    auto b = back(card);
    rect(b, whole(), pine, "Background Back");
    peaks(b, 4, 8, 16, true, amber, "Triangles Back");
    textBox(b, "Ava Lindgren", Rect(M, 82, 160, 20), {"LeagueSpartan-Bold", 13, snow, 0.4f}, Align::Left, "Name");
    textBox(b, "STORE MANAGER", Rect(M, 70, 160, 12), {"Lato-Bold", 5.8, amber, 1.6f}, Align::Left, "Title");
    const Type line{"Lato-Regular", 6.4, withAlpha(snow, 0.85), 0.1f};
    contactLine(b, Icon::Phone, "Phone Icon Color", "+1 (555) 712 0099", "Phone Number", M + 4, 50, 200, line, amber);
    // This card names its lines "Mail Adress" and "Post Adress", where others use "Mail" and
    // "Adress". Names belong to the single card's table, so they are not to be made uniform across
    // the cards.
    contactLine(b, Icon::Mail, "Mail Icon Color", "ava@summitoutfitters.com", "Mail Adress", M + 4, 36, 200, line, amber);
    contactLine(b, Icon::Address, "Adress Icon Color", "301 Alpine Way, Boulder CO", "Post Adress", M + 4, 22, 200, line, amber);
    return card;
}

// --- Business Card 13: initials in a ringed circle with triangles in a corner; the back keeps
// the circle small.
std::shared_ptr<MNDocument> businessCard13()
{
    const Color sage = hex("#dfe8e1"), plum = hex("#5a3e6b"), lilac = hex("#b9a2c8"), ink = hex("#3a2a45"), grey = hex("#6f6677");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), sage, "Background Front");
    polygon(f, {Point(0, 0), Point(30, 0), Point(0, 74)}, withAlpha(plum, 0.55), nullptr, 0);
    // Both triangles start in the corner, and this one lies over the translucent one before it.
    // That one is narrower but taller, so only a sliver of it stays visible along the left edge,
    // between y 46 and its tip at 74.
    polygon(f, {Point(0, 0), Point(62, 0), Point(0, 46)}, lilac, "Triangles", 0);
    ellipse(f, Rect(W / 2 - 36, H / 2 - 36, 72, 72), plum, "Ellipse Front Color");
    // The ring shares its centre with the circle and is 86 across against 72, so 7 points of
    // background show between them. Circle and ring are separate named objects and can get
    // different colours.
    ring(f, Rect(W / 2 - 43, H / 2 - 43, 86, 86), plum, 1.2f, "Ellipse Front Border");
    text(f, "KS", Point(W / 2, H / 2), {"Quicksand-Bold", 28, sage, 1.5f}, "Initials Front");

    auto b = back(card);
    rect(b, whole(), kWhite, "Background Back");
    ellipse(b, Rect(W - M - 30, H - M - 30, 30, 30), plum, "Ellipse Back");
    // The initials' middle, W - M - 15 and H - M - 15, is the centre of the 30 point circle before
    // it, at (221, 113). The 15 is half the circle's size and has to follow it.
    text(b, "KS", Point(W - M - 15, H - M - 15), {"Quicksand-Bold", 11, kWhite, 0.6f}, "Initials Back");
    textBox(b, "Kai Sato", Rect(M, 88, 150, 20), {"Quicksand-Bold", 14, ink}, Align::Left, "Name");
    textBox(b, "YOGA TEACHER", Rect(M, 76, 150, 12), {"Quicksand-Bold", 6, plum, 1.8f}, Align::Left, "Title");
    const Type line{"Quicksand-Regular", 6.5, grey, 0.1f};
    iconedText(b, {{Icon::Phone, "Phone Icon"}, {Icon::Mail, "Mail Icon"}}, "+81 90 1234 5678\nkai@stillwater.yoga", "Contact", M + 4,
               52, 160, line, plum);
    contactLine(b, Icon::Address, "Adress Icon", "2-4-1 Jingumae, Tokyo", "Adress", M + 4, 26, 160, line, plum);
    return card;
}

// Tick marks of a ruler, every `step` points along `length`, longer every fifth.
std::vector<Object> rulerTicks(const Canvas& canvas, Point origin, double length, double step, double tick, bool vertical,
                               const Color& color)
{
    // Ticks start at the origin's edge and grow to the right when vertical and upwards when
    // horizontal, so long and short ones line up on that edge. They are returned loose, for the
    // caller to group and name.
    std::vector<Object> ticks;
    int i = 0;
    // The 0.01 lets a tick that falls exactly on the end survive rounding. A length of 236 with a
    // step of 4.8 gives fifty ticks, the last at 235.2. The step must be greater than zero.
    for (double d = 0; d <= length + 0.01; d += step, ++i) {
        // Counting starts at 0, so the first tick is a long one, as are the fifth and tenth after
        // it. With a tick of 10 the others are 5.5 long.
        const double t = i % 5 == 0 ? tick : tick * 0.55;
        ticks.push_back(vertical ? rect(canvas, Rect(origin.x, origin.y + d, t, 0.6), color)
                                 : rect(canvas, Rect(origin.x + d, origin.y, 0.6, t), color));
    }
    return ticks;
}

// --- Business Card 14: a carpenter's ruler along the front; a vertical ruler on the back.
std::shared_ptr<MNDocument> businessCard14()
{
    const Color walnut = hex("#3e2c23"), birch = hex("#e9d8b8"), ochre = hex("#d99a2b"), ink = hex("#3e2c23"), grey = hex("#76685c");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), walnut, "Background Front");
    textBox(f, "PLUMB & LEVEL", Rect(M, 82, W - 2 * M, 24), {"LeagueSpartan-Bold", 17, birch, 2.4f}, Align::Center, "Company");
    textBox(f, "FINE CARPENTRY SINCE 1987", Rect(M, 68, W - 2 * M, 12), {"Lato-Bold", 5.8, ochre, 1.8f}, Align::Center, "Slogan");
    rect(f, Rect(0, 18, W, 26), ochre, "Ruler Rectangle Front");
    // The ticks are built upwards from y 34, so at this point the ends that line up are at 34, in
    // the middle of the ruler, and only the long ones reach its upper edge at 44.
    auto ticks = group(f, rulerTicks(f, Point(8, 44 - 10), W - 16, 4.8, 10, false, walnut), "Ruler Lines Front");
    fill(ticks, walnut);
    // Read from the top, as a ruler is.
    ticks->transformUsingAffineTransform(platform::AffineTransform(1, 0, 0, -1, 0, 2 * 44 - 10));

    auto b = back(card);
    rect(b, whole(), birch, "Background Back");
    rect(b, Rect(W - 44, 0, 26, H), ochre, "Middle Rectangle");
    // These ticks start at x 208, the ruler's left edge, and grow into it, so no mirroring is
    // needed here. They begin 6 points above the lower edge of the card and the last one is at
    // 135.6.
    auto backTicks = group(b, rulerTicks(b, Point(W - 44, 6), H - 12, 4.8, 10, true, walnut), "Ruler Lines Back");
    fill(backTicks, walnut);
    textBox(b, "Tom\u00e1s Oliveira", Rect(M, 90, 170, 20), {"LeagueSpartan-Bold", 13, ink, 0.3f}, Align::Left, "Name");
    textBox(b, "MASTER CARPENTER", Rect(M, 78, 170, 12), {"Lato-Bold", 5.8, hex("#a86e12"), 1.6f}, Align::Left, "Title");
    const Type line{"Lato-Regular", 6.4, grey, 0.1f};
    iconedText(b, {{Icon::Phone, "Phone Icon"}, {Icon::Mail, "Mail Icon"}}, "+351 912 345 678\ntomas@plumbandlevel.pt", "Contact",
               M + 4, 54, 160, line, walnut);
    contactLine(b, Icon::Address, "Adress Icon", "Rua das Flores 28, Porto", "Adress", M + 4, 28, 160, line, walnut);
    return card;
}

// --- Business Card 15: an events studio: a vivid gradient band whose hues turn together.
std::shared_ptr<MNDocument> businessCard15()
{
    const Color night = hex("#16161d"), ink = hex("#1c1c24"), grey = hex("#6b6b78");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), night, "Background Front");
    // A radius of 3 on a height of 6 makes the ends of the band fully round. Here the hue
    // adjustment sits on one rectangle instead of a group, since both colours of the gradient
    // belong to that object.
    auto band = rect(f, Rect(M, 34, W - 2 * M, 6), kWhite, "Rectangle Gradient Front", 3);
    linearGradient(band, hex("#ff5f6d"), hex("#ffc371"), 0);
    hueAdjust(band);
    textBox(f, "SPECTRUM", Rect(M, 74, W - 2 * M, 30), {"LeagueSpartan-Bold", 24, kWhite, 5}, Align::Left, "Company");
    textBox(f, "EVENTS  \u00b7  LIGHT  \u00b7  SOUND", Rect(M, 56, W - 2 * M, 12), {"Lato-Bold", 6, hex("#b9b9c6"), 2}, Align::Left,
            "Slogan");

    auto b = back(card);
    rect(b, whole(), kWhite, "Background Back");
    auto backBand = rect(b, Rect(W - 40, 0, 40, H), kWhite, "Rectangle Gradient Back");
    linearGradient(backBand, hex("#ff5f6d"), hex("#ffc371"), 90);
    hueAdjust(backBand);
    textBox(b, "Maya Chen", Rect(M, 88, 170, 20), {"LeagueSpartan-Bold", 14, ink, 0.4f}, Align::Left, "Name");
    textBox(b, "PRODUCTION LEAD", Rect(M, 76, 170, 12), {"Lato-Bold", 5.8, hex("#e0475a"), 1.6f}, Align::Left, "Title");
    const Type line{"Lato-Regular", 6.4, grey, 0.1f, 1.1f};
    iconedText(b, {{Icon::Phone, "Phone Icon"}, {Icon::Mail, "Mail Icon"}, {Icon::Address, "Adress Icon"}},
               "+1 (555) 660 1414\nmaya@spectrum.events\n77 Gallery Row, Austin TX", "Contact", M + 4, 54, 180, line, ink);
    return card;
}

// --- Business Card 16: a caf\u00e9: a photograph across the front under a dark panel; a banner photo
// and a round portrait on the back.
std::shared_ptr<MNDocument> businessCard16()
{
    const Color espresso = hex("#2b1d16"), cream = hex("#f5ede1"), copper = hex("#c7793e"), ink = hex("#2b1d16"), grey = hex("#7a6a5e");
    auto card = twoSidedCard();
    auto f = front(card);
    picture(f, whole(), scenePicture(Scene::Studio, platform::Size(620, 360), 5), "Picture");
    // The panel is 86 percent opaque, so the photograph still shows faintly through it, and it has
    // to come after the picture and before the texts. It has no name.
    rect(f, Rect(150, 0, W - 150, H), withAlpha(espresso, 0.86));
    // The panel's middle is 150 + 102 / 2 = 201. The circle is centred on it, and so are the two
    // text boxes, which run from 156 to 246. Moving the panel's left edge means working out all of
    // these again.
    ellipse(f, Rect(150 + (W - 150) / 2 - 14, 88, 28, 28), copper, "Logo");
    textBox(f, "TERRA\nCAF\u00c9", Rect(156, 46, W - 162, 38), {"NotoSerifDisplay-Bold", 14, cream, 2.4f, 0.95f}, Align::Center,
            "Company Front");
    textBox(f, "Roasted around the corner", Rect(156, 28, W - 162, 12), {"Lato-Italic", 6, withAlpha(cream, 0.8)}, Align::Center,
            "Slogan");

    auto b = back(card);
    rect(b, whole(), cream, "Background Back");
    picture(b, Rect(0, 84, W, 60), scenePicture(Scene::Beans, platform::Size(620, 150), 7), "Picture Back");
    // The portrait is centred at y 84, the lower edge of the banner, so half of it lies over the
    // photograph; it must be drawn after the banner. Its border has the background's cream and
    // seems to cut it out of the banner. The radius of 26 is half of its side.
    auto portrait = picture(b, Rect(M, 58, 52, 52), scenePicture(Scene::Portrait, platform::Size(240, 240), 8), "Picture 2", 26);
    border(portrait, cream, 2.5f);
    ellipse(b, Rect(W - M - 14, 64, 14, 14), copper, "Logo Back");
    // The width is whatever remains between x 80 and the logo: 252 - 80 - 16 - 18 = 138, so the
    // right-aligned text ends at 218, 4 points before the circle at 222.
    textBox(b, "TERRA CAF\u00c9", Rect(80, 62, W - 80 - M - 18, 14), {"NotoSerifDisplay-Bold", 9, ink, 1.6f}, Align::Right, "Company Back");
    const Type line{"Lato-Regular", 6.3, grey, 0.1f};
    iconedText(b, {{Icon::Phone, "Phone Icon"}, {Icon::Mail, "Mail Icon"}}, "+61 2 9876 5432\nhello@terracafe.com.au", "Contact",
               M + 4, 38, 110, line, copper);
    contactLine(b, Icon::Address, "Adress Icon", "42 Crown Street\nSurry Hills, Sydney", "Adress", 134, 33, 110,
                {"Lato-Regular", 6.3, grey, 0.1f, 1.2f}, copper);
    return card;
}

// --- Business Card 17: pure type: a serif company on white; the back in the same voice.
std::shared_ptr<MNDocument> businessCard17()
{
    const Color ink = hex("#1b1b1b"), grey = hex("#707070"), red = hex("#b3261e");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), kWhite, "Background Front");
    textBox(f, "Oak & Ink", Rect(M, 60, W - 2 * M, 34), {"NotoSerifDisplay-Italic", 26, ink}, Align::Center, "Company");
    rect(f, Rect(W / 2 - 10, 50, 20, 1), red);

    auto b = back(card);
    rect(b, whole(), hex("#f7f6f3"), "Background Back");
    textBox(b, "Margaret Hale", Rect(M, 86, W - 2 * M, 20), {"NotoSerifDisplay-Regular", 14, ink}, Align::Center, "Name");
    textBox(b, "EDITOR IN CHIEF", Rect(M, 74, W - 2 * M, 12), {"Lato-Bold", 5.8, red, 2}, Align::Center, "Title");
    rect(b, Rect(W / 2 - 10, 64, 20, 0.8), hex("#c9c5bd"));
    const Type line{"Lato-Regular", 6.3, grey, 0.1f};
    // iconedText() and contactLine() set their text from the left, so the details cannot be
    // centred the way the name and title are. Both blocks start at W / 2 - 50 = 76 instead, which
    // puts them near the middle and keeps their icons in one column.
    iconedText(b, {{Icon::Phone, "Phone Icon"}, {Icon::Mail, "Mail Icon"}}, "+1 (555) 290 4471\nmargaret@oakandink.press", "Contact",
               W / 2 - 50, 48, 120, line, red);
    contactLine(b, Icon::Address, "Adress Icon", "9 Printers Yard, Boston MA", "Adress", W / 2 - 50, 22, 120, line, red);
    return card;
}

// --- Business Card 18: a garden service: a laurel clipart over the company; the back plain.
std::shared_ptr<MNDocument> businessCard18()
{
    const Color leaf = hex("#3f7d4e"), lime = hex("#a7c957"), cream = hex("#fbf8ef"), ink = hex("#23412c"), grey = hex("#66735f");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), cream, "Background Front");
    // A nullptr as the last argument leaves the wreath without a name, unlike the leaf on the
    // back, which is "Clip Art".
    libraryClipart(f, "Ornaments", "Laurel Wreath", Rect(W / 2 - 24, 84, 48, 40), leaf, nullptr);
    textBox(f, "GREEN HOLLOW", Rect(30, 58, 192, 20), {"LeagueSpartan-Bold", 14, ink, 2.4f}, Align::Center, "Company Front");
    rect(f, Rect(W / 2 - 20, 53, 40, 1.2), lime, "Line Front");
    textBox(f, "Garden design & care", Rect(30, 38, 192, 12), {"Lato-Italic", 6.8, grey}, Align::Center, "Slogan");

    auto b = back(card);
    rect(b, whole(), kWhite, "Background Back");
    libraryClipart(b, "Ornaments", "Leaf", Rect(W - M - 36, 50, 30, 40), leaf, "Clip Art");
    textBox(b, "GREEN HOLLOW", Rect(M, 112, 150, 14), {"LeagueSpartan-Bold", 8, leaf, 1.6f}, Align::Left, "Company Back");
    textBox(b, "Owen Fletcher", Rect(M, 76, 160, 20), {"LeagueSpartan-Bold", 13, ink, 0.3f}, Align::Left, "Name");
    textBox(b, "HEAD GARDENER", Rect(M, 64, 160, 12), {"Lato-Bold", 5.8, leaf, 1.6f}, Align::Left, "Title");
    const Type line{"Lato-Regular", 6.4, grey, 0.1f, 1.25f};
    // This side has no icons, so the texts go straight into boxes on the margin instead of through
    // the helpers. The box height of 22 is set by hand for two lines and would have to grow with a
    // third.
    textBox(b, "+44 7700 900 123\nowen@greenhollow.co.uk", Rect(M, 26, 160, 22), line, Align::Left, "Contact");
    textBox(b, "The Old Nursery, Hollow Lane, Devon", Rect(M, 12, 200, 12), {"Lato-Regular", 6.4, grey, 0.1f}, Align::Left, "Adress");
    return card;
}

// --- Business Card 19: a property agency: colour blocks beside the text on both sides.
std::shared_ptr<MNDocument> businessCard19()
{
    const Color blue = hex("#1f4e8c"), coral = hex("#f26b5b"), paper = hex("#ffffff"), ink = hex("#17324f"), grey = hex("#66758a");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), paper, "Background Front");
    rect(f, Rect(0, 0, 76, H), blue, "Rectangle Color Front");
    // Continues the blue block from x 76 to 82. The text on the right starts at 98, one margin of
    // 16 points after this strip.
    rect(f, Rect(76, 0, 6, H), coral);
    // A house drawn in two strokes: the roof and the walls with a door cut out.
    polygon(f, {Point(22, 80), Point(38, 96), Point(54, 80), Point(50, 80), Point(38, 92), Point(26, 80)}, kWhite, nullptr, 0);
    // The outline runs around the walls and up into the doorway, between x 35 and 41 and up to y
    // 66, so the door is not an object but a notch through which the blue shows. Walls and roof
    // are both centred on x 38, the middle of the blue block.
    polygon(f, {Point(28, 56), Point(28, 78), Point(48, 78), Point(48, 56), Point(41, 56), Point(41, 66), Point(35, 66), Point(35, 56)},
            kWhite, nullptr, 0);
    textBox(f, "BLUEPRINT\nREALTY", Rect(98, 62, 140, 40), {"LeagueSpartan-Bold", 15, ink, 1.6f, 0.95f}, Align::Left, "Company");
    textBox(f, "Homes with a plan", Rect(98, 46, 140, 12), {"Lato-Italic", 6.8, grey}, Align::Left, "Slogan");

    auto b = back(card);
    rect(b, whole(), hex("#f4f6f9"), "Background Back");
    rect(b, Rect(0, 0, W, 10), blue, "Rectangle Color Back");
    textBox(b, "Priya Nair", Rect(M, 94, 170, 20), {"LeagueSpartan-Bold", 14, ink, 0.3f}, Align::Left, "Name");
    textBox(b, "LICENSED REAL ESTATE AGENT", Rect(M, 82, 200, 12), {"Lato-Bold", 5.8, coral, 1.4f}, Align::Left, "Title");
    const Type line{"Lato-Regular", 6.4, grey, 0.1f};
    iconedText(b, {{Icon::Phone, "Phone Icon"}, {Icon::Mail, "Mail Icon"}}, "+1 (555) 812 3344\npriya@blueprintrealty.com", "Contact",
               M + 4, 60, 180, line, blue);
    contactLine(b, Icon::Address, "Adress Icon", "1200 Lakeshore Drive, Chicago IL", "Adress", M + 4, 34, 200, line, blue);
    return card;
}

// --- Business Card 20: a bakery: a clipart mark on a round badge on both sides.
std::shared_ptr<MNDocument> businessCard20()
{
    const Color flour = hex("#fdf6ec"), berry = hex("#a23b5b"), butter = hex("#f2c14e"), ink = hex("#4a2030"), grey = hex("#7d6570");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), flour, "Background Front");
    ellipse(f, Rect(W / 2 - 30, 62, 60, 60), berry, "Ellipse Front");
    libraryClipart(f, "Shapes", "Heart", Rect(W / 2 - 14, 78, 28, 26), butter, "Logo Front");
    textBox(f, "SUGAR & CRUMB", Rect(30, 32, 192, 20), {"NotoSerifDisplay-Bold", 13, ink, 2}, Align::Center, "Company");

    auto b = back(card);
    rect(b, whole(), kWhite, "Background Back");
    ellipse(b, Rect(W - M - 40, H - M - 40, 40, 40), berry, "Ellipse Back");
    // The heart's frame is centred on the badge by hand: 206.5 + 9.5 = 216 and 99 + 9 = 108, the
    // centre of the 40 point circle. If the badge or the heart changes size, both offsets have to
    // be worked out again.
    libraryClipart(b, "Shapes", "Heart", Rect(W - M - 29.5, H - M - 29, 19, 18), butter, "Logo Back");
    textBox(b, "Rosa Bianchi", Rect(M, 88, 150, 20), {"NotoSerifDisplay-Bold", 14, ink}, Align::Left, "Name");
    textBox(b, "HEAD BAKER", Rect(M, 76, 150, 12), {"Lato-Bold", 5.8, berry, 1.8f}, Align::Left, "Title");
    const Type line{"Lato-Regular", 6.4, grey, 0.1f};
    iconedText(b, {{Icon::Phone, "Phone Icon"}, {Icon::Mail, "Mail Icon"}}, "+39 333 123 4567\nrosa@sugarandcrumb.it", "Contact",
               M + 4, 52, 180, line, berry);
    contactLine(b, Icon::Address, "Adress Icon", "Via dei Fornai 3, Bologna", "Adress", M + 4, 26, 200, line, berry);
    return card;
}

// Horizontal lines of a wave pattern, as one group.
std::vector<Object> stripes(const Canvas& canvas, const Rect& area, int count, double thickness, const Color& color)
{
    // The lines are returned loose, with no names; the callers group them and set the colour on
    // the group.
    std::vector<Object> lines;
    // The first line starts on the lower edge of the area and the last on its upper edge, so the
    // pattern reaches one thickness above the area. Four lines in an area at y 20 with a height of
    // 18 start at 20, 26, 32 and 38. The std::max keeps a single line from dividing by zero, and a
    // count of 0 returns an empty list.
    for (int i = 0; i < count; ++i)
        lines.push_back(rect(canvas, Rect(area.origin.x, area.origin.y + i * area.size.height / std::max(1, count - 1), area.size.width,
                                          thickness),
                             color, nullptr, thickness / 2));
    return lines;
}

// --- Business Card 21: night tours: a crescent moon and sparkles over a horizon of lines.
std::shared_ptr<MNDocument> businessCard21()
{
    const Color night = hex("#101935"), moon = hex("#f6e7a8"), star = hex("#f4c95d"), haze = hex("#5c6ca8"), ink = hex("#101935"),
                grey = hex("#606a85");
    auto card = twoSidedCard();
    auto f = front(card);
    rect(f, whole(), night, "Background Front");
    libraryClipart(f, "Shapes", "Crescent Moon", Rect(170, 56, 52, 60), moon, "Clip Art Front");
    libraryClipart(f, "Stars", "Sparkles", Rect(M + 2, H - M - 22, 22, 22), star, "Clip Art Front 2");
    auto lines = group(f, stripes(f, Rect(150, 20, 86, 18), 4, 1.2, haze), "Lines Front");
    fill(lines, haze);
    textBox(f, "NIGHT OWL\nTOURS", Rect(M, 50, 130, 40), {"LeagueSpartan-Bold", 15, moon, 2.4f, 1.0f}, Align::Left, "Company");
    textBox(f, "Stargazing & night walks", Rect(M, 34, 130, 12), {"Lato-Italic", 6.6, withAlpha(moon, 0.75)}, Align::Left);

    auto b = back(card);
    rect(b, whole(), hex("#f3f1ea"), "Background Back");
    libraryClipart(b, "Shapes", "Crescent Moon", Rect(W - M - 30, H - M - 34, 28, 32), night, "Clip Art Back");
    libraryClipart(b, "Stars", "Sparkles", Rect(W - M - 44, H - M - 16, 12, 12), star, "Clip Art Back 2");
    // Three lines in a height of 12 start at y 14, 20 and 26, the same spacing of 6 points as on
    // the front. The group's right edge is on the margin at 236.
    auto backLines = group(b, stripes(b, Rect(W - M - 60, 14, 60, 12), 3, 1.0, haze), "Lines Back");
    fill(backLines, haze);
    textBox(b, "Iris Calder", Rect(M, 96, 150, 20), {"LeagueSpartan-Bold", 13, ink, 0.4f}, Align::Left, "Name");
    textBox(b, "GUIDE & ASTRONOMER", Rect(M, 84, 150, 12), {"Lato-Bold", 5.8, hex("#b7831f"), 1.6f}, Align::Left, "Title");
    const Type line{"Lato-Regular", 6.4, grey, 0.1f};
    iconedText(b, {{Icon::Phone, "Phone Icon"}, {Icon::Mail, "Mail Icon"}}, "+64 21 555 0199\niris@nightowltours.nz", "Contact",
               M + 4, 60, 150, line, night);
    contactLine(b, Icon::Address, "Adress Icon", "Lake Tekapo, Canterbury", "Adress", M + 4, 34, 150, line, night);
    return card;
}

} // namespace

// The way in to the builders, which are invisible outside this source file. Each entry joins the
// design's name, the name of its preset class and the function that draws it; the functions are
// only referred to here, so asking for the list draws no card. A new card needs a builder above
// and an entry here. The class is given as a string, so the compiler cannot notice a wrong or
// outdated name.
std::vector<ConfigurablePresetDesign> businessCardDesigns()
{
    return {
        {"Business Card 1", "MNBusinessCard1FileConfigurableObjectsContainerPreset", businessCard1},
        {"Business Card 2", "MNBusinessCard2FileConfigurableObjectsContainerPreset", businessCard2},
        {"Business Card 3", "MNBusinessCard3FileConfigurableObjectsContainerPreset", businessCard3},
        {"Business Card 4", "MNBusinessCard4FileConfigurableObjectsContainerPreset", businessCard4},
        {"Business Card 5", "MNBusinessCard5FileConfigurableObjectsContainerPreset", businessCard5},
        {"Business Card 6", "MNBusinessCard6FileConfigurableObjectsContainerPreset", businessCard6},
        {"Business Card 7", "MNBusinessCard7FileConfigurableObjectsContainerPreset", businessCard7},
        {"Business Card 8", "MNBusinessCard8FileConfigurableObjectsContainerPreset", businessCard8},
        {"Business Card 9", "MNBusinessCard9FileConfigurableObjectsContainerPreset", businessCard9},
        {"Business Card 10", "MNBusinessCard10FileConfigurableObjectsContainerPreset", businessCard10},
        {"Business Card 11", "MNBusinessCard11FileConfigurableObjectsContainerPreset", businessCard11},
        {"Business Card 12", "MNBusinessCard12FileConfigurableObjectsContainerPreset", businessCard12},
        {"Business Card 13", "MNBusinessCard13FileConfigurableObjectsContainerPreset", businessCard13},
        {"Business Card 14", "MNBusinessCard14FileConfigurableObjectsContainerPreset", businessCard14},
        {"Business Card 15", "MNBusinessCard15FileConfigurableObjectsContainerPreset", businessCard15},
        {"Business Card 16", "MNBusinessCard16FileConfigurableObjectsContainerPreset", businessCard16},
        {"Business Card 17", "MNBusinessCard17FileConfigurableObjectsContainerPreset", businessCard17},
        {"Business Card 18", "MNBusinessCard18FileConfigurableObjectsContainerPreset", businessCard18},
        {"Business Card 19", "MNBusinessCard19FileConfigurableObjectsContainerPreset", businessCard19},
        {"Business Card 20", "MNBusinessCard20FileConfigurableObjectsContainerPreset", businessCard20},
        {"Business Card 21", "MNBusinessCard21FileConfigurableObjectsContainerPreset", businessCard21},
    };
}
