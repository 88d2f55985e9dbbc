/*
 * Exercises a folder that reads, writes, lists and deletes files by relative path, on a real file
 * system inside a temporary folder. Besides the ordinary round trip, the tests require that
 * replacing a file leaves nothing extra behind and that a path cannot lead out of the folder. Some
 * checks go around the class and look at the disk directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TempFolder.h"
#include "engine/services/DataFolder.h"

namespace engine {
namespace {

// The folder under test is the subfolder "data", so a path such as "../outside" would still land
// inside the temporary folder, where a test can look for it. SetUp does the opening because ASSERT
// macros cannot be used in a constructor.
class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = DataFolder::Open(temp_ / "data");
        ASSERT_TRUE(opened) << opened.Error();
        folder_ = std::make_unique<DataFolder>(std::move(opened).Value());
    }
    testing::TempFolder temp_;
    std::unique_ptr<DataFolder> folder_;
};

TEST_F(DataFolderTest, WritesReadsReplacesListsAndDeletes) {
    // The length 7 keeps the zero byte in the middle; without it the string would end after two
    // bytes.
    ASSERT_TRUE(folder_->WriteFileAtomic("Images/icon.jpg", std::string("\xff\xd8\0jpeg", 7)));
    ASSERT_TRUE(folder_->WriteFileAtomic("Images/b.jpg", "b"));
    auto read = folder_->ReadFile("Images/icon.jpg");
    ASSERT_TRUE(read);
    EXPECT_EQ(read.Value(), std::string("\xff\xd8\0jpeg", 7));

    ASSERT_TRUE(folder_->WriteFileAtomic("Images/icon.jpg", "new"));
    EXPECT_EQ(folder_->ReadFile("Images/icon.jpg").Value(), "new");

    // A temporary file that a crash left behind is not listed.
    std::ofstream(temp_ / "data/Images/c.jpg.tmp-a1B2c3") << "half";
    auto names = folder_->ListFiles("Images");
    ASSERT_TRUE(names);
    // The names come back sorted: icon.jpg was written first but is listed last.
    EXPECT_EQ(names.Value(), (std::vector<std::string>{"b.jpg", "icon.jpg"}));

    ASSERT_TRUE(folder_->DeleteFile("Images/b.jpg"));
    ASSERT_TRUE(folder_->DeleteFile("Images/b.jpg"));  // already gone: fine
    EXPECT_FALSE(folder_->Exists("Images/b.jpg"));
    // A missing folder lists as empty and counts as success, while reading a missing file is a
    // failure.
    EXPECT_TRUE(folder_->ListFiles("Missing").Value().empty());
    EXPECT_FALSE(folder_->ReadFile("Images/none.jpg"));
}

TEST_F(DataFolderTest, AtomicReplaceLeavesNoTemporaryFiles) {
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(folder_->WriteFileAtomic("state.json", std::string(1000 + i, 'x')));
    }
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp_ / "data")) {
        (void)entry;
        ++entries;
    }
    // Only state.json may remain after 20 writes; the last one, with i = 19, left 1019 bytes.
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(folder_->ReadFile("state.json").Value().size(), 1019u);
}

TEST_F(DataFolderTest, RefusesPathsThatLeaveTheFolder) {
    for (const char* bad :
         {"/etc/passwd", "../outside", "Images/../../x", "a//b", "./a", "a/", "a\\b", "Images/."}) {
        EXPECT_FALSE(folder_->Resolve(bad)) << bad;
        EXPECT_FALSE(folder_->WriteFileAtomic(bad, "x")) << bad;
        EXPECT_FALSE(folder_->ReadFile(bad)) << bad;
    }
    EXPECT_FALSE(folder_->Resolve(std::string("a\0b", 3)));
    // Looks where "../outside" would have been written, in case a refused write still touched the
    // disk.
    EXPECT_FALSE(std::filesystem::exists(temp_ / "outside"));
    EXPECT_TRUE(folder_->Resolve("Images/game_icon.jpg"));
    EXPECT_FALSE(folder_->WriteFileAtomic("", "x"));
}

TEST_F(DataFolderTest, WriteIntoAFolderThatIsAFileFailsClearly) {
    ASSERT_TRUE(folder_->WriteFileAtomic("plain", "x"));
    Status status = folder_->WriteFileAtomic("plain/inner.txt", "y");
    EXPECT_FALSE(status);
    // The error has to name the path, and the existing file must keep its content.
    EXPECT_NE(status.Error().find("plain"), std::string::npos);
    EXPECT_EQ(folder_->ReadFile("plain").Value(), "x");
}

}  // namespace
}  // namespace engine
