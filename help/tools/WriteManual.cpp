// Lays the user's guide (Markdown of ours: "#" title, "##" chapters, "###" sections, paragraphs,
// "-" lists, fenced code, "![caption](picture.png)" window pictures) out into the manual the user
// guide opens: an A4 PDF with an outline of its chapters and sections and the pictures placed
// between the words, "info.json" mapping section identifiers to outline labels, the
// "<language>.zip" archive of both, and "help.json" in the server's layout, listing every
// language whose archive is there:
//   <out>/help.json, <out>/<major>/<language>.zip
// Pictures are found beside the guide, or in the folder given with --pictures. A translated guide
// takes its section identifiers from the English one (--identifiers-from), heading by heading,
// so the application's identifiers open the same place in every language.
// Usage: MondrelWriteManual GUIDE.md OUT_FOLDER [--major 5.1] [--help-version 1] [--language en]
//        [--pictures FOLDER] [--identifiers-from GUIDE.md]

#include <cairo-pdf.h>
#include <cairo.h>
#include <minizip/zip.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// In points. The text column is 595 - 2 * 62 = 471 wide, and text may run down to 842 - 62 = 780.
constexpr double kPageWidth = 595.0, kPageHeight = 842.0, kMargin = 62.0;

// The text keeps its Markdown marks until main strips them; for a picture it is the caption. The
// path is filled for pictures alone.
struct Block {
    enum Kind { Title, Chapter, Section, Paragraph, Bullet, Code, Picture } kind;
    std::string text;
    std::string path;  // a picture's file, as the guide names it
};

// The words of the manual's own that are not in the guide.
struct Words {
    std::string chapter, about, tagline, footer;
};

Words wordsFor(const std::string& language)
{
    if (language == "de")
        return {"Kapitel", "Über dieses Handbuch",
                "Logos, Abzeichen, Visitenkarten und ähnliche Entwürfe gestalten.", "Mondrel Benutzerhandbuch"};
    return {"Chapter", "About this guide", "designing logos, badges, business cards and similar artwork.",
            "Mondrel User Guide"};
}

// The chapter line's capitals (the words for "chapter" are plain ASCII).
std::string upper(const std::string& text)
{
    std::string out;
    for (char c : text)
        out.push_back(char(std::toupper(static_cast<unsigned char>(c))));
    return out;
}

// Plain lines gather in paragraph, joined by blanks, and flush turns them into a block as soon as
// another kind of line, a blank line or the end of the file comes. A file that cannot be opened
// gives no blocks, which main reports as an empty guide.
std::vector<Block> readGuide(const std::string& path)
{
    std::ifstream in(path);
    std::vector<Block> blocks;
    std::string line, paragraph;
    bool inCode = false;
    auto flush = [&] {
        if (!paragraph.empty())
            blocks.push_back({Block::Paragraph, paragraph, {}});
        paragraph.clear();
    };
    while (std::getline(in, line)) {
        // Tested before all other marks, so a line starting with "# " inside fenced code stays
        // code. Whatever follows the fence mark, such as a language name, is dropped, and a fence
        // left open makes the rest of the guide code.
        if (line.rfind("```", 0) == 0) {
            flush();
            inCode = !inCode;
            continue;
        }
        if (inCode) {
            blocks.push_back({Block::Code, line, {}});
            continue;
        }
        if (line.rfind("![", 0) == 0 && line.find("](") != std::string::npos && line.back() == ')') {
            flush();
            // For "![Main window](main.png)" middle is 13: the caption is the 11 characters from
            // 2, the path the 8 from 15, without the closing bracket.
            const auto middle = line.find("](");
            blocks.push_back({Block::Picture, line.substr(2, middle - 2), line.substr(middle + 2, line.size() - middle - 3)});
        } else if (line.rfind("### ", 0) == 0) {
            flush();
            blocks.push_back({Block::Section, line.substr(4), {}});
        } else if (line.rfind("## ", 0) == 0) {
            flush();
            blocks.push_back({Block::Chapter, line.substr(3), {}});
        } else if (line.rfind("# ", 0) == 0) {
            flush();
            blocks.push_back({Block::Title, line.substr(2), {}});
        } else if (line.rfind("- ", 0) == 0 || line.rfind("* ", 0) == 0) {
            flush();
            blocks.push_back({Block::Bullet, line.substr(2), {}});
        } else if (line.find_first_not_of(' ') == std::string::npos) {
            flush();
        } else if (!blocks.empty() && blocks.back().kind == Block::Bullet && paragraph.empty() && line.rfind("  ", 0) == 0) {
            // An indented line goes on with the bullet above it, even across a blank line, because
            // a blank line adds no block. Once a paragraph has begun, indented lines belong to
            // that.
            blocks.back().text += " " + line.substr(line.find_first_not_of(' '));
        } else {
            paragraph += (paragraph.empty() ? "" : " ") + line;
        }
    }
    flush();
    return blocks;
}

// Markdown emphasis and code marks are dropped: the page shows the words.
std::string plain(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != '`' && c != '*')
            out.push_back(c);
    return out;
}

// Each run of other characters becomes one hyphen, with none at either end: "Export: PDF / SVG"
// gives "export-pdf-svg". The test works byte by byte, and in the default C locale the bytes of
// non-ASCII letters count as other characters.
std::string slug(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out.push_back(char(std::tolower(static_cast<unsigned char>(c))));
        else if (!out.empty() && out.back() != '-')
            out.push_back('-');
    }
    while (!out.empty() && out.back() == '-')
        out.pop_back();
    return out;
}

// Works as a cursor over the pages: m_y is the top of the next line, measured down from the page's
// top edge, and drawing starts there. Call newPage before drawing, font before measuring or
// writing, and finish once at the end; the destructor then completes the file.
class Writer {
public:
    Writer(const std::string& path, std::string footerText)
        : m_surface(cairo_pdf_surface_create(path.c_str(), kPageWidth, kPageHeight)), m_footerText(std::move(footerText))
    {
        m_cr = cairo_create(m_surface);
        cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE, m_footerText.c_str());
        cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR, "Mondrel");
    }
    ~Writer()
    {
        // The context goes first, since it draws on the surface; finishing the surface writes out
        // the rest of the PDF.
        cairo_destroy(m_cr);
        cairo_surface_finish(m_surface);
        cairo_surface_destroy(m_surface);
    }

    int page() const { return m_page; }
    double y() const { return m_y; }

    // A footer is drawn when its page is left, not when it begins, so the first call has nothing
    // to close and just takes m_page from 0 to 1.
    void newPage()
    {
        if (m_started) {
            footer();
            cairo_show_page(m_cr);
        }
        m_started = true;
        ++m_page;
        m_y = kMargin;
    }
    // No newPage follows the last page, so its footer is drawn here.
    void finish() { footer(); }
    // With m_y at 770 a line of 15.5 would end at 785.5, past 780, so it goes to 62 on a new page.
    // Call it before drawing things that belong together, because it can move both page and
    // cursor.
    void ensure(double height)
    {
        if (m_y + height > kPageHeight - kMargin)
            newPage();
    }
    void font(double size, bool bold, bool mono = false)
    {
        cairo_select_font_face(m_cr, mono ? "DejaVu Sans Mono" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(m_cr, size);
        m_size = size;
    }
    double width(const std::string& text)
    {
        cairo_text_extents_t extents;
        cairo_text_extents(m_cr, text.c_str(), &extents);
        return extents.x_advance;
    }
    // Wrapped lines at the left edge `x`, each `leading` below the last.
    void text(const std::string& words, double x, double leading, double r = 0.1, double g = 0.1, double b = 0.12)
    {
        cairo_set_source_rgb(m_cr, r, g, b);
        std::istringstream in(words);
        std::string word, line;
        const double right = kPageWidth - kMargin;
        // Each line asks for room by itself, so a paragraph can break between any two lines. Cairo
        // draws from the baseline, hence one font size below the line's top.
        auto emit = [&] {
            ensure(leading);
            cairo_move_to(m_cr, x, m_y + m_size);
            cairo_show_text(m_cr, line.c_str());
            m_y += leading;
            line.clear();
        };
        while (in >> word) {
            // The line breaks before the word that would pass the right edge. A word wider than
            // the column stands alone on its line and is not split.
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && x + width(candidate) > right)
                emit();
            line = line.empty() ? word : line + " " + word;
        }
        if (!line.empty())
            emit();
    }
    void rule(double r, double g, double b, double thickness)
    {
        cairo_set_source_rgb(m_cr, r, g, b);
        cairo_new_path(m_cr);
        cairo_rectangle(m_cr, kMargin, m_y, kPageWidth - 2 * kMargin, thickness);
        cairo_fill(m_cr);
    }
    void space(double height) { m_y += height; }
    // Leaves the cursor where it is, so the text written next shares the line. At size 10.5 the
    // centre is about 6.8 below the line's top, a little above the baseline.
    void dot(double x)
    {
        cairo_set_source_rgb(m_cr, 0.85, 0.25, 0.2);
        cairo_new_path(m_cr);
        cairo_arc(m_cr, x, m_y + m_size * 0.65, 2.2, 0, 6.2832);
        cairo_fill(m_cr);
    }
    // A window picture across the text column (at most 300 points high), framed, with its
    // caption below; false when the file is not a readable PNG.
    bool picture(const std::string& path, const std::string& caption)
    {
        cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            return false;
        }
        const double pixelsWide = cairo_image_surface_get_width(image), pixelsHigh = cairo_image_surface_get_height(image);
        const double column = kPageWidth - 2 * kMargin;
        // The tighter limit wins: 1200 by 800 pixels allow 0.3925 for the width and 0.375 for the
        // height, so the picture is shown 450 by 300. A small picture is enlarged to the same
        // limits.
        const double scale = std::min(column / pixelsWide, 300.0 / pixelsHigh);
        const double shownWidth = pixelsWide * scale, shownHeight = pixelsHigh * scale;
        // The 34 cover the 6 above, the gap of 4, one caption line of 13 and the 8 below, 31 in
        // all, so a picture and its one-line caption share a page.
        ensure(shownHeight + 34);
        m_y += 6;
        const double x = kMargin + (column - shownWidth) / 2;
        // Clip, shift and scale hold only until the restore. The frame is drawn after it, in page
        // units, or its line width would shrink or grow with the picture.
        cairo_save(m_cr);
        cairo_rectangle(m_cr, x, m_y, shownWidth, shownHeight);
        cairo_clip(m_cr);
        cairo_translate(m_cr, x, m_y);
        cairo_scale(m_cr, scale, scale);
        cairo_set_source_surface(m_cr, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
        cairo_paint(m_cr);
        cairo_restore(m_cr);
        cairo_surface_destroy(image);
        cairo_set_source_rgb(m_cr, 0.75, 0.75, 0.78);
        cairo_set_line_width(m_cr, 0.6);
        cairo_rectangle(m_cr, x, m_y, shownWidth, shownHeight);
        cairo_stroke(m_cr);
        m_y += shownHeight + 4;
        // Only m_size is put back at the end; the oblique face stays selected, so the next text
        // needs a call of font first, as the blocks in main make.
        const double size = m_size;
        cairo_select_font_face(m_cr, "DejaVu Sans", CAIRO_FONT_SLANT_OBLIQUE, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(m_cr, 9);
        m_size = 9;
        const double captionWidth = width(caption);
        // A caption wider than the column starts at the left margin and wraps.
        text(caption, kMargin + std::max(0.0, (column - captionWidth) / 2), 13, 0.4, 0.4, 0.45);
        m_size = size;
        m_y += 8;
        return true;
    }
    // Links to the cursor as it stands, so call it after any page turn and before the heading is
    // written. The result serves as parent for the entries below it; parent 0 is the top level.
    int outline(int parent, const std::string& label, bool open)
    {
        char link[96];
        std::snprintf(link, sizeof link, "page=%d pos=[%.1f %.1f]", m_page, kMargin, m_y);
        return cairo_pdf_surface_add_outline(m_surface, parent, label.c_str(), link,
                                             open ? CAIRO_PDF_OUTLINE_FLAG_OPEN : cairo_pdf_outline_flags_t(0));
    }

private:
    void footer()
    {
        if (m_page <= 1)
            return;
        // The page number must not change the font of the text that runs on to the next page.
        cairo_save(m_cr);
        // cairo_restore brings back the font and the colour, but not m_size, which font changes as
        // well.
        const double size = m_size;
        font(8.5, false);
        cairo_set_source_rgb(m_cr, 0.45, 0.45, 0.5);
        const std::string number = std::to_string(m_page);
        cairo_move_to(m_cr, kPageWidth / 2 - width(number) / 2, kPageHeight - kMargin / 2);
        cairo_show_text(m_cr, number.c_str());
        cairo_move_to(m_cr, kMargin, kPageHeight - kMargin / 2);
        cairo_show_text(m_cr, m_footerText.c_str());
        cairo_restore(m_cr);
        m_size = size;
    }

    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    int m_page = 0;
    double m_y = kMargin;
    double m_size = 10;
    bool m_started = false;
    std::string m_footerText;
};

// Each pair is the name inside the archive and the file on disk, which is read whole into memory.
// zipClose writes the archive's directory, so success is known only after it.
bool writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    for (const auto& [name, file] : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        zip_fileinfo info {};
        if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9) != ZIP_OK)
            return false;
        zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size()));
        zipCloseFileInZip(zip);
    }
    return zipClose(zip, nullptr) == ZIP_OK;
}

} // namespace

// The section identifiers of the guide's headings, chapters and sections in order.
std::vector<std::string> headingIdentifiers(const std::vector<Block>& blocks)
{
    // main takes one identifier for each chapter or section it lays out, so both have to pick the
    // same kinds of block in the same order.
    std::vector<std::string> identifiers;
    for (const Block& block : blocks)
        if (block.kind == Block::Chapter || block.kind == Block::Section)
            identifiers.push_back(slug(plain(block.text)));
    return identifiers;
}

// The PDF and info.json are built in a scratch folder and then packed; help.json comes last
// because it lists the archives found. The result is 2 for missing arguments and 1 for a problem
// with a guide, a picture or the archive.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: MondrelWriteManual GUIDE.md OUT_FOLDER [--major 5.1] [--help-version 1] [--language en]"
                     " [--pictures FOLDER] [--identifiers-from GUIDE.md]\n";
        return 2;
    }
    std::string major = "5.1", language = "en", pictures = fs::path(argv[1]).parent_path().string(), identifiersFrom;
    int helpVersion = 1;
    // Options come in pairs of name and value. An unknown name is skipped with its value, and a
    // last name without a value is ignored.
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--major")
            major = argv[i + 1];
        else if (option == "--help-version")
            helpVersion = std::stoi(argv[i + 1]);
        else if (option == "--language")
            language = argv[i + 1];
        else if (option == "--pictures")
            pictures = argv[i + 1];
        else if (option == "--identifiers-from")
            identifiersFrom = argv[i + 1];
    }
    const std::vector<Block> blocks = readGuide(argv[1]);
    if (blocks.empty()) {
        std::cerr << "The guide is empty.\n";
        return 1;
    }
    std::vector<std::string> identifiers = headingIdentifiers(blocks);
    // Only the number of headings is compared, not their levels. An English "Colours" and a German
    // "Farben" at the same position both answer to "colours".
    if (!identifiersFrom.empty()) {
        identifiers = headingIdentifiers(readGuide(identifiersFrom));
        if (identifiers.size() != headingIdentifiers(blocks).size()) {
            std::cerr << "The guide has " << headingIdentifiers(blocks).size() << " headings, " << identifiersFrom
                      << " has " << identifiers.size() << ": a translation keeps every chapter and section.\n";
            return 1;
        }
    }
    const Words words = wordsFor(language);
    const fs::path out = argv[2];
    const fs::path scratch = fs::temp_directory_path() / ("mondrel-manual-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    // Keyed by identifier: headings with the same words share one key, and the later label is
    // kept.
    nlohmann::json sections = nlohmann::json::object();
    {
        // The block around the writer matters: its end destroys the writer, which completes the
        // PDF before writeZip reads it.
        Writer writer((scratch / "manual.pdf").string(), words.footer);
        int chapterNumber = 0, sectionNumber = 0, chapterOutline = 0;
        std::size_t heading = 0;
        std::string title = words.footer;
        for (const Block& block : blocks)
            if (block.kind == Block::Title) {
                title = plain(block.text);
                break;
            }
        // Page 1: the title page, with the chapters listed.
        writer.newPage();
        writer.outline(0, title, true);
        writer.space(180);
        writer.font(30, true);
        writer.text(title, kMargin, 40, 0.12, 0.14, 0.2);
        writer.space(8);
        writer.rule(0.85, 0.25, 0.2, 3);
        writer.space(24);
        writer.font(12, false);
        writer.text("Version " + major + " - " + words.tagline, kMargin, 18, 0.3, 0.3, 0.35);
        writer.space(40);
        writer.font(11, false);
        int listed = 0;
        for (const Block& block : blocks)
            if (block.kind == Block::Chapter)
                writer.text(std::to_string(++listed) + "   " + plain(block.text), kMargin, 17, 0.2, 0.2, 0.25);
        bool firstParagraph = true;
        for (const Block& block : blocks) {
            const std::string text = plain(block.text);
            switch (block.kind) {
            case Block::Title:
                break;
            case Block::Chapter: {
                writer.newPage();
                ++chapterNumber;
                sectionNumber = 0;
                // For a third chapter "Farben" this is "Kapitel 3 Farben", and the map holds all
                // of it. For "Colours" in English the label is "Chapter 3 Colours" and the map
                // holds "3 Colours".
                const std::string label = words.chapter + " " + std::to_string(chapterNumber) + " " + text;
                chapterOutline = writer.outline(0, label, true);
                // The lookup skips a leading "Chapter " by itself; other languages name the whole label.
                sections[identifiers[heading++]] = words.chapter == "Chapter" ? std::to_string(chapterNumber) + " " + text : label;
                writer.font(10, true);
                writer.text(upper(words.chapter) + " " + std::to_string(chapterNumber), kMargin, 16, 0.85, 0.25, 0.2);
                writer.font(22, true);
                writer.text(text, kMargin, 30, 0.12, 0.14, 0.2);
                writer.space(4);
                writer.rule(0.85, 0.85, 0.88, 1);
                writer.space(16);
                break;
            }
            case Block::Section: {
                // A one-line heading takes 8 + 22 + 4 = 34 points, so 80 leave 46 for the text
                // under it. This has to come before the outline entry, which would otherwise point
                // to the page before the turn.
                writer.ensure(80);
                writer.space(8);
                ++sectionNumber;
                const std::string number = std::to_string(chapterNumber) + "." + std::to_string(sectionNumber);
                writer.outline(chapterOutline, number + " " + text, false);
                sections[identifiers[heading++]] = number + " " + text;
                writer.font(14, true);
                writer.text(number + "  " + text, kMargin, 22, 0.12, 0.14, 0.2);
                writer.space(4);
                break;
            }
            case Block::Paragraph:
                if (firstParagraph && chapterNumber == 0) {
                    // The guide's own introduction goes on a page of its own after the title.
                    writer.newPage();
                    writer.outline(0, words.about, false);
                    writer.font(22, true);
                    writer.text(words.about, kMargin, 30, 0.12, 0.14, 0.2);
                    writer.space(12);
                }
                firstParagraph = false;
                writer.font(10.5, false);
                writer.text(text, kMargin, 15.5);
                writer.space(7);
                break;
            case Block::Bullet:
                writer.font(10.5, false);
                // The dot does not ask for room, so the page has to turn here. The 16 cover the
                // first line of 15.5, which keeps dot and words together.
                writer.ensure(16);
                writer.dot(kMargin + 6);
                writer.text(text, kMargin + 16, 15.5);
                writer.space(3);
                break;
            case Block::Code:
                writer.font(9.5, false, true);
                writer.text(block.text.empty() ? " " : block.text, kMargin + 12, 13, 0.25, 0.3, 0.4);
                break;
            case Block::Picture:
                if (!writer.picture((fs::path(pictures) / block.path).string(), text)) {
                    std::cerr << "The picture " << (fs::path(pictures) / block.path).string() << " cannot be read.\n";
                    fs::remove_all(scratch);
                    return 1;
                }
                break;
            }
        }
        writer.finish();
        std::cout << "pages: " << writer.page() << "\n";
    }
    const nlohmann::json info = {{"identifierToSectionPrefixMap", sections}};
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when it is packed.
    std::ofstream(scratch / "info.json") << info.dump(2) << "\n";
    fs::create_directories(out / major);
    const fs::path archive = out / major / (language + ".zip");
    fs::remove(archive);
    if (!writeZip(archive.string(), {{"manual.pdf", (scratch / "manual.pdf").string()},
                                     {"info.json", (scratch / "info.json").string()}})) {
        std::cerr << "The archive cannot be written.\n";
        return 1;
    }
    nlohmann::json languages = nlohmann::json::array();
    // Archives of earlier runs count too, so writing "de" after "en" lists both.
    for (const auto& item : fs::directory_iterator(out / major))
        if (item.path().extension() == ".zip")
            languages.push_back(item.path().stem().string());
    // A directory is listed in no fixed order, and archiveLanguage may fall back to the first
    // language, so sorting keeps that choice stable.
    std::sort(languages.begin(), languages.end());
    // The file is written anew with this one major version, and its help version holds for every
    // language listed.
    const nlohmann::json description = {{"versions", {{major, {{"helpVersion", helpVersion}, {"languages", languages}}}}}};
    std::ofstream(out / "help.json") << description.dump(2) << "\n";
    fs::remove_all(scratch);
    std::cout << "manual: " << archive.string() << "\n";
    return 0;
}
