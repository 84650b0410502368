// The program `pirulanda-server`: the club's services over HTTP on PostgreSQL. The
// command line, the migrations, the signals that end it; the rest is ClubService.
#include "game/Dabase/SyncDatabase.h"
#include "platform/Errors.h"
#include "platform/server/HttpServer.h"
#include "platform/sql/PgConnection.h"
#include "server/ClubService.h"
#include "server/Schema.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The texts shown here are fixed: a default changed in parse(), in ServiceOptions or in
// HttpServer::Options has to be changed here by hand as well.
const char* const USAGE = R"(pirulanda-server: the club's services over HTTP, on PostgreSQL

pirulanda-server [OPTIONS]             serves until SIGTERM or SIGINT
pirulanda-server --migrate [OPTIONS]   applies the schema's new versions and ends

  --database CONNINFO   the PostgreSQL connection (libpq's form); else the environment's
                        PIRULANDA_DATABASE. A password belongs in ~/.pgpass or PGPASSWORD,
                        never on the command line.
  --listen HOST         the address to listen on (default 127.0.0.1)
  --port N              the port (default 8470; 0 chooses a free one)
  --port-file FILE      writes the port listened on, once listening
  --prefix PATH         the folder of the service paths (default /model/)
  --data DIR            the schema and content files (default: app/data beside the program)
  --storage DIR         where the photos are kept (default: the current folder)
  --outbox DIR          where recovery mails are written (default: outbox)
  --threads N           worker threads, each with its own connection (default 8)
  --max-form BYTES      the largest form body (default 65536)
  --max-photo BYTES     the largest photo (default 4194304)
  --photo-size WxH      the largest photo's width and height (default 2176x1360)
  --rate N              requests a second per session token, per process (default 20)
  --session-days N      how long a session lives (default 90)
  --allow-origin ORIGIN a web origin (such as https://club.example.org) whose page may
                        call the services from another origin; "*" for any. Given
                        again, one more. None by default
  --fast-hashes         the lowest password-hash costs (tests and benchmarks only)
  --help
)";

// What the command line settles, filled by parse() over the defaults of the nested option structs.
// The connection string is kept apart from `service` because the migration uses it without a
// service; parse() copies it into `service.database` at the end.
struct Arguments {
    bool migrate = false;
    std::string database;
    platform::HttpServer::Options http;
    std::string portFile;
    std::filesystem::path data;
    std::filesystem::path storage = ".";
    server::ServiceOptions service;
};

// Ends the process with status 2, which tells a wrong command line from a failure while running
// (status 1 from main). Being noreturn, it lets the callers go on as if the value were good.
[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(stderr, "pirulanda-server: %s\n(see pirulanda-server --help)\n", problem.c_str());
    std::exit(2);
}

// Reads a whole decimal number within low..high, both included, or ends the program through
// usage().
long number(const std::string& text, const std::string& option, long low, long high) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // strtol leaves `end` at the first character it could not read, so "80x" stops at 'x' and
    // "abc" at 'a', and both are refused. An empty text leaves `end` on the terminator, hence its
    // own test. A number too large for long comes back as LONG_MAX, above each upper limit used
    // here.
    if (text.empty() || *end != '\0' || value < low || value > high)
        usage(option + " quer um número de " + std::to_string(low) + " a " + std::to_string(high));
    return value;
}

// Asks the kernel for the running program's path, so that the default data folder does not depend
// on where the program was started. If the link can't be read, the current folder stands in.
std::filesystem::path programFolder() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
}

// Defaults come first, then the environment, then the options from left to right, so a later one
// replaces an earlier one; only --allow-origin accumulates. What depends on several options is
// worked out after the loop.
Arguments parse(int argc, char** argv) {
    Arguments a;
    a.http.port = 8470;
    a.data = programFolder() / "app" / "data";
    a.service.outbox = "outbox";
    if (const char* env = std::getenv("PIRULANDA_DATABASE")) a.database = env;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // Takes the argument after the option and moves `i` past it, so the loop does not read it
        // as an option. It must be called once per option: a second call would take the next
        // argument too.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(option + " quer um valor");
            return argv[++i];
        };
        if (option == "--help") {
            std::fputs(USAGE, stdout);
            std::exit(0);
        } else if (option == "--migrate") {
            a.migrate = true;
        } else if (option == "--database") {
            a.database = value();
        } else if (option == "--listen") {
            a.http.host = value();
        } else if (option == "--port") {
            a.http.port = int(number(value(), option, 0, 65535));
        } else if (option == "--port-file") {
            a.portFile = value();
        } else if (option == "--prefix") {
            a.service.prefix = value();
        } else if (option == "--data") {
            a.data = value();
        } else if (option == "--storage") {
            a.storage = value();
        } else if (option == "--outbox") {
            a.service.outbox = value();
        } else if (option == "--threads") {
            a.http.threads = int(number(value(), option, 1, 256));
        } else if (option == "--max-form") {
            a.service.maxForm = size_t(number(value(), option, 1024, 1L << 30));
        } else if (option == "--max-photo") {
            a.service.maxPhoto = size_t(number(value(), option, 1024, 1L << 30));
        } else if (option == "--photo-size") {
            std::string size = value();
            // "2176x1360" splits at index 4 into 2176 and 1360. A missing side ("2176x") or a
            // second 'x' ("1x2x3") is refused by number().
            auto x = size.find('x');
            if (x == std::string::npos) usage("--photo-size quer LARGURAxALTURA");
            a.service.maxPhotoWidth = uint32_t(number(size.substr(0, x), option, 1, 65535));
            a.service.maxPhotoHeight = uint32_t(number(size.substr(x + 1), option, 1, 65535));
        } else if (option == "--rate") {
            a.service.ratePerSecond = double(number(value(), option, 1, 1000000));
            // The burst follows the rate at the defaults' proportion: --rate 50 gives a burst of
            // 100.
            a.service.rateBurst = 2 * a.service.ratePerSecond;
        } else if (option == "--session-days") {
            a.service.sessionDays = int(number(value(), option, 1, 3650));
        } else if (option == "--allow-origin") {
            a.service.allowedOrigins.push_back(value());
        } else if (option == "--fast-hashes") {
            a.service.passwordCosts = platform::Secrets::Costs::lowest();
        } else {
            usage("opção desconhecida: " + option);
        }
    }
    // Checked only after the loop, since either the environment or an option may have given it.
    // Both modes need it, --migrate included.
    if (a.database.empty()) usage("falta --database (ou PIRULANDA_DATABASE)");
    // The library reads up to twice the largest body, so that the service itself refuses
    // a body over its own limit with its reply; beyond that the library refuses alone.
    a.http.maxBody = 2 * std::max(a.service.maxForm, a.service.maxPhoto);
    a.service.database = a.database;
    return a;
}

} // namespace

// Either migrates and ends, or serves until a signal. Serving does not call Schema::migrate, so
// new versions need a run with --migrate first.
int main(int argc, char** argv) {
    Arguments arguments = parse(argc, argv);
    try {
        if (arguments.migrate) {
            platform::PgConnection db(arguments.database);
            std::vector<std::string> applied = server::Schema::migrate(db, arguments.data);
            for (const std::string& name : applied)
                std::printf("pirulanda-server: aplicada a versão %s\n", name.c_str());
            if (applied.empty()) std::printf("pirulanda-server: o esquema já está em dia\n");
            return 0;
        }

        // The signals are waited for by one thread: blocked here, before any other starts.
        sigset_t ending;
        sigemptyset(&ending);
        sigaddset(&ending, SIGTERM);
        sigaddset(&ending, SIGINT);
        // Threads inherit the mask of the thread that starts them. One left unblocked could take
        // the signal by its default action, ending the process at once instead of through sigwait.
        pthread_sigmask(SIG_BLOCK, &ending, nullptr);
        // Writing to a connection the client has closed then fails with an error instead of
        // killing the process.
        std::signal(SIGPIPE, SIG_IGN);

        // The photos live under the storage folder, as on the device.
        game::SyncDatabase::setFolders(arguments.data, arguments.storage);
        // Must come before the service is built, which takes its options by value.
        arguments.service.spellings = server::Schema::spellingsOf(arguments.data);
        // Declared before `http`, whose callbacks hold a reference to it, and so destroyed after
        // it.
        server::ClubService service(arguments.service);
        platform::HttpServer http(
            arguments.http,
            [&service](const platform::ServerRequest& request) { return service.answer(request); },
            [&service](int status, const platform::ServerRequest& request) {
                return service.refusal(status, request);
            });
        // The port comes from bind() and not from the arguments, because with --port 0 it is known
        // only now.
        int port = http.bind();
        if (!arguments.portFile.empty()) {
            std::string temporary = arguments.portFile + ".part";
            // The temporary stream closes at the end of this statement, so the file is complete
            // before the rename. Whoever waits for the port file never finds it half written.
            std::ofstream(temporary) << port << "\n";
            std::rename(temporary.c_str(), arguments.portFile.c_str());
        }
        std::printf("pirulanda-server: escutando em http://%s:%d%s\n", arguments.http.host.c_str(),
                    port, arguments.service.prefix.c_str());
        // Into a pipe or a file stdout is buffered in blocks, and the line would otherwise stay
        // unseen while the server runs.
        std::fflush(stdout);
        std::thread watcher([&http, ending] {
            int signal = 0;
            sigwait(&ending, &signal);
            http.stop();
        });
        // Nothing joins this thread, and destroying a joinable std::thread would terminate the
        // program.
        watcher.detach();
        http.run();
        std::printf("pirulanda-server: fim\n");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pirulanda-server: %s\n", e.what());
        return 1;
    }
}
