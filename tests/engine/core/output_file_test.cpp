/*
 * Writes real files in a scratch folder through WriteOutputFile and OutputStream, then reads the
 * disk back with separate standard library calls. Both report failure as text: WriteOutputFile
 * returns an empty string on success, while OutputStream::Open gives back an empty optional and
 * fills the error argument. The tests cover plain files, links, forbidden folders, pipes and
 * devices.
 */
#include "engine/core/OutputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads raw bytes up to the end. A file that cannot be opened also yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t EntryCount(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

class OutputFileTest : public ::testing::Test {
protected:
    testing_support::ScratchFolder _folder;
    fs::path Path(const std::string& name) const { return _folder.Path() / name; }
};

TEST_F(OutputFileTest, AFileIsReplacedWholeKeepingItsModeAndNothingIsLeftBeside) {
    std::ofstream(Path("out.json")) << "old";
    // Under the common umask 022 a new file gets 0644, so 0640 shows up only if the old mode is
    // carried over.
    fs::permissions(Path("out.json"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(WriteOutputFile(Path("out.json"), "new"), "");
    EXPECT_EQ(ReadAll(Path("out.json")), "new");
    EXPECT_EQ(fs::status(Path("out.json")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(EntryCount(_folder.Path()), 1u);
    EXPECT_NE(WriteOutputFile(Path("missing") / "out.json", "x"), "");
    EXPECT_NE(WriteOutputFile(_folder.Path(), "x"), "") << "a folder is not replaced";
}

TEST_F(OutputFileTest, ALinkIsFollowedForTheUsersFilesAndReplacedForTheProgramsOwn) {
    std::ofstream(Path("kept")) << "kept";
    fs::create_symlink(Path("kept"), Path("followed"));
    fs::create_symlink(Path("kept"), Path("replaced"));
    EXPECT_EQ(WriteOutputFile(Path("followed"), "through"), "");
    EXPECT_EQ(ReadAll(Path("kept")), "through");
    // Without following, the link itself becomes a plain file and "kept" still holds the text of
    // the write before.
    EXPECT_EQ(WriteOutputFile(Path("replaced"), "own", {.followLink = false}), "");
    EXPECT_FALSE(fs::is_symlink(Path("replaced")));
    EXPECT_EQ(ReadAll(Path("kept")), "through");
}

TEST_F(OutputFileTest, AForbiddenFolderIsRefusedByWhateverRoadLeadsThere) {
    const fs::path save = Path("save");
    fs::create_directories(save / "below");
    std::ofstream(save / "prefs.sqlite3") << "progress";
    fs::create_symlink(save, Path("road"));
    // A hard link has no path through the folder, so comparing paths alone would not recognise it.
    fs::create_hard_link(save / "prefs.sqlite3", Path("other-name"));
    const OutputRules rules{.forbiddenFolders = {save}};
    for (const fs::path& target :
         {save / "new.json", Path("road") / "prefs.sqlite3", save / "below" / "x", Path("other-name")}) {
        EXPECT_NE(WriteOutputFile(target, "overwritten", rules), "") << target;
        std::string error;
        EXPECT_FALSE(OutputStream::Open(target, rules, error)) << target;
    }
    // Open truncates an ordinary file, so intact text shows that the refusal came before the file
    // was touched.
    EXPECT_EQ(ReadAll(save / "prefs.sqlite3"), "progress");
    EXPECT_EQ(WriteOutputFile(Path("beside.json"), "fine", rules), "");
}

TEST_F(OutputFileTest, APipeOrDeviceIsWrittenInPlaceAndAFifoWithoutReaderFailsAtOnce) {
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    // An ordinary open for writing would block here until a reader came.
    EXPECT_EQ(WriteOutputFile(Path("fifo"), "x"), "no process reads it");
    std::string error;
    EXPECT_FALSE(OutputStream::Open(Path("fifo"), {}, error));
    EXPECT_EQ(error, "no process reads it");
    EXPECT_TRUE(fs::is_fifo(Path("fifo")));
    EXPECT_EQ(WriteOutputFile("/dev/null", "x"), "");
    // /dev/full opens normally and fails each write with ENOSPC.
    EXPECT_EQ(WriteOutputFile("/dev/full", "x"), "No space left on device");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(OutputFileTest, AStreamTruncatesAFileAndKeepsItsFirstFailure) {
    // Twenty old bytes against five new ones: without truncation the tail of the old text would
    // remain.
    std::ofstream(Path("log.txt")) << "an older, longer log";
    std::string error;
    std::optional<OutputStream> log = OutputStream::Open(Path("log.txt"), {}, error);
    ASSERT_TRUE(log) << error;
    EXPECT_TRUE(log->Write("line\n"));
    // Destroyed before the file is read, so the check does not depend on when written bytes get
    // there.
    log.reset();
    EXPECT_EQ(ReadAll(Path("log.txt")), "line\n");
    std::optional<OutputStream> full = OutputStream::Open("/dev/full", {}, error);
    ASSERT_TRUE(full) << error;
    EXPECT_FALSE(full->Write("line\n"));
    EXPECT_FALSE(full->Write("again\n"));
    EXPECT_EQ(full->Failure(), "No space left on device");
}

}  // namespace
}  // namespace engine
