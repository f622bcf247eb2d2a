#pragma once

#include "platform/reportengine/Template.h"

#include <QString>

namespace sonmetra::reportengine {

// What makes a template unusable for layout (a row that fits no column, an empty paper, objects
// of no size), in the operator's words; empty when there is nothing wrong. Both a loaded template
// and one built in code go through here before any page is laid out.
QString templateFault(const Template& layout);

} // namespace sonmetra::reportengine
