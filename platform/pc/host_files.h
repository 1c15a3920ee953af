// The host's file calls as the PC's file services make them, with a seam that lets a
// test make the n-th call of a kind fail with a chosen error, or write short.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace pc::host {

enum class Call { Create, Open, Write, Fsync, Close, Rename, Link, Unlink, Fchown };

// The next calls of this kind succeed count-1 times; the count-th fails with error.
// A write given shortWrite takes half its bytes instead, and the write after it fails,
// as on a disk that fills. One fault at a time; it fires once.
void injectFault(Call call, int count, int error, bool shortWrite = false);
void clearFaults();

// ::open with O_CREAT counts as a create, any other as an open.
int open(const char* path, int flags, mode_t mode = 0);
ssize_t write(int fd, const void* bytes, std::size_t count);
int fsync(int fd);
int close(int fd);
int rename(const char* from, const char* to);
int link(const char* from, const char* to);
int unlink(const char* path);
int fchown(int fd, uid_t owner, gid_t group);

// Writes every byte to a file. A short count is a full disk or a file size limit, as
// the host gives one only then, so it fails the write as an error does.
bool writeAll(int fd, std::string_view bytes);
// Reads a file from where it stands to its end into bytes; false, with errno, on an error.
bool readAll(int fd, std::string& bytes);

// Where a chain of symbolic links ends, whether or not a file is there.
std::filesystem::path linkTarget(std::filesystem::path path);

}  // namespace pc::host
