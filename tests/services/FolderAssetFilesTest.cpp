// Assets read from a folder: whole files as text or bytes, full paths, and a
// missing asset as one log line and an empty result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDirectory.h"
#include "engine/base/Log.h"
#include "engine/services/FolderAssetFiles.h"

namespace {

using engine::FolderAssetFiles;

// Gives each test its own folder with a text asset, a binary asset and an empty subfolder.
class FolderAssetFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root.file("csv/sub"));
        std::filesystem::create_directories(root.file("Images"));
        // Binary mode and mixed line ends, \r\n then \n, so that any newline conversion on reading
        // would show.
        std::ofstream(root.file("csv/products_info.csv"), std::ios::binary) << "1,ギター,3\r\n2,ドラム,4\n";
        // The length is given because the data starts with a zero byte; without it the string
        // would be empty.
        std::ofstream(root.file("Images/blob.bin"), std::ios::binary) << std::string("\0\x01\xff", 3);
    }
    velune_test::TempDirectory root;
};

TEST_F(FolderAssetFilesTest, ReadsWholeAssetsUnchanged) {
    // The base is tried with and without a trailing slash, and fullPath must give the same path
    // with a single slash for both.
    for (const std::string& base : {root.path(), root.path() + "/"}) {
        FolderAssetFiles files(base);
        EXPECT_EQ(files.readText("csv/products_info.csv"), "1,ギター,3\r\n2,ドラム,4\n");
        EXPECT_EQ(files.readBytes("Images/blob.bin"), (std::vector<std::uint8_t>{0x00, 0x01, 0xff}));
        EXPECT_EQ(files.fullPath("csv/products_info.csv"), root.path() + "/csv/products_info.csv");
        EXPECT_TRUE(files.exists("csv/products_info.csv"));
    }
}

TEST_F(FolderAssetFilesTest, MissingAssetIsLoggedAndEmpty) {
    FolderAssetFiles files(root.path());
    // A file that does not exist, then two folders that do: a folder counts as a missing asset
    // too.
    for (const char* path : {"csv/chara_master_n.csv", "csv/sub", "csv"}) {
        SCOPED_TRACE(path);
        engine::LogCapture log;
        EXPECT_EQ(files.readText(path), "");
        EXPECT_TRUE(files.readBytes(path).empty());
        EXPECT_FALSE(files.exists(path));
        // Two lines, one from readText and one from readBytes; exists() must add none. The capture
        // is made anew for each path, so lines do not add up.
        EXPECT_EQ(log.lines(), (std::vector<std::string>(2, std::string("asset missing: ") + path)));
    }
}

}  // namespace
