#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

// Everything an installation of the devserver can set. Values come, lowest first, from the
// settings file (assets/devserver/devserver.json holds the development values), then from
// KAVO_DEVSERVER_* environment variables, then from command-line flags.
struct DevServerSettings {
    std::string bindAddress = "127.0.0.1";
    int port = 8787;  // 0 picks a free port
    // Where the database (and a generated certificate) live; empty: the user's data folder.
    std::string dataDir;
    // Scheme and authority the client uses (its API base without "/v1"); the digest covers
    // them. Empty: derived from the scheme, bind address and port.
    std::string publicBaseUrl;
    std::string digestSecret;
    int64_t tokenLifetimeSeconds = 3600;
    std::string seedFile;
    std::string messagesFile;
    std::string iconsDir;

    bool https = false;
    std::string certFile;  // both empty: a self-signed certificate is made in the data folder
    std::string keyFile;

    std::string apiKey;  // empty: any non-empty key is accepted
    std::string authProject = "kavo-dev";
    int passwordMinLength = 5;
    int passwordHashIterations = 120000;
    int signInMaxFailures = 5;
    int signInFailureWindowSeconds = 300;
    int64_t oobCodeLifetimeSeconds = 3600;

    int timestampWindowSeconds = 300;
    int64_t potPeriodSeconds = 600;
    bool deviceBinding = false;
    int64_t maxBodyBytes = 65536;
    int captchaLifetimeSeconds = 120;
    int ledgerDelayMillis = 2000;
    double rateBaseKavoUsd = 0.0001;
    double rateBaseIotaUsd = 0.0000002;
    bool fullSync = false;  // synchronous=FULL: every commit on disk before the reply
    bool devControls = true;
    int threads = 16;  // handlers run on these; connections never hold one
    // The HTTP layer's limits, so that no client can take the server from the others.
    int ioThreads = 2;                   // threads that read and write every connection
    int maxHeaderBytes = 16384;          // request line and header lines together (431)
    int maxHeaderCount = 100;            // header lines of one request (431)
    int maxLineBytes = 8192;             // the request line (414) or one header line (431)
    int idleTimeoutSeconds = 5;          // a connection silent this long is closed
    int requestTimeoutSeconds = 5;       // first to last byte of a request, at most
    int maxConnections = 1000;           // open at once; more are closed on arrival
    int maxConnectionsPerAddress = 500;  // open at once from one client address
    // "stderr", "off", or a file path (appended to).
    std::string accessLog = "stderr";
    // When set, the bound port is written here once the server listens.
    std::string portFile;

    // Reads a settings file; relative paths in it are taken from the file's folder.
    static DevServerSettings FromFile(const std::string& path);

    using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;
    // The full chain: file (named by --settings, KAVO_DEVSERVER_SETTINGS or `defaultFile`),
    // environment, flags. Throws std::invalid_argument with a message for a bad value.
    // Sets `showHelp` for --help.
    static DevServerSettings Resolve(const std::vector<std::string>& args, const EnvLookup& env,
                                     const std::string& defaultFile, bool& showHelp);
    static std::string Usage();

    // The data folder to use: dataDir, or $XDG_DATA_HOME/kavo-devserver, or
    // ~/.local/share/kavo-devserver.
    std::string EffectiveDataDir(const EnvLookup& env) const;
    // Refuses settings the server cannot run with.
    void Validate() const;
};

}  // namespace devserver
