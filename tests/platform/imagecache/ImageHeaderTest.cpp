#include <gtest/gtest.h>

#include <string>

#include "platform/imagecache/ImageHeader.h"
#include "tests/platform/imagecache/TinyImageCodec.h"

namespace kavo::testing {
namespace {

using Kind = TinyImageCodec::Kind;

// The size a file declares, read before anything is decoded: what lets the cache refuse a
// small file that would unpack into a huge picture.
TEST(ImageHeaderTest, ReadsTheDeclaredSizeOfPngAndJpegAndNothingElse) {
    struct Case {
        const char* what;
        std::string bytes;
        int width;  // 0: no size
        int height;
    };
    const std::string jpeg = TinyImageCodec::Header(640, 480, Kind::Jpeg);
    // An APP0 segment and fill bytes before the frame, as cameras write them.
    const std::string withApp0 = std::string(
                                     "\xFF\xD8\xFF\xE0\x00\x04"
                                     "ab\xFF\xFF",
                                     10) +
                                 jpeg.substr(2);
    const Case cases[] = {
        {"png", TinyImageCodec::Header(48, 1 << 20), 48, 1 << 20},
        {"jpeg", jpeg, 640, 480},
        {"jpeg with a segment before its frame", withApp0, 640, 480},
        {"png cut off in its header", TinyImageCodec::Header(48, 48).substr(0, 20), 0, 0},
        {"jpeg cut off in its frame", jpeg.substr(0, 8), 0, 0},
        {"jpeg whose data starts before any frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), 0,
         0},
        {"jpeg with a zero-length segment", std::string("\xFF\xD8\xFF\xE1\x00\x00", 6), 0, 0},
        {"png of zero width", TinyImageCodec::Header(0, 4), 0, 0},
        {"a page", "<html></html>", 0, 0},
        {"a vector picture", "<svg xmlns='http://www.w3.org/2000/svg'/>", 0, 0},
        {"nothing", "", 0, 0},
    };
    for (const Case& c : cases) {
        const auto size = ImageHeader::Dimensions(c.bytes);
        if (c.width == 0) {
            EXPECT_FALSE(size.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(size.has_value()) << c.what;
        EXPECT_EQ(size->width, c.width) << c.what;
        EXPECT_EQ(size->height, c.height) << c.what;
    }
}

}  // namespace
}  // namespace kavo::testing
