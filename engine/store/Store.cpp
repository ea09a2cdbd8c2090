/*
 * Keeps the values in a hash map and, beside it, a list of the entries changed since the last
 * take. Setters go through touch(), which lists an entry once; takeChanges() copies the listed
 * entries into a WriteBatch and ends with forgetChanges(). The load functions fill entries without
 * listing them, so what came from the file is not written back to it. A deleted key stays as an
 * Absent entry, which the getters treat as no entry, until its deletion has been taken.
 */
#include "engine/store/Store.h"

#include "engine/base/Log.h"

namespace tb {

namespace {
const std::string kEmpty;
}

const Store::Entry* Store::present(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.kind == Kind::Absent) return nullptr;
  return &it->second;
}

// The flag sits on the entry, so a wrong-kind read in every frame logs once; touch() clears it,
// and a newly set value can be reported again. For an Other, the text is the description given at
// loading.
void Store::warnKind(const std::string& key, const Entry& e, const char* wanted) const {
  if (e.warned) return;
  e.warned = true;
  const std::string holds = e.kind == Kind::Int ? "an integer" : e.kind == Kind::Text ? "a text" : e.text;
  Log::error("store: key '" + key + "' holds " + holds + ", not " + wanted + "; it reads as absent");
}

std::int32_t Store::getInt(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.kind == Kind::Absent) return 0;
  if (it->second.kind == Kind::Int) return it->second.number;
  warnKind(it->first, it->second, "an integer");
  return 0;
}

const std::string& Store::getText(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.kind == Kind::Absent) return kEmpty;
  if (it->second.kind == Kind::Text) return it->second.text;
  warnKind(it->first, it->second, "a text");
  return kEmpty;
}

bool Store::holdsText(std::string_view key, std::string_view value) const {
  const Entry* e = present(key);
  return e && e->kind == Kind::Text && e->text == value;
}

// The caller must set the kind afterwards, since a new entry starts as Absent. The dirty flag
// keeps the list free of duplicates: three sets of one key between takes give one change, with the
// last value.
Store::Entry& Store::touch(std::string_view key) {
  ++revision_;
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirty_.push_back(&*it);
  }
  it->second.warned = false;
  return it->second;
}

void Store::setInt(std::string_view key, std::int32_t value) {
  Entry& e = touch(key);
  e.kind = Kind::Int;
  e.number = value;
}

void Store::setText(std::string_view key, std::string_view value) {
  Entry& e = touch(key);
  e.kind = Kind::Text;
  e.text.assign(value);
}

void Store::deleteKey(std::string_view key) {
  // Deleting what is not there neither raises the revision nor causes a write-out.
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.kind == Kind::Absent) return;
  touch(key).kind = Kind::Absent;
}

void Store::deleteAll() {
  if (entries_.empty() && !fileMayHoldRows_) return;
  entries_.clear();
  // The list points into the entries just destroyed, so it must be emptied with them. The wipe
  // covers whatever those changes would have done.
  dirty_.clear();
  wiped_ = true;
  ++revision_;
}

void Store::forEach(
    const std::function<void(const std::string&, Kind, std::int32_t, const std::string&)>& visit) const {
  for (const auto& [key, e] : entries_)
    if (e.kind == Kind::Int || e.kind == Kind::Text) visit(key, e.kind, e.number, e.text);
}

std::size_t Store::size() const {
  std::size_t n = 0;
  // Counts an Other too, although forEach() passes over it.
  for (const auto& [key, e] : entries_) n += e.kind != Kind::Absent;
  return n;
}

void Store::loadInt(std::string_view key, std::int32_t value) {
  Entry& e = entries_[std::string(key)];
  e.kind = Kind::Int;
  e.number = value;
  fileMayHoldRows_ = true;
  ++revision_;
}

void Store::loadText(std::string_view key, std::string_view value) {
  Entry& e = entries_[std::string(key)];
  e.kind = Kind::Text;
  e.text.assign(value);
  fileMayHoldRows_ = true;
  ++revision_;
}

void Store::loadOther(std::string_view key, std::string_view what) {
  Entry& e = entries_[std::string(key)];
  e.kind = Kind::Other;
  e.text.assign(what);
  fileMayHoldRows_ = true;
  ++revision_;
}

void Store::takeChanges(WriteBatch& batch) {
  // Decided before startWipe() empties the batch. The listed keys are distinct, so the search is
  // needed only if the batch already held changes and no wipe drops them: a batch with a=1 that
  // receives a=2 keeps one slot, now 2.
  const bool merge = !batch.empty();
  if (wiped_) {
    batch.startWipe();
    fileMayHoldRows_ = false;
  }
  for (Map::value_type* node : dirty_) {
    Entry& e = node->second;
    WriteChange& c = batch.slot(node->first, merge && !wiped_);
    switch (e.kind) {
      case Kind::Int:
        c.op = WriteChange::Op::SetInt;
        c.number = e.number;
        fileMayHoldRows_ = true;
        break;
      case Kind::Text:
        c.op = WriteChange::Op::SetText;
        c.text.assign(e.text);
        fileMayHoldRows_ = true;
        break;
      case Kind::Absent:
      case Kind::Other:  // never dirty: only loads make an Other
        c.op = WriteChange::Op::Delete;
        break;
    }
  }
  forgetChanges();
}

void Store::forgetChanges() {
  for (Map::value_type* node : dirty_) node->second.dirty = false;
  // Only listed entries need looking at, because deleteKey() makes an entry Absent through
  // touch(). The list is cleared last, as it now points at erased nodes.
  for (Map::value_type* node : dirty_)
    if (node->second.kind == Kind::Absent) entries_.erase(entries_.find(node->first));
  dirty_.clear();
  wiped_ = false;
}

// Builds the list anew from the entries. Pending deletions can go, as the wipe covers them. The
// revision stays, because no key reads differently: an Other already read as absent.
void Store::markAllChanged() {
  wiped_ = true;
  dirty_.clear();
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    if (e.kind == Kind::Absent) {
      it = entries_.erase(it);
      continue;
    }
    // An Other cannot be written back; after the wipe it is gone.
    if (e.kind == Kind::Other) {
      it = entries_.erase(it);
      continue;
    }
    e.dirty = true;
    dirty_.push_back(&*it);
    ++it;
  }
}

}  // namespace tb
