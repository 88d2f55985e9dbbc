/*
 * Checks how PlatformSettings::Load combines a JSON file, environment variables and command-line
 * flags, and when it refuses. The fixture gives the tests a temporary folder for their files and a
 * map in place of the real environment, so variables set on the machine cannot change a result.
 * Load also edits the argument list it is given: flags it understands are taken out and the rest
 * stays for the caller.
 */
#include "platform/core/PlatformSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace kavo {
namespace {

namespace fs = std::filesystem;

class PlatformSettingsTest : public ::testing::Test {
  protected:
    PlatformSettingsTest() {
        // The test's name is part of the path, which keeps the tests of this fixture out of each
        // other's folders.
        folder_ =
            fs::temp_directory_path() /
            ("kavo-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    ~PlatformSettingsTest() override { fs::remove_all(folder_); }

    fs::path Write(const std::string& name, const std::string& text) {
        fs::path file = folder_ / name;
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before a test loads it.
        std::ofstream(file) << text;
        return file;
    }

    engine::Result<PlatformSettings> Load(fs::path file, std::vector<std::string>* args = nullptr) {
        PlatformSettings::Sources sources;
        sources.defaultFile = std::move(file);
        // Works like getenv: null means not set. The pointer leads into env_, so it holds only
        // while that entry is unchanged.
        sources.environment = [this](const char* name) -> const char* {
            auto it = env_.find(name);
            return it == env_.end() ? nullptr : it->second.c_str();
        };
        sources.arguments = args;
        return PlatformSettings::Load(sources);
    }

    fs::path folder_;
    std::map<std::string, std::string> env_;
};

TEST_F(PlatformSettingsTest, CommittedFileHoldsDevelopmentKeys) {
    auto settings = Load(PlatformSettings::DefaultFile(NUMBRAWL_ASSET_DIR));
    ASSERT_TRUE(settings.Ok()) << settings.Error();
    // Only the lengths are compared, so a failure prints no key.
    EXPECT_EQ(settings.Value().KEY_1.size(), 15u);
    EXPECT_EQ(settings.Value().KEY_2.size(), 16u);
}

TEST_F(PlatformSettingsTest, EnvironmentOverridesTheFileAndFlagsOverrideBoth) {
    fs::path file = Write("p.json", R"({"KEY_1":"file-k1","KEY_2":"file-k2","data_dir":"/d"})");
    env_["KAVO_KEY_1"] = "env-k1";
    // Both flag forms are covered, the value as the next word and the value after "=". In the
    // first form both words must leave the list, so that just "encrypt" and "TEXT" remain.
    std::vector<std::string> args{"encrypt", "--key2", "flag-k2", "--data-dir=/flag", "TEXT"};
    auto settings = Load(file, &args);
    ASSERT_TRUE(settings.Ok()) << settings.Error();
    EXPECT_EQ(settings.Value().KEY_1, "env-k1");
    EXPECT_EQ(settings.Value().KEY_2, "flag-k2");
    EXPECT_EQ(settings.Value().data_dir, "/flag");
    EXPECT_EQ(args, (std::vector<std::string>{"encrypt", "TEXT"}));
}

TEST_F(PlatformSettingsTest, ArgumentsAfterDoubleDashAreLeftAlone) {
    fs::path file = Write("p.json", R"({"KEY_1":"a","KEY_2":"b"})");
    // Were "--key1" still read as a flag here, it would lack a value and the load would be
    // refused.
    std::vector<std::string> args{"encrypt", "--", "--key1"};
    auto settings = Load(file, &args);
    ASSERT_TRUE(settings.Ok()) << settings.Error();
    EXPECT_EQ(settings.Value().KEY_1, "a");
    EXPECT_EQ(args, (std::vector<std::string>{"encrypt", "--", "--key1"}));
}

TEST_F(PlatformSettingsTest, SettingsFileCanBeNamed) {
    fs::path other = Write("other.json", R"({"KEY_1":"o1","KEY_2":"o2"})");
    std::vector<std::string> args{"--settings", other.string()};
    auto settings = Load(folder_ / "absent.json", &args);
    ASSERT_TRUE(settings.Ok()) << settings.Error();
    EXPECT_EQ(settings.Value().KEY_1, "o1");
    // No arguments are passed this time, so the file's name comes from the environment alone.
    env_["KAVO_SETTINGS"] = (folder_ / "missing.json").string();
    EXPECT_FALSE(Load(folder_ / "absent.json").Ok());
}

TEST_F(PlatformSettingsTest, RefusalsNameTheSettingButNeverItsValue) {
    EXPECT_FALSE(Load(Write("bad.json", "{not json")).Ok());
    // An empty key is refused like a missing one.
    auto empty = Load(Write("e.json", R"({"KEY_1":"secret-one","KEY_2":""})"));
    ASSERT_FALSE(empty.Ok());
    EXPECT_NE(empty.Error().find("KEY_2"), std::string::npos);
    EXPECT_EQ(empty.Error().find("secret-one"), std::string::npos);
    std::vector<std::string> args{"--key1"};
    EXPECT_FALSE(Load(Write("ok.json", R"({"KEY_1":"a","KEY_2":"b"})"), &args).Ok());
    // Not valid UTF-8. The file itself is good, so the refusal comes from the variable.
    env_["KAVO_KEY_1"] = "\xFF";
    EXPECT_FALSE(Load(folder_ / "ok.json").Ok());
    // No file and nothing else: the keys are missing.
    env_.clear();
    EXPECT_FALSE(Load(folder_ / "absent.json").Ok());
}

}  // namespace
}  // namespace kavo
