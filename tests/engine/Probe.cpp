/*
 * Holds the static state of Probe, the filter that tests use to read its event list, and the
 * registration of the two test components.
 */
#include "tests/engine/Probe.h"

namespace tb::test {

std::vector<std::string> Probe::events;
int Probe::pings = 0;

std::vector<std::string> eventsOf(const std::string& label) {
  std::vector<std::string> out;
  // Matches at position 0 with the colon included, so label "a" does not pick up events of "ab".
  for (const auto& e : Probe::events)
    if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
  return out;
}

}  // namespace tb::test

using tb::test::Probe;
using tb::test::Ticker;

TB_COMPONENT(Probe) {
  r.field("label", &Probe::label)
      .field("count", &Probe::count)
      .field("target", &Probe::target)
      .field("peer", &Probe::peer)
      .field("list", &Probe::list)
      .field("picture", &Probe::picture)
      .op("Ping", &Probe::Ping)
      .op("Add", &Probe::Add)
      .classWide("pings", &Probe::pings);
}

TB_COMPONENT(Ticker) { r.field("ticks", &Ticker::ticks); }
