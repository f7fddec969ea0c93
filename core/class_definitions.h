// The definition record of every class, each defined beside its class's own code.
#pragma once

#include "core/records.h"

namespace bk {

extern ControlDefinition separatorDefinition;

}  // namespace bk
