#pragma once

#include <cstdint>
#include <string>

namespace devserver {

// One back-end user as stored (money in whole units: cash in micro-dollars).
struct UserRow {
    int64_t userId = 0;
    std::string uid;    // the auth service's id
    std::string email;  // from the auth store
    std::string iotaAddress;
    int64_t cashMicros = 0;
    int64_t iotaBalance = 0;
    std::string cashEmail;
    std::string refCode;
    int refUsed = 0;
    int refStatus = 0;
    int64_t referrerUserId = 0;
    int defaultCurrency = 1;  // 1 cash, 2 IOTA
    int64_t currentCredit = 0;
    int policyVersionAccepted = 0;
    int status = 1;  // 1 active, 2 suspended, 3 closed
    std::string deviceId;
    int64_t productId = 0;
    bool hasCredit = false;  // has earned at least one credit
};

}  // namespace devserver
