/*
 * Computes request digests and whole signed header sets on the command line, so that they can be
 * compared with what the game sends. Both commands read their flags through Options, which takes
 * each known flag out of the arguments, remembers the first problem and reports it once; Finish
 * must be called after the last flag and before any value is used. Digest works from its flags
 * alone, while Headers also needs the loaded settings, a device id and a product name, and hands
 * the signing to NetworkHelper.
 */
#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Device.h"
#include "platform/rest/NetworkHelper.h"
#include "platform/rest/RestSettings.h"
#include "tools/kavo/KavoTool.h"
#include "tools/kavo/ToolSettings.h"

#ifndef NUMBRAWL_APP_VERSION
#define NUMBRAWL_APP_VERSION "0.0.0"
#endif

namespace kavo {
namespace {

// Takes "--name VALUE" or "--name=VALUE" out of the arguments; the last one wins. Fails when
// the flag has no value.
engine::Result<std::optional<std::string>> TakeOption(std::vector<std::string>& args,
                                                      std::string_view name) {
    // The arguments that are not this option are gathered in `rest` and replace `args` only on
    // success; after a failure `args` is as it was.
    std::optional<std::string> value;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == name) {
            if (i + 1 >= args.size())
                return engine::Failure{std::string(name) + " needs a value"};
            // The next argument is taken whatever it looks like, so "--body --x" gives the body
            // "--x".
            value = args[++i];
        } else if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
            value = arg.substr(name.size() + 1);
        } else {
            rest.push_back(arg);
        }
    }
    args = std::move(rest);
    return value;
}

// Options of one command, read in one go; the first problem wins.
class Options {
  public:
    Options(std::vector<std::string>& args, const KavoTool::Context& context,
            std::string_view command)
        : args_(args), context_(context), command_(command) {}

    // Gives nothing both for an absent flag and for one without a value; the second also clears
    // ok_, so a caller can tell them apart only through Ok or Finish.
    std::optional<std::string> Take(std::string_view name) {
        auto value = TakeOption(args_, name);
        if (!value) {
            Fail(value.Error());
            return std::nullopt;
        }
        return value.Value();
    }
    // Returns an empty string on failure so that the caller can go on reading flags; the value
    // counts only once Finish has returned true. A flag given with an empty value passes.
    std::string Require(std::string_view name) {
        std::optional<std::string> value = Take(name);
        if (!value && ok_)
            Fail(std::string(name) + " is required");
        return value.value_or(std::string());
    }
    // Nothing else may be left.
    bool Finish() {
        // The "--" is dropped first, or it would itself count as an unexpected argument.
        ToolSettings::DropOptionsEnd(args_);
        if (ok_ && !args_.empty())
            Fail("unexpected argument \"" + args_[0] + "\"");
        return ok_;
    }
    // Only the first problem is printed. Later ones are often its consequences, such as the
    // leftover flag that had no value.
    void Fail(const std::string& why) {
        if (!ok_)
            return;
        ok_ = false;
        context_.err << "kavo " << command_ << ": " << why << '\n';
    }
    bool Ok() const { return ok_; }

  private:
    std::vector<std::string>& args_;
    const KavoTool::Context& context_;
    std::string_view command_;
    bool ok_ = true;
};

// A decimal count of seconds since 1970, as the timestamp header carries it.
std::optional<int64_t> ParseTimestamp(std::string_view text) {
    int64_t value = 0;
    // The end check refuses trailing characters: "12a" parses as 12 but stops before the "a".
    // from_chars also refuses leading spaces and a plus sign, takes a minus sign, and reports a
    // number too large for 64 bits as an error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int Digest(std::vector<std::string>& args, const KavoTool::Context& context) {
    Options options(args, context, "digest");
    std::string timestamp = options.Require("--timestamp");
    std::string url = options.Require("--url");
    std::string body = options.Take("--body").value_or(std::string());
    std::string secret = options.Require("--secret");
    if (!options.Finish())
        return 2;
    // The parse is only a check. The digest below is made over the text as typed, so leading zeros
    // in it count.
    if (!ParseTimestamp(timestamp)) {
        context.err << "kavo digest: --timestamp must be whole seconds since 1970, in decimal\n";
        return 2;
    }
    context.out << NetworkHelper::Digest(timestamp, body, secret, url) << '\n';
    return 0;
}

// The device identifier the game keeps in its data folder; never makes one.
std::optional<std::string> StoredDeviceId(const std::string& dataDir) {
    if (dataDir.empty())
        return std::nullopt;
    auto folder = engine::DataFolder::Open(dataDir);
    if (!folder)
        return std::nullopt;
    auto text = folder.Value().ReadFile(engine::Device::kIdentifierFile);
    if (!text)
        return std::nullopt;
    std::string id = text.Value();
    // A text file often ends in a line break, which would make the UUID check fail. Line breaks at
    // the end are removed, other white space is not.
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r'))
        id.pop_back();
    if (!engine::Device::IsUuid(id))
        return std::nullopt;
    return id;
}

int Headers(std::vector<std::string>& args, const KavoTool::Context& context) {
    // Runs before Options so that the settings flags are already gone when Finish looks for
    // leftovers. A settings failure is therefore reported ahead of a missing --method or --url.
    auto platform = ToolSettings::Load(args, context);
    if (!platform) {
        context.err << "kavo headers: " << platform.Error() << '\n';
        return 1;
    }
    auto rest = RestSettings::From(platform.Value());
    if (!rest) {
        context.err << "kavo headers: " << rest.Error() << '\n';
        return 1;
    }

    Options options(args, context, "headers");
    std::string method = options.Require("--method");
    std::string url = options.Require("--url");
    // Kept optional, so that "--body=" with a GET is still refused although the body is empty.
    std::optional<std::string> body = options.Take("--body");
    std::string token = options.Take("--token").value_or(std::string());
    std::optional<std::string> timestamp = options.Take("--timestamp");
    std::optional<std::string> deviceId = options.Take("--device-id");
    std::optional<std::string> product = options.Take("--product");
    std::string appVersion = options.Take("--app-version").value_or(NUMBRAWL_APP_VERSION);
    if (!options.Finish())
        return 2;

    if (method != "GET" && method != "POST" && method != "DELETE") {
        context.err << "kavo headers: --method must be GET, POST or DELETE\n";
        return 2;
    }
    if (body && method != "POST") {
        context.err << "kavo headers: a " << method << " carries no body\n";
        return 2;
    }
    std::optional<int64_t> fixedTime;
    if (timestamp) {
        fixedTime = ParseTimestamp(*timestamp);
        if (!fixedTime) {
            context.err
                << "kavo headers: --timestamp must be whole seconds since 1970, in decimal\n";
            return 2;
        }
    }
    // The flag wins over the stored identifier, and is used as given, without the UUID check that
    // StoredDeviceId makes.
    if (!deviceId)
        deviceId = StoredDeviceId(platform.Value().data_dir);
    if (!deviceId) {
        context.err << "kavo headers: no device id: give --device-id, or --data-dir naming the "
                       "game's data folder (its device_id file)\n";
        return 1;
    }
    if (!product) {
        // The context's lookup replaces the process environment when there is one. An empty
        // variable counts as unset, whereas an empty --product is taken as the name.
        const char* env = context.environment ? context.environment("KAVO_PRODUCT_NAME")
                                              : std::getenv("KAVO_PRODUCT_NAME");
        if (env != nullptr && *env != '\0')
            product = env;
    }
    if (!product) {
        context.err << "kavo headers: no product name: give --product or set KAVO_PRODUCT_NAME\n";
        return 1;
    }

    const engine::StorageKeys keys = ToolSettings::Keys(platform.Value());
    // Declared before the helper, which is given it, so that it is destroyed after the helper.
    engine::SystemClock clock;
    std::string productName = *product;
    NetworkHelper helper(
        keys, rest.Value().digest_secret, appVersion, [productName] { return productName; }, clock);
    // Checked before anything is printed, so a refused secret leaves the output empty.
    if (engine::Status s = helper.CheckDigestSecret(); !s) {
        context.err << "kavo headers: " << s.Error() << '\n';
        return 1;
    }
    EmptyForm form;
    // The form pointer tells the helper which kind of request it is signing: set for GET, null for
    // POST and DELETE.
    const EmptyForm* formIfGet = method == "GET" ? &form : nullptr;
    const std::string sentBody = body.value_or(std::string());
    // A fixed --timestamp makes a run repeatable; without it the helper is called without a time.
    NetworkHeaders headers =
        fixedTime
            ? helper.GetNetworkHeaderAt(*fixedTime, formIfGet, token, *deviceId, url, sentBody)
            : helper.GetNetworkHeader(formIfGet, token, *deviceId, url, sentBody);
    for (const NetworkHeader& header : headers) {
        // A header without a value is left out altogether, not printed with an empty one.
        if (header.value)
            context.out << header.name << ": " << *header.value << '\n';
    }
    return 0;
}

}  // namespace

void AddRestCommands(KavoTool& tool) {
    tool.Add({{"digest"},
              "--timestamp T --url U [--body B] --secret S",
              "prints the request digest (64 hex digits) of a timestamp, body and full URL",
              Digest});
    tool.Add({{"headers"},
              "--method GET|POST|DELETE --url U [--body B] [--token T] [--timestamp T] "
              "[--device-id D] [--product P] [--app-version V]",
              "prints the signed header set of a request, one \"Name: value\" a line, with the "
              "configured digest secret",
              Headers});
}

}  // namespace kavo
