#include "content/resources.h"

// Stands in for a compiled book when none is built: the program holds no chunks.
const ResourceTable kProgramResources{nullptr, 0};
