// The program cache file: what it keeps, and that every kind of bad file only means compiling.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/internal/ProgramBinaryCache.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/ScratchFolder.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Checks the program cache at two levels: the file format by itself, with made-up programs, and a
// renderer over a real driver. The format tests store, save and load again, or damage an encoded
// file at known offsets, and read the outcome from Load, which returns an empty string on success
// and otherwise the reason. The renderer tests start one renderer after another on the same file
// and tell from the log whether it compiled. In both, a bad file must give way to a good one on
// the next save.
const std::string kIdentity =
    ProgramBinaryCache::Identity("Vendor", "Renderer 1", "OpenGL ES 3.0", {"a", "b"});

std::vector<uint8_t> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed before the
// function returns and a Load may follow directly.
void WriteAll(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// The bytes with their trailing checksum made right again, so that what the reader meets past
/// the checksum is the damage itself (FNV-1a 64 over all but the last eight bytes, low half first).
std::vector<uint8_t> Resealed(std::vector<uint8_t> bytes) {
    uint64_t hash = 14695981039346656037ull;
    // Needs at least eight bytes, as the unsigned subtraction would wrap on fewer; the short cases
    // are therefore passed on unsealed.
    const size_t body = bytes.size() - 8;
    for (size_t i = 0; i < body; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    for (int i = 0; i < 8; ++i)
        bytes[body + static_cast<size_t>(i)] = static_cast<uint8_t>(hash >> (8 * i));
    return bytes;
}

// Overwrites four bytes, low byte first, without changing the size, so later offsets stay valid:
// 100000 (0x186A0) becomes A0 86 01 00.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// The map orders by byte value, and capitals come before small letters, so "UI" precedes "mesh" in
// the encoded file. The damage offsets below count on that.
const std::map<std::string, ProgramBinary> kPrograms = {{"mesh", {7, {1, 2, 3, 4, 5}}}, {"UI", {7, {9, 8}}}};

TEST(ProgramBinaryCache, KeepsWhatWasStoredForTheSameDriverAndSources) {
    testing_support::ScratchFolder folder;
    const fs::path file = folder.Path() / "new" / "programs.bin";  // the folder is made on saving
    ProgramBinaryCache cache;
    EXPECT_EQ(cache.Load(file, kIdentity), "no file yet");
    for (const auto& [name, binary] : kPrograms)
        cache.Store(name, binary);
    EXPECT_TRUE(cache.Changed());
    std::string error;
    ASSERT_TRUE(cache.Save(error)) << error;
    EXPECT_FALSE(cache.Changed());
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    ProgramBinaryCache again;
    EXPECT_EQ(again.Load(file, kIdentity), "");
    for (const auto& [name, binary] : kPrograms) {
        ASSERT_NE(again.Find(name), nullptr) << name;
        EXPECT_EQ(*again.Find(name), binary);
    }
    EXPECT_EQ(again.Find("sprite"), nullptr);
    EXPECT_FALSE(again.Changed());

    // Another driver, driver version or shader source: the file is stale.
    for (const std::string& other :
         {ProgramBinaryCache::Identity("Vendor", "Renderer 2", "OpenGL ES 3.0", {"a", "b"}),
          ProgramBinaryCache::Identity("Vendor", "Renderer 1", "OpenGL ES 3.2", {"a", "b"}),
          ProgramBinaryCache::Identity("Vendor", "Renderer 1", "OpenGL ES 3.0", {"a", "c"}),
          ProgramBinaryCache::Identity("Vendor", "Renderer 1", "OpenGL ES 3.0", {"ab", ""})}) {
        ProgramBinaryCache stale;
        EXPECT_EQ(stale.Load(file, other), "the driver or the shaders have changed");
        EXPECT_EQ(stale.Find("mesh"), nullptr);
    }
}

TEST(ProgramBinaryCache, ADamagedFileIsPassedOverAndRebuilt) {
    const std::vector<uint8_t> good = ProgramBinaryCache::Encode(kIdentity, kPrograms);
    // Offsets in the layout: magic 0, layout 4, identity length 8, identity 12, count after it.
    const size_t count = 12 + kIdentity.size();
    const size_t firstName = count + 4;  // "UI" (the programs go by name)
    const size_t firstLength = firstName + 4 + 2 + 4;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* why;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "the file is damaged"});
    cases.push_back({"shorter than a checksum", {1, 2, 3}, "the file is damaged"});
    cases.push_back({"cut short",
                     {good.begin(), good.begin() + static_cast<long>(good.size() / 2)},
                     "the file is damaged"});
    std::vector<uint8_t> flipped = good;
    flipped[firstLength + 5] ^= 0x40;
    cases.push_back({"a byte changed", flipped, "the file is damaged"});
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    cases.push_back({"not ours", Resealed(magic), "the file is damaged"});
    std::vector<uint8_t> layout = good;
    PutU32(layout, 4, 2);
    cases.push_back({"another layout", Resealed(layout), "the file is of another layout"});
    std::vector<uint8_t> longIdentity = good;
    PutU32(longIdentity, 8, 0xfffffff0u);
    cases.push_back({"identity longer than the file", Resealed(longIdentity), "the file is damaged"});
    std::vector<uint8_t> manyPrograms = good;
    PutU32(manyPrograms, count, 100000);
    cases.push_back({"absurd program count", Resealed(manyPrograms), "the file is damaged"});
    std::vector<uint8_t> longProgram = good;
    PutU32(longProgram, firstLength, 0x7fffffffu);
    cases.push_back({"program longer than the file", Resealed(longProgram), "the file is damaged"});
    std::vector<uint8_t> emptyProgram = good;
    PutU32(emptyProgram, firstLength, 0);
    cases.push_back({"program of no bytes", Resealed(emptyProgram), "the file is damaged"});
    std::vector<uint8_t> trailing = good;
    trailing.insert(trailing.end() - 8, 0);
    cases.push_back({"bytes after the last program", Resealed(trailing), "the file is damaged"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ScratchFolder folder;
        const fs::path file = folder.Path() / "programs.bin";
        WriteAll(file, c.bytes);
        ProgramBinaryCache cache;
        EXPECT_EQ(cache.Load(file, kIdentity), c.why);
        EXPECT_EQ(cache.Find("mesh"), nullptr);
        EXPECT_EQ(cache.Find("UI"), nullptr);
        // What the next start compiled replaces the bad file.
        cache.Store("mesh", kPrograms.at("mesh"));
        std::string error;
        ASSERT_TRUE(cache.Save(error)) << error;
        ProgramBinaryCache next;
        EXPECT_EQ(next.Load(file, kIdentity), "");
        ASSERT_NE(next.Find("mesh"), nullptr);
    }
}

TEST(ProgramBinaryCache, AFileThatCannotBeWrittenIsReportedNotThrown) {
    testing_support::ScratchFolder folder;
    const fs::path file = folder.Path() / "programs.bin";
    fs::create_directory(file);  // a folder where the file should go
    ProgramBinaryCache cache;
    cache.Load(file, kIdentity);
    cache.Store("mesh", kPrograms.at("mesh"));
    std::string error;
    EXPECT_FALSE(cache.Save(error));
    EXPECT_NE(error.find("programs.bin"), std::string::npos) << error;
    EXPECT_TRUE(cache.Changed());
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

// The renderer over a real driver: programs linked from the file draw as compiled ones do, and
// a file the driver refuses, or one damaged on the disk, only costs a compile.
class RendererProgramCache : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override {
        _window = std::make_unique<Window>();
        if (!_window->Open(
                {.title = "program cache test", .width = kWidth, .height = kHeight, .offscreen = true}))
            GTEST_SKIP() << "no OpenGL ES 3 context can be created here: " << _window->Error();
        using GetIntegerv = void (*)(unsigned, int*);
        // GL functions are looked up only once the window has opened, since that needs a context.
        // A driver may offer no binary formats at all, and then no start could link from the file.
        const auto getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
        int formats = 0;
        getIntegerv(0x87FE /* GL_NUM_PROGRAM_BINARY_FORMATS */, &formats);
        if (formats <= 0) GTEST_SKIP() << "the driver hands out no program binaries";
    }

    /// Starts a renderer over the cache file, draws a red box and says whether it compiled.
    bool StartAndDraw(const fs::path& file) {
        // The capture outlives the inner block, so warnings logged while the world and its
        // renderer are torn down are counted too.
        LogCapture log;
        bool compiled = false;
        {
            World world;
            auto& renderer = world.AddSystem<Renderer>();
            // The cache must be set before Initialize for the programs to be looked up in it.
            renderer.SetProgramCache(file);
            EXPECT_TRUE(renderer.Initialize()) << renderer.Error();
            // The camera looks along +z at the box in the origin, so the centre pixel is red and
            // the corner shows the blue background.
            AddCamera(world, {0, 0, -5}).SetBackgroundColor({0, 0, 1, 1});
            AddMesh(world, "Box", {0, 0, 0}, Unlit({1, 0, 0, 1}));
            EXPECT_TRUE(_window->PumpEvents(world));
            world.RunFrame(1.0 / 60.0);
            const RgbaImage image = renderer.ReadPixels();
            EXPECT_TRUE(PixelNear(image, kWidth / 2, kHeight / 2, {1, 0, 0, 1}));
            EXPECT_TRUE(PixelNear(image, 1, 1, {0, 0, 1, 1}));
            _window->Present();
            for (const LogLine& line : log.Lines())
                compiled |= line.text.find("renderer: compiling the") != std::string::npos;
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        return compiled;
    }

    // Kept for the whole test, so the GL context outlives each renderer that StartAndDraw creates.
    std::unique_ptr<Window> _window;
};

TEST_F(RendererProgramCache, TheSecondStartLinksFromTheFileAndBadFilesFallBackToCompiling) {
    testing_support::ScratchFolder folder;
    const fs::path file = folder.Path() / "programs.bin";
    EXPECT_TRUE(StartAndDraw(file));
    ASSERT_TRUE(fs::exists(file));
    const std::vector<uint8_t> good = ReadAll(file);
    EXPECT_FALSE(StartAndDraw(file));

    // The driver's own binary changed inside a whole file: the driver refuses it.
    std::vector<uint8_t> refused = good;
    for (size_t i = refused.size() / 2; i < refused.size() - 8; i += 97)
        refused[i] ^= 0x5a;
    // Garbage, a file cut short, and a stale one.
    const std::vector<std::vector<uint8_t>> bad = {
        Resealed(refused),
        {'n', 'o', 't', ' ', 'a', ' ', 'c', 'a', 'c', 'h', 'e'},
        {good.begin(), good.begin() + static_cast<long>(good.size() / 3)},
        ProgramBinaryCache::Encode(kIdentity, kPrograms),
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE("bad file " + std::to_string(i));
        WriteAll(file, bad[i]);
        // A compile, but always a picture; then the file is good again.
        EXPECT_TRUE(StartAndDraw(file));
        EXPECT_FALSE(StartAndDraw(file));
    }
}

}  // namespace
}  // namespace engine::test
