/*
 * Passes the file name to ClassFactory and returns its node unchanged.
 */
#include "core/CreateCCBINode.h"

#include "core/ClassFactory.h"

stage::Node* CreateCCBINode::createCCBINode(const std::string& file) {
  return ClassFactory::produceViewNode(file);
}
