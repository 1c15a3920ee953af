// Opening, writing and closing the key file and the hand-out files as one.
#include "keytool/outputs.h"

#include "keytool/key_file.h"

namespace keytool {
namespace {

enum { kKeyFile, kMatrixFile, kCardFile };

}  // namespace

bool NamesLocalFiles(std::string_view operatorCallsign) {
  return operatorCallsign.find_first_of("\\/:") == std::string_view::npos &&
         !operatorCallsign.starts_with('.');
}

Outputs::Outputs(pc::Dos& dos, std::string_view operatorCallsign)
    : dos_(dos),
      files_{File(kKeyFileName), File(std::string(operatorCallsign) + ".MAT"),
             File(std::string(operatorCallsign) + ".LST")} {}

Outputs::~Outputs() {
  for (File& file : files_)
    if (file.handle) dos_.close(*file.handle);
}

std::optional<std::string> Outputs::OpenOutputs() {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    File& file = files_[i];
    // The key file is read for its closing 1Ah before it is cut.
    const auto access = i == kKeyFile ? pc::OpenAccess::ReadWrite : pc::OpenAccess::Write;
    pc::DosReply reply = dos_.open(file.name, access);
    if (!reply.ok() && reply.value == pc::kFileNotFound) {
      reply = dos_.create(file.name, pc::Privacy::OwnerOnly);
      file.created = reply.ok();
    }
    if (!reply.ok()) {
      Abandon();
      return file.name;
    }
    file.handle = reply.value;
  }
  return std::nullopt;
}

void Outputs::Abandon() {
  for (File& file : files_) {
    if (file.handle) dos_.close(*file.handle);
    file.handle.reset();
    if (file.created) dos_.remove(file.name);
    file.created = false;
  }
}

std::optional<std::string> Outputs::WriteMatrix(const OutputBytes& bytes) {
  const std::string* contents[] = {&bytes.keyEntry, &bytes.matrixFile, &bytes.cardFile};
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const uint16_t handle = *files_[i].handle;
    // A count of 0 cuts a hand-out file to nothing.
    const bool ready =
        i == kKeyFile ? PositionForAppend(dos_, handle) : dos_.write(handle, nullptr, 0).ok();
    if (!ready) return files_[i].name;
    const std::string& text = *contents[i];
    pc::DosReply reply = dos_.write(handle, text.data(), uint16_t(text.size()));
    if (!reply.ok() || reply.value != text.size()) return files_[i].name;
  }
  return std::nullopt;
}

std::optional<std::string> Outputs::CloseOutputs() {
  std::optional<std::string> failed;
  for (File& file : files_) {
    const bool closed = dos_.close(*file.handle).ok();
    file.handle.reset();
    if (!closed && !failed) failed = file.name;
  }
  return failed;
}

}  // namespace keytool
