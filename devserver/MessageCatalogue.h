#pragma once

#include <map>
#include <string>

namespace devserver {

// The multilingual messages the devserver sends (business refusals of /credit,
// /credit/convert and /payout, and the system status), read from a JSON file of
// {"name": {"en": "...", ..., "zhtw": "..."}}. Immutable after loading.
class MessageCatalogue {
  public:
    // Throws std::invalid_argument naming the message and language that cannot be used.
    static MessageCatalogue FromFile(const std::string& path);

    // The template text of a message (see MultilingualText); throws std::out_of_range for a
    // name the file does not have.
    const std::string& Text(const std::string& name) const;
    // The English text of a message.
    const std::string& English(const std::string& name) const;

  private:
    std::map<std::string, std::string> texts_;
    std::map<std::string, std::string> english_;
};

}  // namespace devserver
