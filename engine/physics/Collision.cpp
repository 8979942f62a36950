/*
 * Checks contact indices against contactCount, not the array's capacity: with 2 contacts, index 2
 * throws although that slot exists.
 */
#include "engine/physics/Collision.h"

#include <string>

#include "engine/core/Ref.h"

namespace tf {

const ContactPoint& Collision::GetContact(int index) const {
    if (index < 0 || index >= contactCount)
        throw IndexOutOfRange("contact " + std::to_string(index) + " of a collision with " +
                              std::to_string(contactCount) + " contacts");
    return contacts[size_t(index)];
}

}  // namespace tf
