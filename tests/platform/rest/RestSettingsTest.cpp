/*
 * Loads RestSettings from a temporary file, a private environment map and an argument list, and
 * checks which source wins and how bad values are refused. The fixture gives each test its own
 * directory and sets the two storage keys; a test adds a file, variables or flags and then calls
 * Load. Load points the sources at the fixture's members, so afterwards args_ shows which
 * arguments were left over.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/services/Encryption.h"
#include "platform/rest/RestSettings.h"

namespace kavo {
namespace {

class RestSettingsTest : public ::testing::Test {
  protected:
    RestSettingsTest() {
        // The process ID and the test name keep tests that run side by side apart. This matters
        // because the destructor removes the whole directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("rest-settings-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        file_ = dir_ / "platform.json";
        // The storage keys are read by the same reader and must be there.
        env_["KAVO_KEY_1"] = "k1";
        env_["KAVO_KEY_2"] = "k2";
    }
    ~RestSettingsTest() override { std::filesystem::remove_all(dir_); }

    // The temporary stream closes at the end of the statement, so the text is written out before
    // Load reads the file. A second call replaces the first text.
    void WriteFile(const std::string& text) { std::ofstream(file_) << text; }

    engine::Result<RestSettings> Load(std::vector<std::string> args = {}) {
        // Kept in a member because the sources take its address and the loader removes the flags
        // it knows from it.
        args_ = std::move(args);
        PlatformSettings::Sources sources;
        // This default file may be absent: tests that never write it still load from the
        // environment alone. A file named with --settings has to exist.
        sources.defaultFile = file_;
        sources.environment = [this](const char* name) -> const char* {
            auto it = env_.find(name);
            return it == env_.end() ? nullptr : it->second.c_str();
        };
        sources.arguments = &args_;
        return RestSettings::Load(sources);
    }

    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::map<std::string, std::string> env_;
    std::vector<std::string> args_;
    // Enciphered under the same k1 and k2 that the constructor puts in the environment; the keys
    // must be changed in both places together.
    const std::string secret_ = engine::Encryption::Encrypt("k1", "k2", "the-secret").Value();
};

TEST_F(RestSettingsTest, TheFileTheEnvironmentAndFlagsInThatOrder) {
    WriteFile(
        R"({"KEY_1":"x","rest_domain":"https://file.example/v1","probe_url":"https://probe/",)"
        R"("digest_secret":")" +
        secret_ + R"("})");
    auto fromFile = Load();
    ASSERT_TRUE(fromFile) << fromFile.Error();
    EXPECT_EQ(fromFile.Value().rest_domain, "https://file.example/v1");
    EXPECT_EQ(fromFile.Value().probe_url, "https://probe/");
    // Neither file, environment nor flag gives a timeout here, so 10 seconds is the default.
    EXPECT_EQ(fromFile.Value().ProbeTimeoutSeconds(), 10.0);

    // The file from above is still in place, so the domain now has three sources and the flag
    // wins. The timeout is set in the environment alone and comes from there.
    env_["KAVO_REST_DOMAIN"] = "https://env.example/v1";
    env_["KAVO_PROBE_TIMEOUT"] = "2.5";
    auto fromEnv = Load({"--rest-domain=https://flag.example/v1", "other"});
    ASSERT_TRUE(fromEnv) << fromEnv.Error();
    EXPECT_EQ(fromEnv.Value().rest_domain, "https://flag.example/v1");
    EXPECT_EQ(fromEnv.Value().ProbeTimeoutSeconds(), 2.5);
    EXPECT_EQ(args_, (std::vector<std::string>{"other"})) << "recognised flags are taken out";
}

TEST_F(RestSettingsTest, TheDefaultBaseIsTheLocalDevelopmentBackEnd) {
    env_["KAVO_DIGEST_SECRET"] = secret_;
    auto settings = Load();
    ASSERT_TRUE(settings) << settings.Error();
    EXPECT_EQ(settings.Value().rest_domain, "http://127.0.0.1:8787/v1");
}

TEST_F(RestSettingsTest, BadValuesAreRefusedByNameWithoutTheirValue) {
    env_["KAVO_DIGEST_SECRET"] = secret_;
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // Each row pairs arguments with the name the error must contain. Plain http is refused for a
    // remote host, although the default loopback base uses it. A timeout fails when it is no
    // number, and also as -7.25 or 500.5. The last row lacks a value, so the error names the flag
    // itself.
    for (const Case& c : std::vector<Case>{
             {{"--rest-domain", "http://api.example.com/v1"}, "rest_domain"},
             {{"--probe-url", "ftp://probe"}, "probe_url"},
             {{"--probe-timeout", "-7.25"}, "probe_timeout_seconds"},
             {{"--probe-timeout", "soon"}, "probe_timeout_seconds"},
             {{"--probe-timeout", "500.5"}, "probe_timeout_seconds"},
             {{"--digest-secret", "not base64!"}, "digest_secret"},
             {{"--digest-secret", ""}, "digest_secret"},
             {{"--rest-domain"}, "--rest-domain"},
         }) {
        auto settings = Load(c.args);
        ASSERT_FALSE(settings) << c.named;
        EXPECT_NE(settings.Error().find(c.named), std::string::npos) << settings.Error();
        // The size test protects the row that has no second argument. An empty value is skipped
        // because a search for empty text succeeds at position 0 in any message.
        if (c.args.size() > 1 && !c.args[1].empty()) {
            EXPECT_EQ(settings.Error().find(c.args[1]), std::string::npos) << settings.Error();
        }
    }
}

TEST_F(RestSettingsTest, AFileNamedExplicitlyMustExist) {
    env_["KAVO_DIGEST_SECRET"] = secret_;
    auto settings = Load({"--settings", (dir_ / "missing.json").string()});
    ASSERT_FALSE(settings);
    EXPECT_NE(settings.Error().find("cannot be opened"), std::string::npos);
    // Now the default file exists but does not parse. Unlike an absent default file, that is an
    // error.
    WriteFile("{not json");
    EXPECT_FALSE(Load());
}

}  // namespace
}  // namespace kavo
