/*
 * Serves a folder and a few service answers over HTTPS on the loopback address, and can delay,
 * redirect, refuse, shorten or alter answers as its options say. Start makes a certificate, opens
 * the listener and lets several threads run one io_context. Each connection goes from handshake to
 * Read, Handle and Respond, then back to Read while it is kept alive. Pending handlers own their
 * connection, so it ends when none is left. The request log and the counters are shared by all
 * threads under one mutex. Stop joins the threads before it closes any socket.
 */
#include "devserver/content_server.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <asio/buffer.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/ssl.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include "core/errors.h"
#include "core/files.h"
#include "devserver/http_request.h"
#include "devserver/test_certificate.h"

namespace devserver {
namespace {

using asio::ip::tcp;
using TlsStream = asio::ssl::stream<tcp::socket>;

constexpr const char* kVersionPath = "/check_version.php";

// The text also serves as the body of answers that have none. An unlisted status gets a neutral
// word, so the status line stays complete.
const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// The first matching prefix in list order wins, not the longest: with "/a" listed before "/a/b",
// the path "/a/b/c" gets the value of "/a". The result points into the list and is valid while
// that list is unchanged.
template <typename T>
const T* ForPath(const std::vector<std::pair<std::string, T>>& rules, const std::string& path) {
  for (const auto& [prefix, value] : rules) {
    if (path.starts_with(prefix)) return &value;
  }
  return nullptr;
}

// The file below the folder that a decoded request path names, or none when the path could
// leave the folder (".." segments, back-slashes, NUL) or names no regular file.
std::optional<std::filesystem::path> FileFor(const std::filesystem::path& folder, const std::string& path) {
  if (path.size() < 2 || path.front() != '/') return std::nullopt;
  if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return std::nullopt;
  // The leading slash is dropped because joining an absolute path to the base would replace the
  // base.
  std::filesystem::path relative(path.substr(1));
  for (const auto& part : relative) {
    // A trailing slash yields an empty last part, so "/data/" is refused here too.
    if (part == ".." || part == "." || part.empty()) return std::nullopt;
  }
  std::error_code ec;
  // Both paths are resolved through their links before they are compared. canonical also fails for
  // a path that does not exist, which covers missing files.
  const auto base = std::filesystem::canonical(folder, ec);
  if (ec) return std::nullopt;
  const auto file = std::filesystem::canonical(base / relative, ec);
  if (ec || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  // A link inside the folder that points out of it is not served either.
  const auto [end, rest] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
  // The comparison goes part by part, so "/srv/content2/x" does not count as being inside
  // "/srv/content", as it would by plain text prefix.
  if (end != base.end()) return std::nullopt;
  return file;
}

}  // namespace

// The io_context is declared before the work guard and the acceptor, which are built on it and
// must be destroyed before it.
struct ContentServer::Impl {
  explicit Impl(ContentOptions o)
      : options(std::move(o)), work(asio::make_work_guard(io)), tls(asio::ssl::context::tls_server), acceptor(io) {}

  // Each pending operation holds a shared pointer to its connection, while the server keeps a weak
  // one. A handler that returns without starting another operation therefore ends the connection.
  struct Connection : std::enable_shared_from_this<Connection> {
    Connection(Impl& s, tcp::socket socket) : server(s), stream(std::move(socket), s.tls), timer(s.io) {}

    void Begin() {
      auto self = shared_from_this();
      stream.async_handshake(asio::ssl::stream_base::server, [self](const std::error_code& ec) {
        if (!ec) self->Read();
      });
    }

    // Parses what is already buffered before asking for more, since a client may send its next
    // request together with the current one. Each new chunk leads back here until a request is
    // complete or bad.
    void Read() {
      HttpRequest request;
      const HttpParse parse = ParseHttpRequest(pending, request);
      if (parse.state == HttpParse::State::Done) {
        pending.erase(0, parse.consumed);
        Handle(std::move(request));
        return;
      }
      if (parse.state == HttpParse::State::Bad) {
        // After bytes that do not parse there is no telling where the next request begins, so the
        // connection closes after this answer. Such input does not enter the request log.
        Respond(400, "", parse.error + "\n", false, {}, {});
        return;
      }
      auto self = shared_from_this();
      stream.async_read_some(asio::buffer(chunk), [self](const std::error_code& ec, std::size_t n) {
        if (ec) return;
        self->pending.append(self->chunk.data(), n);
        self->Read();
      });
    }

    // Builds the normal answer first, then lets a forced status replace it and a redirect replace
    // both. The request is logged before any delay, so it can be seen in Requests() while its
    // answer is still waiting.
    void Handle(HttpRequest request) {
      ContentRequest seen;
      seen.method = request.method;
      const auto path = request.Path();
      // A path that cannot be decoded is logged as the raw target, so the request still appears.
      seen.path = path.value_or(request.target);
      seen.query = QueryOf(request);
      int status = 200;
      std::string body;
      std::string type = "application/octet-stream";
      if (!path) {
        status = 400;
        body = "malformed path\n";
      } else if (*path == kVersionPath) {
        if (request.method != "POST") {
          status = 405;
        } else {
          // A body that is no valid form is logged as an empty one, and the reply stays the same.
          seen.form = ParseForm(request.body).value_or(decltype(seen.form){});
          body = server.options.versionReply;
          type = "application/json";
        }
      } else if (auto service = AnswerServiceRequest(server.options.services, request, *path)) {
        status = service->status;
        body = std::move(service->body);
        type = service->type;
        seen.form = std::move(service->form);
      } else if (request.method != "GET") {
        status = 405;
      } else if (const auto file = FileFor(server.Folder(), *path)) {
        try {
          // The file can disappear between the check and the read. That counts as not found.
          body = core::ReadFileText(*file);
        } catch (const core::IoError&) {
          status = 404;
        }
      } else {
        status = 404;
      }
      if (path) {
        if (const int* forced = ForPath(server.options.statuses, *path)) {
          status = *forced;
          // The text replaces the body for a forced 200 as well, which then sends "OK" and a line
          // break instead of the file.
          body = std::string(Reason(status)) + "\n";
        }
      }
      std::string location;
      if (const std::string* to = path ? ForPath(server.options.redirects, *path) : nullptr) {
        status = 302;
        location = *to;
        body.clear();
      }
      if (status != 200 && body.empty()) body = std::string(Reason(status)) + "\n";
      seen.status = status;
      {
        std::lock_guard lock(server.mutex);
        server.requests.push_back(seen);
        // Counted after the status is final, so a manifest with a forced error does not bring
        // publishing closer. Its own body was read before this step: with publishAfter at 1, the
        // first manifest comes from the old folder and requests handled after it use the new one.
        if (status == 200 && seen.path.ends_with("/Packages.manifest")) ++server.manifestsAnswered;
      }
      const double* delay = path ? ForPath(server.options.delays, *path) : nullptr;
      const bool keepAlive = request.keepAlive;
      auto answer = [self = shared_from_this(), status, body = std::move(body), type, keepAlive, p = path.value_or(""),
                     location] { self->Respond(status, type, body, keepAlive, p, location); };
      if (delay == nullptr) {
        answer();
        return;
      }
      // The delay is given in seconds as a double and has to be converted to the clock's own
      // ticks. One timer per connection is enough, because the next request is not read until this
      // one is answered.
      timer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(*delay)));
      timer.async_wait([answer = std::move(answer)](const std::error_code& ec) {
        if (!ec) answer();
      });
    }

    void Respond(int status, const std::string& type, std::string body, bool keepAlive, const std::string& path,
                 const std::string& location) {
      const std::uint64_t* cut = ForPath(server.options.truncations, path);
      const bool altered = std::any_of(server.options.alterations.begin(), server.options.alterations.end(),
                                       [&](const std::string& prefix) { return !path.empty() && path.starts_with(prefix); });
      // The length is that of the whole body, before any cut. A 1000 byte body cut to 100 still
      // announces 1000, so the client sees the transfer break off.
      head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\nContent-Length: " +
             std::to_string(body.size()) + "\r\n" + (type.empty() ? "" : "Content-Type: " + type + "\r\n") +
             (location.empty() ? "" : "Location: " + location + "\r\n") +
             (keepAlive && cut == nullptr ? "" : "Connection: close\r\n") + "\r\n";
      // XOR with a value other than zero changes the byte whatever it was and keeps the length. In
      // a 5 byte body it is the one at index 2.
      if (altered && !body.empty()) body[body.size() / 2] = static_cast<char>(body[body.size() / 2] ^ 0x5A);
      // The write refers to head and payload without copying them, so they are members that last
      // until it completes.
      payload = std::move(body);
      if (cut != nullptr) {
        // The minimum matters because resize would pad a body shorter than the cut with zero
        // bytes.
        payload.resize(std::min<std::size_t>(payload.size(), static_cast<std::size_t>(*cut)));
        keepAlive = false;
      }
      const std::vector<asio::const_buffer> buffers{asio::buffer(head), asio::buffer(payload)};
      auto self = shared_from_this();
      asio::async_write(stream, buffers, [self, keepAlive](const std::error_code& ec, std::size_t n) {
        {
          std::lock_guard lock(self->server.mutex);
          // Counts headers as well as bodies, and also the part that went out before a failed
          // write.
          self->server.bytesSent += n;
        }
        if (ec) return;
        if (keepAlive) {
          self->Read();
        } else {
          std::error_code ignored;
          self->stream.lowest_layer().shutdown(tcp::socket::shutdown_both, ignored);
          self->stream.lowest_layer().close(ignored);
        }
      });
    }

    Impl& server;
    TlsStream stream;
    asio::steady_timer timer;
    std::array<char, 16 * 1024> chunk{};
    std::string pending;
    std::string head;
    std::string payload;
  };

  // Takes the mutex itself, so it must not be called with the mutex held: std::mutex cannot be
  // locked twice by one thread.
  std::filesystem::path Folder() {
    std::lock_guard lock(mutex);
    return Publishing() ? options.nextFolder : options.folder;
  }
  // The caller must hold the mutex, as the manifest count changes on the service threads. With
  // publishAfter at 0 the next folder is used from the first request.
  bool Publishing() const { return !options.nextFolder.empty() && manifestsAnswered >= options.publishAfter; }

  // Starts one accept and renews it from its own handler. As no two accepts overlap, the
  // connection list needs no lock while the service runs. An accept error ends the chain.
  void Accept() {
    acceptor.async_accept([this](const std::error_code& ec, tcp::socket socket) {
      if (ec) return;
      bool refuse = false;
      {
        std::lock_guard lock(mutex);
        ++accepted;
        // With refuse at 2, the first two connections are closed before their handshake and the
        // third is served. Refused ones stay in the count.
        refuse = accepted <= options.refuse;
      }
      if (refuse) {
        std::error_code ignored;
        socket.close(ignored);
      } else {
        socket.set_option(tcp::no_delay(true));
        auto connection = std::make_shared<Connection>(*this, std::move(socket));
        connections.push_back(connection);
        connection->Begin();
      }
      // Forget connections that are over.
      std::erase_if(connections, [](const std::weak_ptr<Connection>& c) { return c.expired(); });
      Accept();
    });
  }

  ContentOptions options;
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work;
  asio::ssl::context tls;
  tcp::acceptor acceptor;
  std::vector<std::weak_ptr<Connection>> connections;
  std::uint16_t port = 0;
  // Each connection's operations run one after another, so the threads need no strands; the
  // service's shared state is under the mutex.
  std::vector<std::thread> threads;

  mutable std::mutex mutex;
  std::vector<ContentRequest> requests;
  std::uint64_t bytesSent = 0;
  std::uint32_t accepted = 0;
  std::uint32_t manifestsAnswered = 0;
};

ContentServer::ContentServer(ContentOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

ContentServer::~ContentServer() { Stop(); }

void ContentServer::Start() {
  Impl& s = *impl_;
  if (!s.threads.empty()) throw std::logic_error("ContentServer: started twice");
  std::error_code ec;
  if (!std::filesystem::is_directory(s.options.folder, ec)) {
    throw std::runtime_error("content folder " + s.options.folder.string() + " does not exist");
  }
  const TestCertificate certificate = TestCertificate::Make();
  // Written before the listener opens, so the files are in place when Start returns and a client
  // can load them.
  certificate.WriteTo(s.options.certDir);
  s.tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                    asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
  s.tls.use_certificate_chain(asio::buffer(certificate.certificatePem));
  s.tls.use_private_key(asio::buffer(certificate.privateKeyPem), asio::ssl::context::pem);

  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), s.options.port);
  s.acceptor.open(endpoint.protocol(), ec);
  // Each step runs just if the ones before it succeeded, so ec keeps the first error for the
  // message below.
  if (!ec) s.acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) s.acceptor.bind(endpoint, ec);
  if (!ec) s.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error("content service cannot listen on 127.0.0.1: " + ec.message());
  // Read back from the socket because a configured port of 0 lets the system choose a free one.
  s.port = s.acceptor.local_endpoint().port();
  s.Accept();
  for (unsigned i = 0; i < kThreads; ++i) s.threads.emplace_back([&s] { s.io.run(); });
}

// Does nothing before Start or on a second call. It must not run on a service thread, which would
// then join itself. The thread list is kept, so a stopped server refuses to start again. Delayed
// answers still waiting are not sent.
void ContentServer::Stop() {
  Impl& s = *impl_;
  if (s.threads.empty() || s.io.stopped()) return;
  s.work.reset();
  s.io.stop();
  for (auto& thread : s.threads) thread.join();
  // No handler runs any more: the sockets can be closed from here.
  std::error_code ignored;
  s.acceptor.close(ignored);
  for (auto& weak : s.connections) {
    // Handlers that did not get to run still own their connections, so the lock can succeed here.
    // Closing the socket lets the client notice the end at once.
    if (auto connection = weak.lock()) connection->stream.lowest_layer().close(ignored);
  }
}

std::uint16_t ContentServer::Port() const { return impl_->port; }

std::string ContentServer::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(impl_->port); }

std::filesystem::path ContentServer::CaFile() const { return impl_->options.certDir / "ca.pem"; }

// Returns a copy made under the lock, so the caller can go through it while the service adds more.
std::vector<ContentRequest> ContentServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

int ContentServer::RequestCount(std::string_view path) const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(std::count_if(impl_->requests.begin(), impl_->requests.end(),
                                        [&](const ContentRequest& r) { return r.path == path; }));
}

// Grows when a write completes on the service side, so a client may have its answer slightly
// before the number includes it.
std::uint64_t ContentServer::BytesSent() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->bytesSent;
}

bool ContentServer::Published() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->Publishing();
}

std::uint32_t ContentServer::ConnectionsAccepted() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->accepted;
}

}  // namespace devserver
