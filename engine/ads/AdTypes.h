#pragma once
// The small value types of the ads service client: requests, errors, rewards,
// banner sizes and positions, the initialisation status.

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tb::ads {

// An ad request. The simulated network ignores keywords; they are kept so a
// request looks like what a real client sends.
class AdRequest {
 public:
  class Builder {
   public:
    Builder& addKeyword(std::string keyword) {
      keywords_.push_back(std::move(keyword));
      return *this;
    }
    AdRequest build() const { return AdRequest(keywords_); }

   private:
    std::vector<std::string> keywords_;
  };

  AdRequest() = default;  // the empty request: no keywords, no targeting
  const std::vector<std::string>& keywords() const { return keywords_; }

 private:
  explicit AdRequest(std::vector<std::string> k) : keywords_(std::move(k)) {}
  std::vector<std::string> keywords_;
};

enum class AdErrorCode {
  InternalError = 0,
  InvalidRequest = 1,
  NetworkError = 2,
  NoFill = 3,
  NotReady = 4,
  AlreadyShowing = 5
};

struct AdError {
  AdErrorCode code = AdErrorCode::InternalError;
  std::string message;
  // The text form the wrappers log: "Code: 3, Message: No fill."
  std::string toString() const;
};

struct Reward {
  std::string type;
  double amount = 0;
};

enum class AdSize { Banner, FullWidth };  // Banner: the standard 320 x 50
enum class AdPosition { Top, Bottom };

struct InitializationStatus {
  bool ready = false;
  std::string description;
};

enum class AdKind { Banner, Interstitial, Rewarded };
inline std::span<const char* const> enumNames(AdKind*) {
  static const char* const names[] = {"banner", "interstitial", "rewarded"};
  return names;
}

}  // namespace tb::ads
