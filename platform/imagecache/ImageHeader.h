#pragma once

#include <optional>
#include <string_view>

namespace kavo {

// The width and height a PNG or JPEG file declares, read from its header without decoding
// it, so that a small file declaring a huge picture is refused before any pixels are made.
class ImageHeader {
  public:
    struct Size {
        int width = 0;
        int height = 0;
    };

    // The declared size; empty when the bytes are not a PNG or JPEG file, or its header is cut
    // off or damaged.
    static std::optional<Size> Dimensions(std::string_view bytes);

  private:
    static std::optional<Size> Png(std::string_view bytes);
    static std::optional<Size> Jpeg(std::string_view bytes);
};

}  // namespace kavo
