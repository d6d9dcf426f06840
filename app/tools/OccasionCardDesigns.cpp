// The twenty-three cards for personal occasions (GreetingCardDesignKit.h: two sides of 504 x 360
// points). Each design names exactly the objects its class's table lists
// (MNOccasionCardConfigurableObjectsContainerPresets.cpp); Baby and Wedding 2 also hold the image
// object "Image" with a sample picture of ours that the person replaces.
//
// House rules as for the holiday cards: a display face for the greeting, a text face for the
// message, a small palette per occasion.

#include "app/tools/ConfigurablePresetDesigns.h"
#include "app/tools/GreetingCardDesignKit.h"

#include "core/objects/MNImageObject.h"

using namespace greetingcard;

namespace {

// Binds the shared heart clipart and one size pair, 12 and 26, so a caller chooses just colour,
// count, seed, area and name. Within this source each call passes its own seed (21, 22, 62, 63 and
// 71). Keep seeds distinct when adding a scatter, and leave existing ones alone, since the seed is
// an input to the layout and a new value can move the hearts on a finished card.
Object hearts(const Canvas& canvas, const Color& color, int count, std::uint32_t seed, const Rect& area, const char* name)
{
    // 12 and 26 are fixed here for all heart scatters. An edit touches Anniversary, Baby and
    // Wedding 3 together, some of which scatter into strips only 40 points high.
    return scatteredCliparts(canvas, "Shapes", "Heart", color, count, seed, area, 12, 26, name);
}

// Back of a card: a greeting over a message and a signature, centred.
void message(const Canvas& canvas, const char* greeting, const char* greetingName, const char* body, const char* bodyName,
             const char* signature, const char* signatureName, const Color& accent, const Color& ink, const char* script = "DancingScript-Bold")
{
    if (greeting)
        line(canvas, greeting, 230, {script, 32, accent}, greetingName);
    // The script face applies to the greeting and the signature, while the body stays in Lato
    // whatever the caller passes. The 0 in the braces must stay: values are matched by position,
    // and without it 1.3f would land in the fourth place instead of the fifth.
    if (body)
        line(canvas, body, 170, {"Lato-Regular", 14, ink, 0, 1.3f}, bodyName);
    if (signature)
        line(canvas, signature, 110, {script, 24, accent}, signatureName);
}

// The other builders follow the same pattern: create the card, fill the front canvas, fill the
// back canvas, return the document. The background comes first on each side because later objects
// lie over earlier ones. A background added last would cover the whole side. The strings given as
// last arguments are the object names and must match the class's table letter for letter.
std::shared_ptr<MNDocument> anniversary()
{
    const Color rose = hex("#b5838d"), cream = hex("#fff4e6"), wine = hex("#6d2e46");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, cream, "Background");
    frameRect(f, platform::rectInset(whole(), 18, 18), rose, 4, "Border");
    // The area runs from x 60 to 440 and from y 230 to 320, which keeps it inside the border inset
    // by 18, whose top edge is at 342. The greeting follows, so it lies over any heart it meets.
    hearts(f, hex("#e5989b"), 9, 21, Rect(60, 230, 380, 90), "Hearts");
    line(f, "Happy\nAnniversary", 150, {"DancingScript-Bold", 50, wine, 0, 0.95f}, "Text");
    auto b = back(card);
    background(b, hex("#fffaf3"), "Background Back");
    frameRect(b, platform::rectInset(whole(), 18, 18), rose, 4, "Border Back");
    hearts(b, hex("#e5989b"), 5, 22, Rect(60, 280, 380, 50), "Hearts Back");
    line(b, "My dearest,", 240, {"DancingScript-Bold", 28, wine}, "Salutation");
    line(b, "ten years, and still my favourite adventure.", 190, {"Lato-Regular", 14, hex("#4a4e69")}, "Text Back");
    // The closing phrase and the name below it are separate objects with their own names, so the
    // person can replace the name and keep the phrase.
    line(b, "Forever yours,", 136, {"Lato-Italic", 13, rose}, "Complimentary Close");
    line(b, "Daniel", 100, {"DancingScript-Bold", 26, wine}, "Name");
    return card;
}

std::shared_ptr<MNDocument> anniversary2()
{
    const Color sage = hex("#84a98c"), paper = hex("#f8f5f0"), forest = hex("#354f52"), blush = hex("#f2cc8f");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, paper, "Background Front");
    // These four pieces get no name of their own. Only the group made from them is named, so they
    // are handled as one object. The two called birds are drawn with the Heart shape. Together the
    // pieces fill x 60 to 192 and y 250 to 310, the upper left of the card.
    auto leafA = libraryClipart(f, "Ornaments", "Leaf", Rect(60, 250, 40, 56), sage);
    auto leafB = libraryClipart(f, "Ornaments", "Leaf", Rect(100, 262, 34, 48), sage);
    auto birdA = libraryClipart(f, "Shapes", "Heart", Rect(140, 276, 26, 24), hex("#e07a5f"));
    auto birdB = libraryClipart(f, "Shapes", "Heart", Rect(170, 280, 22, 20), hex("#e07a5f"));
    group(f, {leafA, leafB, birdA, birdB}, "Birds and Branch");
    scatteredCliparts(f, "Badges", "Rosette", blush, 5, 23, Rect(320, 20, 170, 80), 24, 38, "Flowers Front");
    line(f, "Together", 190, {"DancingScript-Bold", 50, forest}, "Text Front");
    // The two names are separate objects, 26 points apart. The ampersand belongs to the second, so
    // a replacement text for "Name 2" has to bring its own.
    line(f, "Clara", 130, {"Lato-Bold", 16, sage, 4}, "Name 1");
    line(f, "& Louis", 104, {"Lato-Bold", 16, sage, 4}, "Name 2");
    auto b = back(card);
    background(b, hex("#eef2ee"), "Background Back");
    // W / 2 - 20 with a width of 40 centres the heart: with W at 504 it spans 232 to 272, around
    // 252.
    libraryClipart(b, "Shapes", "Heart", Rect(W / 2 - 20, 250, 40, 36), hex("#e07a5f"), "Heart Back");
    scatteredCliparts(b, "Badges", "Rosette", blush, 4, 24, Rect(20, 20, 460, 60), 20, 30, "Flowers Back");
    line(b, "Celebrating twenty years of love\nwith our dearest friends.", 176, {"Lato-Regular", 15, forest, 0, 1.3f}, "Text Back");
    return card;
}

std::shared_ptr<MNDocument> birthday1()
{
    const Color sky = hex("#caf0f8"), ink = hex("#03045e");
    const Color c1 = hex("#ff595e"), c2 = hex("#ffca3a"), c3 = hex("#8ac926"), c4 = hex("#1982c4");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, sky, "Background Front");
    // One scatter per colour, so each colour has its own named object. The four calls share count,
    // area and sizes, so apart from colour and name only the seeds 31 to 34 set them apart. The
    // greeting is added after them and stays on top.
    scatteredDots(f, c1, 7, 31, Rect(10, 10, W - 20, H - 20), 10, 26, "Circles 1 Front");
    scatteredDots(f, c2, 7, 32, Rect(10, 10, W - 20, H - 20), 10, 26, "Circles 2 Front");
    scatteredDots(f, c3, 7, 33, Rect(10, 10, W - 20, H - 20), 10, 26, "Circles 3 Front");
    scatteredDots(f, c4, 7, 34, Rect(10, 10, W - 20, H - 20), 10, 26, "Circles 4 Front");
    line(f, "Happy\nBirthday!", 180, {"LeagueSpartan-Black", 56, ink, 2, 0.95f}, "Text Front");
    auto b = back(card);
    background(b, kWhite, "Background Back");
    // Colours 1 and 4 go into the strip from y 280 to 350, colours 2 and 3 into the one from 10 to
    // 70. The middle stays free for the salutation at 220 and the text at 166.
    scatteredDots(b, c1, 4, 35, Rect(10, 280, W - 20, 70), 8, 18, "Circles 1 Back");
    scatteredDots(b, c2, 4, 36, Rect(10, 10, W - 20, 60), 8, 18, "Circles 2 Back");
    scatteredDots(b, c3, 4, 37, Rect(10, 10, W - 20, 60), 8, 18, "Circles 3 Back");
    scatteredDots(b, c4, 4, 38, Rect(10, 280, W - 20, 70), 8, 18, "Circles 4 Back");
    line(b, "Dear Maya,", 220, {"LeagueSpartan-Bold", 26, ink}, "Salutation");
    line(b, "may your year be as bright as your smile.", 166, {"Lato-Regular", 15, hex("#023e8a")}, "Text Back");
    return card;
}

std::shared_ptr<MNDocument> birthday2()
{
    const Color mint = hex("#d8f3dc"), magenta = hex("#d62e7a"), navy = hex("#22223b");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, mint, "Background Front");
    stripes(f, Rect(0, 0, W, 80), 14, 18, 40, hex("#95d5b2"), "Stripes Front");
    line(f, "HAPPY\nBIRTHDAY", 210, {"LeagueSpartan-Black", 60, magenta, 6, 0.95f}, "Letters");
    auto b = back(card);
    background(b, hex("#fff0f6"), "Background Back");
    // This band starts at 300 and is 60 high, so it ends exactly at the top edge, 360. The front
    // has its band at the bottom instead, from 0 to 80.
    stripes(b, Rect(0, 300, W, 60), 12, 16, 30, hex("#ffc2d1"), "Stripes Back");
    line(b, "Hey Leo,", 220, {"LeagueSpartan-Bold", 28, magenta}, "Salutation");
    line(b, "another year of being awesome. Cake is on me!", 160, {"Lato-Regular", 14, navy}, "Text Back");
    return card;
}

std::shared_ptr<MNDocument> birthday3()
{
    const Color paper = hex("#fffdf7"), ink = hex("#3d405b");
    // The front loop uses all seven colours and the back loop every second one, so the order
    // matters for both.
    const Color colours[] = {hex("#e63946"), hex("#f4a261"), hex("#e9c46a"), hex("#2a9d8f"), hex("#457b9d"), hex("#9d4edd"),
                             hex("#ff70a6")};
    // Runs parallel to colours: entry i names the scatter drawn in colours[i]. Both arrays and the
    // loop bound of 7 have to change together, or the loop reads past the end of the shorter one.
    const char* frontNames[] = {"Colors 1", "Colors 2", "Colors 3", "Colors 4", "Colors 5", "Colors 6", "Colors 7"};
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, paper, "Background Front");
    // Makes seven scatters of four stars, 28 in all, with seeds 41 to 47. All of them share nearly
    // the whole side, and the text is added afterwards to lie on top.
    for (int i = 0; i < 7; ++i)
        scatteredCliparts(f, "Stars", "Rounded Star", colours[i], 4, 41 + i, Rect(10, 10, W - 20, H - 20), 12, 24, frontNames[i]);
    line(f, "It's your day!", 180, {"KaushanScript-Regular", 52, ink}, "Text Front");
    auto b = back(card);
    background(b, hex("#f8f9fa"), "Background Back");
    const char* backNames[] = {"Colors Back 1", "Colors Back 2", "Colors Back 3", "Colors Back 4"};
    // The index i * 2 picks colours 0, 2, 4 and 6, so the back repeats four of the front's seven
    // tones. At i = 3 it reaches 6, the last valid index; a fifth round would read colours[8],
    // past the end. The seeds 51 to 54 stay clear of the front's 41 to 47.
    for (int i = 0; i < 4; ++i)
        scatteredCliparts(b, "Stars", "Rounded Star", colours[i * 2], 3, 51 + i, Rect(10, 280, W - 20, 70), 10, 20, backNames[i]);
    // The two nullptr arguments leave out the signature, so this card has no object of that name.
    // They still have to be written, because the colours and the script face come after them.
    message(b, "Happy birthday, Ines!", "Salutation", "Wishing you laughter, cake and good friends.", "Text Back", nullptr, nullptr,
            ink, hex("#495057"), "KaushanScript-Regular");
    return card;
}

std::shared_ptr<MNDocument> birthday4()
{
    const Color teal = hex("#006d77"), sand = hex("#edf6f9"), coral = hex("#e29578");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, sand, "Background Front");
    rect(f, Rect(0, 0, 170, H), teal, "Rectangle");
    // The three parts share the centre line x = 85, the middle of the 170 wide panel: the box
    // spans 40 to 130, the ribbon 79 to 91, the lid 34 to 136. The lid starts at y 186 while the
    // box ends at 190, so they overlap by 4 points and no gap shows. The nullptr means the box has
    // no name; it is written out only so that the radius can follow.
    auto box = rect(f, Rect(40, 110, 90, 80), coral, nullptr, 4);
    auto ribbon = rect(f, Rect(79, 110, 12, 80), sand);
    auto lid = rect(f, Rect(34, 186, 102, 18), hex("#ffddd2"), nullptr, 3);
    group(f, {box, ribbon, lid}, "Paper");
    // The text box starts at x 200, clear of the teal panel that ends at 170, and is aligned left
    // because it belongs to the free part of the card and not to its centre.
    textBox(f, "Happy\nBirthday", Rect(200, 110, 270, 140), {"P052-Bold", 46, teal, 0, 0.95f}, Align::Left, "Text Front");
    auto b = back(card);
    background(b, kWhite, "Background Back");
    rect(b, Rect(0, H - 30, W, 30), teal, "Rectangle Back");
    message(b, "Dear Grandma,", "Salutation", "ninety years young and still the best baker we know.", "Text Back",
            "All our love, the kids", "Signature", teal, hex("#333333"), "P052-Bold");
    return card;
}

std::shared_ptr<MNDocument> birthday5()
{
    const Color lilac = hex("#e0c3fc"), gold = hex("#f7b801"), ink = hex("#3c096c");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, lilac, "Background Front");
    rect(f, Rect(W / 2 - 14, 0, 28, H), gold, "Ribbon Front");
    // The two halves of the bow meet at the card's middle: the left one spans x 192 to 252, the
    // right one 252 to 312. They are the same triangle turned by 90 and -90, so they mirror each
    // other. The knot is centred on the joint at (252, 275) and is made last to cover it.
    auto left = triangle(f, Rect(W / 2 - 60, 250, 60, 50), gold, 90);
    auto right = triangle(f, Rect(W / 2, 250, 60, 50), gold, -90);
    auto knot = ellipse(f, Rect(W / 2 - 12, 263, 24, 24), hex("#f18701"));
    fill(group(f, {left, right, knot}, "Bow"), gold);
    // The box ends at x 220, before the vertical ribbon that starts at 238, so the text stays on
    // plain lilac.
    textBox(f, "A gift\nfor you", Rect(40, 90, 180, 120), {"DancingScript-Bold", 40, ink, 0, 0.95f}, Align::Center, "Text Front");
    auto b = back(card);
    background(b, hex("#f8f0ff"), "Background Back");
    rect(b, Rect(0, H - 40, W, 18), gold, "Ribbon Back");
    message(b, "Happy birthday, Sofia", "Text 1 Back", "Open it slowly, it's full of love.", "Text 2 Back", nullptr, nullptr, ink,
            hex("#5a189a"));
    return card;
}

std::shared_ptr<MNDocument> babyGirl()
{
    const Color pink = hex("#ffc8dd"), rose = hex("#ff8fab"), plum = hex("#6d2e46"), cream = hex("#fffafb");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, cream, "Background Front");
    frameRect(f, platform::rectInset(whole(), 16, 16), pink, 8, "Frame Front");
    balloon(f, Point(400, 230), 56, rose, "Balloon Front");
    line(f, "baby", 210, {"DancingScript-Bold", 80, rose}, "Big Text");
    line(f, "IT'S A GIRL", 130, {"Lato-Bold", 16, plum, 6}, "Text 1 Front");
    line(f, "Emma Rose  \u00b7  12 May 2026", 100, {"Lato-Regular", 13, plum}, "Text 2 Front");
    auto b = back(card);
    background(b, hex("#fff0f3"), "Background Back");
    frameRect(b, platform::rectInset(whole(), 16, 16), pink, 8, "Frame Back");
    balloon(b, Point(80, 250), 40, rose, "Balloon Back");
    line(b, "Welcome, little one", 200, {"DancingScript-Bold", 32, plum}, "Text 1 Back");
    line(b, "3.2 kg of pure joy. Love, Anna & Marc", 150, {"Lato-Regular", 14, hex("#5c4d7d")}, "Text 2 Back");
    return card;
}

Object weddingRings(const Canvas& canvas, Point centre, double size, const Color& color, const char* name)
{
    auto left = ring(canvas, Rect(centre.x - size * 0.85, centre.y - size / 2, size, size), color, float(size * 0.1));
    auto right = ring(canvas, Rect(centre.x - size * 0.15, centre.y - size / 2, size, size), color, float(size * 0.1));
    // The rings themselves stay unnamed; the caller's name goes to the group, which is also given
    // the colour. A design that needs each ring addressable by name cannot use this helper as it
    // is.
    auto made = group(canvas, {left, right}, name);
    fill(made, color);
    return made;
}

std::shared_ptr<MNDocument> engagement()
{
    const Color navy = hex("#1d3557"), gold = hex("#d4a373"), ivory = hex("#fefae0");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, navy, "Background Front");
    frameRect(f, platform::rectInset(whole(), 16, 16), gold, 2, "Frame Front");
    weddingRings(f, Point(W / 2, 240), 70, gold, "Rings Front");
    line(f, "We're Engaged", 120, {"DancingScript-Bold", 48, ivory}, "Text Front");
    auto b = back(card);
    background(b, ivory, "Background Back");
    frameRect(b, platform::rectInset(whole(), 16, 16), gold, 2, "Frame Back");
    weddingRings(b, Point(W / 2, 270), 40, gold, "Rings Back");
    line(b, "She said yes!", 200, {"DancingScript-Bold", 30, navy}, "Text Back");
    line(b, "Priya & Tom", 140, {"P052-Bold", 22, gold, 3}, "Names Back");
    return card;
}

std::shared_ptr<MNDocument> engagement2()
{
    const Color blush = hex("#fde2e4"), red = hex("#e63946"), wine = hex("#780000");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, blush, "Background Front");
    // The hearts overlap by 30 points: the first spans x 162 to 272, the second 242 to 342, and
    // the paler one is added second and lies on top. They are not grouped, because each has its
    // own name and can be recoloured alone.
    libraryClipart(f, "Shapes", "Heart", Rect(W / 2 - 90, 150, 110, 100), red, "Heart 1 Front");
    libraryClipart(f, "Shapes", "Heart", Rect(W / 2 - 10, 170, 100, 90), hex("#ff8fa3"), "Heart 2 Front");
    line(f, "Two hearts", 110, {"DancingScript-Bold", 40, wine}, "Text 1 Front");
    line(f, "ONE PROMISE", 70, {"Lato-Bold", 13, red, 6}, "Text 2 Front");
    auto b = back(card);
    background(b, hex("#fff5f5"), "Background Back");
    libraryClipart(b, "Shapes", "Heart", Rect(W / 2 - 30, 270, 34, 30), red, "Heart 1 Back");
    libraryClipart(b, "Shapes", "Heart", Rect(W / 2 - 4, 276, 30, 26), hex("#ff8fa3"), "Heart 2 Back");
    message(b, "Join our engagement party", "Text 1 Back", "Saturday 14 June, 6 pm at the Old Mill", "Text 2 Back",
            "Lucia & Marco", "Signature", wine, hex("#5c3c3c"));
    return card;
}

std::shared_ptr<MNDocument> wedding()
{
    const Color ink = hex("#2b2d42"), warm = hex("#ffd166"), cream = hex("#fbf8f1"), grey = hex("#8d99ae");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, ink, "Background Front");
    frameRect(f, platform::rectInset(whole(), 12, 12), warm, 2, "Frame Front");
    // The line and the lights get the same end points and the same sag. Change them in both calls,
    // or the lights no longer follow the line. The ends at x 12 and W - 12 sit on the sides of the
    // frame, which is inset by 12, so the string looks fastened to it.
    sagLine(f, Point(12, 320), Point(W - 12, 320), 40, grey, "Lights Line Front");
    stringOfLights(f, Point(12, 320), Point(W - 12, 320), 40, 14, 10, warm, "Lights Front");
    line(f, "Anna & James", 180, {"DancingScript-Bold", 50, cream}, "Text Front");
    line(f, "20 . 09 . 2026", 120, {"Lato-Bold", 15, warm, 6}, "Date Front");
    auto b = back(card);
    background(b, cream, "Background Back");
    frameRect(b, platform::rectInset(whole(), 12, 12), grey, 2, "Frame Back");
    // Along the bottom the sag is negative, so the string bends the opposite way from the one on
    // the front. Here too the next call must repeat the same points and the same -30.
    sagLine(b, Point(12, 60), Point(W - 12, 60), -30, grey, "Lights Line Back");
    stringOfLights(b, Point(12, 60), Point(W - 12, 60), -30, 12, 8, hex("#f4a261"), "Lights Back");
    line(b, "Together with their families\ninvite you to celebrate their wedding", 250, {"Lato-Regular", 15, ink, 0, 1.3f}, "Text Back");
    line(b, "RSVP to Anna", 150, {"DancingScript-Bold", 24, hex("#e76f51")}, "Signature");
    return card;
}

std::shared_ptr<MNDocument> baby()
{
    const Color blue = hex("#a2d2ff"), navy = hex("#1d3557"), cream = hex("#fdfcfa"), pink = hex("#ffafcc");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, cream, "Background Front");
    frameRect(f, platform::rectInset(whole(), 14, 14), blue, 6, "Frame Front");
    // The sample picture below is made at 400 x 440, twice this 200 x 220 frame in each direction,
    // so the proportions agree. When the frame changes shape, change the picture size with it.
    const Rect photo(40, 70, 200, 220);
    picture(f, photo, scenePicture(Scene::Portrait, platform::Size(400, 440), 61), "Image", 100);
    // The second foot sits 10 points higher than the first and 10 to its right, which gives the
    // look of a step. The feet are unnamed and handled through the group "Feet".
    auto footL = ellipse(f, Rect(330, 230, 26, 40), navy);
    auto footR = ellipse(f, Rect(366, 240, 26, 40), navy);
    fill(group(f, {footL, footR}, "Feet"), navy);
    hearts(f, pink, 5, 62, Rect(290, 290, 160, 40), "Hearts Front");
    // This box fits into what is left over: right of the photo, which ends at x 240, and below the
    // feet, which start at y 230, as its own top is at 210.
    textBox(f, "Hello,\nbaby!", Rect(270, 90, 200, 120), {"DancingScript-Bold", 44, navy, 0, 0.95f}, Align::Center, "Text Front");
    auto b = back(card);
    background(b, hex("#f1f8ff"), "Background Back");
    frameRect(b, platform::rectInset(whole(), 14, 14), blue, 6, "Frame Back");
    hearts(b, pink, 4, 63, Rect(60, 290, 380, 40), "Hearts Back");
    // Announcement, name, date and measurements are four objects, so the person can replace each
    // fact without retyping the rest.
    line(b, "We are happy to announce", 250, {"Lato-Regular", 14, navy}, "Text 1 Back");
    line(b, "Oliver", 206, {"DancingScript-Bold", 40, navy}, "Name Back");
    line(b, "born 2 March 2026", 160, {"Lato-Italic", 13, hex("#457b9d")}, "Text 2 Back");
    line(b, "3.4 kg  \u00b7  51 cm", 126, {"Lato-Bold", 12, hex("#457b9d"), 3}, "Text 3 Back");
    return card;
}

std::shared_ptr<MNDocument> wedding2()
{
    const Color sage = hex("#6b9080"), cream = hex("#f6fff8"), ink = hex("#2f3e46");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, cream, "Background Front");
    // With H at 360 the frame is 230 x 312, and the sample picture's 460 x 624 is exactly twice
    // that. The photo ends at x 254, and both text boxes start at 270.
    const Rect photo(24, 24, 230, H - 48);
    picture(f, photo, scenePicture(Scene::Meadow, platform::Size(460, 624), 64), "Image", 8);
    textBox(f, "Nora\n&\nFelix", Rect(270, 130, 210, 170), {"DancingScript-Bold", 44, sage, 0, 0.9f}, Align::Center, "Names Front");
    textBox(f, "SAVE THE DATE  \u00b7  05.07.26", Rect(270, 70, 210, 30), {"Lato-Bold", 11, ink, 3}, Align::Center, "Date Front");
    auto b = back(card);
    background(b, hex("#eaf4f4"), "Background Back");
    line(b, "5 July 2026", 250, {"P052-Bold", 26, sage, 2}, "Date Back");
    line(b, "Ceremony at four, dinner and dancing after.", 190, {"Lato-Regular", 14, ink}, "Text Back");
    line(b, "Lakeside Gardens, Annecy", 150, {"Lato-Italic", 13, sage}, "Text 2 Back");
    return card;
}

std::shared_ptr<MNDocument> bbq()
{
    const Color red = hex("#d62828"), charcoal = hex("#1d1d1d"), cream = hex("#fdf0d5"), flame = hex("#f77f00");
    auto card = twoSidedCard();
    auto f = front(card);
    // The returned object is not needed here; the cast to void below keeps the compiler from
    // warning about an unused variable.
    auto bgFront = background(f, red, "Background Front");
    (void)bgFront;
    // The border is a full charcoal rectangle, not an outline. The cream one, inset by 22 instead
    // of 14, is laid over it and leaves an 8 point rim. In the opposite order the charcoal would
    // hide the cream.
    rect(f, platform::rectInset(whole(), 14, 14), charcoal, "Border Front", 10);
    rect(f, platform::rectInset(whole(), 22, 22), cream, "Content Front", 6);
    line(f, "SUMMER", 270, {"BebasNeueBold", 34, red, 8}, "Text 1 Front");
    line(f, "BBQ", 200, {"BebasNeueBold", 100, charcoal, 6}, "Text 2 Front");
    line(f, "PARTY", 130, {"BebasNeueBold", 34, flame, 8}, "Text 3 Front");
    line(f, "Saturday, 12 July", 86, {"Lato-Bold", 14, charcoal}, "Text 4 Front");
    auto b = back(card);
    background(b, red, "Background Back");
    rect(b, platform::rectInset(whole(), 14, 14), charcoal, "Border Back", 10);
    rect(b, platform::rectInset(whole(), 22, 22), cream, "Content Back", 6);
    // Entry i of this array is shown in the object named by entry i of the next one, so both need
    // eight entries to match the loop.
    const char* lines[] = {"WHAT TO BRING", "Your appetite", "A folding chair", "Sunglasses",
                           "WHERE", "14 Elm Road", "WHEN", "From 2 pm till the stars"};
    const char* names[] = {"Text 1 Back", "Text 2 Back", "Text 3 Back", "Text 4 Back", "Text 5 Back", "Text 6 Back", "Text 7 Back",
                           "Text 8 Back"};
    for (int i = 0; i < 8; ++i) {
        // Rows 0, 4 and 6 are the headings "WHAT TO BRING", "WHERE" and "WHEN". These are
        // positions in the array, so inserting or removing a row means adjusting them.
        const bool heading = i == 0 || i == 4 || i == 6;
        // Rows run down the card 32 points apart, from 300 for the first to 300 - 7 * 32 = 76 for
        // the last. Each box is 24 high around its y, leaving 8 points between rows, and the last
        // one ends at 64, well above the lower edge of the cream area at 22. A ninth row would be
        // centred on 44 and still just fit, spanning 32 to 56.
        const double y = 300 - i * 32;
        // Type has to be written out in both branches, because a bare braced list is not allowed
        // as an operand of the conditional operator.
        textBox(b, lines[i], Rect(60, y - 12, W - 120, 24),
                heading ? Type{"BebasNeueBold", 18, red, 3} : Type{"Lato-Regular", 13, charcoal}, Align::Center, names[i]);
    }
    return card;
}

std::shared_ptr<MNDocument> bbq2()
{
    const Color green = hex("#386641"), mustard = hex("#f2c14e"), cream = hex("#fefae0"), brown = hex("#6f1d1b");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, green, "Background Front");
    rect(f, Rect(0, 0, W, 56), mustard, "Rectangle Front");
    // The frame comes after the mustard strip, which covers y 0 to 56, so its lower edge at y 10
    // stays visible on top of the strip.
    frameRect(f, platform::rectInset(whole(), 10, 10), cream, 3, "Border Front");
    rect(f, Rect(60, 90, W - 120, 220), cream, "Content Front", 14);
    line(f, "FIRE UP", 270, {"LeagueSpartan-Bold", 20, brown, 6}, "Text 1 Front");
    line(f, "the Grill", 214, {"KaushanScript-Regular", 54, green}, "Text 2 Front");
    line(f, "FAMILY COOKOUT", 156, {"LeagueSpartan-Bold", 16, brown, 5}, "Text 3 Front");
    line(f, "Sunday 3 August", 120, {"Lato-Regular", 13, brown}, "Text 4 Front");
    auto b = back(card);
    background(b, green, "Background Back");
    rect(b, Rect(0, 0, W, 56), mustard, "Rectangle Back");
    frameRect(b, platform::rectInset(whole(), 10, 10), cream, 3, "Border Back");
    rect(b, Rect(60, 90, W - 120, 220), cream, "Content Back", 14);
    line(b, "Burgers, corn and lemonade", 260, {"KaushanScript-Regular", 26, green}, "Text 1 Back");
    line(b, "Bring a salad or a dessert to share.", 210, {"Lato-Regular", 14, brown}, "Text 2 Back");
    line(b, "The Garcia backyard, 22 Birch Lane", 170, {"Lato-Regular", 14, brown}, "Text 3 Back");
    line(b, "RSVP by 28 July", 130, {"Lato-Bold", 13, green, 2}, "Text 4 Back");
    return card;
}

std::shared_ptr<MNDocument> wedding3()
{
    const Color navy = hex("#22333b"), gold = hex("#c6ac8f"), ivory = hex("#f8f4ec"), blush = hex("#eab8a8");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, ivory, "Background Front");
    frameRect(f, platform::rectInset(whole(), 14, 14), gold, 2, "Frame");
    // The panel starts at x 414 and is added after the frame, so it covers the frame's right side,
    // which lies at 490. The frame then appears to run in behind the panel.
    rect(f, Rect(W - 90, 0, 90, H), navy, "Rectangle Front");
    std::vector<Object> net;
    // Each round adds one upright and one crossbar, 14 thin rectangles in all. Uprights stand at x
    // 40 to 148 in steps of 18, crossbars at y 250 to 328 in steps of 13. The lengths, 80 and 110,
    // reach just 2 points past the last bar in each direction, so changing the step or the number
    // of rounds means changing them as well.
    for (int i = 0; i < 7; ++i) {
        net.push_back(rect(f, Rect(40 + i * 18, 250, 1, 80), gold));
        net.push_back(rect(f, Rect(40, 250 + i * 13, 110, 1), gold));
    }
    fill(group(f, net, "Net"), gold);
    ellipse(f, Rect(140, 70, 200, 200), hex("#efe6dc"), "Ellipse");
    // Unlike the parts of other groups, both letters keep a name of their own besides the group's,
    // so each initial can be set alone. The second variable is b2 because b is the back canvas
    // further down.
    auto a = text(f, "E", Point(210, 176), {"P052-Bold", 90, navy}, "Letter 1");
    auto b2 = text(f, "M", Point(272, 160), {"P052-Bold", 90, gold}, "Letter 2");
    group(f, {a, b2}, "Initials");
    libraryClipart(f, "Shapes", "Heart", Rect(232, 100, 26, 24), blush, "Heart 1 Front");
    auto b = back(card);
    background(b, ivory, "Background Back");
    rect(b, Rect(W - 40, 0, 40, H), navy, "Rectangle Back");
    hearts(b, blush, 5, 71, Rect(40, 280, 360, 50), "Hearts Group Back");
    line(b, "Eliza & Mateo", 230, {"P052-Bold", 30, navy}, "Text 1 Back");
    line(b, "request the pleasure of your company", 184, {"Lato-Italic", 14, hex("#5e503f")}, "Text 2 Back");
    line(b, "SATURDAY  18  OCTOBER  2026", 136, {"Lato-Bold", 12, gold, 4}, "Date");
    return card;
}

std::shared_ptr<MNDocument> graduation()
{
    const Color navy = hex("#0d1b2a"), gold = hex("#ffc300"), sky = hex("#e0e1dd"), blue = hex("#1b263b");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, sky, "Background Front");
    rect(f, Rect(0, 260, W, 100), navy, "Rectangle Front");
    // The gold strip spans y 252 to 260 and so touches the lower edge of the navy band. Move one
    // and the other has to follow.
    rect(f, Rect(0, 252, W, 8), gold, "Rectangle Front 2");
    // The outline is symmetrical about x 252: 124 wide at the bottom, 76 at the top. The stripes
    // below are laid out from the same middle, at 236 to 246 and 258 to 268, and run the full
    // height from 20 to 170. The returned object is not used.
    auto gown = polygon(f, {Point(190, 20), Point(314, 20), Point(290, 170), Point(214, 170)}, blue, "Shirt");
    (void)gown;
    rect(f, Rect(236, 20, 10, 150), gold, "Stripe 1");
    rect(f, Rect(258, 20, 10, 150), gold, "Stripe 2");
    // The seal stands on top of the gown, starting at y 170 where the gown ends, and is centred on
    // 252 as well. It is given no name, so it is not one of the objects addressed through the
    // table.
    libraryClipart(f, "Badges", "Seal", Rect(222, 170, 60, 60), navy);
    line(f, "CONGRATULATIONS", 316, {"LeagueSpartan-Bold", 28, gold, 5}, "Text 1 Front");
    line(f, "Class of 2026", 284, {"Lato-Italic", 14, sky}, "Text 2 Front");
    auto b = back(card);
    background(b, kWhite, "Background Back");
    rect(b, Rect(0, 330, W, 30), navy, "Rectangle Back");
    rect(b, Rect(0, 322, W, 8), gold, "Rectangle Back 2");
    rect(b, Rect(0, 0, W, 14), navy, "Rectangle Back 3");
    line(b, "You did it!", 260, {"LeagueSpartan-Bold", 32, navy}, "Text 1 Back");
    line(b, "All those late nights paid off.", 206, {"Lato-Regular", 15, blue}, "Text 2 Back");
    line(b, "We're so proud of you.", 176, {"Lato-Regular", 15, blue}, "Text 3 Back");
    line(b, "Mum & Dad", 110, {"DancingScript-Bold", 26, hex("#b08900")}, "Signature");
    return card;
}

std::shared_ptr<MNDocument> graduation2()
{
    const Color cream = hex("#fff8e7"), ink = hex("#14213d");
    const Color tones[] = {hex("#e63946"), hex("#f4a261"), hex("#2a9d8f"), hex("#457b9d"), hex("#9b5de5")};
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, cream, "Background Front");
    rect(f, Rect(0, 0, 20, H), ink, "Rectangle Front");
    const char* frontNames[] = {"Balloon Front 1 Color", "Balloon Front 2 Color", "Balloon Front 3 Color", "Balloon Front 4 Color",
                                "Balloon Front 5 Color"};
    // Balloon i takes its place, tone and name from the same index of three arrays. All of them
    // need five entries. Balloons later in the list lie over earlier ones where they overlap.
    const Point spots[] = {{330, 250}, {380, 280}, {430, 240}, {360, 200}, {420, 180}};
    for (int i = 0; i < 5; ++i)
        balloon(f, spots[i], 46, tones[i], frontNames[i]);
    textBox(f, "Hooray,\ngraduate!", Rect(50, 110, 240, 140), {"KaushanScript-Regular", 44, ink, 0, 0.95f}, Align::Left, "Text Front");
    auto b = back(card);
    background(b, kWhite, "Background Back");
    rect(b, Rect(W - 20, 0, 20, H), ink, "Rectangle Back");
    const char* backNames[] = {"Balloon Back 1 Color", "Balloon Back 2 Color", "Balloon Back 3 Color"};
    // i % 2 lowers only the middle balloon: the three stand at (60, 280), (100, 260) and (140,
    // 280). The tones start at index 1, so the back uses the second to fourth; the first is used
    // for the signature.
    for (int i = 0; i < 3; ++i)
        balloon(b, Point(60 + i * 40, 280 - (i % 2) * 20), 34, tones[i + 1], backNames[i]);
    line(b, "On to the next adventure!", 210, {"KaushanScript-Regular", 28, ink}, "Text Back 1");
    line(b, "Congratulations on your degree.", 164, {"Lato-Regular", 15, hex("#3d405b")}, "Text Back 2");
    line(b, "Aunt Ruth", 110, {"KaushanScript-Regular", 22, tones[0]}, "Signature");
    return card;
}

std::shared_ptr<MNDocument> graduation3()
{
    const Color board = hex("#2f3e46"), chalk = hex("#f1faee"), wood = hex("#a47148");
    const Color flags[] = {hex("#e63946"), hex("#f4a261"), hex("#e9c46a"), hex("#2a9d8f"), hex("#457b9d"), hex("#9d4edd")};
    const char* flagNames[] = {"Flag 1", "Flag 2", "Flag 3", "Flag 4", "Flag 5", "Flag 6"};
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, board, "Board Front Color");
    frameRect(f, platform::rectInset(whole(), 6, 6), wood, 12, "Stitches");
    rect(f, Rect(120, 70, 264, 120), hex("#354f52"), "Rectangle", 8);
    // Six pennants, each 64 wide with a pitch of 71, so 7 points remain between them. The first
    // starts at x 40 and the last at 395, ending at 459. The third point lies 50 lower, halfway
    // along, so the tips point down. Colours and names are matched by index and need six entries
    // each.
    for (int i = 0; i < 6; ++i) {
        const double x0 = 40 + i * 71;
        polygon(f, {Point(x0, 320), Point(x0 + 64, 320), Point(x0 + 32, 270)}, flags[i], flagNames[i], 0);
    }
    line(f, "Graduation Day", 130, {"CabinSketch-Bold", 40, chalk}, "Text Front");
    auto b = back(card);
    background(b, board, "Board Back Color");
    line(b, "Proud of you, Sam!", 200, {"CabinSketch-Bold", 32, chalk}, "Text Back");
    line(b, "Love, Grandpa Joe", 130, {"CabinSketch-Regular", 22, hex("#e9c46a")}, "Signature");
    return card;
}

std::shared_ptr<MNDocument> babyBoy()
{
    const Color sky = hex("#bde0fe"), navy = hex("#023047"), white = hex("#ffffff"), sun = hex("#ffb703");
    auto card = twoSidedCard();
    auto f = front(card);
    // The object is kept because the gradient is applied to it in the next statement, on the same
    // named background, with no second object added over it.
    auto bgFront = background(f, sky, "Background Front");
    linearGradient(bgFront, hex("#8ecae6"), hex("#e0f4ff"), 90);
    scatteredCliparts(f, "Shapes", "Cloud", white, 4, 81, Rect(20, 210, W - 40, 130), 60, 90, "Clouds Front");
    // Bag and handle share the centre line x = 145. The handle reaches from y 130 to 180 and the
    // bag up to 150, so the ring dips 20 points into the bag and the two look joined. In the same
    // colour, the overlap does not show.
    auto bag = rect(f, Rect(90, 60, 110, 90), sun, nullptr, 10);
    auto handle = ring(f, Rect(115, 130, 60, 50), sun, 7);
    fill(group(f, {bag, handle}, "Bag"), sun);
    textBox(f, "Oh boy!", Rect(230, 70, 240, 90), {"Comfortaa-Bold", 48, navy}, Align::Center, "Text Front");
    auto b = back(card);
    background(b, hex("#f1f9ff"), "Background Back");
    scatteredCliparts(b, "Shapes", "Cloud", sky, 3, 82, Rect(20, 260, W - 40, 90), 50, 70, "Clouds Back");
    line(b, "Please join us for a baby shower", 200, {"Comfortaa-Bold", 20, navy}, "Text 1 Back");
    line(b, "honouring Julia  \u00b7  Sunday 9 March, 2 pm", 150, {"Lato-Regular", 14, hex("#219ebc")}, "Text 2 Back");
    return card;
}

std::shared_ptr<MNDocument> babyInDiapers()
{
    const Color butter = hex("#fff3b0"), teal = hex("#335c67"), peach = hex("#e09f3e");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, butter, "Background Front");
    // H - 70 with a height of 70 puts the strip against the top edge, y 290 to 360. The back does
    // the same with 40.
    rect(f, Rect(0, H - 70, W, 70), peach, "Top Front");
    line(f, "Tiny toes,\nbig love", 160, {"Comfortaa-Bold", 44, teal, 0, 1.0f}, "Text Front");
    auto b = back(card);
    background(b, hex("#fffbea"), "Background Back");
    bands(b, Rect(0, 0, W, 60), 6, 14, hex("#ffe5a0"), "Background Bars Back");
    rect(b, Rect(0, H - 40, W, 40), peach, "Top Back");
    line(b, "Diapers & dreams", 220, {"Comfortaa-Bold", 28, teal}, "Text 1 Back");
    line(b, "A little shower for our little one, 16 April.", 160, {"Lato-Regular", 14, hex("#540b0e")}, "Text 2 Back");
    return card;
}

std::shared_ptr<MNDocument> wedding4()
{
    const Color green = hex("#2d6a4f"), ivory = hex("#fdfbf6"), gold = hex("#b08968"), blush = hex("#f4acb7");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, hex("#e9f5db"), "Background Front");
    rect(f, Rect(60, 30, W - 120, H - 60), ivory, "Big Rectangle Front", 4);
    rect(f, Rect(80, 50, W - 160, 4), gold, "Small Rectangle Front");
    // The two ribbons fill the margins beside the ivory panel, which spans x 60 to 444: one runs
    // from 0 to 60, the other from 444 to 504. They end exactly at its edges, so it looks as if
    // the ribbon passes behind it. A change of the panel's width has to be carried over to both.
    rect(f, Rect(0, 150, 60, 30), green, "Ribbon 1 Front");
    rect(f, Rect(W - 60, 150, 60, 30), green, "Ribbon 2 Front");
    scatteredCliparts(f, "Badges", "Rosette", blush, 5, 91, Rect(150, 250, 200, 70), 24, 40, "Flowers Front");
    line(f, "Ava & Noah", 190, {"DancingScript-Bold", 48, green}, "Text Front");
    line(f, "12 . 06 . 2027", 130, {"Lato-Bold", 14, gold, 6}, "Date Front");
    auto b = back(card);
    background(b, ivory, "Background Back");
    // The two flower areas mirror each other, each 80 wide and 10 points from its edge of the
    // card: x 10 to 90 and 414 to 494. Different seeds, 92 and 93, go with the otherwise equal
    // settings.
    scatteredCliparts(b, "Badges", "Rosette", blush, 4, 92, Rect(10, 240, 80, 110), 22, 34, "Flowers Back Left");
    scatteredCliparts(b, "Badges", "Rosette", blush, 4, 93, Rect(W - 90, 240, 80, 110), 22, 34, "Flowers Back Right");
    line(b, "The Celebration", 260, {"DancingScript-Bold", 30, green}, "Title Back");
    line(b, "Saturday 12 June 2027 at three o'clock", 216, {"Lato-Bold", 13, gold, 2}, "Date Back");
    line(b, "Rosewood Manor, Bath\nDinner and dancing to follow", 160, {"Lato-Regular", 14, hex("#40534c"), 0, 1.3f}, "Text Back");
    line(b, "Kindly reply by 1 May", 100, {"Lato-Italic", 12, green}, "Signature");
    return card;
}

std::shared_ptr<MNDocument> anniversary3()
{
    const Color teal = hex("#005f73"), sand = hex("#e9d8a6"), coral = hex("#ee9b00");
    auto card = twoSidedCard();
    auto f = front(card);
    background(f, sand, "Background Front");
    // The stamp's middle is (252, 230), the very point given to the number below, so the two must
    // move together. The number has the same sand colour as the background, which makes it look
    // cut out of the stamp. If the background changes, change the number too.
    auto stamp = libraryClipart(f, "Badges", "Stamp", Rect(W / 2 - 80, 150, 160, 160), teal);
    // The null name leaves the number unnamed. It belongs to the named group, like the stamp.
    auto number = text(f, "25", Point(W / 2, 230), {"P052-Bold", 56, sand}, nullptr);
    group(f, {stamp, number}, "Stamp Group Front");
    line(f, "Happy Silver Anniversary", 90, {"P052-Bold", 26, teal}, "Text Front");
    auto b = back(card);
    background(b, hex("#f5efe0"), "Background Back");
    // The same arrangement at half the size: the stamp's middle is (252, 290), where the number
    // goes, and the number again repeats this side's background colour.
    auto stampBack = libraryClipart(b, "Badges", "Stamp", Rect(W / 2 - 40, 250, 80, 80), coral);
    auto numberBack = text(b, "25", Point(W / 2, 290), {"P052-Bold", 26, hex("#f5efe0")}, nullptr);
    group(b, {stampBack, numberBack}, "Stamp Group Back");
    line(b, "Twenty-five years of laughter and love.", 190, {"Lato-Regular", 15, teal}, "Text Back 1");
    line(b, "Here's to many more. Love, Aiko", 150, {"Lato-Italic", 14, hex("#94d2bd")}, "Text Back 2");
    return card;
}

} // namespace

// The builders above are local to this source, so this list is how the rest of the program reaches
// them. Each entry ties a title to a preset class name and a builder, which is stored and not
// called, so no card is made here. The class name is plain text: the compiler does not notice a
// misspelling or a swapped pair. A new card needs both its builder and an entry.
std::vector<ConfigurablePresetDesign> occasionCardDesigns()
{
    return {
        {"Anniversary", "MNAnniversaryConfigurableObjectsContainerPreset", anniversary},
        {"Anniversary 2", "MNAnniversary2ConfigurableObjectsContainerPreset", anniversary2},
        {"Birthday 1", "MNBirthday1ConfigurableObjectsContainerPreset", birthday1},
        {"Birthday 2", "MNBirthday2ConfigurableObjectsContainerPreset", birthday2},
        {"Birthday 3", "MNBirthday3ConfigurableObjectsContainerPreset", birthday3},
        {"Birthday 4", "MNBirthday4ConfigurableObjectsContainerPreset", birthday4},
        {"Birthday 5", "MNBirthday5ConfigurableObjectsContainerPreset", birthday5},
        {"Baby Girl", "MNBabyGirlConfigurableObjectsContainerPreset", babyGirl},
        {"Engagement", "MNEngagementConfigurableObjectsContainerPreset", engagement},
        {"Engagement 2", "MNEngagement2ConfigurableObjectsContainerPreset", engagement2},
        {"Wedding", "MNWeddingConfigurableObjectsContainerPreset", wedding},
        {"Baby", "MNBabyConfigurableObjectsContainerPreset", baby},
        {"Wedding 2", "MNWedding2ConfigurableObjectsContainerPreset", wedding2},
        {"BBQ", "MNBBQConfigurableObjectsContainerPreset", bbq},
        {"BBQ 2", "MNBBQ2ConfigurableObjectsContainerPreset", bbq2},
        {"Wedding 3", "MNWedding3ConfigurableObjectsContainerPreset", wedding3},
        {"Graduation", "MNGraduationConfigurableObjectsContainerPreset", graduation},
        {"Graduation 2", "MNGraduation2ConfigurableObjectsContainerPreset", graduation2},
        {"Graduation 3", "MNGraduation3ConfigurableObjectsContainerPreset", graduation3},
        {"Baby Boy", "MNBabyBoyConfigurableObjectsContainerPreset", babyBoy},
        {"Baby In Diapers", "MNBabyInDiapersConfigurableObjectsContainerPreset", babyInDiapers},
        {"Wedding 4", "MNWedding4ConfigurableObjectsContainerPreset", wedding4},
        {"Anniversary 3", "MNAnniversary3ConfigurableObjectsContainerPreset", anniversary3},
    };
}
