#pragma once

#include <string>
#include <string_view>

#include "platform/rest/EmptyForm.h"
#include "platform/rest/WebRequest.h"

namespace kavo {

// A GET call. Its query string is built by AddField, signed as part of the full URL, and
// appended to the URL when the request is sent.
class GetWebRequest final : public WebRequest {
  public:
    GetWebRequest(REST restType, std::string url, bool needToken = true)
        : WebRequest(restType, std::move(url), needToken) {}

    // Appends "?" (first parameter) or "&", the key, "=" and the value, with no escaping.
    void AddField(std::string_view key, std::string_view value);
    const std::string& params() const { return _params; }

    std::string FullURL() const override { return _paramsAppended ? _url : _url + _params; }
    // A one-line diagnostic of the call: URL, versions, status, platform and query string.
    std::string issue500() const;

  protected:
    engine::HttpMethod Method() const override { return engine::HttpMethod::Get; }
    const LogTexts& Texts() const override;
    const EmptyForm* Form() const override { return &_form; }
    void BeforeSend() override;

  private:
    EmptyForm _form;
    std::string _params;
    bool _paramsAppended = false;
};

}  // namespace kavo
