#pragma once

// The collection shapes the document model passes between a canvas, its objects and its
// delegates. Sets hold objects by identity (pointer hash), like the object sets of the model.

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class MNBaseObject;

using MNBaseObjectList = std::vector<std::shared_ptr<MNBaseObject>>;
using MNBaseObjectSet = std::unordered_set<std::shared_ptr<MNBaseObject>>;
// Identifier of an object -> identifiers of the objects that replace it.
using MNIdentifierReplacementMap = std::map<std::string, std::vector<std::string>>;
