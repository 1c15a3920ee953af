// DOS services for the PC: file handles, names on drive C:, the printer and the clock.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/clock.h"
#include "platform/pc/dos_names.h"
#include "platform/pc/printer.h"
#include "platform/pc/text_convention.h"
#include "platform/pc/text_handles.h"

namespace pc {

// DOS error codes, as a failing call returns them.
enum DosError : uint16_t {
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kInvalidAccess = 12,
  kInvalidDrive = 15,
  kNotSameDevice = 17,
  kFileExists = 80,  // a new file's name was taken meanwhile
};

// The reply of a DOS call: carry clear and a value, or carry set and an error code.
struct DosReply {
  bool carry = false;
  uint16_t value = 0;  // a handle or a byte count; the error code when carry is set

  bool ok() const { return !carry; }
  static DosReply success(uint16_t value = 0) { return {false, value}; }
  static DosReply failure(uint16_t error) { return {true, error}; }
};

enum class OpenAccess : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };
enum class SeekFrom : uint8_t { Start = 0, Current = 1, End = 2 };

// Whether a name's final symbolic link leads on to its target (a name the user
// gave: the file to edit, a block file) or stands for itself (a name the program
// derives: a backup, a temporary file, the files a tool writes in a shared
// directory). With NoFollow a link is no file to open or create: the call fails
// with kPathNotFound, while remove and rename act on the link itself.
enum class Links : uint8_t { Follow, NoFollow };

// Who may read a file that create() brings into being: whoever the umask lets,
// or its owner only (for secrets).
enum class Privacy { Shared, OwnerOnly };

// Handles 0 to 4 are the standard devices (input, output, error, auxiliary, printer),
// so a file a program opens gets 5 or more.
constexpr uint16_t kPrinterHandle = 4;

class Dos {
 public:
  explicit Dos(Clock& clock);
  ~Dos();  // closes every file still open
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // Drive C: stands for this host directory; DOS's current directory on it is the root.
  void mountC(std::filesystem::path hostDirectory);
  const std::filesystem::path& hostRootC() const { return names_.root(); }
  // A new host file whose DOS name is this name upper-cased takes this spelling
  // instead of lower case (the spelling the user gave on the command line).
  void preferSpelling(std::string hostName);
  // The 8.3 alias on C: for a host name there that DOS rules cannot hold, which stands
  // for it exactly; the name itself when DOS can hold it.
  std::string aliasFor(std::string hostName) { return names_.aliasFor(hostName); }

  // The editor's text, which the files of its blocks and its printing follow: from now
  // on a file opened for reading only is read in that text's form, whatever its own
  // convention; a file created is written in the text's convention, and so is what goes
  // to the printer. Until this is called (and in the tools) files are bytes.
  void setTextConvention(TextConvention text);

  uint8_t currentDrive() const { return 2; }  // 19h: 0 = A:, 2 = C:
  // 47h: drive 0 = the current one, 1 = A:, 3 = C:; the directory without leading
  // backslash, empty for the root.
  DosReply currentDirectory(uint8_t drive, std::string& directory) const;

  // Only regular files are opened or created over: a device, a FIFO or a socket is
  // refused with kAccessDenied, and a FIFO never blocks the call.
  // A file without its owner's write permission is read-only (for root too): it is
  // not opened for writing, created over or deleted; a directory without it takes no
  // new, removed or renamed entries. A followed symbolic link stands for its target:
  // create, remove and rename act on the target, so the link survives a save. A
  // dangling link is never created through: create fails with kAccessDenied, as for
  // a name taken by a file that cannot be created over (unless its target is a file
  // this PC renamed away, which a save brings back).
  DosReply create(std::string_view name, Privacy privacy = Privacy::Shared,
                  Links links = Links::Follow);                                          // 3Ch
  DosReply open(std::string_view name, OpenAccess access, Links links = Links::Follow);  // 3Dh
  // 5Bh, create new: as create, but a name already taken fails with kFileExists.
  DosReply createNew(std::string_view name, Privacy privacy, Links links);
  DosReply close(uint16_t handle);                               // 3Eh
  DosReply read(uint16_t handle, void* buffer, uint16_t count);  // 3Fh
  // 40h: a full disk gives a short count, not an error; a count of 0 cuts the
  // file at the handle's position.
  DosReply write(uint16_t handle, const void* buffer, uint16_t count);
  // 6Ch, open or create: opens the file, or creates it when there is none, and says
  // which; two programs that start on a missing file meet on one.
  DosReply openOrCreate(std::string_view name, OpenAccess access, Privacy privacy, Links links,
                        bool& created);
  // Waits until this program alone holds the open file, which lasts until it is closed.
  // Fails with kFileNotFound when the file was removed while waiting: the caller opens
  // the name anew.
  DosReply lock(uint16_t handle);
  // Whether the open file is this program's user's and nobody else may read or write it.
  bool ownerOnly(uint16_t handle) const;
  DosReply remove(std::string_view name, Links links = Links::Follow);                // 41h
  DosReply seek(uint16_t handle, int32_t offset, SeekFrom from, uint32_t* position);  // 42h
  DosReply rename(std::string_view from, std::string_view to,
                  Links links = Links::Follow);         // 56h; links is for the name renamed
  TimeOfDay timeOfDay() { return clock_.timeOfDay(); }  // 2Ch

  // The host path a DOS name stands for (a final symbolic link not resolved), also
  // for a file yet to be created; nothing when the name is not on a mounted drive,
  // a directory on the way is missing or the name holds a character DOS refuses.
  std::optional<std::filesystem::path> hostPath(std::string_view name) const;

  Printer& printer() { return printer_; }

 private:
  DosReply createFile(std::string_view name, Privacy privacy, Links links);
  DosReply createNewFile(std::string_view name, Privacy privacy, Links links);
  DosReply madeAnew(DosReply reply);  // a new file's writer in the text convention
  DosReply openFile(std::string_view name, OpenAccess access, Links links);
  std::optional<uint16_t> freeHandle() const;
  // Creates the missing file that the name's entry stands for.
  DosReply createMissing(const std::filesystem::path& entry, const std::filesystem::path& file,
                         Privacy privacy);
  DosReply adopt(int fd);             // gives an open host file a handle
  DosReply adoptRegular(int fd);      // the same for a regular file; refuses and closes others
  int hostFd(uint16_t handle) const;  // -1 for none and for the devices without one

  Clock& clock_;
  Printer printer_;
  DosNames names_;
  std::map<uint16_t, int> files_;  // handle -> host file descriptor
  std::optional<TextConvention> textConvention_;
  // Handles of files read as text; each reader is made at the handle's first read.
  std::map<uint16_t, std::optional<TextReader>> readers_;
  std::map<uint16_t, TextWriter> writers_;  // handles of files written as text
  // Permission bits of files renamed away, so a file created anew under the same
  // host path keeps them (a save renames the file to its backup and re-creates it).
  std::map<std::filesystem::path, unsigned> vacatedModes_;
};

}  // namespace pc
