#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The headers of a response, in the order received. Names compare without regard to case.
class HttpHeaders {
  public:
    using Entry = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    explicit HttpHeaders(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    void Add(std::string name, std::string value);
    // The value of the first header with this name, or null.
    const std::string* Find(std::string_view name) const;
    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

  private:
    std::vector<Entry> entries_;
};

}  // namespace engine
