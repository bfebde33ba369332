#pragma once
// A self-signed certificate for 127.0.0.1, made fresh for https tests.

#include <filesystem>

namespace tales::testing {

// Writes the certificate and its private key as PEM files.
void WriteSelfSignedCertificate(const std::filesystem::path& certificateFile,
                                const std::filesystem::path& keyFile);

}  // namespace tales::testing
