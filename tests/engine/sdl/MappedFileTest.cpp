/*
 * Writes a file of known bytes, maps it and compares the mapping with them, then checks that an
 * empty file, a missing one and a folder each give null instead of a mapping.
 */
#include "engine/sdl/MappedFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

TEST(MappedFileTest, MapsAWholeFileAndRefusesWhatHasNoBytes) {
    const std::filesystem::path folder =
        std::filesystem::path(NUMBRAWL_BINARY_DIR) / ("mapped_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The length 9 is explicit because the literal holds a zero byte, at which a plain C string
    // would end after "font".
    const std::string bytes = std::string("font\0data", 9) + std::string(10000, 'x');
    // The unnamed stream closes at the end of the statement, so the bytes are on file before Open.
    std::ofstream(folder / "face.ttf", std::ios::binary) << bytes;
    std::ofstream(folder / "empty.ttf", std::ios::binary);

    const auto mapped = MappedFile::Open((folder / "face.ttf").string());
    ASSERT_NE(mapped, nullptr);
    ASSERT_EQ(mapped->Size(), bytes.size());
    EXPECT_EQ(std::memcmp(mapped->Data(), bytes.data(), bytes.size()), 0);
    // The mapping outlives the file's name.
    std::filesystem::remove(folder / "face.ttf");
    EXPECT_EQ(mapped->Data()[bytes.size() - 1], 'x');

    for (const char* name : {"empty.ttf", "missing.ttf", "."})
        EXPECT_EQ(MappedFile::Open((folder / name).string()), nullptr) << name;
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
