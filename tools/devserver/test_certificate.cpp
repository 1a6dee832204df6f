/*
 * Makes a self-signed authority and a server certificate signed by it, and returns both with the
 * server's key as PEM text. MakeCert builds either kind, depending on whether it is given an
 * issuer. OpenSSL objects are held by owning pointers and failures go through Check, which throws.
 */
#include "devserver/test_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

#include "core/files.h"

namespace devserver {
namespace {

// The free function is a template argument, so the deleter has no state and the owning pointers
// stay as small as raw ones.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("cannot make the test certificate: ") + what);
}

Key MakeKey() {
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  Check(key != nullptr, "key generation");
  return key;
}

// The context names the subject and issuer because "hash" is computed from the subject's public
// key and "keyid" is taken from the issuer. The public key must therefore be set first, and the
// authority needs its own key identifier before it signs others.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, "extension");
  const int added = X509_add_ext(cert, ext, -1);
  // X509_add_ext stores a copy, so this one is freed in either case, before Check can throw.
  X509_EXTENSION_free(ext);
  Check(added == 1, "extension");
}

Cert MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey) {
  Cert cert(X509_new());
  Check(cert != nullptr, "certificate");
  // The version field counts from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  Check(RAND_bytes(serial, sizeof serial) == 1, "serial number");
  // Clearing the top bit, such as 0xC3 to 0x43, keeps the serial positive within its 16 bytes; DER
  // would otherwise need a leading zero byte.
  serial[0] &= 0x7F;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  Check(number != nullptr && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get())) != nullptr, "serial number");
  BN_free(number);
  // Starting an hour in the past tolerates a client whose clock runs somewhat behind.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  Check(X509_set_pubkey(cert.get(), key) == 1, "public key");
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  X509* signer = issuer != nullptr ? issuer : cert.get();
  Check(X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) == 1, "issuer");
  if (issuer == nullptr) {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  } else {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
    AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    // Clients match the address they connected to against these names, so another address for the
    // server has to be added here.
    AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,IP:::1,DNS:localhost");
    AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid");
  }
  // The signature covers all the fields above, so it comes last. X509_sign returns the signature's
  // size, or 0 on failure.
  Check(X509_sign(cert.get(), issuerKey, EVP_sha256()) > 0, "signature");
  return cert;
}

template <typename Write>
std::string ToPem(Write write) {
  Bio bio(BIO_new(BIO_s_mem()));
  Check(bio != nullptr && write(bio.get()) == 1, "PEM output");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  // The data belongs to the BIO, so it is copied before the BIO is freed.
  return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

TestCertificate TestCertificate::Make() {
  // The authority's key lives only in this call: each call makes a new authority, and clients must
  // be given the matching caPem.
  Key caKey = MakeKey();
  Cert ca = MakeCert(caKey.get(), "Ravelmoor dev content CA", nullptr, caKey.get());
  Key serverKey = MakeKey();
  Cert server = MakeCert(serverKey.get(), "127.0.0.1", ca.get(), caKey.get());

  TestCertificate out;
  out.caPem = ToPem([&](BIO* b) { return PEM_write_bio_X509(b, ca.get()); });
  out.certificatePem = ToPem([&](BIO* b) { return PEM_write_bio_X509(b, server.get()); });
  out.privateKeyPem = ToPem([&](BIO* b) {
    return PEM_write_bio_PrivateKey(b, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  return out;
}

void TestCertificate::WriteTo(const std::filesystem::path& folder) const {
  std::filesystem::create_directories(folder);
  core::WriteFileAtomic(folder / "ca.pem", caPem);
  core::WriteFileAtomic(folder / "server.pem", certificatePem);
}

}  // namespace devserver
