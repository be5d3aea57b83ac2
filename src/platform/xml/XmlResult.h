// The outcome of reading a record from XML: the record, or a message saying what was wrong and
// where, for the caller to log.
#pragma once

#include "platform/helpers/Result.h"

namespace dojo::platform {

template <class T>
using XmlResult = Result<T>;

}  // namespace dojo::platform
