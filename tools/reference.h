// The BASIC reference of the plug-in, generated from the registration records that the DLL
// hands the host, with defaults read from freshly placed controls.
#pragma once

#include <string>

#include "host/host.h"

namespace bktools {

// The whole of docs/reference.md. The host must have loaded the plug-in; the text depends on
// nothing but the DLL's records and the hand-written notes, so it is the same on every machine.
std::string basicReference(bkhost::Host& host);

// Where the reference shows a class's picture, relative to the reference: pictures/<name>.png,
// the name in lower case, as tools/render-gallery writes them into docs/.
std::string picturePath(const std::string& className);

// Whether BASIC code that sets the property makes the control ask the environment for a redraw.
// A property the environment writes straight into the control's record, or whose routine asks
// for no redraw, shows its new value only at the next paint.
bool redrawsWhenSet(bkhost::Host& host, const std::string& className, const bkhost::PropertyInfo& p);

// The host defaults the reference reads back, so it can name them as the environment's.
void configureReferenceHost(bkhost::Host& host);

}  // namespace bktools
