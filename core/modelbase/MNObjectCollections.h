#pragma once

// The collection shapes the document model passes between a canvas, its objects and its
// delegates. Sets hold objects by identity (address), like the object sets of the model.

#include "core/modelbase/MNObjectSet.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class MNBaseObject;

using MNBaseObjectList = std::vector<std::shared_ptr<MNBaseObject>>;
using MNBaseObjectSet = MNObjectSet;
// Identifier of an object -> identifiers of the objects that replace it.
using MNIdentifierReplacementMap = std::map<std::string, std::vector<std::string>>;
