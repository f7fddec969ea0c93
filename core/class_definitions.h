// The definition record of every class, each defined beside its class's own code.
#pragma once

#include "core/records.h"

namespace bk {

extern ControlDefinition bevelButtonDefinition;
extern ControlDefinition chasingArrowsDefinition;
extern ControlDefinition littleArrowsDefinition;
extern ControlDefinition placardDefinition;
extern ControlDefinition separatorDefinition;
extern ControlDefinition popupArrowDefinition;
extern ControlDefinition disclosureTriangleDefinition;
extern ControlDefinition imageWellDefinition;

}  // namespace bk
