// The Windows builds have no decoder step in the validity test: every sequence passes it, and
// the round trip through a host text alone decides.
#include "../../functions/validity.h"

int are_data_decodable(const char* /*bytes*/, int /*count*/, int /*encoding*/) {
    return 1;
}
