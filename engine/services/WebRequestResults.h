#pragma once
// The result side of WebRequest, shared by its two variants (WebRequest.cpp,
// WebRequestWeb.cpp): exactly one of them includes it, at its end, once it has
// defined WebRequest::Transfer (with url, body, error and status) and done().

#include <string>

#include "engine/services/WebRequest.h"

namespace tb {

namespace {
const std::string& none() {
  static const std::string empty;
  return empty;
}
}  // namespace

const std::string& WebRequest::text() const { return done() ? transfer_->body : none(); }
const std::string& WebRequest::error() const { return done() ? transfer_->error : none(); }
long WebRequest::status() const { return done() ? transfer_->status : 0; }
const std::string& WebRequest::url() const { return transfer_->url; }

}  // namespace tb
