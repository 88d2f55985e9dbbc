#pragma once

#include <string>
#include <string_view>

#include "platform/rest/WebRequest.h"

namespace kavo {

// A POST call with a JSON body; an empty body sends no body bytes and is left out of the
// digest.
class PostWebRequest final : public WebRequest {
  public:
    PostWebRequest(REST restType, std::string url, bool needToken = true)
        : WebRequest(restType, std::move(url), needToken) {}

    void AddJsonBody(std::string jsonDataToSend) { _bodyParamsJsonStr = std::move(jsonDataToSend); }
    const std::string& bodyParamsJsonStr() const { return _bodyParamsJsonStr; }

  protected:
    engine::HttpMethod Method() const override { return engine::HttpMethod::Post; }
    const LogTexts& Texts() const override;
    std::string_view Body() const override { return _bodyParamsJsonStr; }
    void BeforeBody() override;

  private:
    std::string _bodyParamsJsonStr;
};

}  // namespace kavo
