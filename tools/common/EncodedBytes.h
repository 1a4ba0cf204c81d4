#pragma once

// The bytes of the binary encoding that the tools write as whole files: one encoded value (a
// compiled resource) or an archive of values, made in memory and then handed to the one output
// writer (ToolOutput.h), never written into the output piece by piece.

#include "framework/runtime/Value.h"

#include <optional>
#include <string>
#include <vector>

// The value's encoding; nothing when it cannot be encoded (the framework has reported why).
std::optional<std::string> qelToolEncodedBytes(const qelValue& value);

// An archive of the values, in order; nothing when one cannot be encoded (reported).
std::optional<std::string> qelToolArchiveBytes(const std::vector<qelValue>& values);
