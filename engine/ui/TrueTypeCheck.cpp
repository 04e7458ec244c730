/*
 * Checks the structure of a TrueType font and returns a description of the first problem found, or
 * nothing. The directory fills the table map, the header supplies the glyph count and location
 * format, and the metrics, locations, character maps, kerning and outlines are then tested against
 * them. Later steps rely on what earlier ones established, so the order in Run matters. The
 * reader's accessors do not check bounds: a range has to be shown to fit before it is read.
 */
#include "engine/ui/internal/TrueTypeCheck.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// Composite glyphs deeper than this are refused: real fonts nest two or three levels, and the
// rasteriser recurses once per level.
constexpr int kMaxCompositeDepth = 8;

// A byte range of the file; the offset counts from the start of the file, also for ranges nested
// within a table.
struct Table {
    size_t offset = 0;
    size_t length = 0;
};

class FontReader {
public:
    explicit FontReader(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    /// Whether `count` bytes from `offset` lie inside `within` (offsets relative to the file).
    static bool Fits(const Table& within, size_t offset, size_t count) {
        // Compares by subtraction, since adding an offset and a count taken from the file could
        // wrap around. A count of 0 exactly at the end fits.
        return offset >= within.offset && offset - within.offset <= within.length &&
               count <= within.length - (offset - within.offset);
    }
    // Font values are big-endian: bytes 0x01 0x02 read as 258. The index is used unchecked.
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(_bytes[at] << 8 | _bytes[at + 1]); }
    int16_t S16(size_t at) const { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(size_t at) const { return uint32_t{U16(at)} << 16 | U16(at + 2); }
    uint8_t U8(size_t at) const { return _bytes[at]; }
    size_t Size() const { return _bytes.size(); }

private:
    std::span<const uint8_t> _bytes;
};

std::string Tag(std::string_view tag) {
    return "'" + std::string(tag) + "'";
}

class Checker {
public:
    explicit Checker(std::span<const uint8_t> bytes) : _in(bytes), _file{0, bytes.size()} {}

    std::optional<std::string> Run() {
        if (auto problem = Directory()) return problem;
        // Get throws for a missing table, so the required ones are confirmed before any step asks
        // for them. The 'kern' table is optional and looked up separately.
        for (const char* tag : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
            if (!_tables.contains(tag)) return "no " + Tag(tag) + " table";
        if (auto problem = Header()) return problem;
        if (auto problem = Metrics()) return problem;
        if (auto problem = Locations()) return problem;
        if (auto problem = CharacterMap()) return problem;
        if (auto problem = Kerning()) return problem;
        // Goes through every glyph, whether or not a character maps to it.
        for (int glyph = 0; glyph < _glyphCount; ++glyph)
            if (auto problem = Outline(glyph, 0)) return problem;
        return std::nullopt;
    }

private:
    std::optional<std::string> Directory() {
        if (_in.Size() < 12) return "shorter than a font header";
        const uint32_t version = _in.U32(0);
        if (version == 0x74746366) return "a font collection, not a single font";
        if (version == 0x4F54544F) return "PostScript outlines are not supported";
        if (version != 0x00010000 && version != 0x74727565) return "not a TrueType font";
        const size_t count = _in.U16(4);
        // The directory follows the 12-byte header with 16 bytes per table: name, checksum, offset
        // and length.
        if (!FontReader::Fits(_file, 12, 16 * count)) return "the table directory is cut short";
        for (size_t i = 0; i < count; ++i) {
            const size_t record = 12 + 16 * i;
            std::array<char, 4> name{};
            for (size_t c = 0; c < 4; ++c)
                name[c] = static_cast<char>(_in.U8(record + c));
            const Table table{_in.U32(record + 8), _in.U32(record + 12)};
            // Once this holds, later steps need only compare against a table's length to know that
            // a read stays inside the file.
            if (!FontReader::Fits(_file, table.offset, table.length))
                return "table " + Tag(std::string_view(name.data(), 4)) + " lies outside the file (" +
                       std::to_string(table.offset) + " + " + std::to_string(table.length) + " bytes of " +
                       std::to_string(_in.Size()) + ")";
            // The rasteriser takes the first table of each name.
            _tables.emplace(std::string(name.data(), 4), table);
        }
        return std::nullopt;
    }

    const Table& Get(const char* tag) const { return _tables.at(tag); }

    // Sets _longLocations and _glyphCount, which size the tables checked after it.
    std::optional<std::string> Header() {
        const Table& head = Get("head");
        // Long enough for both fields read below, at 18 and 50.
        if (head.length < 54) return "the 'head' table is cut short";
        if (_in.U16(head.offset + 18) == 0) return "units per em of 0";
        const int16_t format = _in.S16(head.offset + 50);
        if (format != 0 && format != 1) return "unknown glyph location format " + std::to_string(format);
        _longLocations = format == 1;
        const Table& maxp = Get("maxp");
        if (maxp.length < 6) return "the 'maxp' table is cut short";
        _glyphCount = _in.U16(maxp.offset + 4);
        if (_glyphCount == 0) return "no glyphs";
        return std::nullopt;
    }

    std::optional<std::string> Metrics() {
        const Table& hhea = Get("hhea");
        if (hhea.length < 36) return "the 'hhea' table is cut short";
        const size_t longMetrics = _in.U16(hhea.offset + 34);
        if (longMetrics == 0) return "no horizontal metrics";
        // The first glyphs have 4-byte entries and the rest 2-byte ones: 100 glyphs with 90 long
        // entries need 360 + 20 bytes. The comparison keeps the unsigned subtraction from wrapping
        // when there are more entries than glyphs.
        const size_t shortMetrics =
            longMetrics < static_cast<size_t>(_glyphCount) ? _glyphCount - longMetrics : 0;
        if (Get("hmtx").length < 4 * longMetrics + 2 * shortMetrics) return "the 'hmtx' table is cut short";
        return std::nullopt;
    }

    std::optional<std::string> Locations() {
        const Table& loca = Get("loca");
        const size_t entry = _longLocations ? 4 : 2;
        // There is one entry more than there are glyphs, because a glyph ends where the next one
        // begins.
        if (loca.length < entry * (static_cast<size_t>(_glyphCount) + 1))
            return "the 'loca' table is cut short";
        const size_t glyf = Get("glyf").length;
        _locations.resize(static_cast<size_t>(_glyphCount) + 1);
        for (size_t i = 0; i < _locations.size(); ++i) {
            const size_t at = loca.offset + entry * i;
            // Short entries store half the offset: 150 means byte 300.
            _locations[i] = _longLocations ? _in.U32(at) : size_t{_in.U16(at)} * 2;
            // With the next test this gives begin <= end <= table length for each glyph, so
            // Outline can subtract the two and read within 'glyf' without checking again.
            if (_locations[i] > glyf) return "glyph " + std::to_string(i) + " lies outside the 'glyf' table";
            if (i > 0 && _locations[i] < _locations[i - 1])
                return "glyph " + std::to_string(i - 1) + " has a negative length";
        }
        return std::nullopt;
    }

    std::optional<std::string> CharacterMap() {
        const Table& cmap = Get("cmap");
        if (cmap.length < 4) return "the 'cmap' table is cut short";
        const size_t count = _in.U16(cmap.offset + 2);
        if (!FontReader::Fits(cmap, cmap.offset + 4, 8 * count)) return "the 'cmap' table is cut short";
        for (size_t i = 0; i < count; ++i) {
            // Subtable offsets count from the start of 'cmap' and are still unchecked here;
            // CharacterSubtable tests the result before reading.
            const size_t at = cmap.offset + _in.U32(cmap.offset + 4 + 8 * i + 4);
            if (auto problem = CharacterSubtable(cmap, at))
                return "character map " + std::to_string(i) + ": " + *problem;
        }
        return std::nullopt;
    }

    std::optional<std::string> CharacterSubtable(const Table& cmap, size_t at) const {
        if (at < cmap.offset || !FontReader::Fits(cmap, at, 4)) return "lies outside the 'cmap' table";
        // What remains of 'cmap' from this subtable on. Sizes are held against this rather than
        // against the length the subtable declares.
        const Table left{at, cmap.length - (at - cmap.offset)};
        const auto need = [&](size_t bytes) -> std::optional<std::string> {
            if (bytes > left.length) return "cut short";
            return std::nullopt;
        };
        switch (_in.U16(at)) {
            case 0:
                // A 6-byte header and 256 one-byte glyph numbers make 262 bytes, the least
                // accepted even if the declared length is smaller.
                return need(std::max<size_t>(_in.U16(at + 2), 6 + 256));
            case 6: {
                if (auto problem = need(10)) return problem;
                // A 10-byte header, then two bytes for each of the characters counted at offset 8.
                return need(10 + 2 * size_t{_in.U16(at + 8)});
            }
            case 4: {
                if (auto problem = need(14)) return problem;
                // The field holds twice the number of segments.
                const size_t segments = _in.U16(at + 6) / 2;
                if (segments == 0) return "no segments";
                // Four arrays of two bytes per segment, plus the 14-byte header and 2 bytes of
                // padding after the first array.
                if (auto problem = need(16 + 8 * segments)) return problem;
                // The binary search starts from these three fields; they must agree with the count.
                size_t range = 1;
                int selector = 0;
                // Finds the largest power of two not above the count. For 39 segments that is 32
                // with selector 5, so the fields must read 64, 5 and 14.
                while (range * 2 <= segments) {
                    range *= 2;
                    ++selector;
                }
                if (_in.U16(at + 8) != 2 * range || _in.U16(at + 10) != selector ||
                    _in.U16(at + 12) != 2 * segments - 2 * range)
                    return "inconsistent segment search fields";
                const size_t ends = at + 14;
                // Skips the end codes and the padding; the range offsets then lie beyond the start
                // codes and the deltas.
                const size_t starts = ends + 2 * segments + 2;
                const size_t rangeOffsets = starts + 4 * segments;
                for (size_t s = 0; s < segments; ++s) {
                    const size_t start = _in.U16(starts + 2 * s);
                    const size_t end = _in.U16(ends + 2 * s);
                    if (end < start) return "a segment ends before it starts";
                    // A binary search needs segments in ascending order without overlap.
                    if (s > 0 && start <= _in.U16(ends + 2 * (s - 1))) return "segments out of order";
                    const size_t offset = _in.U16(rangeOffsets + 2 * s);
                    // Zero means that the glyph comes from the delta alone, with no array to
                    // check.
                    if (offset == 0) continue;
                    // The offset counts from its own position in the table. For characters 65 to
                    // 90 and an offset of 8, the last glyph number lies 8 + 50 bytes after it, and
                    // if that fits, so do the ones before it.
                    const size_t last = rangeOffsets + 2 * s + offset + 2 * (end - start);
                    if (!FontReader::Fits(left, last, 2)) return "a segment's glyphs lie outside the table";
                }
                return std::nullopt;
            }
            case 12:
            case 13: {
                if (auto problem = need(16)) return problem;
                const uint64_t groups = _in.U32(at + 12);
                // Groups take 12 bytes each after a 16-byte header: 40 bytes left hold two.
                if (groups > (left.length - 16) / 12) return "cut short";
                return std::nullopt;
            }
            default:
                return std::nullopt;  // formats the rasteriser does not read
        }
    }

    std::optional<std::string> Kerning() const {
        const auto it = _tables.find("kern");
        if (it == _tables.end()) return std::nullopt;
        const Table& kern = it->second;
        if (kern.length < 12) return "the 'kern' table is cut short";
        if (_in.U16(kern.offset + 2) < 1 || _in.U16(kern.offset + 8) != 1) return std::nullopt;
        // Pairs take 6 bytes each after 18 bytes of headers, so 100 pairs need 618.
        if (kern.length < 18 + 6 * size_t{_in.U16(kern.offset + 10)}) return "the 'kern' table is cut short";
        return std::nullopt;
    }

    // Calls itself through CompositeOutline for each part. Glyphs that pass are remembered, so a
    // part shared by many composites is walked once. A glyph is marked only after its parts have
    // passed, so one that refers to itself recurses until the depth limit ends it.
    std::optional<std::string> Outline(int glyph, int depth) {
        if (_checked.contains(glyph)) return std::nullopt;
        const std::string name = "glyph " + std::to_string(glyph);
        if (depth > kMaxCompositeDepth)
            return name + ": composite glyphs nest too deep (or refer to themselves)";
        const size_t begin = _locations[static_cast<size_t>(glyph)];
        const size_t end = _locations[static_cast<size_t>(glyph) + 1];
        // Equal offsets mean a glyph without an outline, such as a space, which is valid.
        if (begin == end) {
            _checked.insert(glyph);
            return std::nullopt;
        }
        const Table outline{Get("glyf").offset + begin, end - begin};
        // The fixed header: a contour count and the four sides of the box.
        if (outline.length < 10) return name + ": cut short";
        const size_t at = outline.offset;
        if (_in.S16(at + 2) > _in.S16(at + 6) || _in.S16(at + 4) > _in.S16(at + 8))
            return name + ": inverted box";
        const int contours = _in.S16(at);
        // A negative contour count marks a composite glyph.
        auto problem = contours >= 0 ? SimpleOutline(outline, static_cast<size_t>(contours))
                                     : CompositeOutline(outline, depth);
        if (problem) return name + ": " + *problem;
        _checked.insert(glyph);
        return std::nullopt;
    }

    std::optional<std::string> SimpleOutline(const Table& outline, size_t contours) const {
        size_t at = outline.offset + 10;
        // Covers the contour ends and the instruction length that follows them.
        if (!FontReader::Fits(outline, at, 2 * contours + 2)) return "cut short";
        size_t points = 0;
        for (size_t c = 0; c < contours; ++c) {
            // Each entry is the index of a contour's last point, so ends of 3 and 7 mean 4 and
            // then 8 points. The last one gives the total.
            const size_t last = size_t{_in.U16(at + 2 * c)} + 1;
            if (last <= points) return "contour ends out of order";
            points = last;
        }
        at += 2 * contours;
        const size_t instructions = _in.U16(at);
        // This may step past the outline; the bounds tests below catch that, the final one even
        // when there are no points.
        at += 2 + instructions;
        size_t coordinates = 0;
        for (size_t point = 0; point < points;) {
            if (!FontReader::Fits(outline, at, 1)) return "cut short";
            const uint8_t flags = _in.U8(at++);
            size_t repeat = 1;
            if (flags & 8) {
                if (!FontReader::Fits(outline, at, 1)) return "cut short";
                // The extra byte counts further points with the same flags: a 3 covers four
                // points.
                repeat += _in.U8(at++);
            }
            repeat = std::min(repeat, points - point);
            // A coordinate takes one byte when short, none when it repeats the previous value, and
            // two otherwise.
            const size_t x = (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
            const size_t y = (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
            // The coordinates come after all the flags, so their size is summed here and tested
            // once: four points with short x and repeated y add 4 bytes.
            coordinates += repeat * (x + y);
            point += repeat;
        }
        if (!FontReader::Fits(outline, at, coordinates)) return "cut short";
        return std::nullopt;
    }

    // Walks the list of parts. Each takes at least 6 bytes, so the bounds tests end the loop even
    // if the flags keep announcing another part.
    std::optional<std::string> CompositeOutline(const Table& outline, int depth) {
        size_t at = outline.offset + 10;
        while (true) {
            if (!FontReader::Fits(outline, at, 4)) return "cut short";
            const uint16_t flags = _in.U16(at);
            const int part = _in.U16(at + 2);
            at += 4;
            // Parts placed by matching points are not read by the rasteriser.
            if (!(flags & 2)) return "a part placed by matching points";
            // Offsets are two words or two bytes; the optional transform is one scale, two scales
            // or a 2 by 2 matrix, at two bytes a value.
            at += (flags & 1) ? 4 : 2;
            if (flags & 8)
                at += 2;
            else if (flags & 64)
                at += 4;
            else if (flags & 128)
                at += 8;
            // A zero count tests that the arguments just skipped did not run past the outline.
            if (!FontReader::Fits(outline, at, 0)) return "cut short";
            if (part >= _glyphCount)
                return "a part refers to glyph " + std::to_string(part) + " of " +
                       std::to_string(_glyphCount);
            if (auto problem = Outline(part, depth + 1)) return problem;
            if (!(flags & 32)) return std::nullopt;
        }
    }

    FontReader _in;
    Table _file;
    std::map<std::string, Table, std::less<>> _tables;
    bool _longLocations = false;
    int _glyphCount = 0;
    // Offsets within 'glyf', one more than there are glyphs.
    std::vector<size_t> _locations;
    std::set<int> _checked;
};

}  // namespace

std::optional<std::string> TrueTypeProblem(std::span<const uint8_t> bytes) {
    return Checker(bytes).Run();
}

}  // namespace engine
