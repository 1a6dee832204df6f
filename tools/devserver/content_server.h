// The dev server's content service: a folder served as static files over HTTPS on 127.0.0.1,
// plus the version-check endpoint, with faults for tests. It runs on a thread of its own.
//
//   GET  /<path>               the file <folder>/<path> (404 when missing; never outside the folder)
//   POST /check_version.php    the configured JSON reply; the form's fields are recorded
//
// The certificate is made when the service starts (TestCertificate); the authority's certificate
// ("ca.pem") and the server's ("server.pem") are written to the certificate folder for clients.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver/service_endpoints.h"

namespace devserver {

struct ContentOptions {
  std::filesystem::path folder;
  // Where ca.pem and server.pem are written.
  std::filesystem::path certDir;
  std::uint16_t port = 0;
  // Once publishAfter answers for a "Packages.manifest" have gone out, files are served from
  // nextFolder instead: a new content version appears between two checks.
  std::filesystem::path nextFolder;
  std::uint32_t publishAfter = 1;
  // Body of every version-check answer.
  std::string versionReply = "{}";
  // Replies of the outside services' endpoints (service_endpoints.h).
  ServiceReplies services;

  // Faults, each for the paths that start with a prefix ("/" for all).
  std::vector<std::pair<std::string, int>> statuses;         // answer this status instead
  std::vector<std::pair<std::string, double>> delays;        // answer after this many seconds
  std::vector<std::pair<std::string, std::uint64_t>> truncations;  // send this many body bytes, then close
  std::vector<std::string> alterations;                      // flip one byte in the middle of the body
  std::vector<std::pair<std::string, std::string>> redirects;  // answer 302 to this address
  // The first refuse connections are closed as soon as they are accepted.
  std::uint32_t refuse = 0;
};

// One request as the service saw it.
struct ContentRequest {
  std::string method;
  std::string path;
  int status = 0;
  std::vector<std::pair<std::string, std::string>> form;  // version checks, form posts to the services
  std::vector<std::pair<std::string, std::string>> query;  // the target's query keys
};

class ContentServer {
 public:
  // Threads that serve the connections (TLS is the costly part of large answers).
  static constexpr unsigned kThreads = 4;

  explicit ContentServer(ContentOptions options);
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  // Makes and writes the certificates, listens and starts serving. Throws std::runtime_error.
  void Start();
  void Stop();

  std::uint16_t Port() const;
  // "https://127.0.0.1:PORT"
  std::string BaseUrl() const;
  std::filesystem::path CaFile() const;

  // Requests answered so far, in order.
  std::vector<ContentRequest> Requests() const;
  // How many requests for this path were answered.
  int RequestCount(std::string_view path) const;
  std::uint64_t BytesSent() const;
  std::uint32_t ConnectionsAccepted() const;
  // Whether nextFolder is being served.
  bool Published() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace devserver
