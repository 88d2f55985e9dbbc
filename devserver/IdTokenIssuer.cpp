/*
 * Builds and checks three-part signed tokens: header, payload and signature, each in Base64url and
 * joined by dots. Issue signs the first two parts as text; Verify computes the same HMAC over the
 * text it received before it reads any JSON. Both work from the key and project set at
 * construction and change no member. Verify returns the token's generation in the claims and
 * compares it with nothing, so that comparison is left to the caller.
 */
#include "devserver/IdTokenIssuer.h"

#include <nlohmann/json.hpp>

#include "devserver/Crypto.h"
#include "devserver/JsonWriter.h"

namespace devserver {

namespace {

// Verify compares the decoded header with this text byte for byte, so a change in spacing or key
// order here makes every token issued before it Malformed.
constexpr std::string_view kHeader = R"({"alg":"HS256","typ":"JWT"})";

}  // namespace

IdTokenIssuer::IdTokenIssuer(std::string key, std::string project)
    : key_(std::move(key)), project_(std::move(project)) {}

std::string IdTokenIssuer::Issue(const IdTokenClaims& claims) const {
    JsonWriter payload;
    payload.BeginObject();
    payload.Field("iss", "kavo-devserver/" + project_);
    payload.Field("aud", project_);
    payload.Field("auth_time", claims.issuedAt);
    // The uid goes out under two names; Verify reads it back from "sub".
    payload.Field("user_id", claims.uid);
    payload.Field("sub", claims.uid);
    payload.Field("iat", claims.issuedAt);
    payload.Field("exp", claims.expiresAt);
    payload.Field("email", claims.email);
    payload.Field("email_verified", claims.emailVerified);
    payload.Field("gen", claims.generation);
    payload.EndObject();
    std::string signingInput = Crypto::Base64Url(kHeader) + "." + Crypto::Base64Url(payload.Text());
    return signingInput + "." + Crypto::Base64Url(Crypto::HmacSha256(key_, signingInput));
}

IdTokenIssuer::Verdict IdTokenIssuer::Verify(std::string_view token, int64_t nowSeconds,
                                             IdTokenClaims& claims) const {
    // Bounds the work of hashing and decoding; a token of exactly 4096 bytes still passes.
    if (token.size() > 4096) {
        return Verdict::Malformed;
    }
    auto firstDot = token.find('.');
    auto lastDot = token.rfind('.');
    // At least two different dots are needed: "a.b" has the same first and last dot and is
    // Malformed.
    if (firstDot == std::string_view::npos || firstDot == lastDot) {
        return Verdict::Malformed;
    }
    std::string_view signingInput = token.substr(0, lastDot);
    std::string signature;
    // The signature is checked first, so the JSON parser sees only payloads signed with key_.
    if (!Crypto::FromBase64Url(token.substr(lastDot + 1), signature) ||
        !Crypto::ConstantTimeEquals(signature, Crypto::HmacSha256(key_, signingInput))) {
        return Verdict::Malformed;
    }
    std::string header, payloadText;
    if (!Crypto::FromBase64Url(token.substr(0, firstDot), header) || header != kHeader ||
        !Crypto::FromBase64Url(token.substr(firstDot + 1, lastDot - firstDot - 1), payloadText)) {
        return Verdict::Malformed;
    }
    // With exceptions off, a parse error gives a discarded value, which is not an object and so
    // ends as Malformed.
    auto payload = nlohmann::json::parse(payloadText, nullptr, false);
    if (!payload.is_object()) {
        return Verdict::Malformed;
    }
    auto text = [&](const char* key, std::string& out) {
        auto it = payload.find(key);
        if (it == payload.end() || !it->is_string())
            return false;
        out = it->get<std::string>();
        return true;
    };
    auto number = [&](const char* key, int64_t& out) {
        auto it = payload.find(key);
        if (it == payload.end() || !it->is_number_integer())
            return false;
        out = it->get<int64_t>();
        return true;
    };
    auto verified = payload.find("email_verified");
    // Each field is written to `claims` as it passes, so after Malformed the caller may hold a
    // partly filled struct and must not use it.
    if (!text("sub", claims.uid) || !text("email", claims.email) ||
        !number("iat", claims.issuedAt) || !number("exp", claims.expiresAt) ||
        !number("gen", claims.generation) || verified == payload.end() || !verified->is_boolean() ||
        claims.uid.empty()) {
        return Verdict::Malformed;
    }
    claims.emailVerified = verified->get<bool>();
    // The expiry second itself is already too late: with exp 1000, a check at 999 is Valid and one
    // at 1000 is Expired.
    return nowSeconds >= claims.expiresAt ? Verdict::Expired : Verdict::Valid;
}

}  // namespace devserver
