/*
 * Holds the out-of-line definition of the base destructor.
 */
#include "host/object.h"

HT_Object::~HT_Object() = default;
