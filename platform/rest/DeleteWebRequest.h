#pragma once

#include <string>

#include "platform/rest/WebRequest.h"

namespace kavo {

// A DELETE call; it carries no body.
class DeleteWebRequest final : public WebRequest {
  public:
    DeleteWebRequest(REST restType, std::string url, bool needToken = true)
        : WebRequest(restType, std::move(url), needToken) {}

  protected:
    engine::HttpMethod Method() const override { return engine::HttpMethod::Delete; }
    const LogTexts& Texts() const override;
};

}  // namespace kavo
