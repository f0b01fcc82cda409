#pragma once
// Reads a JSON document into a plain record whose fields are listed as for components:
//
//   struct StoreLinks {
//     std::string android, ios;
//     void Fields(FieldVisitor& v) { v("android", android); v("ios", ios); }
//   };
//   StoreLinks links;
//   if (auto r = ReadJsonRecord(body, links); !r) LogWarning("store links: {}", r.error);
//
// Members are matched by name: texts, numbers, flags, asset and template paths, nested records
// and arrays of these. A member that is absent leaves its field as it was; one of the wrong kind
// does too, after one log line; other members are ignored. Scene references and geometry are not
// read from documents. A document that is not JSON, or not an object, fills nothing and fails.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"

namespace fc {

struct RecordReadResult {
  bool ok = false;
  std::string error;  // what was wrong with the document
  explicit operator bool() const { return ok; }
};

RecordReadResult ReadJsonFields(std::string_view document, const std::function<void(FieldVisitor&)>& fields);

template <FieldRecord T>
RecordReadResult ReadJsonRecord(std::string_view document, T& record) {
  return ReadJsonFields(document, [&record](FieldVisitor& v) { record.Fields(v); });
}

}  // namespace fc
