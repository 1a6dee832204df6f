// A certificate authority made on the spot and a server certificate it signed, for the content
// service's HTTPS: the server certificate names 127.0.0.1, ::1 and localhost, both are EC P-256
// and valid for a day. The authority's certificate is what a client is told to trust.
#pragma once

#include <filesystem>
#include <string>

namespace devserver {

struct TestCertificate {
  std::string caPem;          // the authority's certificate
  std::string certificatePem;  // the server's certificate
  std::string privateKeyPem;   // the server's private key (kept in memory, never written)

  // Throws std::runtime_error when OpenSSL fails.
  static TestCertificate Make();

  // Writes "ca.pem" and "server.pem" into the folder (made if missing), each atomically.
  void WriteTo(const std::filesystem::path& folder) const;
};

}  // namespace devserver
