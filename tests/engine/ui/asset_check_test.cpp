/*
 * Checks that font and image files are either accepted or refused with a precise reason. The
 * helpers read and patch big-endian fields of a TrueType file held in memory: they find a table
 * through the font's directory and overwrite a length, an offset or a count. The tests start from
 * a shipped font, cut or damage a copy, and hand it to TrueTypeProblem and FontRasterizer, which
 * must agree. The last test writes bad files into a scratch folder and compares the messages of
 * the loaders.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/Value.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/internal/Font.h"
#include "engine/ui/internal/FontRasterizer.h"
#include "engine/ui/internal/TrueTypeCheck.h"
#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

using testing::HasSubstr;

// The last argument caps the read at 64 MiB.
std::vector<uint8_t> ShippedFont() {
    const std::string text =
        ReadWholeFile(HUNTFIELD_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf", "font file", 64u << 20);
    return {text.begin(), text.end()};
}

// Font fields are big-endian. The bytes are widened before shifting, because a byte of 0x80 or
// more shifted by 24 would not fit a signed int.
uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t{d[at]} << 24 | uint32_t{d[at + 1]} << 16 | uint32_t{d[at + 2]} << 8 | d[at + 3];
}
// Keeps the low 16 bits of v and drops the rest.
void PutU16(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    d[at] = static_cast<uint8_t>(v >> 8);
    d[at + 1] = static_cast<uint8_t>(v);
}
void PutU32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    PutU16(d, at, v >> 16);
    PutU16(d, at + 2, v & 0xffff);
}

/// The directory record of a table.
size_t RecordOf(const std::vector<uint8_t>& d, const char* tag) {
    // The table count is at bytes 4 and 5, and 16-byte records follow the 12-byte header. A record
    // holds the tag, a checksum, the offset at +8 and the length at +12.
    const size_t count = size_t{d[4]} << 8 | d[5];
    for (size_t i = 0; i < count; ++i)
        if (std::memcmp(&d[12 + 16 * i], tag, 4) == 0) return 12 + 16 * i;
    // Marks the test as failed but does not stop it, so a value still has to be returned.
    ADD_FAILURE() << "no table " << tag;
    return 0;
}
size_t OffsetOf(const std::vector<uint8_t>& d, const char* tag) {
    return U32(d, RecordOf(d, tag) + 8);
}

bool LongLocations(const std::vector<uint8_t>& d) {
    // The location format is a 16-bit field at offset 50 of 'head'; its low byte is 1 for 4-byte
    // entries and 0 for 2-byte ones.
    return d[OffsetOf(d, "head") + 51] == 1;
}
size_t Location(const std::vector<uint8_t>& d, size_t glyph) {
    const size_t loca = OffsetOf(d, "loca");
    if (LongLocations(d)) return U32(d, loca + 4 * glyph);
    // Short entries store half the byte offset, so a stored 0x0100 means 0x0200.
    return 2 * (size_t{d[loca + 2 * glyph]} << 8 | d[loca + 2 * glyph + 1]);
}
// In the short format the offset is halved and cut to 16 bits, so an odd one cannot be stored
// exactly.
void PutLocation(std::vector<uint8_t>& d, size_t glyph, size_t at) {
    const size_t loca = OffsetOf(d, "loca");
    if (LongLocations(d))
        PutU32(d, loca + 4 * glyph, static_cast<uint32_t>(at));
    else
        PutU16(d, loca + 2 * glyph, static_cast<uint32_t>(at / 2));
}

std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const DataError& error) {
        return error.what();
    }
    // Matches none of the expected messages, so a load that succeeds fails its case. Exceptions
    // other than DataError pass through to the test framework.
    return "no error";
}

TEST(TrueTypeCheck, TheShippedFontsPassAndDrawGlyphs) {
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        auto font = Font::LoadFile(std::string(HUNTFIELD_SOURCE_DIR "/assets/fonts/") + name);
        EXPECT_TRUE(font->Valid()) << name;
    }
    FontRasterizer face(ShippedFont());
    ASSERT_TRUE(face.Valid()) << face.Problem();
    // Index 0 is the font's glyph for missing characters, so a found letter must have another.
    EXPECT_NE(face.GlyphIndex(U'A'), 0);
    EXPECT_NE(face.Kerning(face.GlyphIndex(U'A'), face.GlyphIndex(U'V')), 0.f) << "kerning from 'kern'";
}

TEST(TrueTypeCheck, TruncatedFontsAreRefusedAtEveryLength) {
    const std::vector<uint8_t> whole = ShippedFont();
    // Cuts through the header, the directory, and tables early, in the middle and at the end.
    for (size_t length : {size_t{0}, size_t{3}, size_t{11}, size_t{12}, size_t{100}, size_t{400},
                          whole.size() / 2, whole.size() - 1}) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
        const std::optional<std::string> problem = TrueTypeProblem(cut);
        ASSERT_TRUE(problem.has_value()) << length;
        FontRasterizer face(cut);
        EXPECT_FALSE(face.Valid()) << length;
        // The rasterizer must pass on the checker's reason word for word.
        EXPECT_EQ(face.Problem(), *problem);
    }
}

TEST(TrueTypeCheck, DamagedStructuresAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    // Patches at +8 and +12 of a record change a table's offset and length. The offset 0xfffffff0
    // is chosen so that adding a length in 32 bits wraps: with 0x20 the sum is 0x10, which looks
    // to be inside the file. A glyph runs from its own location to the next one, so putting
    // location 3 two bytes before location 2 gives glyph 2 a length of -2.
    const std::vector<Case> cases = {
        {"not a font", [](auto& d) { PutU32(d, 0, 0x12345678); }, "not a TrueType font"},
        {"collection", [](auto& d) { PutU32(d, 0, 0x74746366); }, "a font collection, not a single font"},
        {"table past the end", [](auto& d) { PutU32(d, RecordOf(d, "glyf") + 12, 0x7fffffff); },
         "table 'glyf' lies outside the file"},
        {"offset wraps", [](auto& d) { PutU32(d, RecordOf(d, "kern") + 8, 0xfffffff0); },
         "table 'kern' lies outside the file"},
        {"no cmap", [](auto& d) { std::memcpy(&d[RecordOf(d, "cmap")], "xmap", 4); }, "no 'cmap' table"},
        {"short head", [](auto& d) { PutU32(d, RecordOf(d, "head") + 12, 20); },
         "the 'head' table is cut short"},
        {"location format", [](auto& d) { PutU16(d, OffsetOf(d, "head") + 50, 7); },
         "unknown glyph location format 7"},
        {"more metrics than fit", [](auto& d) { PutU16(d, OffsetOf(d, "hhea") + 34, 0xffff); },
         "the 'hmtx' table is cut short"},
        {"more glyphs than metrics", [](auto& d) { PutU16(d, OffsetOf(d, "maxp") + 4, 0xffff); },
         "the 'hmtx' table is cut short"},
        {"glyph past its table", [](auto& d) { PutLocation(d, 3, 0x7ffffff0); },
         "lies outside the 'glyf' table"},
        {"glyph of negative length", [](auto& d) { PutLocation(d, 3, Location(d, 2) - 2); },
         "glyph 2 has a negative length"},
        {"kerning pairs past the table", [](auto& d) { PutU16(d, OffsetOf(d, "kern") + 10, 0xffff); },
         "the 'kern' table is cut short"},
        {"character map past the table", [](auto& d) { PutU32(d, OffsetOf(d, "cmap") + 8, 0x00ffffff); },
         "character map 0: lies outside the 'cmap' table"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that damage does not add up.
        std::vector<uint8_t> font = ShippedFont();
        c.damage(font);
        const std::optional<std::string> problem = TrueTypeProblem(font);
        ASSERT_TRUE(problem.has_value()) << c.name;
        EXPECT_THAT(*problem, HasSubstr(c.reason)) << c.name;
        EXPECT_FALSE(FontRasterizer(font).Valid()) << c.name;
    }
}

TEST(TrueTypeCheck, ACompositeGlyphThatContainsItselfIsRefused) {
    std::vector<uint8_t> font = ShippedFont();
    // Find a composite glyph and point its first part at itself.
    const size_t glyf = OffsetOf(font, "glyf");
    const size_t glyphs = size_t{font[OffsetOf(font, "maxp") + 4]} << 8 | font[OffsetOf(font, "maxp") + 5];
    for (size_t g = 0; g < glyphs; ++g) {
        const size_t begin = Location(font, g);
        const size_t end = Location(font, g + 1);
        // A negative contour count marks a composite glyph, and its sign is the top bit of the
        // first byte. Glyphs with equal begin and end have no data to look at.
        if (end > begin && (font[glyf + begin] & 0x80)) {
            // The glyph header takes 10 bytes and the first part's flags 2, so that part's glyph
            // index is at 12.
            PutU16(font, glyf + begin + 12, static_cast<uint32_t>(g));
            const std::optional<std::string> problem = TrueTypeProblem(font);
            ASSERT_TRUE(problem.has_value());
            EXPECT_THAT(*problem, HasSubstr("nest too deep (or refer to themselves)"));
            return;
        }
    }
    FAIL() << "no composite glyph in the font";
}

TEST(AssetFiles, BadFilesAreRefusedNamingTheFileAndTheReason) {
    testing_support::ScratchFolder folder;
    const auto write = [&](const std::string& name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(folder.Path() / name, std::ios::binary) << bytes;
        return folder.Path() / name;
    };
    std::filesystem::create_directory(folder.Path() / "Folder.ttf");
    std::filesystem::create_directory(folder.Path() / "Folder.png");
    const std::vector<uint8_t> font = ShippedFont();
    const auto half =
        write("Half.ttf", std::string(font.begin(), font.begin() + static_cast<ptrdiff_t>(font.size() / 2)));
    // A PNG header claiming a 10000 x 10000 image.
    const unsigned char header[] = {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1a, '\n',  // signature
                                    0,    0,   0,    13,   'I',  'H',  'D',  'R',   // header chunk
                                    0,    0,   0x27, 0x10, 0,    0,    0x27, 0x10,  // 10000 x 10000
                                    8,    6,   0,    0,    0,    0,    0,    0,    0};
    // Built with an explicit length, because the header contains zero bytes at which a plain C
    // string would end. 0x2710 is 10000.
    const std::string huge(reinterpret_cast<const char*>(header), sizeof header);
    const auto vast = write("Vast.png", huge);
    const auto text = write("Text.png", "hello");
    // Forward slashes, to match the paths in the expected messages.
    const std::string root = folder.Path().generic_string();
    struct Case {
        std::function<void()> load;
        std::string message;
    };
    // The folders carry the right extension, so the refusal has to come from the kind of file.
    // /dev/zero has no end, so it must be refused before its contents are read. The oversized
    // image is turned down from the dimensions in its header, as no pixel data follows.
    const std::vector<Case> cases = {
        {[&] { Font::LoadFile(folder.Path() / "Folder.ttf"); },
         root + "/Folder.ttf: cannot read the font file: it is a folder"},
        {[&] { Font::LoadFile("/dev/zero"); }, "/dev/zero: cannot read the font file: it is a device"},
        {[&] { Font::LoadFile(half); }, root + "/Half.ttf: not a usable TrueType font (table "},
        {[&] { Font::LoadFile(folder.Path() / "None.ttf"); }, root + "/None.ttf: file not found"},
        {[&] { Sprite::LoadFile(folder.Path() / "Folder.png"); },
         root + "/Folder.png: cannot read the sprite file: it is a folder"},
        {[&] { Sprite::LoadFile(vast); },
         root + "/Vast.png: not a PNG image (10000 x 10000 pixels, more than 8192"},
        {[&] { Sprite::LoadFile(text); }, root + "/Text.png: not a PNG image (no PNG signature)"},
        {[&] { ReadWholeFile(half, "font file", 1000); },
         root + "/Half.ttf: the font file is larger than the limit of 1000 bytes"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(ErrorOf(c.load), HasSubstr(c.message));
}

}  // namespace
}  // namespace engine
