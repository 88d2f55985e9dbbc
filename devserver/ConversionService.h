#pragma once

#include <cstdint>

#include "devserver/RateTable.h"

namespace devserver {

class Router;
class SqliteDatabase;
class TransactionStore;
class UserStore;
class MessageCatalogue;
struct RequestContext;
struct UserRow;

// Tokens into cash or IOTA: the token value quote and the conversion the user asks for.
// The pot's automatic conversion goes through Convert as well.
class ConversionService {
  public:
    ConversionService(SqliteDatabase& db, UserStore& users, TransactionStore& transactions,
                      const RateTable& rates, const MessageCatalogue& messages)
        : db_(db), users_(users), transactions_(transactions), rates_(rates), messages_(messages) {}

    void Register(Router& router);

    enum class Outcome { Converted, TooSmall };
    // Converts `credits` of the user's tokens at `rates` into the currency (1 cash, 2 IOTA),
    // writes the conversion record dated `createdMillis`, and saves the user. A result worth
    // less than one unit (one micro-dollar or one IOTA) changes nothing. Needs the lock,
    // inside a transaction.
    Outcome Convert(UserRow& user, int64_t credits, int currencyType, const RateTable::Rates& rates,
                    int conversionType, int64_t createdMillis);

  private:
    void Quote(RequestContext& ctx);
    void ConvertRequested(RequestContext& ctx);

    SqliteDatabase& db_;
    UserStore& users_;
    TransactionStore& transactions_;
    const RateTable& rates_;
    const MessageCatalogue& messages_;
};

}  // namespace devserver
