// The HTTP server over cpp-httplib: see HttpServer.h.
#include "platform/server/HttpServer.h"

#include "platform/Errors.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// Answers HTTP requests by copying each one into a plain ServerRequest, passing it to the supplied
// handler and copying the ServerReply back into the library's response. The constructor sets the
// limits and routes, bind() must take the address before run() serves, and stop() ends the
// serving. Requests that end in an error without a body go to the refusal function instead. The
// lambdas registered on the server hold a pointer to the HttpServer and find the callbacks through
// impl_, so the object must outlive run().
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// The first match wins, and the comparison is exact: the stored names were lowered on arrival, so
// a name with capitals finds nothing.
std::string ServerRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (key == name) return value;
    return "";
}

// The server is declared last and so destroyed first, while the callbacks its routes use still
// exist.
struct HttpServer::Impl {
    Options options;
    Handler handler;
    Refusal refusal;
    httplib::Server server;
};

HttpServer::HttpServer(Options options, Handler handler, Refusal refusal)
    : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->handler = std::move(handler);
    impl_->refusal = std::move(refusal);
    httplib::Server& server = impl_->server;
    int threads = std::max(1, impl_->options.threads);
    // The library calls this when it starts listening and deletes the pool itself; the count is
    // captured by value because the local is gone by then.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_payload_max_length(impl_->options.maxBody);
    // A reply's head and body are written apart: without this, the peer's delayed
    // acknowledgement holds the body back some 40 ms.
    server.set_tcp_nodelay(true);
    server.set_read_timeout(impl_->options.readTimeoutSeconds, 0);
    server.set_write_timeout(impl_->options.readTimeoutSeconds, 0);
    server.set_keep_alive_timeout(impl_->options.keepAliveSeconds);
    auto answer = [this](const httplib::Request& req, httplib::Response& res) {
        ServerRequest request;
        request.method = req.method;
        request.path = req.path;
        // For a form body the library fills params from the body as well: the query text
        // alone is read again here.
        auto mark = req.target.find('?');
        // For "/a?x=1&x=1" the text after the mark is "x=1&x=1", which gives two pairs; without a
        // '?' the query stays empty.
        if (mark != std::string::npos) request.query = parseForm(req.target.substr(mark + 1));
        for (const auto& [name, value] : req.headers)
            request.headers.emplace_back(lower(name), value);
        request.body = req.body;
        request.remote = req.remote_addr;
        ServerReply reply = impl_->handler(request);
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            res.set_header(name, value);
        res.set_content(reply.body, reply.contentType);
    };
    // The pattern matches every path, so telling paths apart is left to the handler.
    server.Get(".*", answer);
    server.Post(".*", answer);
    server.Options(".*", answer);
    httplib::Server::HandlerWithResponse refused = [this](const httplib::Request& req,
                                                          httplib::Response& res) {
        // The library also comes here for error statuses the handler chose. A 404 with a body is
        // left as it is; a 404 with an empty body is answered by the refusal function.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        ServerRequest request;
        request.method = req.method;
        request.path = req.path;
        for (const auto& [name, value] : req.headers)
            request.headers.emplace_back(lower(name), value);
        request.remote = req.remote_addr;
        ServerReply reply = impl_->refusal(res.status, request);
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            res.set_header(name, value);
        res.set_content(reply.body, reply.contentType);
        return httplib::Server::HandlerResponse::Handled;
    };
    server.set_error_handler(refused);
}

HttpServer::~HttpServer() {
    // This does not wait for run() to return: the thread inside it must be finished before the
    // object goes.
    stop();
}

int HttpServer::bind() {
    httplib::Server& server = impl_->server;
    if (impl_->options.port == 0) {
        int port = server.bind_to_any_port(impl_->options.host);
        if (port <= 0) throw IOError("não foi possível escutar em " + impl_->options.host);
        return port;
    }
    if (!server.bind_to_port(impl_->options.host, impl_->options.port))
        throw IOError("não foi possível escutar em " + impl_->options.host + ":" +
                      std::to_string(impl_->options.port));
    return impl_->options.port;
}

void HttpServer::run() {
    impl_->server.listen_after_bind();
}

void HttpServer::stop() {
    if (impl_) impl_->server.stop();
}

Fields HttpServer::parseForm(const std::string& body) {
    // The library's own splitting and decoding, pair by pair: its parse_query_text drops a
    // pair equal to an earlier one, and a list of ten nails of two colours is ten pairs.
    Fields fields;
    httplib::detail::split(
        body.data(), body.data() + body.size(), '&', [&fields](const char* b, const char* e) {
            std::string pair(b, e);
            auto equals = pair.find('=');
            // Only the first '=' splits: "a=b=c" gives "a" and "b=c", and a bare "a" gives an
            // empty value.
            std::string key = pair.substr(0, equals);
            std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
            // Decoding comes after splitting, so an escaped '&' or '=' stays data: "a%3Db+c"
            // becomes "a=b c", the flag turning '+' into a space.
            fields.emplace_back(httplib::detail::decode_url(key, true),
                                httplib::detail::decode_url(value, true));
        });
    return fields;
}

} // namespace platform
