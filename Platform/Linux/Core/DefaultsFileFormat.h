#pragma once

#include "Platform/Defaults.h"

#include <map>
#include <optional>
#include <string>

namespace tolvin {

// The defaults file's form: {"key": {"type": "bool"|"integer"|"double"|"string"|
// "data", "value": ...}, ...}; data in base64, non-finite doubles as the texts
// "nan", "inf", "-inf". Read without a tree: most of the file is the one long
// base64 text of the session history.
class DefaultsFileFormat {
public:
    // Nothing when the text or any entry is malformed. A repeated key: the last counts.
    static std::optional<std::map<std::string, DefaultsValue>> parse(const std::string& bytes);
    // Texts that are not UTF-8 are written with replacement characters, so one
    // bad text never stops the file from being saved; nothing only if the
    // writer refuses a value all the same.
    static std::optional<std::string> serialize(const std::map<std::string, DefaultsValue>& values);
};

} // namespace tolvin
