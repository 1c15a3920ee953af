// File names and DOS file operations of the core: qualifying a typed name with drive,
// directory and default extension, and opening, reading, writing and deleting files.
#pragma once
#include <cstdint>
#include <optional>

namespace core {

// Writes the drive-and-directory qualified form of source to destination (room for 69
// bytes and the copied name). True when the name ended normally, false when it stopped
// early at a blank or at a character that names may not hold. Like the others here they
// take the buffer written first.
bool QualifyPath(char* destination, const char* source);
// QualifyPath, then the default extension; the host's entry too.
bool QualifyFileName(char* destination, const char* source);
void AddDefaultExtension(char* name, const char* extension);

std::optional<uint16_t> OpenFile(const char* name);    // for reading
std::optional<uint16_t> CreateFile(const char* name);  // new, or an existing one emptied
std::optional<uint16_t> ReadFile(uint16_t handle, uint8_t* buffer, uint16_t count);
// Writes, then closes the handle in every case; a full disk gives a short count.
std::optional<uint16_t> WriteAndClose(uint16_t handle, const uint8_t* buffer, uint16_t count);
void CloseFile(uint16_t handle);
void DeleteFile(const char* name);

}  // namespace core
