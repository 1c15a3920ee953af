/*
 * Turns typed names into full DOS paths and wraps the DOS file calls, giving no value when DOS
 * reports an error. QualifyFileName adds the extension only to a name that QualifyPath found to
 * end normally. A handle from OpenFile or CreateFile stays open until CloseFile or WriteAndClose
 * takes it.
 */
#include "core/file_services.h"

#include <cstring>
#include <string>

#include "core/console_services.h"
#include "core/work_area.h"
#include "platform/pc/pc.h"

namespace core {
namespace {

pc::Dos& dos() {
  return pc::machine().dos;
}

// Characters that end a file name: blanks and controls, and these eleven.
bool endsName(uint8_t c) {
  return c <= 0x20 || std::strchr("\"+,/;<=>[]|", c) != nullptr;
}

std::optional<uint16_t> handleOf(pc::DosReply reply) {
  if (!reply.ok()) return std::nullopt;
  return reply.value;
}

}  // namespace

bool QualifyPath(char* destination, const char* source) {
  auto src = reinterpret_cast<const uint8_t*>(source);
  char* out = destination;
  char drive;
  // Testing the first byte first keeps an empty name from being read past its NUL.
  if (src[0] >= 0x20 && src[1] == ':') {
    drive = char(UpperCase(src[0]));
    src += 2;
  } else {
    drive = char('A' + dos().currentDrive());
  }
  *out++ = drive;
  *out++ = ':';
  if (*src != '\\') {
    *out++ = '\\';
    std::string directory;
    // Drives count from 1 here, so A gives 1; an empty directory, the root, adds no second
    // backslash.
    if (dos().currentDirectory(uint8_t(drive - 'A' + 1), directory).ok() && !directory.empty()) {
      std::memcpy(out, directory.data(), directory.size());
      out += directory.size();
      *out++ = '\\';
    }
  }
  while (!endsName(*src))
    *out++ = char(*src++);
  *out = 0;
  // NUL or another control ends a name normally; a blank, 20h, does not.
  return *src < 0x20;
}

bool QualifyFileName(char* destination, const char* source) {
  bool normal = QualifyPath(destination, source);
  if (normal) AddDefaultExtension(destination, wa().Settings.DefaultExtension);
  return normal;
}

void AddDefaultExtension(char* name, const char* extension) {
  const char* lastBackslash = std::strrchr(name, '\\');
  const char* lastDot = std::strrchr(name, '.');
  // Only a dot behind the last backslash counts: C:\A.B\FILE still gets the extension.
  if (lastDot && (!lastBackslash || lastDot > lastBackslash)) return;
  if (extension) std::strcat(name, extension);
}

std::optional<uint16_t> OpenFile(const char* name) {
  return handleOf(dos().open(name, pc::OpenAccess::Read));
}

std::optional<uint16_t> CreateFile(const char* name) {
  return handleOf(dos().create(name));
}

std::optional<uint16_t> ReadFile(uint16_t handle, uint8_t* buffer, uint16_t count) {
  return handleOf(dos().read(handle, buffer, count));
}

std::optional<uint16_t> WriteAndClose(uint16_t handle, const uint8_t* buffer, uint16_t count) {
  std::optional<uint16_t> written;
  // An empty buffer needs no DOS write and yields 0, which differs from the missing value of a
  // failed write.
  if (count == 0) {
    written = 0;
  } else {
    written = handleOf(dos().write(handle, buffer, count));
  }
  dos().close(handle);
  return written;
}

void CloseFile(uint16_t handle) {
  dos().close(handle);
}

void DeleteFile(const char* name) {
  dos().remove(name);
}

}  // namespace core
