// The fifteen holiday cards (GreetingCardDesignKit.h: two sides of 504 x 360 points). Each design
// names exactly the objects its class's table lists (MNHolidayCardConfigurableObjectsContainerPresets.cpp);
// the front carries the greeting, the back the message and the signature.
//
// House rules of the cards: one display face for the greeting (script or a bold sans), one text
// face for the message, two or three colours of the season plus white.

#include "app/tools/ConfigurablePresetDesigns.h"
#include "app/tools/GreetingCardDesignKit.h"

using namespace greetingcard;

namespace {

const Type kScript{"DancingScript-Bold", 54, kWhite};

// The pattern that most of the cards follow: make the card, fill the front from the background up,
// then the back. Objects added later lie over earlier ones, so the order of the calls is the
// stacking order. y grows upwards from the bottom edge. The string at the end of a call is the
// object's name, the link to the class's table, so a renamed object is no longer found under its
// old name.
std::shared_ptr<MNDocument> valentinesDay()
{
    const Color rose = hex("#c9184a"), blush = hex("#ffccd5"), cream = hex("#fff0f3");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, blush, "Background Front");
    // The number after the count is the seed: the same seed gives the same spots at every run.
    // Each scattered group in these designs has a seed of its own, 1 to 18, so that no two start
    // from the same sequence. Every shape takes three numbers in turn (size, x, y), so a higher
    // count adds shapes and leaves the earlier ones where they were.
    scatteredCliparts(f, "Shapes", "Heart", hex("#ff8fa3"), 14, 1, Rect(10, 10, W - 20, H - 20), 14, 30, "Hearts");
    // The ribbon runs from y 150 to 204, so its middle is 150 + 54 / 2 = 177, the `y` given to the
    // greeting below. Move or resize one and the other has to follow.
    rect(f, Rect(0, 150, W, 54), rose, "Ribbon Front Color");
    libraryClipart(f, "Shapes", "Heart", Rect(W / 2 - 60, 214, 120, 110), rose, "Heart Front");
    line(f, "Be My Valentine", 177, {"DancingScript-Bold", 40, cream}, "Text Front");
    auto b = back(card);
    background(b, cream, "Background Back");
    scatteredCliparts(b, "Shapes", "Heart", blush, 8, 2, Rect(10, 250, W - 20, 100), 12, 24, "Hearts Back");
    rect(b, Rect(0, 0, W, 34), rose, "Ribbon Back Color");
    libraryClipart(b, "Shapes", "Heart", Rect(W / 2 - 16, 206, 32, 30), rose, "Heart Back");
    line(b, "Every day with you", 170, {"DancingScript-Bold", 30, rose}, "Text 1 Back");
    line(b, "is my favourite day of the year.", 134, {"Lato-Regular", 14, hex("#590d22")}, "Text 2 Back");
    line(b, "With love, Sam", 80, {"Lato-Italic", 13, hex("#800f2f")}, "Name Back");
    return card;
}

std::shared_ptr<MNDocument> valentinesDay2()
{
    const Color wine = hex("#6a0f2b"), pink = hex("#f4acb7"), paper = hex("#fff5f6");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, wine, "Background Front");
    rect(f, platform::rectInset(whole(), 22, 22), paper, "Rectangle Front", 6);
    // The words and the two hearts get no names of their own, as the table's object is the group
    // made of them. The hearts span x 182 to 222 and 282 to 322, so they mirror each other about
    // the card's middle at 252.
    auto words = line(f, "you & me", 170, {"DancingScript-Bold", 64, wine}, nullptr);
    auto heartA = libraryClipart(f, "Shapes", "Heart", Rect(W / 2 - 70, 226, 40, 36), wine);
    auto heartB = libraryClipart(f, "Shapes", "Heart", Rect(W / 2 + 30, 226, 40, 36), wine);
    fill(group(f, {words, heartA, heartB}, "Text and Hearts"), wine);
    auto b = back(card);
    background(b, pink, "Background Back");
    rect(b, platform::rectInset(whole(), 22, 22), paper, "Rectangle Back", 6);
    libraryClipart(b, "Shapes", "Heart", Rect(W / 2 - 18, 262, 36, 32), wine, "Heart Back");
    line(b, "Happy Valentine's Day", 220, {"DancingScript-Bold", 32, wine}, "Heading Back");
    // `line` counts the line breaks to size its box: two lines of 14 points at line height 1.2
    // give 14 * 1.3 * 2 * 1.2 + 6 = 49.68 points, centred on y 150. A text that gains a line
    // therefore grows both up and down from its `y`.
    line(b, "Thank you for every small and big\nmoment we share.", 150, {"Lato-Regular", 14, hex("#5c2a35"), 0, 1.2f},
         "Text Back");
    return card;
}

std::shared_ptr<MNDocument> merryChristmas()
{
    const Color green = hex("#1b4332"), red = hex("#c1121f"), gold = hex("#e9c46a"), snow = hex("#f8f9fa");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, green, "Background Front");
    scatteredCliparts(f, "Ornaments", "Leaf", hex("#2d6a4f"), 16, 3, Rect(0, 0, W, H), 26, 48, "Leaves Front");
    // The large red discs go in before the small gold ones. The two groups share one area and may
    // overlap, and in the other order a red disc of up to 18 points could hide a gold one of at
    // most 9.
    scatteredDots(f, red, 9, 4, Rect(20, 20, W - 40, H - 40), 10, 18, "Circles 1 Front");
    scatteredDots(f, gold, 12, 5, Rect(20, 20, W - 40, H - 40), 5, 9, "Circles 2 Front");
    line(f, "Merry Christmas", 180, {"DancingScript-Bold", 62, snow}, "Text Front");
    auto b = back(card);
    background(b, snow, "Background Back");
    // On the back the decoration keeps to a strip at the top (y 280 and up) and one at the bottom
    // (y 10 to 70), which leaves the middle free for the two texts.
    scatteredCliparts(b, "Ornaments", "Leaf", hex("#95d5b2"), 6, 6, Rect(0, 280, W, 80), 24, 40, "Leaves Back");
    scatteredDots(b, red, 5, 7, Rect(20, 280, W - 40, 70), 8, 14, "Circles 1 Back");
    scatteredDots(b, gold, 7, 8, Rect(20, 10, W - 40, 60), 5, 9, "Circles 2 Back");
    line(b, "Peace, joy and warm evenings", 190, {"DancingScript-Bold", 30, green}, "Text 1 Back");
    line(b, "to you and yours this season.\nThe Millers", 132, {"Lato-Regular", 14, hex("#344e41"), 0, 1.3f}, "Text 2 Back");
    return card;
}

std::shared_ptr<MNDocument> merryChristmas2()
{
    const Color pine = hex("#0b3d2e"), cream = hex("#fdf6e3"), berry = hex("#ae2012");
    // This card has a single canvas, so it can't use `twoSidedCard`, and `back` must not be called
    // on it: that reads the second canvas, which doesn't exist here.
    auto card = documentWithCanvases(platform::Size(W, H), {"Card"});
    auto c = card->objectsContainers()[0];
    background(c, cream, nullptr);
    frameRect(c, platform::rectInset(whole(), 18, 18), berry, 6, "Border");
    libraryClipart(c, "Ornaments", "Laurel Wreath", Rect(W / 2 - 46, 258, 92, 72), pine, nullptr);
    auto title = line(c, "Merry Christmas", 206, {"DancingScript-Bold", 50, pine}, "Text");
    auto family = line(c, "from the Okafor family", 158, {"Lato-Italic", 16, pine}, "Family");
    auto subline = line(c, "WISHING YOU A JOYFUL SEASON", 118, {"Lato-Bold", 11, pine, 4}, "Subline");
    auto year = line(c, "2026", 80, {"P052-Bold", 22, pine, 6}, "Year");
    // The four lines keep their own names inside the group, so they can be reached one by one or
    // together. The colour is set on the group as a whole and matches the one each line was made
    // with.
    fill(group(c, {title, family, subline, year}, "Text Group"), pine);
    return card;
}

// All measures are fractions of `size`, so the face scales as one. With size 150 and its centre at
// y 228, the body spans y 165 to 291 and the stem starts at 282, which sinks it 9 points into the
// body and leaves no gap.
Object pumpkinFace(const Canvas& canvas, Point centre, double size, const char* name)
{
    const Color orange = hex("#f77f00"), dark = hex("#2b2d42");
    auto body = ellipse(canvas, Rect(centre.x - size / 2, centre.y - size * 0.42, size, size * 0.84), orange);
    auto stem = rect(canvas, Rect(centre.x - size * 0.05, centre.y + size * 0.36, size * 0.1, size * 0.14), hex("#386641"), nullptr, 3);
    auto eyeL = triangle(canvas, Rect(centre.x - size * 0.28, centre.y + size * 0.02, size * 0.18, size * 0.16), dark);
    auto eyeR = triangle(canvas, Rect(centre.x + size * 0.1, centre.y + size * 0.02, size * 0.18, size * 0.16), dark);
    // The first six points run from left to right along the upper edge, alternating between 0.12
    // and 0.2 of the size below the centre, which makes the teeth. The last two close the mouth
    // along a straight lower edge at 0.3.
    auto mouth = polygon(canvas,
                         {Point(centre.x - size * 0.3, centre.y - size * 0.12), Point(centre.x - size * 0.15, centre.y - size * 0.2),
                          Point(centre.x - size * 0.05, centre.y - size * 0.12), Point(centre.x + size * 0.05, centre.y - size * 0.2),
                          Point(centre.x + size * 0.15, centre.y - size * 0.12), Point(centre.x + size * 0.3, centre.y - size * 0.2),
                          Point(centre.x + size * 0.18, centre.y - size * 0.3), Point(centre.x - size * 0.18, centre.y - size * 0.3)},
                         dark, nullptr, 0);
    // The group isn't filled, unlike the single-coloured motifs of the kit: one fill would paint
    // the eyes, mouth and stem in the body's colour.
    return group(canvas, {body, stem, eyeL, eyeR, mouth}, name);
}

std::shared_ptr<MNDocument> halloween()
{
    const Color night = hex("#240046"), orange = hex("#ff9100"), bone = hex("#f1faee");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, night, "Background Front");
    pumpkinFace(f, Point(W / 2, 228), 150, "Face");
    line(f, "Happy Halloween", 80, {"CabinSketch-Bold", 42, orange, 2}, "Text Front");
    auto b = back(card);
    background(b, hex("#10002b"), "Background Back");
    line(b, "Trick or treat!", 220, {"CabinSketch-Bold", 36, orange}, "Text 1 Back");
    line(b, "Join us for a spooky night of stories,\nsweets and costumes.", 150, {"Lato-Regular", 14, bone, 0, 1.3f},
         "Text 2 Back");
    line(b, "The Nguyens", 80, {"KaushanScript-Regular", 22, orange}, "Signature");
    return card;
}

// Draws each leaf upright with the middle of its foot on `base`, then turns it about that point,
// so that all the leaves meet there. `count` must be at least 2, because the angle between the
// leaves is found by dividing by `count - 1`.
Object featherFan(const Canvas& canvas, Point base, double length, int count, const Color& color, const char* name)
{
    std::vector<Object> members;
    const Color tones[] = {hex("#bc4749"), hex("#f4a259"), hex("#e9c46a"), hex("#8cb369"), hex("#5b8e7d")};
    for (int i = 0; i < count; ++i) {
        // The angles spread evenly from -60 to 60 degrees: seven leaves stand 20 degrees apart,
        // five leaves 30. Negative angles lean left and positive ones right; the sign is turned
        // round for the rotation, which counts anticlockwise.
        const double a = -60 + 120.0 * i / (count - 1);
        // The five tones repeat when there are more leaves, so in a fan of seven the sixth and
        // seventh leaf take the first and second tone again.
        auto leaf = libraryClipart(canvas, "Ornaments", "Leaf", Rect(base.x - length * 0.22, base.y, length * 0.44, length), tones[i % 5]);
        // Turned about the fan's base.
        const double r = -a * 3.14159265358979323846 / 180;
        // The rotation works about the origin, so the base is moved there first and moved back
        // afterwards; the three steps must stay in this order. For a base at (252, 170) and length
        // 130, a leaf at 60 degrees has the middle of its top edge carried from (252, 300) to
        // about (364.6, 235).
        auto t = platform::transformMakeTranslation(-base.x, -base.y);
        t = platform::transformConcat(t, platform::transformMakeRotation(r));
        t = platform::transformConcat(t, platform::transformMakeTranslation(base.x, base.y));
        leaf->transformUsingAffineTransform(t);
        members.push_back(leaf);
    }
    (void)color;
    return group(canvas, members, name);
}

std::shared_ptr<MNDocument> thanksgiving()
{
    const Color cream = hex("#fefae0"), brown = hex("#6f1d1b"), rust = hex("#bb3e03");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, cream, "Background Front");
    featherFan(f, Point(W / 2, 170), 130, 7, rust, "Feathers Front");
    line(f, "Happy Thanksgiving", 96, {"KaushanScript-Regular", 40, brown}, "Text Front");
    auto b = back(card);
    background(b, hex("#faedcd"), "Background Back");
    // The two small fans stand 60 points from the left and right edges, mirrored in place, with
    // their leaves in the same order of tones.
    featherFan(b, Point(60, 40), 70, 5, rust, "Feathers Back 1");
    featherFan(b, Point(W - 60, 40), 70, 5, rust, "Feathers Back 2");
    line(b, "Grateful for you", 250, {"KaushanScript-Regular", 32, brown}, "Text 1 Back");
    line(b, "May your table be full and your heart fuller.", 196, {"Lato-Regular", 14, hex("#432818")}, "Text 2 Back");
    line(b, "With thanks, Rosa & Ben", 150, {"Lato-Italic", 13, rust}, "Text 3 Back");
    return card;
}

std::shared_ptr<MNDocument> thanksgiving2()
{
    const Color olive = hex("#283618"), ochre = hex("#dda15e"), paper = hex("#fefae0"), rust = hex("#bc6c25");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, olive, "Background Front");
    // Colours, places and names are matched by index, so the three arrays must keep the same
    // length and order. The back uses the same four colours again, so a change here shows on both
    // sides.
    const Color leaves[] = {ochre, rust, hex("#606c38"), hex("#e9c46a")};
    const Rect leafSpots[] = {{36, 250, 60, 80}, {400, 258, 64, 84}, {60, 30, 56, 74}, {396, 24, 62, 80}};
    const char* leafNames[] = {"Leave Front 1", "Leave Front 2", "Leave Front 3", "Leave Front 4"};
    for (int i = 0; i < 4; ++i)
        libraryClipart(f, "Ornaments", "Leaf", leafSpots[i], leaves[i], leafNames[i]);
    line(f, "THANKS", 200, {"LeagueSpartan-Black", 70, ochre, 10}, "Thanksgiving Letters");
    line(f, "giving", 132, {"DancingScript-Bold", 44, paper}, "Text Front");
    auto b = back(card);
    background(b, paper, "Background Back");
    const char* backNames[] = {"Leaves Back 1", "Leaves Back 2", "Leaves Back 3", "Leaves Back 4"};
    // The leaves form a row in the top left corner: they start at x 24, 54, 84 and 114, and with a
    // width of 26 there are 4 points between neighbours.
    for (int i = 0; i < 4; ++i)
        libraryClipart(b, "Ornaments", "Leaf", Rect(24 + i * 30, 280, 26, 40), leaves[i], backNames[i]);
    line(b, "A season of gratitude", 220, {"DancingScript-Bold", 32, olive}, "Text 1 Back");
    line(b, "Thank you for being part of our year.", 160, {"Lato-Regular", 14, hex("#3a3a2a")}, "Text 2 Back");
    line(b, "The Patels", 100, {"KaushanScript-Regular", 22, rust}, "Signature");
    return card;
}

std::shared_ptr<MNDocument> halloween2()
{
    const Color purple = hex("#3c096c"), moon = hex("#ffe066"), ink = hex("#10002b"), lime = hex("#b5e48c");
    auto card = twoSidedCard();
    auto f = front(card);
    auto bgFront = background(f, purple, "Background Front");
    // The gradient is a filter on the background object, so the background has to exist first. It
    // is added on top of the plain purple that the rectangle was made with.
    radialGradient(bgFront, hex("#7b2cbf"), hex("#10002b"));
    auto moonFront = libraryClipart(f, "Shapes", "Crescent Moon", Rect(330, 170, 120, 150), moon, "Moon Front");
    hueAdjust(moonFront);
    auto batsFront = bats(f, {Rect(70, 250, 70, 40), Rect(170, 290, 50, 28), Rect(250, 230, 40, 22)}, ink, "Bats Front");
    // The bats have the same colour as the outer end of the background's gradient, so the lime
    // glow is what sets them off against it. It is put on the group, so one filter serves all
    // three bats.
    glow(batsFront, lime, 8, 0.7f);
    line(f, "Spooky Night", 90, {"CabinSketch-Bold", 46, lime, 2}, "Text Front");
    auto b = back(card);
    auto bgBack = background(b, purple, "Background Back");
    radialGradient(bgBack, hex("#5a189a"), hex("#10002b"));
    // A single bat also goes through `bats`, so it is a named group like the one on the front and
    // takes its glow in the same way.
    auto batBack = bats(b, {Rect(W / 2 - 40, 270, 80, 46)}, ink, "Bat Back");
    glow(batBack, lime, 8, 0.7f);
    line(b, "You're invited!", 200, {"CabinSketch-Bold", 34, moon}, "Text 1 Back");
    line(b, "Costume party, Friday 31st, 7 pm\n12 Hollow Lane", 130, {"Lato-Regular", 14, hex("#e0aaff"), 0, 1.3f},
         "Text 2 Back");
    return card;
}

// Places a rosette by its centre, where the clipart call wants a frame: size 64 at (362, 280)
// gives a frame from (330, 248) to (394, 312).
Object flower(const Canvas& canvas, Point centre, double size, const Color& color, const char* name)
{
    auto petals = libraryClipart(canvas, "Badges", "Rosette", Rect(centre.x - size / 2, centre.y - size / 2, size, size), color, name);
    return petals;
}

std::shared_ptr<MNDocument> happyNewYear()
{
    const Color navy = hex("#0b132b"), gold = hex("#d4af37"), pale = hex("#f6e7b4");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, navy, "Background Front");
    // The ring's centre is (252, 180), also the card's. The two flowers lie at (362, 280) and
    // (142, 80), 110 across and 100 up or down from it, so they face each other across the ring
    // and just overlap its line.
    auto circle = ring(f, Rect(W / 2 - 120, 60, 240, 240), gold, 4, "Circle");
    linearGradient(circle, gold, pale, 90);
    auto top = flower(f, Point(W / 2 + 110, 280), 64, gold, "Flower Top Front");
    // The flat colour is given when the object is made and the gradient is added to it afterwards.
    // The two flowers use 45 and 225 degrees, half a turn apart, so their shading is mirrored like
    // their places.
    linearGradient(top, gold, pale, 45);
    auto bottom = flower(f, Point(W / 2 - 110, 80), 64, gold, "Flower Bottom Front");
    linearGradient(bottom, gold, pale, 225);
    auto title = line(f, "Happy New Year", 206, {"DancingScript-Bold", 42, gold}, "Text 1 Front");
    linearGradient(title, gold, pale, 90);
    auto rule = rect(f, Rect(W / 2 - 60, 174, 120, 2), gold, "Line");
    linearGradient(rule, gold, pale, 0);
    auto year = line(f, "2027", 140, {"P052-Bold", 44, gold, 8}, "Year Front");
    linearGradient(year, gold, pale, 90);
    auto b = back(card);
    background(b, hex("#f8f4e8"), "Background Back");
    auto topBack = flower(b, Point(60, 300), 52, gold, "Flower Top Back");
    linearGradient(topBack, gold, pale, 45);
    auto bottomBack = flower(b, Point(W - 60, 60), 52, gold, "Flower Bottom Back");
    linearGradient(bottomBack, gold, pale, 225);
    auto wish = line(b, "Cheers to new beginnings", 200, {"DancingScript-Bold", 32, navy}, "Text 1 Back");
    linearGradient(wish, navy, hex("#3a506b"), 90);
    auto yearBack = line(b, "2027", 140, {"P052-Bold", 26, navy, 8}, "Year Back");
    linearGradient(yearBack, navy, hex("#3a506b"), 90);
    return card;
}

// Nine candles over a branched stand; the middle one stands higher.
void menorah(const Canvas& canvas, Point base, double width, const Color& metal, const Color& wax, const char* standName,
             const char* candlesName)
{
    std::vector<Object> stand, candles;
    // Nine candles have eight gaps between them, hence the division by 8. At width 200 the step is
    // 25 and the fifth candle (i = 4) falls exactly on `base.x`. Only the spacing follows the
    // width; the candles stay 8 points wide, so below a width of 64 they would overlap.
    const double step = width / 8;
    // The bar's top is at `base.y` + 65, where the candles start. The post below reaches 2 points
    // into the bar and 2 into the foot, so the stand shows no gaps.
    stand.push_back(rect(canvas, Rect(base.x - width / 2, base.y + 60, width, 5), metal, nullptr, 2));
    stand.push_back(rect(canvas, Rect(base.x - 3, base.y, 6, 62), metal));
    stand.push_back(rect(canvas, Rect(base.x - 30, base.y - 6, 60, 8), metal, nullptr, 3));
    for (int i = 0; i < 9; ++i) {
        const double x = base.x - width / 2 + i * step;
        const double lift = i == 4 ? 14 : 0;
        candles.push_back(rect(canvas, Rect(x - 4, base.y + 65 + lift, 8, 36), wax, nullptr, 1));
        // A candle ends at `base.y` + 101 and its flame starts at 104, 3 points above it. Both use
        // the same `lift`, so the middle flame rises with its candle.
        candles.push_back(libraryClipart(canvas, "Shapes", "Drop", Rect(x - 4, base.y + 104 + lift, 8, 13), hex("#ffb703")));
    }
    // The stand has one colour and is filled as a group. The candles' group is left without a
    // fill, as that would give wax and flames the same colour.
    fill(group(canvas, stand, standName), metal);
    group(canvas, candles, candlesName);
}

std::shared_ptr<MNDocument> hanukkah()
{
    const Color blue = hex("#023e8a"), silver = hex("#caf0f8"), gold = hex("#e9c46a");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, blue, "Background Front");
    // The wreath is added before the menorah because it spreads behind it; added later it would
    // cover the candles.
    libraryClipart(f, "Ornaments", "Laurel Wreath", Rect(W / 2 - 150, 90, 300, 250), hex("#0077b6"), "Wreath");
    menorah(f, Point(W / 2, 150), 200, gold, silver, "Candelier Front", "Candles Front");
    line(f, "Happy Hanukkah", 74, {"P052-Bold", 36, silver, 2}, "Text Front");
    auto b = back(card);
    background(b, hex("#f1f7ff"), "Background Back");
    // The stars come in two groups, left and right, each ending 12 points from the card's middle
    // at 252. Their seeds differ, so the right half doesn't repeat the left one's pattern.
    scatteredCliparts(b, "Stars", "Six-Pointed Star", hex("#90e0ef"), 6, 9, Rect(20, 280, 220, 70), 16, 26, "Stars 1");
    scatteredCliparts(b, "Stars", "Six-Pointed Star", hex("#48cae4"), 6, 10, Rect(264, 280, 220, 70), 16, 26, "Stars 2");
    menorah(b, Point(W / 2, 30), 120, gold, hex("#0077b6"), "Candelier Back", "Candles Back");
    rect(b, Rect(W / 2 - 80, 250, 160, 2), blue, "Line");
    line(b, "Eight nights of light and love", 208, {"P052-Bold", 22, blue}, "Text Back");
    line(b, "Miriam & David", 170, {"DancingScript-Bold", 24, hex("#0077b6")}, "Signature");
    return card;
}

std::shared_ptr<MNDocument> happyNewYear2()
{
    const Color night = hex("#14213d"), amber = hex("#fca311"), pale = hex("#e5e5e5");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, night, "Background Front");
    scatteredDots(f, amber, 40, 11, Rect(10, 10, W - 20, H - 20), 3, 9, "Lights Front");
    // The line break makes `line` size the box for two lines: 56 * 1.3 * 2 * 0.95 + 6 = 144.32
    // points, centred on y 180, the middle of the card.
    line(f, "Happy\nNew Year", 180, {"LeagueSpartan-Bold", 56, amber, 3, 0.95f}, "Text Front");
    auto b = back(card);
    background(b, hex("#000000"), "Background Back");
    scatteredDots(b, amber, 18, 12, Rect(10, 250, W - 20, 100), 3, 8, "Lights Back");
    line(b, "Here's to a bright year ahead.", 180, {"Lato-Regular", 18, pale}, "Text Back");
    line(b, "Lena", 110, {"DancingScript-Bold", 30, amber}, "Signature");
    return card;
}

std::shared_ptr<MNDocument> halloween3()
{
    const Color dusk = hex("#2d00f7"), moonColour = hex("#ffd166"), ghost = hex("#f8f9fa"), ink = hex("#03071e");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, hex("#14213d"), "Background Front");
    auto moon = ellipse(f, Rect(300, 150, 160, 160), moonColour);
    auto frame = frameRect(f, platform::rectInset(whole(), 16, 16), moonColour, 3);
    // Moon and frame are grouped before the cloud and the greeting are added, so both of those lie
    // over them. The parts have no names; only the group is listed.
    group(f, {moon, frame}, "Moon & Frame");
    libraryClipart(f, "Shapes", "Cloud", Rect(80, 150, 150, 110), ghost, "Ghost Front");
    line(f, "Boo!", 80, {"CabinSketch-Bold", 56, ghost}, "Text Front");
    (void)dusk;
    auto b = back(card);
    background(b, hex("#000814"), "Background Back");
    auto cloud = libraryClipart(b, "Shapes", "Cloud", Rect(W / 2 - 50, 250, 100, 74), ghost);
    // `bats` makes a group of its own, which goes unnamed into the group below. That outer group
    // gets no fill, so the pale cloud and the grey bats keep their colours.
    auto batPair = bats(b, {Rect(W / 2 - 130, 280, 50, 28), Rect(W / 2 + 80, 286, 46, 26)}, hex("#8d99ae"), nullptr);
    group(b, {cloud, batPair}, "Ghost & Bats");
    line(b, "Have a hauntingly\nhappy Halloween!", 150, {"CabinSketch-Bold", 30, moonColour, 0, 1.1f}, "Text Back");
    (void)ink;
    return card;
}

// Only the three green tiers are returned and carry the name. The trunk and the star stay
// separate, unnamed objects on the canvas, so moving, fading or recolouring the returned group
// doesn't touch them.
Object tree(const Canvas& canvas, Point base, double height, const Color& color, const char* name)
{
    std::vector<Object> members;
    for (int i = 0; i < 3; ++i) {
        // Each tier is narrower than the one below and starts a quarter of the height further up.
        // At height 250 the widths are 200, 155 and 110; each tier is 105 high and starts 62.5
        // above the last, so neighbours overlap by 42.5 points.
        const double w = height * (0.8 - i * 0.18), h = height * 0.42;
        members.push_back(triangle(canvas, Rect(base.x - w / 2, base.y + height * 0.12 + i * height * 0.25, w, h), color));
    }
    auto made = group(canvas, members, name);
    fill(made, color);
    // The trunk and the star keep their own colours.
    rect(canvas, Rect(base.x - height * 0.05, base.y, height * 0.1, height * 0.14), hex("#6f4518"));
    // The top tier's tip is at 1.04 of the height and the star spans 0.93 to 1.07, so it sits
    // across the tip. It is added after the tiers and therefore lies over them.
    libraryClipart(canvas, "Stars", "Five-Pointed Star",
                   Rect(base.x - height * 0.07, base.y + height * 0.93, height * 0.14, height * 0.14), hex("#ffd166"));
    return made;
}

std::shared_ptr<MNDocument> christmasTree()
{
    const Color sky = hex("#264653"), snow = hex("#ffffff"), green = hex("#2a9d8f"), red = hex("#e76f51");
    auto card = twoSidedCard();
    auto f = front(card);
    auto bgFront = background(f, sky, "Background Front");
    radialGradient(bgFront, hex("#3d7a8c"), hex("#1d3540"));
    auto snowFront = scatteredDots(f, snow, 50, 13, Rect(0, 0, W, H), 2, 6, "Snow Front");
    // The opacity is set on the group, so the dots needn't be changed one by one. The snow is
    // added before the tree, which therefore stands in front of it.
    snowFront->setOpacity(0.85f);
    tree(f, Point(140, 50), 250, green, "Tree");
    // `line` would centre the text across the whole card. The tree takes up x 40 to 240, so the
    // greeting gets a box of its own to the right of it, from 270 to 470.
    textBox(f, "Merry &\nBright", Rect(270, 110, 200, 150), {"DancingScript-Bold", 54, snow, 0, 0.95f}, Align::Center, "Text Front");
    auto b = back(card);
    auto bgBack = background(b, hex("#fdfcdc"), "Background Back");
    radialGradient(bgBack, hex("#ffffff"), hex("#e9e5c8"));
    auto snowBack = scatteredDots(b, hex("#a8dadc"), 30, 14, Rect(0, 0, W, H), 2, 5, "Snow Back");
    snowBack->setOpacity(0.8f);
    line(b, "Wishing you a cosy Christmas", 220, {"DancingScript-Bold", 30, hex("#264653")}, "Text 1 Back");
    line(b, "and a happy new year full of light.", 176, {"Lato-Regular", 14, hex("#2f3e46")}, "Text 2 Back");
    line(b, "Hannah & Theo", 116, {"DancingScript-Bold", 24, red}, "Signature");
    return card;
}

std::shared_ptr<MNDocument> valentinesDay3()
{
    const Color coral = hex("#ef476f"), peach = hex("#ffd6a5"), plum = hex("#5f0f40"), cream = hex("#fffcf2");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, peach, "Background Front");
    rect(f, Rect(30, 30, W - 60, H - 60), cream, "Big Rectangle Front", 8);
    // The strip covers the left edge of the big rectangle, x 30 to 44. On the back it lies along
    // the right edge, from W - 44 = 460 to 474, so the two sides mirror each other.
    rect(f, Rect(30, 30, 14, H - 60), coral, "Small Rectangle Front");
    ellipse(f, Rect(310, 60, 150, 150), hex("#ffadad"), "Ellipse");
    libraryClipart(f, "Shapes", "Heart", Rect(330, 90, 110, 100), coral, "Big Heart");
    scatteredCliparts(f, "Shapes", "Heart", hex("#f28482"), 7, 15, Rect(60, 240, 220, 80), 12, 22, "Hearts Front");
    textBox(f, "Love\nyou lots", Rect(70, 90, 230, 140), {"DancingScript-Bold", 46, plum, 0, 0.95f}, Align::Left, "Text Front");
    auto b = back(card);
    background(b, cream, "Background Back");
    rect(b, Rect(30, 30, W - 60, H - 60), hex("#fff1e6"), "Big Rectangle Back", 8);
    rect(b, Rect(W - 44, 30, 14, H - 60), coral, "Small Rectangle Back");
    scatteredCliparts(b, "Shapes", "Heart", hex("#f28482"), 6, 16, Rect(60, 250, 360, 70), 12, 20, "Hearts Back");
    line(b, "Dear Alex,", 206, {"DancingScript-Bold", 30, plum}, "Salutation");
    line(b, "you make every day sweeter.", 156, {"Lato-Regular", 15, hex("#6d597a")}, "Text 2 Back");
    return card;
}

std::shared_ptr<MNDocument> valentinesDay4()
{
    const Color red = hex("#d00000"), pink = hex("#ffe5ec"), deep = hex("#370617");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, red, "Background Front");
    // The area is the whole card, yet no heart reaches past its edges: each spot is drawn from the
    // area less the heart's own size.
    scatteredCliparts(f, "Shapes", "Heart", hex("#ff758f"), 22, 17, Rect(0, 0, W, H), 16, 40, "Hearts Front");
    line(f, "XOXO", 180, {"LeagueSpartan-Black", 96, pink, 12}, "Text Front");
    auto b = back(card);
    background(b, pink, "Background Back");
    scatteredCliparts(b, "Shapes", "Heart", hex("#ffb3c1"), 10, 18, Rect(0, 270, W, 90), 14, 26, "Hearts Back");
    line(b, "Hugs and kisses", 210, {"DancingScript-Bold", 34, red}, "Text 1 Back");
    line(b, "for my favourite person.", 164, {"Lato-Regular", 15, deep}, "Text 2 Back");
    line(b, "Jo", 104, {"DancingScript-Bold", 28, red}, "Signature");
    return card;
}

} // namespace

// Each entry joins a title, the name of a preset class and the function that builds its card. The
// functions are listed, not called, so no document is made here. The class is given as a plain
// string, so a misspelt name still compiles. Titles needn't match the class names: "New Year"
// belongs to the HappyNewYear class.
std::vector<ConfigurablePresetDesign> holidayCardDesigns()
{
    return {
        {"Valentines Day", "MNValentinesDayConfigurableObjectsContainerPreset", valentinesDay},
        {"Valentines Day 2", "MNValentinesDay2ConfigurableObjectsContainerPreset", valentinesDay2},
        {"Merry Christmas", "MNMerryChristmasConfigurableObjectsContainerPreset", merryChristmas},
        {"Merry Christmas 2", "MNMerryChristmas2ConfigurableObjectsContainerPreset", merryChristmas2},
        {"Halloween", "MNHalloweenConfigurableObjectsContainerPreset", halloween},
        {"Thanksgiving", "MNThanksgivingConfigurableObjectsContainerPreset", thanksgiving},
        {"Thanksgiving 2", "MNThanksgiving2ConfigurableObjectsContainerPreset", thanksgiving2},
        {"Halloween 2", "MNHalloween2ConfigurableObjectsContainerPreset", halloween2},
        {"New Year", "MNHappyNewYearConfigurableObjectsContainerPreset", happyNewYear},
        {"Hanukkah", "MNHanukkahConfigurableObjectsContainerPreset", hanukkah},
        {"New Year 2", "MNHappyNewYear2ConfigurableObjectsContainerPreset", happyNewYear2},
        {"Halloween 3", "MNHalloween3ConfigurableObjectsContainerPreset", halloween3},
        {"Christmas Tree", "MNChristmasTreeConfigurableObjectsContainerPreset", christmasTree},
        {"Valentines Day 3", "MNValentinesDay3ConfigurableObjectsContainerPreset", valentinesDay3},
        {"Valentines Day 4", "MNValentinesDay4ConfigurableObjectsContainerPreset", valentinesDay4},
    };
}
