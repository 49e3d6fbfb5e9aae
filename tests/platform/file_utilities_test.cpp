/*
 * Tests FileUtilities against real files in a temporary folder per test, with a RecordingView that
 * collects each message box. The fixture hands FileUtilities the file layer, the view and a
 * language value; one test changes that value after construction and expects the later box to
 * follow it. writeTextFile returns true on failure, and readTextFile reports failure through its
 * result. The tests cover exact bytes, the 65500-byte read cap, zero bytes, read-only files,
 * symlinks, concurrent saves from two processes, bilingual errors and non-regular files.
 */
#include "ui/file_utilities.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix_files.hpp"
#include "support/fakes.hpp"
#include "support/memory_files.hpp"
#include "ui/lang_text.hpp"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// File utilities on a fresh temporary folder.
struct FilesFixture : testing::Test {
    // The process id and the test name keep each test's folder apart, so concurrent runs of the
    // binary never share one.
    fs::path dir = fs::temp_directory_path() / ("orvandel-files-" + std::to_string(::getpid()) + "-" +
                                                testing::UnitTest::GetInstance()->current_test_info()->name());
    PosixFiles files{dir.string()};
    RecordingView view;
    std::uint8_t language = kEnglish;
    // Members are built in declaration order, so files, view and language exist before utilities,
    // which is given all three.
    FileUtilities utilities{files, view, language};

    FilesFixture() { fs::create_directories(dir); }
    ~FilesFixture() override {
        std::error_code ec;
        // The error_code overload keeps teardown from throwing when removal fails.
        fs::remove_all(dir, ec);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    static std::string slurp(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        // Reads the whole file in binary mode with no line-end translation; a file that cannot be
        // opened gives an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(FilesFixture, WriteThenReadGivesTheBytesBackWithoutTouchingLineEnds) {
    const std::string text = "line 1\r\nline 2\n\xE9t\xE9";
    // writeTextFile returns false on success, so EXPECT_FALSE here means the write worked.
    EXPECT_FALSE(utilities.writeTextFile(path("a.txt"), text));
    const auto read = utilities.readTextFile(path("a.txt"));
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.text, text);
    EXPECT_EQ(read.bytesRead, text.size());
    EXPECT_TRUE(view.boxes.empty());
}

TEST_F(FilesFixture, WritingStopsAtTheFirstZeroByte) {
    // The string holds seven bytes with a zero at index 3; only "abc" may reach the file.
    EXPECT_FALSE(utilities.writeTextFile(path("z.txt"), std::string("abc\0def", 7)));
    EXPECT_EQ(slurp(path("z.txt")), "abc");
}

TEST_F(FilesFixture, ReadingStopsAt65500BytesAndCutsAtAZeroByte) {
    std::ofstream(path("big.txt"), std::ios::binary) << std::string(70000, 'x');
    const auto big = utilities.readTextFile(path("big.txt"));
    EXPECT_FALSE(big.failed);
    // 70000 bytes are on disk, but the read stops at 65500.
    EXPECT_EQ(big.text.size(), 65500u);
    EXPECT_EQ(big.bytesRead, 65500u);

    std::ofstream(path("zero.txt"), std::ios::binary) << std::string("ab\0cd", 5);
    const auto zero = utilities.readTextFile(path("zero.txt"));
    EXPECT_EQ(zero.text, "ab");
    // The text is cut at the zero byte, while bytesRead still counts all 5 bytes read.
    EXPECT_EQ(zero.bytesRead, 5u);
}

TEST_F(FilesFixture, AReadOnlyFileIsMadeWritableAndReplaced) {
    std::ofstream(path("ro.txt")) << "old";
    ::chmod(path("ro.txt").c_str(), 0444);
    EXPECT_FALSE(utilities.writeTextFile(path("ro.txt"), "new"));
    EXPECT_EQ(slurp(path("ro.txt")), "new");
    struct stat info {};
    ::stat(path("ro.txt").c_str(), &info);
    // The replaced file is left with the owner's write bit set.
    EXPECT_TRUE(info.st_mode & S_IWUSR);
}

TEST_F(FilesFixture, LinksInTheFolderAreNeverWrittenThroughNorChanged) {
    // A link planted where a fixed temporary name would be, and the file itself a link to
    // a read-only file elsewhere: neither target changes, the settings file becomes ours.
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "victim") << "keep";
    std::ofstream(outside / "readonly") << "mine";
    ::chmod((outside / "readonly").c_str(), 0444);
    // The link stands at the "<name>.new" path a writer might use as its temporary file.
    fs::create_symlink(outside / "victim", path("CONFORVL.SER.new"));
    fs::create_symlink(outside / "readonly", path("CONFORVL.SER"));
    EXPECT_FALSE(utilities.writeTextFile(path("CONFORVL.SER"), "settings"));
    EXPECT_EQ(slurp((outside / "victim").string()), "keep");
    EXPECT_EQ(slurp((outside / "readonly").string()), "mine");
    struct stat info {};
    ::stat((outside / "readonly").c_str(), &info);
    // The link's target keeps its 0444 mode; the write changed neither its content nor its
    // permissions.
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_FALSE(fs::is_symlink(path("CONFORVL.SER")));
    EXPECT_EQ(slurp(path("CONFORVL.SER")), "settings");
    // Nothing but the file, the planted link and the folder is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 3);
}

TEST_F(FilesFixture, TwoProcessesSavingAtOnceBothSucceedAndAReaderNeverSeesAPartFile) {
    const std::string target = path("CONFORVL.SER");
    // Each save writes the same 35 bytes, so any read whose length is not 35 shows a partly
    // written file.
    const std::string record(35, '\x02');
    std::ofstream(target, std::ios::binary) << record;
    // Each process saves 200 times; the parent reads the file back after each save.
    int shortReads = 0;
    const auto saveMany = [&](bool read) {
        PosixFiles files(dir.string());
        RecordingView quiet;
        std::uint8_t english = kEnglish;
        FileUtilities own(files, quiet, english);
        int failures = 0;
        for (int k = 0; k < 200; ++k) {
            failures += own.writeTextFile(target, record) ? 1 : 0;
            // Only the parent reads back, because after the fork the child's counter is a separate
            // copy.
            if (read) shortReads += slurp(target).size() == 35 ? 0 : 1;
        }
        return failures;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running destructors, so the child never removes the shared
    // folder while the parent still uses it.
    if (child == 0) ::_exit(saveMany(false) == 0 ? 0 : 1);
    const int failures = saveMany(true);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(shortReads, 0);
    EXPECT_EQ(slurp(target), record);
}

TEST_F(FilesFixture, UnwritableFolderAndMissingFileAreReportedInBothLanguages) {
    std::ofstream(path("plain")) << "";
    const std::string unwritable = path("plain") + "/x.txt";  // a file is no folder, even for root
    // Returns true: the write failed, and the English box below records why.
    EXPECT_TRUE(utilities.writeTextFile(unwritable, "x"));
    // Switched after construction; the second box must come out in French.
    language = kFrench;
    EXPECT_TRUE(utilities.readTextFile(path("missing.txt")).failed);
    ASSERT_EQ(view.boxes.size(), 2u);
    EXPECT_EQ(view.boxes[0].icon, BoxIcon::Error);
    EXPECT_EQ(view.boxes[0].text, "Impossible to open the file " + unwritable + " in writing mode. (Not a directory)");
    EXPECT_EQ(view.boxes[1].text, "Impossible d'ouvrir le fichier " + path("missing.txt") + " en lecture. (No such file or directory)");
}

// A folder, or a FIFO (whose open would wait for a writer), holds no file to read.
TEST_F(FilesFixture, WhatIsNotARegularFileIsReportedAtOnce) {
    fs::create_directories(dir / "folder");
    // Opening a FIFO for reading would block until a writer appears, so the read has to refuse it
    // without opening it.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
    for (const char* name : {"folder", "fifo"}) {
        view.boxes.clear();
        const auto result = utilities.readTextFile(path(name));
        EXPECT_TRUE(result.failed);
        ASSERT_EQ(view.boxes.size(), 1u);
        EXPECT_EQ(view.boxes[0].text,
                  "Impossible to open the file " + path(name) + " in reading mode. (not a regular file)");
    }
}

TEST(FileUtilities, AShortWriteIsAFullDiskAndReportsFailure) {
    MemoryFiles files;
    // Set so the six-byte write comes up short, which must be reported as a full disk.
    files.failWriteAfter = 2;
    RecordingView view;
    std::uint8_t language = kEnglish;
    FileUtilities utilities(files, view, language);
    EXPECT_TRUE(utilities.writeTextFile("/settings/f", "abcdef"));
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, "Impossible text record. Full hard disk? ");
    // After the failed write, appending to the open file also reports the end.
    EXPECT_TRUE(utilities.appendToOpenFile("abc").end);
}

TEST(SettingsFolder, CreatedWhenMissingAndRefusedWhenItCannotBe) {
    const fs::path base = fs::temp_directory_path() / ("orvandel-dir-" + std::to_string(::getpid()));
    std::string error;
    // Missing intermediate folders are created too, and the created path is returned.
    EXPECT_EQ(PosixFiles::prepareDirectory((base / "a" / "b").string(), error), (base / "a" / "b").string());
    EXPECT_TRUE(fs::is_directory(base / "a" / "b"));
    std::ofstream((base / "file").string()) << "";
    // A plain file inside the path makes preparation fail, with an empty result and a filled
    // error.
    EXPECT_EQ(PosixFiles::prepareDirectory((base / "file" / "c").string(), error), "");
    EXPECT_FALSE(error.empty());
    fs::remove_all(base);
}

}  // namespace
}  // namespace orv::test
