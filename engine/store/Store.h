#pragma once
// The saved-progress store in memory: integer and text values by key. Every
// operation is a hash lookup, cheap enough to call every frame; nothing here
// touches the disk. The store remembers which keys changed (and whether it was
// wiped) since the changes were last taken, so that a write-out carries only
// those. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/store/WriteBatch.h"

namespace tb {

class Store {
 public:
  enum class Kind : std::uint8_t {
    Absent,  // deleted since the last write-out; the entry stays until then
    Int,
    Text,
    Other,  // read from the file but neither a 32-bit integer nor a text
  };

  // Absent reads as 0 / the empty text. A value of the other kind reads the
  // same way, and is logged the first time it is read so.
  std::int32_t getInt(std::string_view key) const;
  // Valid until the store next changes.
  const std::string& getText(std::string_view key) const;
  // Whether `key` holds exactly the text `value`: a check, not a read, so a
  // value of the other kind is not logged. Lets a caller that would write the
  // same text every frame leave the key (and the disk) alone.
  bool holdsText(std::string_view key, std::string_view value) const;
  // Grows at every change of a value (a set, a delete, a wipe, a load from
  // the file): while it holds, every key reads as it did.
  std::uint64_t revision() const { return revision_; }
  void setInt(std::string_view key, std::int32_t value);
  void setText(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  void deleteAll();

  // Present integer and text values, in no order.
  void forEach(
      const std::function<void(const std::string& key, Kind, std::int32_t, const std::string& text)>& visit) const;
  std::size_t size() const;

  // Values read from the file: present, unchanged. `what` says what an Other holds.
  void loadInt(std::string_view key, std::int32_t value);
  void loadText(std::string_view key, std::string_view value);
  void loadOther(std::string_view key, std::string_view what);

  // True when something changed since the changes were last taken.
  bool changed() const { return wiped_ || !dirty_.empty(); }
  // Moves the changes into `batch` (merging with what it already holds, the
  // store's being newer) and forgets them.
  void takeChanges(WriteBatch& batch);
  // Forgets the changes (a store with no file).
  void forgetChanges();
  // Makes every present value a change, after a wipe: for a file that had to
  // be started afresh while the store held values.
  void markAllChanged();

 private:
  struct Entry {
    Kind kind = Kind::Absent;
    bool dirty = false;
    mutable bool warned = false;  // the wrong-kind read was logged
    std::int32_t number = 0;
    std::string text;  // the text value; for Other, what it holds
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;

  Entry& touch(std::string_view key);
  const Entry* present(std::string_view key) const;
  void warnKind(const std::string& key, const Entry& e, const char* wanted) const;

  Map entries_;
  // Changed entries since the last take; node pointers stay valid through
  // rehashing, and a deleted entry stays in the map until its change is taken.
  std::vector<Map::value_type*> dirty_;
  bool wiped_ = false;
  std::uint64_t revision_ = 0;
  // Whether the file may hold rows: a wipe of an empty store with an empty file
  // is no change, so a debug switch that wipes every frame costs no write-out.
  bool fileMayHoldRows_ = false;
};

}  // namespace tb
