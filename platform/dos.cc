/*
 * Answers file calls with fixed replies and never touches the host's disk. Opening, removing and
 * renaming report a file not found, creating is denied, and calls on a handle report it invalid,
 * as none is ever given out. Mounting just keeps the directory.
 */
#include "platform/dos.h"

// Placeholder until the DOS layer lands: every call fails.
namespace pc {
struct Dos::OpenFile {};
Dos::Dos(Clock& clock) : clock_(clock) {}
Dos::~Dos() = default;
void Dos::mountC(std::filesystem::path hostDirectory) { rootC_ = std::move(hostDirectory); }
void Dos::preferSpelling(std::string) {}
// The one call here that reports success: the caller's string is emptied, so no earlier text in it
// passes for a path.
DosReply Dos::currentDirectory(uint8_t, std::string& d) const { d.clear(); return DosReply::success(); }
DosReply Dos::create(std::string_view, Privacy) { return DosReply::failure(kAccessDenied); }
DosReply Dos::open(std::string_view, OpenAccess) { return DosReply::failure(kFileNotFound); }
DosReply Dos::close(uint16_t) { return DosReply::failure(kInvalidHandle); }
DosReply Dos::read(uint16_t, void*, uint16_t) { return DosReply::failure(kInvalidHandle); }
DosReply Dos::write(uint16_t, const void*, uint16_t) { return DosReply::failure(kInvalidHandle); }
DosReply Dos::remove(std::string_view) { return DosReply::failure(kFileNotFound); }
DosReply Dos::seek(uint16_t, int32_t, SeekFrom, uint32_t*) { return DosReply::failure(kInvalidHandle); }
DosReply Dos::rename(std::string_view, std::string_view) { return DosReply::failure(kFileNotFound); }
std::optional<std::filesystem::path> Dos::hostPath(std::string_view) const { return std::nullopt; }
}  // namespace pc
