/*
 * Ties the store to the frame loop. The constructor loads the file into store_ and then gives it
 * to the writer; endFrame() stages changes, while focus loss and scene unloading hand them off at
 * once. Without a writer the same points just forget the changes, so the change list does not
 * grow. Both shutdown() and the destructor finish the writer, and the later call finds it stopped.
 */
#include "engine/store/StoreModule.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/WriteBehind.h"

namespace tb {

StoreModule::StoreModule() = default;

StoreModule::StoreModule(const std::string& dataDir, std::chrono::milliseconds writeInterval) {
  auto file = std::make_unique<PrefsFile>(dataDir);
  // Runs before the writer thread exists, so the load needs no lock.
  const bool opened = file->open(&store_);
  for (const auto& m : file->takeMessages()) Log::write(m.level, m.message);
  if (!opened) Log::error("store: cannot open " + file->error() + "; values stay in memory and opening is retried");
  writer_ = std::make_unique<WriteBehind>(std::move(file), writeInterval);
}

StoreModule::~StoreModule() {
  if (writer_) writer_->finish(store_);
}

bool StoreModule::flush() {
  if (!writer_) {
    store_.forgetChanges();
    return true;
  }
  const bool ok = writer_->flush(store_);
  // Logs what this attempt reported; the result was fixed before it.
  writer_->drain(store_);
  return ok;
}

std::uint64_t StoreModule::writeOuts() const { return writer_ ? writer_->writeOuts() : 0; }

void StoreModule::writeOutNow() {
  if (writer_)
    writer_->handOff(store_);
  else
    store_.forgetChanges();
}

void StoreModule::endFrame(World&) {
  if (!writer_) {
    store_.forgetChanges();
    return;
  }
  // Comes before the check for changes: if the file was started afresh, draining marks every value
  // changed, and the same frame stages them.
  writer_->drain(store_);
  if (store_.changed()) writer_->stage(store_);
}

void StoreModule::focusChanged(World&, bool gained) {
  if (!gained) writeOutNow();
}

void StoreModule::sceneUnloading(World&) { writeOutNow(); }

void StoreModule::shutdown(World&) {
  if (writer_) writer_->finish(store_);
}

void StoreModule::dump(const World&, Value& root) const {
  struct Item {
    const std::string* key;
    Store::Kind kind;
    std::int32_t number;
    const std::string* text;
  };
  std::vector<Item> items;
  store_.forEach([&](const std::string& key, Store::Kind kind, std::int32_t number, const std::string& text) {
    items.push_back({&key, kind, number, &text});
  });
  // forEach() follows hash order; sorting adds equal contents in the same order each time.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return *a.key < *b.key; });
  Value ints = Value::object();
  Value texts = Value::object();
  for (const Item& i : items) {
    if (i.kind == Store::Kind::Int)
      ints.set(*i.key, static_cast<std::int64_t>(i.number));
    else
      texts.set(*i.key, *i.text);
  }
  Value store = Value::object();
  store.set("ints", std::move(ints));
  store.set("texts", std::move(texts));
  root.set("store", std::move(store));
}

}  // namespace tb
