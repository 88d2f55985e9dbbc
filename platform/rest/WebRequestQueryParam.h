#pragma once

#include <string>
#include <utility>

namespace kavo {

// One query parameter of a GET: its key and value, sent as they are (never escaped).
class WebRequestQueryParam {
  public:
    WebRequestQueryParam(std::string name, std::string val)
        : _keyName(std::move(name)), _keyValue(std::move(val)) {}

    const std::string& Key() const { return _keyName; }
    const std::string& Value() const { return _keyValue; }

  private:
    std::string _keyName;
    std::string _keyValue;
};

}  // namespace kavo
