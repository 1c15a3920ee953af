// File names and DOS file operations of the core: qualifying a typed name with drive,
// directory and default extension, and opening, reading, writing and deleting files.
#pragma once
#include <cstdint>
#include <optional>

namespace core {

// Writes the drive-and-directory qualified form of source to destination (room for 69
// bytes and the copied name). True when the name ended normally, false when it stopped
// early at a blank or at a character that names may not hold.
bool QualifyPath(const char* source, char* destination);
bool QualifyFileName(const char* source, char* destination);  // adds the default extension
void AddDefaultExtension(char* name, const char* extension);

std::optional<uint16_t> OpenFile(const char* name);    // for reading
std::optional<uint16_t> CreateFile(const char* name);  // new, or an existing one emptied
std::optional<uint16_t> ReadFile(uint16_t handle, uint8_t* buffer, uint16_t count);
// Writes, then closes the handle in every case; a full disk gives a short count.
std::optional<uint16_t> WriteAndClose(uint16_t handle, const uint8_t* buffer, uint16_t count);
void CloseFile(uint16_t handle);
void DeleteFile(const char* name);

}  // namespace core
