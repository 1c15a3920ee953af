// Opening, writing and closing the key file and the hand-out files as one.
#include "keytool/outputs.h"

#include <algorithm>

#include "platform/pc/dos_names.h"

namespace keytool {
namespace {

enum { kKeyFile, kMatrixFile, kCardFile };

// The count a write put out, also when it failed.
uint16_t WrittenBy(pc::DosReply reply) {
  return reply.ok() ? reply.value : 0;
}

}  // namespace

bool NamesLocalFiles(std::string_view operatorCallsign) {
  return std::none_of(operatorCallsign.begin(), operatorCallsign.end(),
                      [](char c) { return pc::refusedInNames(c) || c == ' ' || c == '\\'; }) &&
         !operatorCallsign.starts_with('.');
}

Outputs::Outputs(pc::Dos& dos, std::string_view operatorCallsign)
    : dos_(dos),
      files_{File(kKeyFileName), File(std::string(operatorCallsign) + ".MAT"),
             File(std::string(operatorCallsign) + ".LST")} {}

Outputs::~Outputs() {
  Abandon();
}

bool Outputs::LockKeyFile() {
  File& key = files_[kKeyFile];
  // A run that created the file and then failed removes it while holding it; whoever
  // waited meanwhile finds it gone and opens the name anew.
  for (;;) {
    bool created = false;
    pc::DosReply opened = dos_.openOrCreate(key.name, pc::OpenAccess::ReadWrite,
                                            pc::Privacy::OwnerOnly, pc::Links::NoFollow, created);
    if (!opened.ok()) return false;
    pc::DosReply locked = dos_.lock(opened.value);
    if (locked.ok()) {
      key.handle = opened.value;
      key.created = created;
      return true;
    }
    dos_.close(opened.value);
    if (locked.value != pc::kFileNotFound) return false;
  }
}

std::optional<bool> Outputs::KeyFileHas(std::string_view callsign) {
  const File& key = files_[kKeyFile];
  return key.handle ? keytool::KeyFileHas(dos_, *key.handle, callsign)
                    : keytool::KeyFileHas(dos_, callsign);
}

bool Outputs::OpenHandOut(File& file) {
  pc::DosReply reply = dos_.open(file.name, pc::OpenAccess::Write, pc::Links::NoFollow);
  if (reply.ok() && !dos_.ownerOnly(reply.value)) {
    dos_.close(reply.value);
    return false;
  }
  if (!reply.ok() && reply.value == pc::kFileNotFound) {
    reply = dos_.createNew(file.name, pc::Privacy::OwnerOnly, pc::Links::NoFollow);
    file.created = reply.ok();
  }
  if (reply.ok()) file.handle = reply.value;
  return reply.ok();
}

std::optional<std::string> Outputs::OpenOutputs() {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (i == kKeyFile ? files_[i].handle.has_value() : OpenHandOut(files_[i])) continue;
    Abandon();
    return files_[i].name;
  }
  return std::nullopt;
}

void Outputs::Abandon() {
  for (File& file : files_) {
    if (file.created) dos_.remove(file.name, pc::Links::NoFollow);
    file.created = false;
  }
  for (File& file : files_) {
    if (file.handle) dos_.close(*file.handle);
    file.handle.reset();
  }
}

void Outputs::RestoreKeyFile(uint16_t written) {
  const uint16_t key = *files_[kKeyFile].handle;
  const std::string& cut = appendPoint_->cut;
  // The cut bytes go back where they were, which needs no new room on the disk.
  dos_.seek(key, -int32_t(written), pc::SeekFrom::Current, nullptr);
  if (!cut.empty()) dos_.write(key, cut.data(), uint16_t(cut.size()));
  dos_.write(key, nullptr, 0);  // a count of 0 cuts the file at the old length
}

std::optional<std::string> Outputs::WriteMatrix(const OutputBytes& bytes) {
  const uint16_t key = *files_[kKeyFile].handle;
  appendPoint_ = FindAppendPoint(dos_, key);
  if (!appendPoint_) return files_[kKeyFile].name;
  const std::string entry = (appendPoint_->lineEndFirst ? "\r\n" : "") + bytes.keyEntry;
  const std::string* contents[] = {&entry, &bytes.matrixFile, &bytes.cardFile};
  uint16_t keyWritten = 0;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const uint16_t handle = *files_[i].handle;
    const std::string& text = *contents[i];
    pc::DosReply reply = dos_.write(handle, text.data(), uint16_t(text.size()));
    // A count of 0 cuts the file after what was written: the rest of the key file's cut
    // bytes, all of a hand-out file's old text.
    bool done = reply.ok() && reply.value == text.size() && dos_.write(handle, nullptr, 0).ok();
    if (i == kKeyFile) keyWritten = WrittenBy(reply);
    if (done) continue;
    RestoreKeyFile(keyWritten);
    for (std::size_t j = kMatrixFile; j <= i; ++j) {
      dos_.seek(*files_[j].handle, 0, pc::SeekFrom::Start, nullptr);
      dos_.write(*files_[j].handle, nullptr, 0);
    }
    Abandon();
    return files_[i].name;
  }
  return std::nullopt;
}

std::optional<std::string> Outputs::CloseOutputs() {
  std::optional<std::string> failed;
  for (File& file : files_) {
    const bool closed = dos_.close(*file.handle).ok();
    file.handle.reset();
    file.created = false;  // kept, whatever the close said
    if (!closed && !failed) failed = file.name;
  }
  return failed;
}

}  // namespace keytool
