/*
 * Covers a few small routines that need a device or a clock: opening the store page, the device's
 * identifier and the UTC time stamp. The fixture builds a real engine::Device on a fake platform,
 * which records the opened addresses instead of launching anything.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/services/DataFolder.h"
#include "engine/services/Device.h"
#include "engine/services/FakeDevicePlatform.h"
#include "platform/core/DataHelper.h"
#include "platform/core/OpenAppStore.h"
#include "platform/core/Utilities.h"

namespace kavo {
namespace {

namespace fs = std::filesystem;

class DeviceTest : public ::testing::Test {
  protected:
    // The clock count in the name gives a later run of the same test a different folder.
    static fs::path FreshFolder() {
        return fs::temp_directory_path() /
               ("kavo-device-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    }
    ~DeviceTest() override { fs::remove_all(root_); }

    // The order matters: device_ is built from platform_ and folder_, and folder_ from root_.
    fs::path root_ = FreshFolder();
    engine::FakeDevicePlatform platform_;
    engine::DataFolder folder_ = engine::DataFolder::Open(root_).Value();
    engine::Device device_{platform_, folder_, "1.0.0", engine::LaunchArguments{}};
};

TEST_F(DeviceTest, OpenAppStoreOpensTheAndroidStorePage) {
    EXPECT_TRUE(OpenAppStore::Open("ignored-apple-id", "com.kavo.numbrawl", device_));
    ASSERT_EQ(platform_.openedUrls.size(), 1u);
    EXPECT_EQ(platform_.openedUrls[0], "market://details?id=com.kavo.numbrawl");
}

TEST_F(DeviceTest, StoreAddressCannotBeBentByThePackageName) {
    // "&", "=" and the space are percent-encoded, so the name stays one value and cannot add a
    // second parameter to the address.
    EXPECT_EQ(OpenAppStore::StoreUrl("a.b&referrer=x y"),
              "market://details?id=a.b%26referrer%3Dx%20y");
    EXPECT_EQ(OpenAppStore::StoreUrl(""), "market://details?id=");
}

TEST_F(DeviceTest, UniqueIdentifierIsTheDevicesAndIgnoresTheEditorId) {
    const std::string id = DataHelper::GetUniqueIdentifier("editor-id", device_);
    EXPECT_TRUE(engine::Device::IsUuid(id)) << id;
    EXPECT_EQ(DataHelper::GetUniqueIdentifier("", device_), id);
}

TEST(Utilities, TimeStampIsSecondsSinceTheUnixEpoch) {
    // 1,700,000,000,250 ms is 1,700,000,000.25 s: the fraction is kept, not cut to whole seconds.
    engine::FakeClock clock(engine::UtcTime(std::chrono::milliseconds(1'700'000'000'250)));
    EXPECT_DOUBLE_EQ(Utilities::GetUTCTimeStamp(clock), 1'700'000'000.25);
}

}  // namespace
}  // namespace kavo
