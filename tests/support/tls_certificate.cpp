/*
 * Makes a P-256 key and an X.509 certificate with OpenSSL, signs the certificate with that same
 * key and writes both as PEM. The fields and extensions are filled in before the signing, since
 * the signature covers them. Failures reported to Check become std::runtime_error, and the
 * unique_ptrs release the OpenSSL objects and files on the way out.
 */
#include "support/tls_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace tales::testing {
namespace {

// One deleter for all the handle types: overloading picks the matching free function. unique_ptr
// does not call it for null, which fclose could not take.
struct Closer {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  void operator()(X509* certificate) const { X509_free(certificate); }
  void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
  void operator()(FILE* file) const { std::fclose(file); }
};

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("making a test certificate: ") + what);
}

void AddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The certificate is given as both issuer and subject because it signs itself.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  std::unique_ptr<X509_EXTENSION, Closer> extension(
      X509V3_EXT_conf_nid(nullptr, &context, nid, value));
  // X509_add_ext stores a copy, so the unique_ptr still has its own extension to free; -1 appends
  // it.
  Check(extension && X509_add_ext(certificate, extension.get(), -1) == 1, "extension");
}

}  // namespace

void WriteSelfSignedCertificate(const std::filesystem::path& certificateFile,
                                const std::filesystem::path& keyFile) {
  std::unique_ptr<EVP_PKEY, Closer> key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key");
  std::unique_ptr<X509, Closer> certificate(X509_new());
  Check(certificate != nullptr, "certificate");
  // The version is counted from zero: 2 means X.509 v3, the version that has extensions.
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
  // Starting a minute in the past keeps a slightly slower clock from finding the certificate not
  // yet valid.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 60 * 60);
  X509_set_pubkey(certificate.get(), key.get());
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer equals subject in a self-signed certificate. The name is copied, so its entry must be
  // added first.
  X509_set_issuer_name(certificate.get(), name);
  AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
  // Clients check a numeric host against the IP entries here, not against DNS names.
  AddExtension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1");
  Check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signature");

  std::unique_ptr<FILE, Closer> certificateOut(std::fopen(certificateFile.c_str(), "w"));
  std::unique_ptr<FILE, Closer> keyOut(std::fopen(keyFile.c_str(), "w"));
  Check(certificateOut && keyOut, "files");
  Check(
      PEM_write_X509(certificateOut.get(), certificate.get()) == 1 &&
          PEM_write_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
      "writing");
}

}  // namespace tales::testing
