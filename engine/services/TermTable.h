#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/services/Result.h"

namespace engine {

// The texts of one language, by term: a flat JSON object of term to text, as kept in
// assets/i18n/<code>.json.
class TermTable {
  public:
    TermTable() = default;
    explicit TermTable(std::map<std::string, std::string, std::less<>> texts)
        : texts_(std::move(texts)) {}

    // Fails, with the reason, for text that is not a JSON object of texts.
    static Result<TermTable> Parse(std::string_view json);
    static Result<TermTable> Load(const std::filesystem::path& file);

    // The text of `term`, or null when the table has none.
    const std::string* Find(std::string_view term) const;
    size_t Size() const { return texts_.size(); }
    const std::map<std::string, std::string, std::less<>>& Texts() const { return texts_; }

  private:
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace engine
