// kavo-devserver: the local reference back end and auth service. Runs until SIGINT or
// SIGTERM; every acknowledged change is in its database by then.
#include <pthread.h>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "devserver/DevServer.h"

int main(int argc, char** argv) {
    // Signals are taken by sigwait below, on this thread, never by a handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> args(argv + 1, argv + argc);
    auto env = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    try {
        bool help = false;
        auto settings =
            devserver::DevServerSettings::Resolve(args, env, KAVO_DEVSERVER_DEFAULT_SETTINGS, help);
        if (help) {
            std::cout << devserver::DevServerSettings::Usage();
            return 0;
        }
        devserver::DevServer server(settings);
        server.Start();
        std::cerr << "kavo-devserver (development only): API base " << server.ApiBase()
                  << ", auth at " << server.Origin() << ", data in " << server.DataDir() << "\n";
        int received = 0;
        sigwait(&signals, &received);
        std::cerr << "kavo-devserver: stopping\n";
        server.Stop();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "kavo-devserver: " << e.what() << "\n";
        return 2;
    }
}
