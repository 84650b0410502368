// The club's server under a school's load, on loopback: 200 children, each through a first
// day (an account, the load, an avatar, the tutorial, two purchases, an outfit, makeup,
// nails, a photo) and five game results (a score, and a shoe for some), against one
// server, then against two server processes on one database. Gives requests per second,
// p50 and p99 latency per service, the servers' CPU and peak memory, and counts the saves
// the database lost or holds twice (both must be zero). Bounded in count and time; not
// part of the tests.
//
//   build/release/bench/server_bench [--children N] [--clients N] [--threads N]
//
// It starts its own PostgreSQL and server with scripts/club-server in a temporary folder.
#include "platform/dyn/Value.h"
#include "platform/net/FormEncoding.h"
#include "platform/render/BitmapData.h"
#include "platform/sql/PgConnection.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::Value;
using Clock = std::chrono::steady_clock;

namespace {

// The clock is read just before a child begins, so a day already under way runs to its end and a
// phase can finish somewhat past the limit.
constexpr double TIME_LIMIT_SECONDS = 240; // a phase that takes longer stops where it is

// A file that cannot be opened gives an empty string rather than an error, which startServer
// relies on while it waits for the port file. Trailing newlines and spaces go, so the text can be
// joined straight into an address.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

// One per phase, shared by its client threads: add takes the lock for the map, and the failure
// count is atomic so that it needs none. The phase reads the map without the lock, which holds
// because the threads are joined by then.
struct Latencies {
    std::mutex mutex;
    std::map<std::string, std::vector<double>> ms; // by service
    // A call adds at most one here, either for no answer of 200 or for a 200 whose status is not
    // "success". Its time is recorded in both cases.
    std::atomic<long> failures{0};
    void add(const std::string& service, double value) {
        std::lock_guard<std::mutex> lock(mutex);
        ms[service].push_back(value);
    }
};

// What one child sent and the server acknowledged: what the database must hold.
struct Child {
    std::string login;
    std::string token;
    // Stays 0 until registration succeeds, and the audit skips such a child.
    int64_t user = 0;
    // Refusals count too, since the audit compares this with the rows in request_replies, not with
    // the successes.
    int saves = 0;  // acknowledged, each with its own request id
    // -1 means no total was acknowledged yet, and the audit then compares neither stars nor
    // points.
    int stars = -1; // the last totals acknowledged
    int points = -1;
    std::vector<int> bought;
    std::vector<int> shoes; // achievement ids
    int photos = 0;
    bool done = false;
};

// One kept-open connection to one server, used by a single thread, which is why the request
// counter needs no lock. It serves many children in turn: the token and the user id come from the
// Child passed in.
class Session {
public:
    Session(const std::string& host, int port, Latencies& latencies)
        : http_(host, port), latencies_(latencies) {
        // With the connection reused, the latencies measure the service and not a new TCP
        // connection per call.
        http_.set_keep_alive(true);
        http_.set_tcp_nodelay(true); // as the club's own client (libcurl) does
        // 30 seconds and 0 microseconds; a server that stays silent longer becomes a failure
        // instead of holding the thread for good.
        http_.set_read_timeout(30, 0);
    }
    // One call as the club makes it; the reply, none when there was no answer of 200.
    Value call(Child& child, const std::string& path, const std::string& service, Value fields,
               bool save) {
        fields.set("service", service);
        // The counter runs on from child to child, and a child keeps one session all day, so user
        // and number together do not repeat: the session's third save, made for user 57, is
        // "b-57-3".
        if (save)
            fields.set("request_id",
                       "b-" + std::to_string(child.user) + "-" + std::to_string(++requests_));
        httplib::Headers headers;
        // Registration is the call made without a token, since its reply is what brings one.
        if (!child.token.empty()) headers.emplace("Authorization", "Bearer " + child.token);
        auto start = Clock::now();
        // The form is encoded inside the timed span, as an argument of Post.
        auto result =
            http_.Post(("/model/" + path).c_str(), headers, platform::FormEncoding::encode(fields),
                       "application/x-www-form-urlencoded");
        return finish(service, start, result);
    }
    // The body is the raw PNG, so the user and the request id travel in the query string. The id
    // draws on the same counter as the saves in call, which keeps the two from clashing.
    Value photo(Child& child, const std::string& bytes) {
        std::string path =
            "/model/album/uploadImage.php?game=makeup&user=" + std::to_string(child.user) +
            "&request_id=b-" + std::to_string(child.user) + "-" + std::to_string(++requests_);
        httplib::Headers headers{{"Authorization", "Bearer " + child.token}};
        auto start = Clock::now();
        auto result = http_.Post(path.c_str(), headers, bytes, "application/octet-stream");
        return finish("SaveAlbum", start, result);
    }

private:
    Value finish(const std::string& service, Clock::time_point start,
                 const httplib::Result& result) {
        // Taken before the JSON is parsed, so the bench's own parsing does not count as the
        // server's latency.
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        latencies_.add(service, ms);
        // An empty result means no HTTP response came at all, such as a refused connection or a
        // timeout. The none value returned is not an object, so the caller does not count the save
        // as acknowledged.
        if (!result || result->status != 200) {
            ++latencies_.failures;
            return Value();
        }
        Value reply = Value::parseJson(result->body);
        if (reply.get("status").asText() != "success") ++latencies_.failures;
        return reply;
    }
    httplib::Client http_;
    // Held by reference, so the Latencies must outlive the session; phase joins its threads before
    // its own goes.
    Latencies& latencies_;
    long requests_ = 0;
};

bool ok(const Value& reply) {
    return reply.get("status").asText() == "success";
}

// A day that gets past registration makes 25 calls, 19 of them saves with a request id, so 200
// children make 5000 calls. The local totals follow what the child believes it has, while the
// fields of Child move only on a success, because the audit holds the database to them.
void playDay(Session& s, Child& c, const std::string& png) {
    Value reg = s.call(
        c, "login/register.php", "register",
        Value::object({{"login", c.login}, {"password", "senha-" + c.login}, {"name", "Criança"}}),
        false);
    // The child keeps user 0 and done false: it is missing from the children counted as through
    // their day, and the audit passes over it.
    if (!ok(reg)) return;
    c.token = reg.get("data").get("token").asText();
    c.user = reg.get("data").get("user").asInt();
    auto user = [&](std::initializer_list<std::pair<std::string, Value>> members) {
        Value record = Value::object({{"user", c.user}});
        for (const auto& [k, v] : members)
            record.set(k, v);
        return record;
    };
    auto save = [&](const std::string& path, const std::string& service, const Value& fields) {
        Value reply = s.call(c, path, service, fields, true);
        if (reply.isObject()) ++c.saves; // acknowledged, whatever the rule answered
        return reply;
    };
    s.call(c, "login/loadCharacter.php", "loadCharacter", user({}), false);
    save("avatar/equipSet.php", "saveAvatar",
         user({{"eSkin", 9},
               {"cSkin", "0xFAD5CB"},
               {"eHair", 13},
               {"cHair", "0xffbb17"},
               {"eEyes", 10},
               {"cEyes", "0x6fcaec"},
               {"eNose", 11},
               {"eMouth", 12}}));
    for (int stage = 1; stage <= 3; ++stage)
        save("save/saveTutorial.php", "tutorialSave", user({{"stage", stage}}));
    s.call(c, "equipments/getList.php", "loadItens", user({}), false);
    // The totals are sent whole, not as increments, so this side must keep the same sum as the
    // server. With every save accepted: 10 stars, 4 after item 40, 9 after the score, 1 after item
    // 2, then 3 a game up to 16; points go 25, then 15 a game up to 100.
    int stars = 10, points = 0;
    for (int item : {40, 2}) { // 6 and 8 stars: the second waits for a game's stars
        if (item == 2) {
            stars += 5;
            points += 25;
            // This score must come before the second purchase: 4 stars are left by then and item 2
            // costs 8.
            if (ok(save("save/saveScore.php", "getScoreSave",
                        user({{"points", points}, {"stars", stars}})))) {
                c.stars = stars;
                c.points = points;
            }
        }
        if (ok(save("equipments/buyItem.php", "buyItem", user({{"item", item}})))) {
            c.bought.push_back(item);
            stars -= item == 40 ? 6 : 8;
            c.stars = stars; // the purchase took them
        }
    }
    // Items 2 and 40 in this outfit are the two bought just above.
    save("equipments/equipSet.php", "saveEquip",
         user({{"acc", 2},
               {"CAcc", "0xffd23f"},
               {"shi", 10},
               {"CShi", "0xffa6ff"},
               {"pan", 20},
               {"CPan", "0x4383e4"},
               {"sho", 40},
               {"CSho", "0x5bc0eb"}}));
    s.call(c, "manicure/getList.php", "getManicureData", Value::object(), false);
    Value colors = Value::list(), textures = Value::list();
    // Ten nails: the colours alternate, and nails 0, 3, 6 and 9 get a texture while the others
    // send an empty one.
    for (int i = 0; i < 10; ++i) {
        colors.push(i % 2 ? "0xff5fa2" : "0x9b5de5");
        textures.push(i % 3 ? "" : "Decoracao1");
    }
    save("save/saveNails.php", "getManicureSave",
         user({{"colors", colors}, {"textures", textures}}));
    save("save/saveMakeup.php", "getMakeupSave",
         user({{"base", "0xFAD5CB"},
               {"lipstick", "0xff5fa2"},
               {"shadow", "0x9b5de5"},
               {"mask", Value()},
               {"shadowGlitter", "0xffd23f"},
               {"strand", "0x231f1c"},
               {"liner", "0x231f1c"}}));
    // Five game results: the totals, and a shoe now and then (each its own achievement).
    for (int game = 0; game < 5; ++game) {
        stars += 3;
        points += 15;
        if (ok(save("save/saveScore.php", "getScoreSave",
                    user({{"points", points}, {"stars", stars}})))) {
            c.stars = stars;
            c.points = points;
        }
        // Games 0, 2 and 4 give achievements 7000, 7002 and 7004. The prize is the same each time,
        // so the audit tells the shoes apart by achievement id.
        if (game % 2 == 0) {
            int achievement = 7000 + game;
            if (ok(save("achievement/completeAchievement.php", "saveShoeAchievement",
                        user({{"prize", "C_sapato"}, {"achievement", achievement}}))))
                c.shoes.push_back(achievement);
        }
    }
    s.call(c, "album/getAlbum.php", "loadAlbum", user({}), false);
    // The photo does not pass through the save lambda, so its acknowledgement is counted here by
    // hand.
    Value photo = s.photo(c, png);
    if (photo.isObject()) ++c.saves;
    if (ok(photo)) ++c.photos;
    s.call(c, "login/loadCharacter.php", "loadCharacter", user({}), false);
    // Says that the day ran to its end, not that its saves succeeded; those show in the failure
    // count.
    c.done = true;
}

struct Process {
    pid_t pid;
    // User and system time since the process began, so a phase has to take the difference of two
    // readings. The process must still exist, for without its stat text there is nothing to cut
    // and substr throws.
    double cpuSeconds() const {
        std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
        // The second field is the program's name in parentheses and may itself hold spaces or
        // parentheses, so the split begins after the last ')'. Skipping ") " makes the first word
        // read field 3.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        // Fields 14 and 15 are the user and system time in clock ticks; at 100 ticks a second, 200
        // and 50 give 2.5 s.
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i == 14 || i == 15) ticks += std::stod(field);
        return ticks / double(sysconf(_SC_CLK_TCK));
    }
    // The kernel's high-water mark of resident memory, in kB, since the process began: for the
    // first server, the second phase's figure also covers the first phase. 0 when the line is not
    // found.
    long peakKb() const {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
        return 0;
    }
};

// Starts a server on an existing database and waits for its port file. The pid comes back even if
// no port appeared in time, and the caller must end and reap the process.
pid_t startServer(const std::string& binary, const std::string& database, const std::string& folder,
                  int threads) {
    std::string portFile = folder + "/port";
    std::filesystem::create_directories(folder);
    // A port left by an earlier run would end the wait below at once, with the wrong number.
    std::filesystem::remove(portFile);
    std::fflush(stdout); // else the child's copy of what is buffered is written twice
    pid_t pid = fork();
    if (pid == 0) {
        // A test or bench that dies takes its server with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::string t = std::to_string(threads), photos = folder + "/photos",
                    outbox = folder + "/outbox", log = folder + "/server.log";
        std::freopen(log.c_str(), "a", stderr);
        std::freopen("/dev/null", "w", stdout);
        // Port 0 lets the system pick a free one, which is then learned from the port file.
        execl(binary.c_str(), binary.c_str(), "--database", database.c_str(), "--port", "0",
              "--port-file", portFile.c_str(), "--storage", photos.c_str(), "--outbox",
              outbox.c_str(), "--threads", t.c_str(), "--rate", "1000", nullptr);
        // Reached only if execl failed. _Exit leaves without running the exit handlers and buffer
        // flushes copied from the parent.
        std::_Exit(127);
    }
    // At most 200 waits of 50 ms, about 10 seconds.
    for (int i = 0; i < 200 && readFile(portFile).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return pid;
}

// Takes a copy because it sorts. The index is p times the count, rounded down: of 200 values, p
// 0.5 reads index 100; of 50 values, p 0.99 reads index 49, the largest. The min keeps p = 1
// inside the list.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t index = std::min(values.size() - 1, size_t(p * double(values.size())));
    return values[index];
}

// Lost: an acknowledged save the database does not show; doubled: one it holds twice.
void audit(platform::PgConnection& db, const std::vector<Child>& children, long& lost,
           long& doubled) {
    // Runs a query that yields one number named n. Bindings are cleared first so that none stays
    // from an earlier use of the statement, and @other is bound only when nonzero, as some of the
    // queries do not have it.
    auto count = [&](const char* sql, int64_t user, int64_t other = 0) {
        platform::SqlStatement& s = db.statement(sql);
        s.clearBindings();
        s.bind("@user", user);
        if (other) s.bind("@other", other);
        return s.all().at(0).get("n").asInt();
    };
    for (const Child& c : children) {
        if (c.user == 0) continue;
        int64_t replies =
            count("SELECT count(*) AS n FROM request_replies WHERE user_id = @user", c.user);
        // With 19 saves acknowledged, 18 rows add one to lost and 20 rows add one to doubled.
        lost += std::max<int64_t>(0, c.saves - replies);
        doubled += std::max<int64_t>(0, replies - c.saves);
        for (int item : c.bought) {
            int64_t n = count("SELECT count(*) AS n FROM useritens WHERE user_id = @user AND "
                              "item_id = @other",
                              c.user, item);
            lost += n == 0;
            doubled += n > 1;
        }
        for (int shoe : c.shoes) {
            int64_t n = count("SELECT count(*) AS n FROM userachievements WHERE user_id = @user "
                              "AND achievement_id = @other",
                              c.user, shoe);
            lost += n == 0;
            doubled += n > 1;
        }
        int64_t photos =
            count("SELECT count(*) AS n FROM userphotos WHERE user_id = @user", c.user);
        lost += std::max<int64_t>(0, c.photos - photos);
        doubled += std::max<int64_t>(0, photos - c.photos);
        if (c.stars >= 0) {
            // The quotes are needed because user is a reserved word in PostgreSQL.
            int64_t stars =
                count("SELECT user_stars AS n FROM \"user\" WHERE user_id = @user", c.user);
            int64_t points =
                count("SELECT user_points AS n FROM \"user\" WHERE user_id = @user", c.user);
            // Stars and points are one save, so a mismatch in either or both adds one.
            lost += stars != c.stars || points != c.points;
        }
    }
}

// Runs the children against the given servers, prints the figures, then audits the database. The
// label must differ between phases: they share one database and one process id, so the logins
// would otherwise repeat.
void phase(const std::string& title, const std::vector<std::string>& addresses,
           const std::vector<Process>& servers, const std::string& database, int childCount,
           int clientThreads, const std::string& png, const std::string& label) {
    Latencies latencies;
    // Sized once and not resized while the threads run, so each can write to its own child through
    // a reference without a lock.
    std::vector<Child> children(childCount);
    for (int i = 0; i < childCount; ++i)
        children[i].login = label + "-" + std::to_string(getpid()) + "-" + std::to_string(i);
    // The first server has already used CPU time before the second phase, so the starting values
    // are subtracted later.
    std::vector<double> cpuBefore;
    for (const Process& p : servers)
        cpuBefore.push_back(p.cpuSeconds());
    // Hands each index to one thread, so no child is played twice and a quick thread simply takes
    // more children.
    std::atomic<int> next{0};
    auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < clientThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each client thread keeps one session to each server; children alternate.
            std::vector<std::unique_ptr<Session>> sessions;
            for (const std::string& address : addresses) {
                std::string rest = address.substr(address.find("//") + 2);
                sessions.push_back(std::make_unique<Session>(
                    rest.substr(0, rest.find(':')), std::stoi(rest.substr(rest.find(':') + 1)),
                    latencies));
            }
            (void)t;
            for (int i = next++; i < childCount; i = next++) {
                if (std::chrono::duration<double>(Clock::now() - start).count() >
                    TIME_LIMIT_SECONDS)
                    break;
                // With two servers, even children go to the first and odd ones to the second, and
                // a child stays with its server for the whole day.
                playDay(*sessions[size_t(i) % sessions.size()], children[size_t(i)], png);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    long requests = 0, done = 0;
    for (const auto& [service, values] : latencies.ms)
        requests += long(values.size());
    for (const Child& c : children)
        done += c.done;
    std::printf("\n== %s: %ld of %d children through their day in %.1f s\n", title.c_str(), done,
                childCount, seconds);
    std::printf("requests: %ld, %.0f a second; replies not a success: %ld\n", requests,
                double(requests) / seconds, latencies.failures.load());
    std::printf("%-22s %7s %9s %9s\n", "service", "count", "p50 ms", "p99 ms");
    for (const auto& [service, values] : latencies.ms)
        std::printf("%-22s %7zu %9.2f %9.2f\n", service.c_str(), values.size(),
                    percentile(values, 0.5), percentile(values, 0.99));
    for (size_t i = 0; i < servers.size(); ++i) {
        double cpu = servers[i].cpuSeconds() - cpuBefore[i];
        // The share is of one core, so a server with several threads can pass 100%: 30 s of CPU in
        // a 20 s phase prints 150%.
        std::printf("server %zu: CPU %.2f s (%.0f%% of one core), peak memory %.1f MiB\n", i + 1,
                    cpu, 100 * cpu / seconds, double(servers[i].peakKb()) / 1024);
    }
    // The audit asks the database directly, not through a server, and after the time and CPU
    // figures are taken, so it does not weigh on them.
    platform::PgConnection db(database);
    long lost = 0, doubled = 0;
    audit(db, children, lost, doubled);
    std::printf("saves lost: %ld, doubled: %ld\n", lost, doubled);
}

} // namespace

int main(int argc, char** argv) {
    int childCount = 200, clientThreads = 16, serverThreads = 8;
    // Options are read in pairs of name and number. Unknown names are ignored, and a value that is
    // not a number reads as 0, which the clamp raises to 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        int value = std::atoi(argv[i + 1]);
        if (option == "--children") childCount = std::clamp(value, 1, 2000);
        if (option == "--clients") clientThreads = std::clamp(value, 1, 256);
        if (option == "--threads") serverThreads = std::clamp(value, 1, 64);
    }
    // An array and not a literal, because mkdtemp writes the chosen name over the X's.
    char pattern[] = "/tmp/pirulanda-server-bench-XXXXXX";
    std::string folder = mkdtemp(pattern);
    // mkdtemp makes the folder for its owner alone (0700); this lets other accounts enter and read
    // it.
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    std::string script = std::string(PIRULANDA_SOURCE_DIR) + "/scripts/club-server";
    // The thread count and the rate are the same as startServer passes, so the two servers of the
    // second phase run alike.
    std::string command = "PIRULANDA_SERVER=" + std::string(PIRULANDA_SERVER_BINARY) + " " +
                          script + " start --fresh " + folder + "/one -- --threads " +
                          std::to_string(serverThreads) + " --rate 1000 >/dev/null";
    // The folder is left in place on this path, and its name is printed so that it can be looked
    // into.
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "server_bench: the server did not start (%s)\n", folder.c_str());
        return 1;
    }
    std::string address = readFile(folder + "/one/address");
    std::string database = readFile(folder + "/one/database");
    pid_t first = std::atoi(readFile(folder + "/one/server.pid").c_str());

    // Encoded once, before any clock starts; all the children upload these same bytes.
    auto picture = std::make_shared<platform::BitmapData>(1088, 680, false, 0xffff5fa2);
    std::vector<uint8_t> bytes = picture->encodePng();
    std::string png(bytes.begin(), bytes.end());

    std::printf("server_bench: %d children, %d client threads, %d server threads, on %u cores\n",
                childCount, clientThreads, serverThreads, std::thread::hardware_concurrency());
    phase("one server", {address}, {Process{first}}, database, childCount, clientThreads, png,
          "um");

    // Started only after the first phase has ended, so that phase has the machine and the database
    // without it.
    pid_t second = startServer(PIRULANDA_SERVER_BINARY, database, folder + "/two", serverThreads);
    // Built in the form that phase takes apart, with "//" before the host and a colon before the
    // port.
    std::string secondAddress = "http://127.0.0.1:" + readFile(folder + "/two/port") + "/";
    phase("two servers, one database", {address, secondAddress}, {Process{first}, Process{second}},
          database, childCount, clientThreads, png, "dois");

    // The second server is ended and reaped before the script stops the first one's setup, whose
    // database it uses.
    kill(second, SIGTERM);
    waitpid(second, nullptr, 0);
    std::system((script + " stop " + folder + "/one").c_str());
    std::error_code ec;
    // The link must be read before the folder is removed: remove_all deletes a symbolic link
    // itself and not what it points to, so the target would stay behind. If it is not a link, ec
    // is set and that step is skipped.
    std::filesystem::path pg = std::filesystem::read_symlink(folder + "/one/pg", ec);
    if (!ec) std::filesystem::remove_all(pg, ec);
    std::filesystem::remove_all(folder, ec);
    return 0;
}
