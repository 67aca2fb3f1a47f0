#pragma once
// Reader of the field data file: one list of comma-separated fields, every
// four of them one record (species code, D1, D2, length).

#include <cstdint>
#include <string>

#include "deadwood/EstimateState.h"

namespace deadwood {

class DataFile {
 public:
  // Reads the whole file once (readDataBytes); throws Failure when it cannot
  // be opened or read, or its text is in no one encoding.
  explicit DataFile(std::string path);
  // Reads from text already in memory; path only names it in messages.
  DataFile(std::string path, std::string bytes);

  // Back to the first record, for the second pass: the same text again, so a
  // file replaced on disk in between cannot give the passes different data.
  void rewind();

  // Replaces record with the next four fields; throws Failure naming the
  // record and field when the file ends inside a record or a field is malformed.
  void readRecord(DebrisRecord& record);
  // True when nothing but blanks and line ends is left.
  bool atEnd();

  const std::string& path() const { return path_; }
  std::int64_t recordNumber() const { return recordNumber_; }  // of the record last read, from 1
  // "Файл данных <path>, запись <n>": where the last record stands, for messages.
  std::string where() const;

 private:
  std::string readField(const char* fieldName);
  [[noreturn]] void fail(const char* fieldName, const std::string& what) const;

  std::string path_;
  std::string text_;  // UTF-8
  std::size_t pos_ = 0;
  bool atLineStart_ = true;
  std::int64_t recordNumber_ = 0;
};

}  // namespace deadwood
