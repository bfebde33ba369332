#pragma once
// A zip archive on the disk as libzip reads it, through a buffer of our own. libzip asks for a
// few kilobytes at a time and jumps between the directory and each entry; read straight from
// the file, each ask would be a system call. Here a jump reads 64 KiB, and reads that go on from
// where the last ended grow to 1 MiB, which is how an unpack reads the entries one after another.

#include <zip.h>

#include <filesystem>

namespace tales::net {

// A read-only source of the file for zip_open_from_source, which takes it over; free it with
// zip_source_free when that fails. Null, with `error` set, when the file cannot be read.
zip_source_t* OpenZipFileSource(const std::filesystem::path& file, zip_error_t* error);

}  // namespace tales::net
