// Mipmap levels filtered on the CPU: sizes, colour averaging in sRGB, and alpha weighting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/render/RgbaImage.h"

namespace engine {
namespace {

// Four bytes go in per pixel with no padding, so pixel i starts at rgba[4 * i], which the tests
// below rely on when they edit single pixels.
RgbaImage Filled(int width, int height, glm::u8vec4 colour) {
    RgbaImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        image.rgba.insert(image.rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    return image;
}

TEST(HalfSize, HalvesEachSideDownToOnePixel) {
    struct Case {
        int width, height, halfWidth, halfHeight;
    };
    // Odd sides round down, so 5x3 gives 2x1, while a side of 1 stays 1 instead of reaching 0, as
    // in 1x8 to 1x4.
    for (const Case& c : {Case{64, 64, 32, 32}, Case{5, 3, 2, 1}, Case{1, 8, 1, 4}, Case{1, 1, 1, 1}}) {
        const RgbaImage half = HalfSize(Filled(c.width, c.height, {10, 200, 30, 255}));
        EXPECT_EQ(half.width, c.halfWidth) << c.width << "x" << c.height;
        EXPECT_EQ(half.height, c.halfHeight) << c.width << "x" << c.height;
        ASSERT_EQ(half.rgba.size(), static_cast<size_t>(c.halfWidth * c.halfHeight * 4));
        EXPECT_EQ(half.At(0, 0), glm::u8vec4(10, 200, 30, 255)) << "a flat colour stays as it is";
    }
}

TEST(HalfSize, AveragesLightAndLetsClearPixelsAddNoColour) {
    // Black and white columns average to the sRGB value of half the light, not to 128.
    RgbaImage stripes = Filled(2, 2, {0, 0, 0, 255});
    // Bytes 4 to 6 and 12 to 14 are the colours of pixels 1 and 3, the right-hand column; their
    // alpha stays 255.
    stripes.rgba[4] = stripes.rgba[5] = stripes.rgba[6] = 255;
    stripes.rgba[12] = stripes.rgba[13] = stripes.rgba[14] = 255;
    const glm::u8vec4 grey = HalfSize(stripes).At(0, 0);
    // Half of full linear light encodes to about 0.735 in sRGB, and 0.735 * 255 is about 188.
    EXPECT_NEAR(grey.r, 188, 2);
    EXPECT_EQ(grey.a, 255);

    // A clear red pixel beside opaque blue ones leaves the blue as it is, at lower coverage.
    RgbaImage edge = Filled(2, 2, {0, 0, 255, 255});
    // Pixel 0 becomes red with alpha 0, so its colour has no weight in the average.
    edge.rgba[0] = 255;
    edge.rgba[2] = 0;
    edge.rgba[3] = 0;
    const glm::u8vec4 mixed = HalfSize(edge).At(0, 0);
    EXPECT_LE(mixed.r, 2);
    EXPECT_GE(mixed.b, 253);
    // Alpha is averaged without weighting: (0 + 3 * 255) / 4 is about 191.
    EXPECT_NEAR(mixed.a, 191, 2);
}

TEST(WritePngFile, AFileThatCannotBeWrittenWholeIsAFailureWithTheReason) {
    const RgbaImage image{4, 4, std::vector<uint8_t>(4 * 4 * 4, 200)};
    struct Case {
        std::filesystem::path path;
        std::string reason;
    };
    // The device opens but refuses the data, so this failure shows only when bytes are really
    // written out; the other two paths cannot be opened as files.
    const Case cases[] = {
        {"/dev/full", "/dev/full: cannot write PNG: No space left on device"},
        {"/nonexistent/folder/shot.png",
         "/nonexistent/folder/shot.png: cannot write PNG: No such file or directory"},
        {std::filesystem::temp_directory_path(), "cannot write PNG: Is a directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WritePngFile(c.path, image, error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_TRUE(std::filesystem::exists("/dev/full")) << "a device named as the output stays";
}

TEST(LoadImageFile, ReadsBackWhatWasWrittenAndNamesTheFileOfAnythingElse) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("huntfield-image-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    RgbaImage image{3, 2, {}};
    // Red and blue differ from pixel to pixel and alpha runs from 100 to 105, so swapped channels,
    // reordered pixels or colours multiplied by alpha would break the exact comparison.
    for (int i = 0; i < 6; ++i)
        image.rgba.insert(image.rgba.end(), {uint8_t(40 * i), 7, uint8_t(255 - i), uint8_t(100 + i)});
    std::string error;
    ASSERT_TRUE(WritePngFile(folder / "written.png", image, error)) << error;
    const auto loaded = LoadImageFile(folder / "written.png", error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->width, 3);
    EXPECT_EQ(loaded->height, 2);
    EXPECT_EQ(loaded->rgba, image.rgba);

    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is loaded.
    std::ofstream(folder / "text.png") << "not an image at all";
    struct Case {
        std::filesystem::path path;
        std::string reason;
    };
    const Case cases[] = {
        {folder / "missing.png", "missing.png: file not found"},
        {folder, "cannot read the image file: it is a folder"},
        {folder / "text.png", "text.png: cannot read image: no PNG signature"},
    };
    for (const Case& c : cases) {
        // Emptied so that a message from the previous case cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(LoadImageFile(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
