#pragma once
// Checks a TrueType file before the rasteriser reads it. The rasteriser trusts every offset and
// count in the file, so a truncated or damaged font would make it read past its buffer; this
// walks every structure it reads, with bounds.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

/// Why the bytes are not a TrueType font that can be read safely, or none when they are. Checks
/// the table directory and each table's bounds, the header, metrics, glyph location and kerning
/// tables, every character map subtable, and every glyph outline (composite glyphs must not
/// nest more than a few levels nor refer to themselves).
std::optional<std::string> TrueTypeProblem(std::span<const uint8_t> bytes);

}  // namespace engine
