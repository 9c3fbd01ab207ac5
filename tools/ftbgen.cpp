// Generates the PDF writer's character-width tables (".ftb" files) from the
// Adobe Font Metrics (AFM) files of the fourteen standard PDF fonts.
//
// Usage: talvor_ftbgen AFM_FOLDER OUTPUT_FOLDER
//
// The metrics are Adobe's Core 14 AFM files as Debian ships them in the
// python-matplotlib-data package (/usr/share/matplotlib/mpl-data/fonts/pdfcorefonts).
// Nothing of them is kept in this repository: the tables are made at build time,
// and a NOTICE.txt written beside them repeats where the metrics come from together
// with each AFM file's own copyright notice.
//
// Text fonts are measured in the Windows ANSI encoding (the encoding the writer
// declares for them); Symbol and ZapfDingbats keep their built-in codes.
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns each AFM metrics file listed in kFonts into a text table of character widths, then writes
// one notice covering the whole set. For each font, main has readAfm collect widths by glyph name
// and by character code, widthsFor arrange them into 256 slots, and a loop print the nonzero
// slots. Notice text builds up in memory across the fonts and is written last, so a run that stops
// at an unreadable AFM file or a failed table write never reaches NOTICE.txt.
struct FontFile {
    const char* table; // width-table base name
    const char* afm;   // AFM file base name
    // Decides which map widthsFor reads: byCode when true, byName through kWinAnsi when false.
    bool builtin;      // uses the font's built-in encoding
};

// Row order is the order in which tables are written and listed in NOTICE.txt. The first row reads
// Courier.afm and writes courier.ftb.
const FontFile kFonts[] = {
    {"courier", "Courier", false},
    {"courierb", "Courier-Bold", false},
    {"courieri", "Courier-Oblique", false},
    {"courierbi", "Courier-BoldOblique", false},
    {"helvetica", "Helvetica", false},
    {"helveticab", "Helvetica-Bold", false},
    {"helveticai", "Helvetica-Oblique", false},
    {"helveticabi", "Helvetica-BoldOblique", false},
    {"times", "Times-Roman", false},
    {"timesb", "Times-Bold", false},
    {"timesi", "Times-Italic", false},
    {"timesbi", "Times-BoldItalic", false},
    {"symbol", "Symbol", true},
    {"zapfdingbats", "ZapfDingbats", true},
};

// Glyph names of the Windows ANSI encoding, codes 32 to 255 (empty: no glyph;
// viewers show a bullet for those codes).
const char* const kWinAnsi[224] = {
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle", "parenleft",
    "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero", "one", "two", "three",
    "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less", "equal", "greater",
    "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
    "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum",
    "underscore", "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",
    "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde", "",
    // 128
    "Euro", "", "quotesinglbase", "florin", "quotedblbase", "ellipsis", "dagger", "daggerdbl", "circumflex",
    "perthousand", "Scaron", "guilsinglleft", "OE", "", "Zcaron", "", "", "quoteleft", "quoteright",
    "quotedblleft", "quotedblright", "bullet", "endash", "emdash", "tilde", "trademark", "scaron",
    "guilsinglright", "oe", "", "zcaron", "Ydieresis",
    // 160
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section", "dieresis",
    "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered", "macron", "degree",
    "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered", "cedilla",
    "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters", "questiondown",
    // 192
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla", "Egrave", "Eacute",
    "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis", "Eth", "Ntilde", "Ograve",
    "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply", "Oslash", "Ugrave", "Uacute", "Ucircumflex",
    "Udieresis", "Yacute", "Thorn", "germandbls",
    // 224
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla", "egrave", "eacute",
    "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis", "eth", "ntilde", "ograve",
    "oacute", "ocircumflex", "otilde", "odieresis", "divide", "oslash", "ugrave", "uacute", "ucircumflex",
    "udieresis", "yacute", "thorn", "ydieresis"};

// One font's widths under two keys. A glyph without a code appears only in byName, which is how
// the text fonts reach accented letters.
struct Metrics {
    std::map<std::string, int> byName;
    std::map<int, int> byCode;
    std::vector<std::string> notices;
};

// Returns false, leaving m untouched, when the file cannot be opened. Otherwise it only adds to m
// or overwrites repeated keys, so the caller must pass an empty Metrics for each font.
bool readAfm(const std::string& path, Metrics& m) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    bool inChars = false;
    while (std::getline(in, line)) {
        // getline removes only the newline; without this, a file with CRLF endings would carry
        // stray carriage returns into NOTICE.txt.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("Notice ", 0) == 0 || line.rfind("Comment Copyright", 0) == 0) {
            m.notices.push_back(line);
        } else if (line.rfind("StartCharMetrics", 0) == 0) {
            inChars = true;
        } else if (line.rfind("EndCharMetrics", 0) == 0) {
            inChars = false;
        } else if (inChars) {
            // C code ; WX width ; N name ; B ...
            int code = -1;
            // A negative width marks a line on which no WX value was found.
            int width = -1;
            std::string name;
            std::istringstream fields(line);
            std::string field;
            // Fields are recognised by their key, not their position. For "C 65 ; WX 722 ; N A ;"
            // the pieces give code 65, width 722 and name "A"; other keys, such as B, are ignored.
            while (std::getline(fields, field, ';')) {
                std::istringstream parts(field);
                std::string key;
                parts >> key;
                if (key == "C")
                    parts >> code;
                else if (key == "WX")
                    parts >> width;
                else if (key == "N")
                    parts >> name;
            }
            if (width < 0) continue;
            if (!name.empty()) m.byName[name] = width;
            // A code of -1 means the glyph is not encoded, so it is kept by name only. The range
            // check also keeps widthsFor inside its 256-element array, which it indexes with these
            // codes unchecked.
            if (code >= 0 && code <= 255) m.byCode[code] = width;
        }
    }
    return true;
}

// Slots that are never assigned stay 0, and main leaves those out of the table. For text fonts
// that covers codes 0 to 31.
std::array<int, 256> widthsFor(const Metrics& m, bool builtin) {
    std::array<int, 256> w{};
    if (builtin) {
        for (const auto& [code, width] : m.byCode)
            w[code] = width;
        return w;
    }
    const auto bullet = m.byName.find("bullet");
    // Used for codes with no glyph name and for names the AFM file lacks; it is 0 if the font has
    // no bullet either.
    const int fallback = bullet == m.byName.end() ? 0 : bullet->second;
    for (int code = 32; code < 256; ++code) {
        // The name table starts at code 32, so code 193 reads entry 161, "Aacute", and takes that
        // glyph's width. Names may repeat: codes 32 and 160 both resolve to "space".
        const std::string name = kWinAnsi[code - 32];
        const auto it = name.empty() ? m.byName.end() : m.byName.find(name);
        w[code] = it == m.byName.end() ? fallback : it->second;
    }
    return w;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: talvor_ftbgen AFM_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    const std::string afmDir = argv[1];
    const std::string outDir = argv[2];
    std::ostringstream notice;
    notice << "The character-width tables (*.ftb) in this folder were generated at build time\n"
           << "by talvor_ftbgen from Adobe's Core 14 font metrics (AFM files) as shipped by\n"
           << "Debian in the python-matplotlib-data package, read from:\n  " << afmDir << "\n\n";
    for (const FontFile& f : kFonts) {
        const std::string afmPath = afmDir + "/" + f.afm + ".afm";
        // Declared inside the loop so that widths and notices from one font cannot leak into the
        // next.
        Metrics m;
        if (!readAfm(afmPath, m)) {
            std::cerr << "talvor_ftbgen: cannot read " << afmPath << "\n";
            return 1;
        }
        const std::array<int, 256> widths = widthsFor(m, f.builtin);
        const std::string outPath = outDir + "/" + f.table + ".ftb";
        // Binary mode keeps the explicit "\r\n" unchanged on platforms that translate newlines.
        // The output folder must already exist, since opening a file does not create it.
        std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
        for (int code = 0; code < 256; ++code)
            if (widths[code] != 0) out << "chr(" << code << ")=>" << widths[code] << "\r\n";
        // Flushing pushes buffered data out so that a write error shows here. A failed open is
        // caught too, because the stream is then already in a failed state.
        if (!out.flush()) {
            std::cerr << "talvor_ftbgen: cannot write " << outPath << "\n";
            return 1;
        }
        notice << f.table << ".ftb from " << f.afm << ".afm\n";
        for (const std::string& n : m.notices)
            notice << "  " << n << "\n";
    }
    std::ofstream out(outDir + "/NOTICE.txt", std::ios::binary | std::ios::trunc);
    out << notice.str();
    // The exit status also depends on the notice: 0 is returned only once it has been written
    // after all the tables.
    return out.flush() ? 0 : 1;
}
